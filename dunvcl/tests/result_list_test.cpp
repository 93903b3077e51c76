// The result list view under Wine: columns, row texts, selection, and rows fed from the
// search thread.
#include "win_fixture.h"

#include "control/control.hpp"
#include "records/registry_names.h"
#include "win/cleaner_texts.h"
#include "win/result_list.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace dunvcl;
using namespace dunvcl::testing;

namespace {

// Lets the parent's window procedure reach the view; ListWindow sets and clears it, so only one
// ListWindow may exist at a time.
ResultListView* g_view = nullptr;

// Hands WM_NOTIFY to the view and returns 0 when it handled it; other messages, and notifications
// it declines, go to the default procedure.
LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NOTIFY && g_view != nullptr && g_view->OnNotify(*reinterpret_cast<const NMHDR*>(lp))) return 0;
    return DefWindowProcA(w, m, wp, lp);
}

// A parent window that passes the list's notifications on, as the cleaner window does.
class ListWindow {
public:
    explicit ListWindow(ResultListView& view) {
        g_view = &view;
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ResultListTestParent";
        // Every ListWindow registers the class again; after the first time the call fails because
        // the class exists, and CreateWindowExA uses the existing one.
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, wc.lpszClassName, "results", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~ListWindow() {
        // Destroying the parent also destroys the list created as its child; g_view is cleared so
        // no later message reaches a dead view.
        DestroyWindow(parent_);
        g_view = nullptr;
    }
    HWND parent() const { return parent_; }

private:
    HWND parent_;
};

// Serves this thread's messages for a while: the list shows the model's changes from its
// own message loop.
void Pump(DWORD ms) {
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Sleeps between drains so the loop does not spin while queued updates arrive.
        Sleep(5);
    }
}

std::string CellText(HWND list, int row, int column) {
    // Zeroed so a failed request yields an empty string.
    char buffer[498] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

}  // namespace

TEST(ResultList, EightColumnsWithTheirHeadersAndStoredWidths) {
    {
        // Stores 123 under the value named "2" before the view exists; the expected widths show it
        // applied to the second column while the others keep their defaults.
        ctl::RegKey key(HKEY_CURRENT_USER, rec::reg::kCleanerOptionsKey, true);
        key.WriteInteger("2", 123);
    }
    ResultModel model;
    ResultListView view;
    ListWindow window(view);
    ASSERT_NE(window.parent(), nullptr);
    ASSERT_TRUE(view.Create(window.parent(), 1000, RECT{0, 0, 600, 300}, model));
    const auto widths = view.ColumnWidths();
    EXPECT_EQ(widths, (std::array<int, 8>{50, 123, 50, 50, 70, 70, 70, 70}));
    HWND header = reinterpret_cast<HWND>(SendMessageA(view.Handle(), LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 8);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(ColumnText(view.Handle(), c), LocalText(1056 + c));
    const DWORD extended = static_cast<DWORD>(SendMessageA(view.Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(extended & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT), DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    {
        // Removes the value so later checks see the default widths again.
        ctl::RegKey key(HKEY_CURRENT_USER, rec::reg::kCleanerOptionsKey, true);
        key.DeleteValue("2");
    }
}

TEST(ResultList, RowsFromTheSearchThreadWithTheirTexts) {
    TempTree t;
    t.File("root\\a.tmp", std::string(3000, 'a'));
    t.File("root\\b.tmp");
    t.File("root\\setuplog.txt");
    SetFileAttributesA(t.Path("root\\b.tmp").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    ResultModel model;
    ResultListView view;
    ListWindow window(view);
    ASSERT_TRUE(view.Create(window.parent(), 1000, RECT{0, 0, 600, 300}, model));
    RecordingUi ui;
    // The search thread inserts through the window's thread, which serves it while waiting.
    const std::vector<std::string> rows = RunToEnd(CleanOptions(t.Path("root")), model, ui);
    ASSERT_EQ(rows.size(), 3u);
    // Gives the list time to handle the inserts queued to this thread's message loop.
    Pump(300);
    HWND list = view.Handle();
    ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; ++i) {
        const ResultRow row = *model.At(i);
        EXPECT_EQ(CellText(list, i, 0), row.name);
        EXPECT_EQ(CellText(list, i, 1), t.Path("root\\"));
        EXPECT_EQ(CellText(list, i, 1) + CellText(list, i, 0), rows[i]);
        EXPECT_EQ(CellText(list, i, 6), ColumnText(row, 6));
        if (row.name == "a.tmp") {
            // 3000 bytes show as "2 Kb": the size is divided by 1024 and rounded down.
            EXPECT_EQ(CellText(list, i, 3), "2 Kb");
            EXPECT_EQ(CellText(list, i, 2), LocalText(1004));
        }
        if (row.name == "b.tmp") {
            // Hidden plus archive attributes show as "AH".
            EXPECT_EQ(CellText(list, i, 4), "AH");
        }
        if (row.name == "setuplog.txt") {
            EXPECT_EQ(CellText(list, i, 2), LocalText(1008));
        }
    }
    // Temp files form one group, newest first: the log row is not between them.
    EXPECT_EQ(model.At(2)->name, "setuplog.txt");

    // The user's selection reaches the model; removal by path updates the list.
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    // Selects row 2 in the control only; SyncSelection then copies the control's selection into
    // the model.
    SendMessageA(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&item));
    view.SyncSelection();
    EXPECT_EQ(model.SelectedPaths(), std::vector<std::string>{rows[2]});
    // Removal and unselection by path both report success and reach the list after a pump.
    ASSERT_TRUE(model.RemovePath(rows[0]));
    Pump(300);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(CellText(list, 0, 0), model.At(0)->name);
    EXPECT_TRUE(model.UnselectPath(rows[2]));
    Pump(300);
    EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}
