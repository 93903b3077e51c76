// The result list view: eight report columns showing the rows of a result model.
#pragma once

#include "core/result_model.h"
#include "win/paced_update.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <string>

namespace dunvcl {

constexpr int kResultColumns = 8;

// Column widths from the cleaner's registry values "1".."8", defaults where missing.
std::array<int, kResultColumns> ReadColumnWidths();

// The text of one column of a row, times in local time.
std::string ColumnText(const ResultRow& row, int column);

// A virtual list: the rows stay in the model and the list asks for the texts of the rows
// it shows. Changes from any thread are gathered and shown on the list's own thread, at
// most a few times a second, so a search adding thousands of rows costs the window little.
class ResultListView : public ResultObserver {
public:
    ResultListView();
    ~ResultListView() override;
    ResultListView(const ResultListView&) = delete;
    ResultListView& operator=(const ResultListView&) = delete;

    // Creates the list as a child of `parent` and shows `model` in it from now on.
    bool Create(HWND parent, int id, const RECT& bounds, ResultModel& model);
    HWND Handle() const { return list_; }
    // Copies the user's selection in the list into the model, before an action runs.
    void SyncSelection();
    std::array<int, kResultColumns> ColumnWidths() const;
    // Shows the model's rows and selection as they are now. On the list's thread.
    void Refresh();
    // Refreshes now when changes wait to be shown.
    void Flush() {
        if (posted_ || pace_.Waiting()) Refresh();
    }
    // The parent passes on the list's notifications; true when one was answered.
    bool OnNotify(const NMHDR& header);

    void OnInserted(int index, const ResultRow& row) override;
    void OnRemoved(int index) override;
    void OnSelected(int index, bool selected) override;
    void OnCleared() override;

private:
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    void Changed(bool selection);
    // The user changed the selection of the shown rows from `first` to `last` (-1: all).
    void UserSelected(int first, int last, bool selected);

    HWND list_ = nullptr;
    WNDPROC listProc_ = nullptr;
    DWORD thread_ = 0;
    ResultModel* model_ = nullptr;
    std::atomic<bool> posted_{false};
    std::atomic<bool> selectionChanged_{false};
    // The rows as the list shows them now, by identity: the list knows positions only, and
    // rows come in above the shown ones while a search runs. On the list's thread.
    ResultModel::Shown shown_;
    bool applying_ = false;  // the list's selection is being set from the model
    PacedUpdate pace_;
};

}  // namespace dunvcl
