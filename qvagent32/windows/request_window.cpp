/*
 * Asks whether to run a task that needs confirmation, showing its name and kind with OK, Cancel
 * and a remind-later check box with a minutes field. Only one request window exists at a time, and
 * RequestState holds its handle, the task id, the check box state and a countdown. OK calls
 * ConfirmAskedRun. Cancel or closing calls PostponeAskedRun with the typed minutes when the box is
 * ticked, else DeclineAskedRun, and both paths then close the window. With the auto-run option on,
 * a one-second timer counts down, sounds, and presses the default button at zero.
 */
#include "windows/request_window.h"

#include "agent_state.h"
#include "core/scheduler.h"
#include "core/task_entry.h"
#include "windows/window_ids.h"
#include "windows/window_kit.h"

#include <algorithm>

namespace agent::ui {

namespace {

constexpr const char* kClassName = "TQVRequest";
constexpr const char* kCaption = "Request";
constexpr int kWidth = 330;
constexpr int kHeight = 225;

// SettingsRecord offsets the request window reads.
constexpr std::size_t kAutoRun = 538;
constexpr std::size_t kDefaultOk = 539;
constexpr std::size_t kSoundOn = 541;
constexpr std::size_t kOnTop = 542;
constexpr std::size_t kSoundDevice = 624;  // i32
constexpr std::size_t kSeconds = 628;      // i32

// The task is kept as an id and looked up again when acted on, so a task missing by then leads to
// no run call.
struct RequestState {
    HWND window = nullptr;
    TaskId task = kNoTask;
    bool remind = false;
    int countdown = 0;
    UINT_PTR timer = 0;
};

RequestState& Request() {
    static RequestState state;
    return state;
}

AgentTaskEntry* RequestedTask() {
    WindowContext& context = Windows();
    if (context.tasks == nullptr || Request().task == kNoTask) return nullptr;
    return context.tasks->Find(Request().task);
}

// Kinds 1 to 8 map to texts 1108 to 1115, so kind 3 gives Text(1110); any other kind gives an
// empty name.
std::string KindName(int32_t kind) {
    if (kind < 1 || kind > 8) return std::string();
    return Text(1107 + kind);
}

// The state is reset before the window is destroyed, so a nested close finds no window. The class
// is unregistered even when no window was open.
void CloseRequestWindow() {
    RequestState& state = Request();
    if (state.timer != 0) KillTimer(nullptr, state.timer);
    state.timer = 0;
    HWND window = state.window;
    state.window = nullptr;
    state.task = kNoTask;
    state.remind = false;
    if (window != nullptr) {
        HideAndDestroy(window);
    }
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

void CALLBACK RequestTimerProc(HWND, UINT, UINT_PTR, DWORD) { RequestSecond(); }

LRESULT CALLBACK RequestWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case ids::kRequestOk: ConfirmRequestedTask(); return 0;
        case ids::kRequestCancel: CancelRequestedTask(); return 0;
        // The auto check box toggles itself, and the flag flips with it. While it is ticked, OK is
        // disabled, so only Cancel or closing act, and they postpone.
        case ids::kRequestRemind:
            Request().remind = !Request().remind;
            EnableWindow(GetDlgItem(window, ids::kRequestOk), Request().remind ? FALSE : TRUE);
            return 0;
        default: break;
        }
    }
    if (message == WM_CLOSE) {
        CancelRequestedTask();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool RequestWindowOpen() { return Request().window != nullptr; }
HWND RequestWindow() { return Request().window; }

void ShowRequestWindow(const std::string& taskName) {
    WindowContext& context = Windows();
    RequestState& state = Request();
    // A second request is ignored while one is open, and so is an unknown task name.
    if (state.window != nullptr || context.tasks == nullptr) return;
    AgentTaskEntry* task = context.tasks->FindByName(taskName);
    if (task == nullptr) return;
    const AgentOptions& options = Agent().options;
    if (!RegisterSmallWindowClass(kClassName, RequestWndProc, AgentIcon())) return;

    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    DWORD exStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
    if (options.Byte(kOnTop) != 0) exStyle |= WS_EX_TOPMOST;
    RECT frame = {0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centered on the screen from the outer size worked out by AdjustWindowRectEx.
    HWND window = CreateWindowExA(exStyle, kClassName, kCaption, style, (ScreenWidth() - width) / 2,
                                  (ScreenHeight() - height) / 2, width, height, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return;
    state.window = window;
    state.task = task->Id;
    state.remind = false;

    AddIcon(window, AgentIcon(), 7, 7);
    AddControl(window, "STATIC", Text(2100), SS_LEFT, 50, 8, 280, 13, -1, NormalFont());
    AddControl(window, "STATIC", Text(2101), SS_LEFT, 50, 24, 280, 13, -1, NormalFont());
    AddControl(window, "STATIC", Text(2003) + ": " + task->Name, SS_LEFT | SS_NOPREFIX, 8, 60, 322, 13, -1,
               BoldFont());
    AddControl(window, "STATIC", Text(2004) + ": " + KindName(task->Kind), SS_LEFT, 8, 85, 322, 13, -1, BoldFont());
    AddControl(window, "STATIC", Text(2102), SS_CENTER, 0, 150, 330, 13, -1, NormalFont());
    HWND remind = AddControl(window, "BUTTON", Text(2103), BS_AUTOCHECKBOX | WS_TABSTOP, 8, 115, 140, 22,
                             ids::kRequestRemind, NormalFont());
    // The minutes follow the check box's text, however long it is.
    HWND minutes = AddControl(window, "EDIT", "30", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP,
                              std::max(150, RightOf(remind) + 2), 115, 50, 22, ids::kRequestMinutes, NormalFont(),
                              WS_EX_CLIENTEDGE);
    // At most two characters, so no more than 99 minutes can be typed.
    SendMessageA(minutes, EM_LIMITTEXT, 2, 0);
    AddControl(window, "BUTTON", Text(2007), BS_DEFPUSHBUTTON | WS_TABSTOP, 85, 170, 80, 22, ids::kRequestOk,
               NormalFont());
    AddControl(window, "BUTTON", Text(2006), BS_PUSHBUTTON | WS_TABSTOP, 168, 170, 80, 22, ids::kRequestCancel,
               NormalFont());
    FitToChildren(window);
    ShowWindow(window, SW_SHOW);
    SetFocus(GetDlgItem(window, ids::kRequestOk));

    // Without the auto-run byte, no timer is made and the window waits for a click.
    if (options.Byte(kAutoRun) != 0) {
        state.countdown = options.Int(kSeconds);
        state.timer = SetTimer(nullptr, 0, 1000, RequestTimerProc);
    }
}

// While the remind box is ticked, the count pauses without being reset, and unticking resumes it.
// Sound device 0 only beeps, 2 beeps and plays the file, and 1 or 3 only play the file. With a
// count of 3, the default button shows [3], [2] and [1], and it is pressed on the third tick.
void RequestSecond() {
    RequestState& state = Request();
    const AgentOptions& options = Agent().options;
    if (state.window == nullptr || options.Byte(kAutoRun) == 0 || state.countdown <= 0 || state.remind) return;
    WindowContext& context = Windows();
    if (options.Byte(kSoundOn) != 0) {
        const int32_t device = options.Int(kSoundDevice);
        if (device == 0 || device == 2) context.system->Beep(1000, 100);
        // The options dialog stores 1 for the sound card alone: that plays the file too.
        if (device == 1 || device == 2 || device == 3)
            context.system->PlayFile(Agent().installFolder + "sound\\clock.wav");
    }
    const bool defaultOk = options.Byte(kDefaultOk) != 0;
    const int button = defaultOk ? ids::kRequestOk : ids::kRequestCancel;
    SetWindowTextA(GetDlgItem(state.window, button),
                   (Text(defaultOk ? 2007 : 2006) + "[" + std::to_string(state.countdown) + "]").c_str());
    if (--state.countdown > 0) return;
    if (defaultOk) {
        ConfirmRequestedTask();
    } else {
        CancelRequestedTask();
    }
}

// Confirms only when the task still exists, but closes the window either way.
void ConfirmRequestedTask() {
    if (AgentTaskEntry* task = RequestedTask()) ConfirmAskedRun(*task);
    CloseRequestWindow();
}

void CancelRequestedTask() {
    RequestState& state = Request();
    if (AgentTaskEntry* task = RequestedTask()) {
        if (state.remind) {
            // The minutes are read before CloseRequestWindow destroys the edit. The current time
            // is a default ClockTime when no now callback is set.
            const int32_t minutes = EditNumber(WindowText(GetDlgItem(state.window, ids::kRequestMinutes)));
            const ClockTime now = Windows().now ? Windows().now() : ClockTime{};
            PostponeAskedRun(*task, now, minutes);
        } else {
            DeclineAskedRun(*task);
        }
    }
    CloseRequestWindow();
}

}  // namespace agent::ui
