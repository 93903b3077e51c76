/*
 * Collects messages from other users and from tasks in one MessageStore and shows them one at a
 * time in a resizable window. Its buttons step through the messages, disable or delete the task a
 * message names, and close the window. AddEntry adds to the store and creates or raises the
 * window, while UpdateMessageCounter repaints the current entry, its title and the total and
 * unread counts. A one-second thread timer lets the store count time and repaints when CountSecond
 * reports a change. Closing saves the placement, destroys the window and clears the store.
 */
#include "windows/message_viewer.h"

#include "agent_state.h"
#include "core/date_texts.h"
#include "executor_rules.h"
#include "links/links.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "task_store.h"
#include "windows/window_ids.h"
#include "windows/window_kit.h"

#include "control/control.hpp"

#include <algorithm>

namespace agent::ui {

namespace {

constexpr const char* kClassName = "TQVMessages";
constexpr const char* kCaption = "Messages";
constexpr const char* kProgramName = "Bellomiron";
constexpr const char* kIncomingLead = "Message from ";
constexpr const char* kTaskOrigin = "Bellomiron";
constexpr int kDefaultWidth = 257;
constexpr int kDefaultHeight = 350;
constexpr int kHeadingLeft = 50;

// The viewer's single state: window is non-null only while the viewer exists, and entries stay in
// the store until CloseMessageViewer.
struct ViewerState {
    HWND window = nullptr;
    MessageStore store;
    UINT_PTR timer = 0;
};

ViewerState& Viewer() {
    static ViewerState state;
    return state;
}

// Controls are looked up in whatever viewer window is current.
HWND Item(int id) { return GetDlgItem(Viewer().window, id); }

void UpdateMessageCounter() {
    ViewerState& state = Viewer();
    if (state.window == nullptr) return;
    const ViewerEntry* entry = state.store.CurrentEntry();
    // With no current entry only the counter line is reset; the text, title and caption keep what
    // they showed.
    if (entry == nullptr) {
        SetWindowTextA(Item(ids::kViewerCounter), (Text(2202) + ": 0; " + Text(1145) + ": 0").c_str());
        return;
    }
    std::string text;
    for (const std::string& line : entry->lines) text += line + "\r\n";
    SetWindowTextA(Item(ids::kViewerText), text.c_str());
    SetWindowTextA(Item(ids::kViewerTitle), entry->title.c_str());
    // An unread entry's title is set in bold, a read one's in the normal font.
    SendMessageA(Item(ids::kViewerTitle), WM_SETFONT,
                 reinterpret_cast<WPARAM>(entry->read ? NormalFont() : BoldFont()), TRUE);
    SetWindowTextA(state.window, (entry->title + " - " + kProgramName).c_str());
    SetWindowTextA(Item(ids::kViewerCounter), (Text(2202) + ": " + std::to_string(state.store.Entries().size()) +
                                               "; " + Text(1145) + ": " + std::to_string(state.store.Unread()))
                                                  .c_str());
    // Only a task's message leads back to a task.
    EnableWindow(Item(ids::kViewerDelete), entry->incoming ? FALSE : TRUE);
    EnableWindow(Item(ids::kViewerDisable), entry->incoming ? FALSE : TRUE);
}

// Places controls from the client size that WM_SIZE reports, anchoring the buttons and counter to
// the bottom and right edges. For example, a 257 by 350 client gives a text box 247 by 194 and a
// Close button at 177, 326.
void Layout(int w, int h) {
    auto place = [](int id, int x, int y, int width, int height) { MoveWindow(Item(id), x, y, width, height, TRUE); };
    place(ids::kViewerText, 6, 72, w - 10, h - 156);
    place(ids::kViewerGroup, 1, 40, w, h - 69);
    place(ids::kViewerClose, w - 80, h - 24, 80, 22);
    place(ids::kViewerDelete, w - 164, h - 24, 80, 22);
    place(ids::kViewerDisable, w - 248, h - 24, 80, 22);
    place(ids::kViewerSave, w - 65, h - 78, 60, 22);
    place(ids::kViewerNext, w - 129, h - 78, 60, 22);
    place(ids::kViewerPrevious, w - 194, h - 78, 60, 22);
    place(ids::kViewerCounter, 6, h - 51, 200, 13);
    place(ids::kViewerTitle, 6, 55, w - 10, 13);
}

void DeleteCurrentTask() {
    const ViewerEntry* entry = Viewer().store.CurrentEntry();
    WindowContext& context = Windows();
    if (entry == nullptr || entry->incoming) return;
    // The name is copied so it no longer depends on the entry while the question box, which runs
    // its own message loop, is open.
    const std::string title = entry->title;
    if (context.system->Ask(Viewer().window, Text(5012) + " " + title + "?", kBoxCaption,
                            MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // A task message's title is its task's name, so the task is found by title. A missing task and
    // a failed file deletion both end in the error box.
    const AgentTaskEntry* task = context.tasks != nullptr ? context.tasks->FindByName(title) : nullptr;
    if (task != nullptr && DeleteFileA(task->Path.c_str())) {
        if (context.scheduler != nullptr) context.scheduler->RequestReload();
        // The main program's list must not keep a task whose file is gone.
        if (context.postToMain) context.postToMain(links::CmdTaskListChanged);
        return;
    }
    context.system->Ask(Viewer().window, Text(5013), kBoxCaption, MB_ICONERROR | MB_OK);
}

void CALLBACK ViewerTimerProc(HWND, UINT, UINT_PTR, DWORD) { MessageViewerSecond(); }

LRESULT CALLBACK MessageViewerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ViewerState& state = Viewer();
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) break;
        switch (LOWORD(wParam)) {
        case ids::kViewerPrevious:
            if (state.store.Previous()) UpdateMessageCounter();
            return 0;
        case ids::kViewerNext:
            if (state.store.Next()) UpdateMessageCounter();
            return 0;
        case ids::kViewerDisable:
            if (const ViewerEntry* entry = state.store.CurrentEntry(); entry != nullptr && !entry->incoming)
                DisableTaskByName(entry->title);
            return 0;
        case ids::kViewerDelete: DeleteCurrentTask(); return 0;
        case ids::kViewerSave: return 0;
        case ids::kViewerClose: CloseMessageViewer(); return 0;
        default: break;
        }
        break;
    case WM_CLOSE: CloseMessageViewer(); return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The window can shrink to 257 by 230 and grow to the whole screen.
        info->ptMinTrackSize = POINT{257, 230};
        info->ptMaxTrackSize = POINT{ScreenWidth(), ScreenHeight()};
        return 0;
    }
    case WM_SIZE:
        // A WM_SIZE that comes before state.window is set, when the controls do not exist yet, is
        // ignored. Minimizing hides the window instead; AddEntry or ShowMessageWindow brings it
        // back.
        if (state.window == window) {
            if (wParam == SIZE_MINIMIZED) {
                ShowWindow(window, SW_HIDE);
            } else {
                Layout(LOWORD(lParam), HIWORD(lParam));
            }
        }
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void AddEntry(ViewerEntry entry) {
    ViewerState& state = Viewer();
    state.store.Add(std::move(entry));
    if (state.window != nullptr) {
        // Shown without activation so a new message does not take the focus; a minimized window is
        // restored as well.
        if (IsIconic(state.window) || !IsWindowVisible(state.window)) ShowWindow(state.window, SW_SHOWNOACTIVATE);
        if (IsIconic(state.window)) ShowWindow(state.window, SW_RESTORE);
    } else {
        ShowMessageWindow();
    }
    UpdateMessageCounter();
}

}  // namespace

HWND MessageViewer() { return Viewer().window; }
const MessageStore& ViewerMessages() { return Viewer().store; }

void ShowIncomingMessage(const std::vector<std::string>& lines, const std::string& sender) {
    ViewerEntry entry;
    const ClockTime now = Windows().now ? Windows().now() : ClockTime{};
    // The title carries the sender and the arrival time; origin keeps the sender in upper-case
    // ASCII.
    entry.title = kIncomingLead + sender + " [" + TimeText(now) + "]";
    entry.origin = UpperAscii(sender);
    entry.incoming = true;
    entry.lines = lines;
    AddEntry(std::move(entry));
}

void ShowTaskMessage(const std::string& taskName, const std::vector<std::string>& lines) {
    ViewerEntry entry;
    // The bare task name becomes the title, which Disable and Delete later use to find the task.
    entry.title = taskName;
    entry.origin = kTaskOrigin;
    entry.incoming = false;
    entry.lines = lines;
    AddEntry(std::move(entry));
}

void ShowMessageWindow() {
    ViewerState& state = Viewer();
    if (state.window != nullptr) {
        ShowWindow(state.window, IsIconic(state.window) ? SW_RESTORE : SW_SHOWNOACTIVATE);
        return;
    }
    // At its first, default size the window shows its caption and heading whole.
    const ViewerEntry* first = state.store.CurrentEntry();
    const std::string caption = first != nullptr ? first->title + " - " + kProgramName : std::string(kCaption);
    // The heading needs its left offset, the text's width, an 8-pixel margin and both side frames;
    // for example, a 150-pixel text with 4-pixel frames needs 216.
    const int headingWidth = kHeadingLeft + NeededWidth("STATIC", SS_LEFT, Text(2200), NormalFont(), 13) + 8 +
                             2 * GetSystemMetrics(SM_CXFRAME);
    const int defaultWidth =
        std::min(ScreenWidth(), std::max({kDefaultWidth, CaptionWindowWidth(caption), headingWidth}));
    const WindowPlacement p = PlaceSizedWindow(ReadPlacement(keys::kViewer), defaultWidth, kDefaultHeight,
                                               ScreenWidth(), ScreenHeight());
    if (!RegisterSmallWindowClass(kClassName, MessageViewerWndProc, AgentIcon())) return;
    HWND window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, kClassName, kCaption, WS_OVERLAPPEDWINDOW,
                                  p.left, p.top, p.width, p.height, nullptr, nullptr, GetModuleHandleA(nullptr),
                                  nullptr);
    if (window == nullptr) return;
    state.window = window;
    const int w = p.width;
    const int h = p.height;
    // Controls are first sized from the outer size less the caption-button height; Layout below
    // resets them from the real client area once the window is shown.
    const int s = GetSystemMetrics(SM_CYSIZE);
    AddIcon(window, AgentIcon(), 7, 7);
    AddControl(window, "STATIC", Text(2200), SS_LEFT, kHeadingLeft, 15, w - kHeadingLeft - 8, 13, -1, NormalFont());
    AddControl(window, "BUTTON", "", BS_GROUPBOX, 1, 40, w - 8, h - s - 78, ids::kViewerGroup, NormalFont());
    AddControl(window, "STATIC", "", SS_CENTER | SS_NOPREFIX, 6, 55, w - 18, 13, ids::kViewerTitle, BoldFont());
    AddControl(window, "EDIT", "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, 6, 72, w - 18,
               h - s - 164, ids::kViewerText, MessageFont(), WS_EX_CLIENTEDGE);
    AddControl(window, "STATIC", "", SS_LEFT, 6, h - s - 60, w - 18, 13, ids::kViewerCounter, NormalFont());
    AddControl(window, "BUTTON", Text(2210), BS_PUSHBUTTON | WS_TABSTOP, w - 203, h - s - 87, 60, 22,
               ids::kViewerPrevious, NormalFont());
    AddControl(window, "BUTTON", Text(2211), BS_PUSHBUTTON | WS_TABSTOP, w - 138, h - s - 87, 60, 22,
               ids::kViewerNext, NormalFont());
    AddControl(window, "BUTTON", Text(2212), BS_PUSHBUTTON | WS_TABSTOP, w - 73, h - s - 87, 60, 22,
               ids::kViewerSave, NormalFont());
    AddControl(window, "BUTTON", Text(1804), BS_DEFPUSHBUTTON | WS_TABSTOP, w - 88, h - s - 33, 80, 22,
               ids::kViewerClose, NormalFont());
    AddControl(window, "BUTTON", Text(2208), BS_PUSHBUTTON | WS_TABSTOP, w - 172, h - s - 33, 80, 22,
               ids::kViewerDelete, NormalFont());
    AddControl(window, "BUTTON", Text(2209), BS_PUSHBUTTON | WS_TABSTOP, w - 256, h - s - 33, 80, 22,
               ids::kViewerDisable, NormalFont());
    ShowWindow(window, SW_SHOWNOACTIVATE);
    RECT client = {};
    GetClientRect(window, &client);
    Layout(client.right, client.bottom);
    state.timer = SetTimer(nullptr, 0, 1000, ViewerTimerProc);
    UpdateMessageCounter();
}

void MessageViewerSecond() {
    ViewerState& state = Viewer();
    // Repaints only when CountSecond reports a change.
    if (state.window != nullptr && state.store.CountSecond()) UpdateMessageCounter();
}

// The first character of the task's registry index value holds its state. An empty value ends the
// call silently, and '0' means already disabled. Anything else is switched off with
// SetEnabledChar, and the agent window is told that task states changed.
void DisableTaskByName(const std::string& taskName) {
    std::string value;
    {
        ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
        value = index.ReadString(rec::TaskIndexValueName(taskName).c_str());
    }
    if (value.empty()) return;
    WindowContext& context = Windows();
    if (value[0] == '0') {
        context.system->Ask(Viewer().window, "The task \"" + taskName + "\" is disabled already.", kBoxCaption,
                            MB_ICONWARNING | MB_OK);
        return;
    }
    SetEnabledChar(taskName, false);
    context.system->Ask(Viewer().window, "The task \"" + taskName + "\" is disabled now.", kBoxCaption,
                        MB_ICONINFORMATION | MB_OK);
    if (context.agentWindow != nullptr)
        PostMessageA(context.agentWindow, links::WM_LINKCOMMAND, links::CmdTaskStatesChanged, 0);
}

void CloseMessageViewer() {
    ViewerState& state = Viewer();
    HWND window = state.window;
    if (window != nullptr) {
        // Restored first, so the placement written is read from a shown, normal window rather than
        // a minimized or hidden one.
        if (IsIconic(window) || !IsWindowVisible(window)) ShowWindow(window, SW_RESTORE);
        WritePlacement(keys::kViewer, PlacementOf(window));
        if (state.timer != 0) KillTimer(nullptr, state.timer);
        state.timer = 0;
        state.window = nullptr;
        HideAndDestroy(window);
    }
    // Clear runs even when no window exists.
    state.store.Clear();
}

}  // namespace agent::ui
