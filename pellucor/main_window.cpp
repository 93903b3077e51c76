/*
 * Runs the main dialog window: on WM_INITDIALOG it builds the tool bar and the status bar, lays
 * the task list out between them and starts a 50 ms timer that drives OnMainTimer. Commands, menu
 * hints, list notifications, context menus and the agent's link commands are passed on to the
 * other modules. The status-bar and tool-bar handles are file-level state shared by the layout and
 * the status functions, which do nothing or return empty before the bars exist.
 */
#include "main_window.h"

#include "main_hints.h"

#include "app_state.h"
#include "link_hub.h"
#include "links/links.h"
#include "main_commands.h"
#include "resource.h"
#include "start_up.h"
#include "status_bar.h"
#include "task_commands.h"
#include "task_list_view.h"

#include <commctrl.h>

#include <iterator>

namespace pell {
namespace {

constexpr UINT_PTR kMainTimer = 1;
constexpr UINT kTimerMilliseconds = 50;

// Null until OnCreate makes the bars; WM_SIZE checks statusBar so a resize that comes earlier
// skips the layout.
HWND statusBar = nullptr;
HWND toolBar = nullptr;

struct ToolButton {
    int command;
    const char* caption;
};
// The buttons appear on the bar in this order, left to right.
constexpr ToolButton kToolButtons[] = {
    {IDM_NEW_TASK, "New"},         {IDM_EDIT_TASK, "Edit"},       {IDM_ENABLE_TASK, "Enable"},
    {IDM_DISABLE_TASK, "Disable"}, {IDM_EXECUTE_TASK, "Execute"}, {IDM_TASK_DETAILS, "In details"},
    {IDM_DELETE_TASK, "Delete"},   {IDM_CONFIGURE, "Options"},    {IDM_CLOSE_MAIN, "Close"},
    {IDM_CLEANER, "DVC Clean"},    {IDM_SEND_MESSAGE, "Fernwhit"},
};

HWND MakeToolBar(HWND window) {
    HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | TBSTYLE_TOOLTIPS, 0, 0,
                               0, 0, window, reinterpret_cast<HMENU>(IDC_TOOL_BAR), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // A zero bitmap size with I_IMAGENONE below gives text-only buttons.
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    // All buttons in one message: the bar lays itself out once.
    TBBUTTON buttons[std::size(kToolButtons)] = {};
    for (std::size_t i = 0; i < std::size(kToolButtons); ++i) {
        TBBUTTON& button = buttons[i];
        button.iBitmap = I_IMAGENONE;
        button.idCommand = kToolButtons[i].command;
        // The "In details" button is added disabled, and its id has no case in OnMainCommand.
        button.fsState = button.idCommand == IDM_TASK_DETAILS ? 0 : TBSTATE_ENABLED;
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        // iString carries the caption's pointer, which TB_ADDBUTTONSA accepts in place of a string
        // index.
        button.iString = reinterpret_cast<INT_PTR>(kToolButtons[i].caption);
    }
    SendMessageA(bar, TB_ADDBUTTONSA, std::size(kToolButtons), reinterpret_cast<LPARAM>(buttons));
    SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    return bar;
}

// Fits the task list between the tool bar's bottom and the status bar's top, e.g. a 400-pixel
// client with a 30-pixel tool bar and a 20-pixel status bar gives the list y 30 and height 350; a
// window smaller than both bars gets height 0.
void Layout(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // Both bars resize themselves first so that the rectangles read next are current.
    SendMessageA(toolBar, TB_AUTOSIZE, 0, 0);
    SendMessageA(statusBar, WM_SIZE, 0, 0);
    RECT toolRect = {}, statusRect = {};
    GetWindowRect(toolBar, &toolRect);
    GetWindowRect(statusBar, &statusRect);
    const int top = toolRect.bottom - toolRect.top;
    const int bottom = client.bottom - (statusRect.bottom - statusRect.top);
    MoveWindow(GetDlgItem(window, IDC_TASK_LIST), 0, top, client.right, bottom - top > 0 ? bottom - top : 0, TRUE);
}

void SetStatusPanels(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const int clockWidth = 260;
    // The clock panel keeps 260 pixels at the right, the first panel ends no earlier than x 50,
    // and -1 carries the last panel to the edge; e.g. a width of 700 gives {440, -1}, and 280
    // gives {50, -1}.
    int edges[2] = {client.right - clockWidth > 50 ? client.right - clockWidth : 50, -1};
    SendMessageA(statusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
}

void OnCreate(HWND window) {
    App& app = TheApp();
    // The caption comes from the template and never changes: other programs and the
    // pages find this window by class and caption.
    app.programState = "Load options";
    app.lastClockMinute = 100;
    char folder[MAX_PATH + 1] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    app.windowsFolder = folder;

    // The bars must exist before the panels are set and before Layout measures them.
    toolBar = MakeToolBar(window);
    statusBar = CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                window, reinterpret_cast<HMENU>(IDC_STATUS_BAR), GetModuleHandleA(nullptr), nullptr);
    SetStatusPanels(window);
    PrepareTaskList(GetDlgItem(window, IDC_TASK_LIST));
    Layout(window);
    SetTimer(window, kMainTimer, kTimerMilliseconds, nullptr);
    // The first tick, which does the start-up work, comes as soon as the loop runs
    // rather than a whole interval later.
    PostMessageA(window, WM_TIMER, kMainTimer, 0);
}

// A dialog procedure hands back a message result through DWLP_MSGRESULT, and the TRUE return marks
// the message as handled.
INT_PTR Reply(HWND window, LRESULT result) {
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnCreate(window);
        // FALSE tells the dialog manager not to set the keyboard focus itself.
        return FALSE;
    case WM_SIZE:
        if (statusBar != nullptr) {
            SetStatusPanels(window);
            Layout(window);
        }
        return TRUE;
    case WM_TIMER:
        if (wParam == kMainTimer) OnMainTimer();
        return TRUE;
    case WM_COMMAND:
        // Esc and Enter of the dialog manager mean nothing in the main window.
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) return TRUE;
        // Menu items, short-cuts and tool-bar buttons all arrive here with their command id in the
        // low word.
        OnMainCommand(LOWORD(wParam));
        return TRUE;
    case WM_MENUSELECT:
        OnMenuSelect(wParam, lParam);
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == TBN_HOTITEMCHANGE) {
            const auto* hot = reinterpret_cast<const NMTBHOTITEM*>(lParam);
            OnToolHot((hot->dwFlags & HICF_LEAVING) != 0 ? 0 : hot->idNew);
            return Reply(window, 0);
        }
        // Every other notification goes to the task list's handler, whose result becomes the
        // reply.
        return Reply(window, OnTaskListNotify(reinterpret_cast<NMHDR*>(lParam)));
    }
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == TaskListView()) {
            // The coordinates are cast to short so that screen positions left of or above the
            // primary monitor stay negative.
            ShowListPopup(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            return TRUE;
        }
        // FALSE leaves the context menu of any other window to the default handling.
        return FALSE;
    case links::WM_LINKCOMMAND:
        // The agent's command and argument arrive in wParam and lParam.
        OnLinkCommand(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        return Reply(window, 0);
    case WM_CLOSE:
        // OnMainClose runs before the window is destroyed.
        OnMainClose();
        DestroyWindow(window);
        return TRUE;
    case WM_DESTROY:
        // PostQuitMessage ends the message loop, so destroying the main window by any path ends
        // the run.
        KillTimer(window, kMainTimer);
        PostQuitMessage(0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// Other programs and the pages find the window by its class name, TQVMain, together with its
// caption.
FormSpec MainForm() { return {"TQVMain", IDD_MAIN, MainProc}; }
HWND MainWindow() { return Form(FormId::Main); }
HWND TaskListView() { return GetDlgItem(MainWindow(), IDC_TASK_LIST); }

void EnableMain(bool enabled) {
    if (HWND main = MainWindow()) EnableWindow(main, enabled ? TRUE : FALSE);
}

void CloseMainWindow() {
    if (HWND main = MainWindow()) SendMessageA(main, WM_CLOSE, 0, 0);
}

// Destroys the window without WM_CLOSE, so OnMainClose is skipped; with no main window it posts
// the quit directly.
void EndProgram() {
    if (HWND main = MainWindow()) {
        if (IsWindow(main)) DestroyWindow(main);
    } else {
        PostQuitMessage(0);
    }
}

void SetStatusText(int panel, const std::string& text) {
    if (statusBar != nullptr) SendMessageA(statusBar, SB_SETTEXTA, panel, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string StatusText(int panel) {
    if (statusBar == nullptr) return {};
    // The low word of the reply is the text length; the buffer gets one more byte for the
    // terminator and is then cut back to that length.
    const LRESULT length = LOWORD(SendMessageA(statusBar, SB_GETTEXTLENGTHA, panel, 0));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(statusBar, SB_GETTEXTA, panel, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// 0 before the status bar exists.
int StatusBarWidth() {
    RECT rect = {};
    if (statusBar != nullptr) GetWindowRect(statusBar, &rect);
    return rect.right - rect.left;
}

// Recomputes the panel edges for the current width and lets the bar size itself to the window.
void RealignStatusBar() {
    if (HWND main = MainWindow()) {
        SetStatusPanels(main);
        SendMessageA(statusBar, WM_SIZE, 0, 0);
    }
}

}  // namespace pell
