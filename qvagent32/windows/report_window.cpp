/*
 * Shows the agent's event log in a resizable list view, with a row number and four fields split
 * from each log line. ReportState holds the window, its placement, the column widths and an
 * auto-close countdown. A one-second timer made with the window drives ReportSecond. Placement and
 * column widths come from the registry under keys::kReport on opening and go back on closing.
 * ReportLogChanged handles log changes: it refills an open window and, when the auto-open option
 * byte is set, opens or raises the window and arms the countdown.
 */
#include "windows/report_window.h"

#include "agent_state.h"
#include "links/links.h"
#include "windows/window_ids.h"
#include "windows/window_kit.h"

#include <commctrl.h>

#include <array>

namespace agent::ui {

namespace {

constexpr const char* kClassName = "TQVReport";
constexpr int kDefaultWidth = 530;
constexpr int kDefaultHeight = 230;
// Default widths by column index, matched index for index by kColumnValues, kColumnTitles and
// kColumnAlign. Column 0 holds the row number.
constexpr std::array<int32_t, 5> kDefaultColumns = {30, 80, 80, 80, 200};
constexpr std::array<const char*, 5> kColumnValues = {"[column0]", "[column1]", "[column2]", "[column3]",
                                                      "[column4]"};
constexpr std::array<int32_t, 5> kColumnTitles = {2406, 2003, 2408, 2409, 2410};
constexpr std::array<int, 5> kColumnAlign = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_LEFT};

// SettingsRecord offsets of the event log's report options.
constexpr std::size_t kAutoOpen = 544;
// Read with Byte, as a flag; kCloseMinutes is read with Int and counts minutes.
constexpr std::size_t kAutoClose = 543;
constexpr std::size_t kCloseMinutes = 632;  // i32

// count holds the seconds left, and ReportSecond acts on it only while autoClose is set; timer is
// 0 when no timer runs.
struct ReportState {
    HWND window = nullptr;
    WindowPlacement placement;
    std::array<int32_t, 5> columns = kDefaultColumns;
    bool autoClose = false;
    int count = 0;
    UINT_PTR timer = 0;
};

ReportState& Report() {
    static ReportState state;
    return state;
}

void LoadReportPlacement() {
    ReportState& state = Report();
    state.placement = PlaceSizedWindow(ReadPlacement(keys::kReport), kDefaultWidth, kDefaultHeight, ScreenWidth(),
                                       ScreenHeight());
    for (std::size_t i = 0; i < state.columns.size(); ++i)
        state.columns[i] = ColumnWidth(ReadDword(keys::kReport, kColumnValues[i]), kDefaultColumns[i],
                                       state.placement.width);
}

// Reads the live column widths from the list, so it must run while the window still exists.
void SaveReportPlacement() {
    ReportState& state = Report();
    WritePlacement(keys::kReport, PlacementOf(state.window));
    HWND list = GetDlgItem(state.window, ids::kReportList);
    for (std::size_t i = 0; i < kColumnValues.size(); ++i)
        WriteDword(keys::kReport, kColumnValues[i], static_cast<int32_t>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0)));
}

// Passes a pointer into text. SendMessage is synchronous, so the string only has to outlive the
// call.
void SetItemText(HWND list, int item, int column, const std::string& text) {
    LVITEMA cell = {};
    cell.iSubItem = column;
    cell.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&cell));
}

// Rebuilds the list from scratch on each call, and leaves it empty when no logLines callback is
// set. Row numbers start at 1, so the third log line shows "3". Its four split fields go to
// columns 1 to 4.
void FillReportList() {
    HWND list = GetDlgItem(Report().window, ids::kReportList);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    const WindowContext& context = Windows();
    if (!context.logLines) return;
    const std::vector<std::string> lines = context.logLines();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string number = std::to_string(n + 1);
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(n);
        item.pszText = const_cast<char*>(number.c_str());
        // Sub-item text is set on the index the list returns for the inserted row.
        const int index = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        const std::array<std::string, 4> fields = SplitReportLine(lines[n]);
        for (std::size_t column = 0; column < fields.size(); ++column)
            SetItemText(list, index, static_cast<int>(column) + 1, fields[column]);
    }
}

// Posted rather than sent, so the scroll runs after the messages already queued for the list.
void ScrollToEnd() {
    HWND list = GetDlgItem(Report().window, ids::kReportList);
    PostMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
    PostMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0);
}

// Shows a hidden or minimized window without activating it, restores it if it is still minimized,
// then raises it, again without activation.
void BringUp() {
    HWND window = Report().window;
    if (IsIconic(window) || !IsWindowVisible(window)) ShowWindow(window, SW_SHOWNOACTIVATE);
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Positions come from the client size, with the three 80-wide buttons at 84-pixel steps from the
// right. With a 522-wide client, Close sits at x 441, Clear at 357 and Options at 273.
void Layout(int w, int h) {
    HWND window = Report().window;
    auto place = [window](int id, int x, int y, int width, int height) {
        MoveWindow(GetDlgItem(window, id), x, y, width, height, TRUE);
    };
    place(ids::kReportGroup, 1, 0, w - 1, h - 27);
    place(ids::kReportList, 6, 11, w - 11, h - 43);
    place(ids::kReportClose, w - 81, h - 23, 80, 22);
    place(ids::kReportClear, w - 165, h - 23, 80, 22);
    place(ids::kReportOptions, w - 249, h - 23, 80, 22);
}

// Empties the list first, then the log itself through the clearLog callback when one is set.
void ClearAll() {
    SendMessageA(GetDlgItem(Report().window, ids::kReportList), LVM_DELETEALLITEMS, 0, 0);
    if (Windows().clearLog) Windows().clearLog();
}

// A thread timer made with a null window, so the arguments are ignored.
void CALLBACK ReportTimerProc(HWND, UINT, UINT_PTR, DWORD) { ReportSecond(); }

LRESULT CALLBACK ReportWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (Report().window == window) {
            // WM_SIZE also arrives during CreateWindowExA, before state.window is set and before
            // any child exists. The handle check skips layout then. Minimizing hides the window so
            // it leaves the taskbar; RestoreOrOpenReportWindow brings it back.
            if (wParam == SIZE_MINIMIZED) {
                ShowWindow(window, SW_HIDE);  // off the taskbar
            } else {
                Layout(LOWORD(lParam), HIWORD(lParam));
            }
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The window can be dragged no smaller than 300x150 and no larger than the screen.
        info->ptMinTrackSize = POINT{300, 150};
        info->ptMaxTrackSize = POINT{ScreenWidth(), ScreenHeight()};
        return 0;
    }
    case WM_CLOSE: CloseReportWindow(); return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case ids::kReportClose: CloseReportWindow(); return 0;
            case ids::kReportClear: ClearAll(); return 0;
            case ids::kReportOptions:
                if (Windows().notifyMain)
                    Windows().notifyMain(links::CmdPageRequest, links::PageOpenOptions, links::kVerbReportOptions);
                return 0;
            default: break;
            }
        }
        break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Needs state.placement loaded first. The first control sizes are estimated from the outer size
// minus the caption-button height s, and Layout then corrects them from the real client rectangle
// once the window is shown.
bool ShowReportWindow() {
    ReportState& state = Report();
    INITCOMMONCONTROLSEX common = {sizeof common, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&common);
    if (!RegisterSmallWindowClass(kClassName, ReportWndProc, AgentIcon())) return false;
    const WindowPlacement& p = state.placement;
    HWND window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, kClassName, Text(2404).c_str(),
                                  WS_OVERLAPPEDWINDOW, p.left, p.top, p.width, p.height, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return false;
    state.window = window;
    const int w = p.width;
    const int h = p.height;
    const int s = GetSystemMetrics(SM_CYSIZE);
    AddControl(window, "BUTTON", "", BS_GROUPBOX, 1, 0, w - 8, h - s - 38, ids::kReportGroup, NormalFont());
    HWND list = AddControl(window, WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 6,
                           11, w - 18, h - s - 54, ids::kReportList, NormalFont(), WS_EX_CLIENTEDGE);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    for (std::size_t i = 0; i < kColumnTitles.size(); ++i) {
        const std::string title = Text(kColumnTitles[i]);
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = kColumnAlign[i];
        column.cx = state.columns[i];
        column.pszText = const_cast<char*>(title.c_str());
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    AddControl(window, "BUTTON", Text(2402), BS_DEFPUSHBUTTON | WS_TABSTOP, w - 88, h - s - 33, 80, 22,
               ids::kReportClose, NormalFont());
    AddControl(window, "BUTTON", Text(2401), BS_PUSHBUTTON | WS_TABSTOP, w - 172, h - s - 33, 80, 22,
               ids::kReportClear, NormalFont());
    AddControl(window, "BUTTON", Text(2400), BS_PUSHBUTTON | WS_TABSTOP, w - 256, h - s - 33, 80, 22,
               ids::kReportOptions, NormalFont());
    ShowWindow(window, SW_SHOW);
    RECT client = {};
    GetClientRect(window, &client);
    Layout(client.right, client.bottom);
    SetFocus(GetDlgItem(window, ids::kReportClose));
    // The timer runs for the whole life of the window, and ReportSecond returns at once unless the
    // countdown is armed.
    state.timer = SetTimer(nullptr, 0, 1000, ReportTimerProc);
    return true;
}

}  // namespace

HWND ReportWindow() { return Report().window; }

// An open window is refilled and raised without scrolling. A new one starts with the countdown
// off, so it only closes itself if ReportLogChanged arms it afterwards.
void OpenReportWindow() {
    ReportState& state = Report();
    if (state.window != nullptr) {
        FillReportList();
        BringUp();
        return;
    }
    LoadReportPlacement();
    state.autoClose = false;
    state.count = 0;
    if (!ShowReportWindow()) return;
    FillReportList();
    ScrollToEnd();
}

// Only a minimized or hidden window is just restored; a visible one goes through OpenReportWindow
// to be refilled and raised.
void RestoreOrOpenReportWindow() {
    ReportState& state = Report();
    if (state.window != nullptr && (IsIconic(state.window) || !IsWindowVisible(state.window))) {
        ShowWindow(state.window, SW_RESTORE);
        return;
    }
    OpenReportWindow();
}

// With auto-open off, only an open window is refilled, and the countdown is left unchanged. With
// it on, each call restarts the countdown: auto-close set with 2 minutes arms 120 seconds, and
// auto-close off passes 0, which disarms it.
void ReportLogChanged() {
    ReportState& state = Report();
    const AgentOptions& options = Agent().options;
    if (options.Byte(kAutoOpen) == 0) {
        if (state.window != nullptr) FillReportList();
        return;
    }
    if (state.window == nullptr) {
        OpenReportWindow();
    } else {
        BringUp();
        FillReportList();
        ScrollToEnd();
    }
    ArmReportAutoClose(options.Byte(kAutoClose) != 0 ? options.Int(kCloseMinutes) * 60 : 0);
}

// Any seconds value of 0 or below disarms the countdown.
void ArmReportAutoClose(int seconds) {
    Report().autoClose = seconds > 0;
    Report().count = seconds;
}

// From 59 seconds down, the Close button shows its label with the count, like "<label> [59]". The
// window closes on the tick that brings count to 0.
void ReportSecond() {
    ReportState& state = Report();
    if (state.window == nullptr || !state.autoClose || state.count <= 0) return;
    // Only the last minute shows in the button.
    if (state.count < 60)
        SetWindowTextA(GetDlgItem(state.window, ids::kReportClose),
                       (Text(2402) + " [" + std::to_string(state.count) + "]").c_str());
    if (--state.count == 0) CloseReportWindow();
}

void CloseReportWindow() {
    ReportState& state = Report();
    HWND window = state.window;
    if (window == nullptr) return;
    // Restored first so the placement is saved from a shown, non-minimized window.
    if (IsIconic(window) || !IsWindowVisible(window)) ShowWindow(window, SW_RESTORE);
    SaveReportPlacement();
    // The timer is killed and the state cleared before the window goes, so no later tick acts on a
    // destroyed handle.
    if (state.timer != 0) KillTimer(nullptr, state.timer);
    state.timer = 0;
    state.window = nullptr;
    state.autoClose = false;
    HideAndDestroy(window);
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

}  // namespace agent::ui
