// The result list view: eight report columns showing the rows of a result model.
#pragma once

#include "core/result_model.h"

#include <windows.h>

#include <array>
#include <string>

namespace dunvcl {

constexpr int kResultColumns = 8;

// Column widths from the cleaner's registry values "1".."8", defaults where missing.
std::array<int, kResultColumns> ReadColumnWidths();

// The text of one column of a row, times in local time.
std::string ColumnText(const ResultRow& row, int column);

class ResultListView : public ResultObserver {
public:
    ResultListView() = default;
    ~ResultListView() override;
    ResultListView(const ResultListView&) = delete;
    ResultListView& operator=(const ResultListView&) = delete;

    // Creates the list as a child of `parent` and shows `model` in it from now on.
    bool Create(HWND parent, int id, const RECT& bounds, ResultModel& model);
    HWND Handle() const { return list_; }
    // Copies the user's selection in the list into the model, before an action runs.
    void SyncSelection();
    std::array<int, kResultColumns> ColumnWidths() const;

    void OnInserted(int index, const ResultRow& row) override;
    void OnRemoved(int index) override;
    void OnSelected(int index, bool selected) override;
    void OnCleared() override;

private:
    HWND list_ = nullptr;
    ResultModel* model_ = nullptr;
};

}  // namespace dunvcl
