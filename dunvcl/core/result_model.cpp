#include "core/result_model.h"

namespace dunvcl {

void ResultModel::Reset(const std::vector<std::string>& roots) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        rows_.clear();
        slots_.fill(-1);
        roots_ = roots;
    }
    if (observer_) observer_->OnCleared();
}

void ResultModel::SetRoots(const std::vector<std::string>& roots) {
    std::lock_guard<std::mutex> guard(lock_);
    roots_ = roots;
}

std::vector<std::string> ResultModel::Roots() const {
    std::lock_guard<std::mutex> guard(lock_);
    return roots_;
}

int ResultModel::Add(ResultRow row, int group) {
    int index;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (group < 0 || group >= kGroupSlots || slots_[group] < 0 ||
            slots_[group] > static_cast<int>(rows_.size())) {
            index = static_cast<int>(rows_.size());
            if (group >= 0 && group < kGroupSlots) slots_[group] = index;
        } else {
            index = slots_[group];
            for (int g = 0; g < kGroupSlots; ++g) {
                if (g != group && slots_[g] > index) ++slots_[g];
            }
        }
        rows_.insert(rows_.begin() + index, row);
    }
    if (observer_) observer_->OnInserted(index, row);
    return index;
}

std::size_t ResultModel::Size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return rows_.size();
}

std::optional<ResultRow> ResultModel::At(std::size_t index) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (index >= rows_.size()) return std::nullopt;
    return rows_[index];
}

std::vector<std::string> ResultModel::SelectedPaths() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> paths;
    for (const ResultRow& row : rows_) {
        if (row.selected) paths.push_back(row.Path());
    }
    return paths;
}

bool ResultModel::HasSelection() const {
    std::lock_guard<std::mutex> guard(lock_);
    for (const ResultRow& row : rows_) {
        if (row.selected) return true;
    }
    return false;
}

void ResultModel::Select(std::size_t index, bool selected) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (index >= rows_.size() || rows_[index].selected == selected) return;
        rows_[index].selected = selected;
    }
    if (observer_) observer_->OnSelected(static_cast<int>(index), selected);
}

void ResultModel::SelectAll() {
    const std::size_t count = Size();
    for (std::size_t i = 0; i < count; ++i) Select(i, true);
}

bool ResultModel::RemovePath(const std::string& path) {
    int index = -1;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].Path() == path) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index < 0) return false;
        rows_.erase(rows_.begin() + index);
        for (int& slot : slots_) {
            if (slot > index) --slot;
            else if (slot == index) slot = -1;
        }
    }
    if (observer_) observer_->OnRemoved(index);
    return true;
}

bool ResultModel::UnselectPath(const std::string& path) {
    int index = -1;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].Path() == path && rows_[i].selected) {
                rows_[i].selected = false;
                index = static_cast<int>(i);
                break;
            }
        }
    }
    if (index < 0) return false;
    if (observer_) observer_->OnSelected(index, false);
    return true;
}

}  // namespace dunvcl
