/*
 * Each added row stays in store_ until Reset, and order_ lists store_ indices in list order.
 * slots_ keeps, for each clean-mode group, the position where that group's next row goes. Every
 * public member takes lock_ and calls the observer only after releasing it, passing list
 * positions. Ids handed to a view are store_ indices and are accepted only while generation_ is
 * unchanged.
 */
#include "core/result_model.h"

namespace dunvcl {

void ResultModel::Reset(const std::vector<std::string>& roots) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        store_.clear();
        order_.clear();
        slots_.fill(-1);
        roots_ = roots;
        // The new generation makes ids from an earlier TakeShown fail in RowById, SelectIds and
        // TakeSelectionIds.
        ++generation_;
    }
    if (observer_) observer_->OnCleared();
}

void ResultModel::SetRoots(const std::vector<std::string>& roots) {
    std::lock_guard<std::mutex> guard(lock_);
    roots_ = roots;
}

void ResultModel::AddRoot(const std::string& root) {
    std::lock_guard<std::mutex> guard(lock_);
    roots_.push_back(root);
}

std::vector<std::string> ResultModel::Roots() const {
    std::lock_guard<std::mutex> guard(lock_);
    return roots_;
}

int ResultModel::Add(ResultRow row, int group) {
    int index;
    {
        std::lock_guard<std::mutex> guard(lock_);
        const int count = static_cast<int>(order_.size());
        // The row is appended when the group is out of range, has no slot yet (-1) or has a slot
        // past the end. A valid group then gets its slot set to the new row's position.
        if (group < 0 || group >= kGroupSlots || slots_[group] < 0 || slots_[group] > count) {
            index = count;
            if (group >= 0 && group < kGroupSlots) slots_[group] = index;
        } else {
            // Otherwise the row goes in at the group's slot, which stays put so the newest row
            // heads the group, and every slot further on moves up one. With slots 0→0 and 1→3 and
            // five rows, a group 0 row goes in at 0 and group 1's slot becomes 4.
            index = slots_[group];
            for (int g = 0; g < kGroupSlots; ++g) {
                if (g != group && slots_[g] > index) ++slots_[g];
            }
        }
        store_.push_back(row);
        // The new id is the row's store_ index, and the ids of earlier rows do not change.
        order_.insert(order_.begin() + index, static_cast<uint32_t>(store_.size() - 1));
    }
    if (observer_) observer_->OnInserted(index, row);
    return index;
}

std::size_t ResultModel::Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return order_.size();
}

std::optional<ResultRow> ResultModel::At(std::size_t index) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (index >= order_.size()) return std::nullopt;
    return RowAt(index);
}

std::vector<std::string> ResultModel::SelectedPaths() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // Paths come in list order.
        if (RowAt(i).selected) paths.push_back(RowAt(i).Path());
    }
    return paths;
}

bool ResultModel::HasSelection() const {
    std::lock_guard<std::mutex> guard(lock_);
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (RowAt(i).selected) return true;
    }
    return false;
}

void ResultModel::Select(std::size_t index, bool selected) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // An unchanged row or an index past the end sends no notification.
        if (index >= order_.size() || RowAt(index).selected == selected) return;
        RowAt(index).selected = selected;
    }
    if (observer_) observer_->OnSelected(static_cast<int>(index), selected);
}

void ResultModel::SelectAll() {
    // The count is read once and each Select locks on its own. Rows added meanwhile stay
    // unselected, and positions gone meanwhile are skipped.
    const std::size_t count = Size();
    for (std::size_t i = 0; i < count; ++i) Select(i, true);
}

ResultModel::Shown ResultModel::TakeShown() const {
    std::lock_guard<std::mutex> guard(lock_);
    Shown shown;
    shown.generation = generation_;
    shown.ids = order_;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (RowAt(i).selected) shown.selected.push_back(static_cast<uint32_t>(i));
    }
    return shown;
}

std::optional<ResultRow> ResultModel::RowById(uint64_t generation, uint32_t id) const {
    std::lock_guard<std::mutex> guard(lock_);
    // A removed row is still returned by its id, since store_ keeps it.
    if (generation != generation_ || id >= store_.size()) return std::nullopt;
    return store_[id];
}

void ResultModel::SelectIds(uint64_t generation, const std::vector<uint32_t>& ids, bool selected) {
    std::lock_guard<std::mutex> guard(lock_);
    if (generation != generation_) return;
    // Unknown ids are ignored, and no observer is told.
    for (uint32_t id : ids) {
        if (id < store_.size()) store_[id].selected = selected;
    }
}

void ResultModel::TakeSelectionIds(uint64_t generation, const std::vector<uint32_t>& ids) {
    std::lock_guard<std::mutex> guard(lock_);
    if (generation != generation_) return;
    // Every stored row is cleared first, removed ones included, before the given ids are set.
    for (ResultRow& row : store_) row.selected = false;
    for (uint32_t id : ids) {
        if (id < store_.size()) store_[id].selected = true;
    }
}

int ResultModel::Find(const std::string& path) const {
    // The caller must hold lock_. The size check avoids building the path for most rows, and the
    // first match in list order wins.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const ResultRow& row = RowAt(i);
        if (row.folder.size() + row.name.size() == path.size() && row.Path() == path) return static_cast<int>(i);
    }
    return -1;
}

bool ResultModel::RemovePath(const std::string& path) {
    int index;
    {
        std::lock_guard<std::mutex> guard(lock_);
        index = Find(path);
        if (index < 0) return false;
        order_.erase(order_.begin() + index);
        for (int& slot : slots_) {
            // Slots after the removed position move back by one. A group whose head was removed
            // loses its slot, so its next row is appended at the end.
            if (slot > index) --slot;
            else if (slot == index) slot = -1;
        }
    }
    if (observer_) observer_->OnRemoved(index);
    return true;
}

bool ResultModel::UnselectPath(const std::string& path) {
    int index;
    {
        std::lock_guard<std::mutex> guard(lock_);
        index = Find(path);
        // Returns false, with no notification, when the path is absent or already unselected.
        if (index < 0 || !RowAt(index).selected) return false;
        RowAt(index).selected = false;
    }
    if (observer_) observer_->OnSelected(index, false);
    return true;
}

}  // namespace dunvcl
