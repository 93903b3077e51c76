// The rows of the result list as data: what a search found, in list order, with the
// selection. The list view shows it; actions work on it by path, never by position.
#pragma once

#include "core/filters.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dunvcl {

struct ResultRow {
    std::string folder;  // ends with "\"
    std::string name;
    std::string type;    // category text (clean mode) or extension with its dot
    uint64_t size = 0;
    uint32_t attributes = 0;
    FileTime64 created = 0, written = 0, accessed = 0;
    bool selected = false;
    std::string Path() const { return folder + name; }
};

// Told of every change after it happened, outside the model's lock.
class ResultObserver {
public:
    virtual ~ResultObserver() = default;
    virtual void OnInserted(int index, const ResultRow& row) = 0;
    virtual void OnRemoved(int index) = 0;
    virtual void OnSelected(int index, bool selected) = 0;
    virtual void OnCleared() = 0;
};

class ResultModel {
public:
    void SetObserver(ResultObserver* observer) { observer_ = observer; }

    // Empties the list for a new search, whose canonical roots bound every later action.
    void Reset(const std::vector<std::string>& roots);
    void SetRoots(const std::vector<std::string>& roots);
    // A root of the running search: its rows may be acted on before the search ends.
    void AddRoot(const std::string& root);
    std::vector<std::string> Roots() const;

    // Appends, or in clean mode (`group` >= 0) puts the row at the head of its category's
    // group, so each group lists its newest file first. Returns the index used.
    int Add(ResultRow row, int group = -1);

    std::size_t Size() const;
    std::optional<ResultRow> At(std::size_t index) const;
    std::vector<std::string> SelectedPaths() const;
    bool HasSelection() const;
    void Select(std::size_t index, bool selected);
    void SelectAll();
    // What a view shows: each row by an identity that stays with the row while rows come
    // in above it or go, and the selection, taken at one moment.
    struct Shown {
        uint64_t generation = 0;  // changes when the list is emptied for a new search
        std::vector<uint32_t> ids;
        std::vector<uint32_t> selected;  // positions in `ids`
    };
    Shown TakeShown() const;
    std::optional<ResultRow> RowById(uint64_t generation, uint32_t id) const;
    // The user selected or unselected the rows of these identities in a view.
    void SelectIds(uint64_t generation, const std::vector<uint32_t>& ids, bool selected);
    // The user's whole selection in a view: exactly the rows of these identities.
    void TakeSelectionIds(uint64_t generation, const std::vector<uint32_t>& ids);
    bool RemovePath(const std::string& path);
    bool UnselectPath(const std::string& path);

private:
    static constexpr int kGroupSlots = 10;
    ResultRow& RowAt(std::size_t index) { return store_[order_[index]]; }
    const ResultRow& RowAt(std::size_t index) const { return store_[order_[index]]; }
    int Find(const std::string& path) const;

    mutable std::mutex lock_;
    // Rows stay where they were stored; the list order is a vector of small numbers, so
    // putting a row at the head of its group moves numbers, not rows.
    std::deque<ResultRow> store_;
    std::vector<uint32_t> order_;
    std::array<int, kGroupSlots> slots_{};
    std::vector<std::string> roots_;
    uint64_t generation_ = 0;
    ResultObserver* observer_ = nullptr;
};

}  // namespace dunvcl
