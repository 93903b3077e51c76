/*
 * Runs the turn-off tools window. It is a topmost popup that asks whether to run a power action,
 * runs the action by itself when a 30-second countdown ends, or hands the scheduler a deferred
 * countdown of typed minutes. ShowToolsWindow first cancels any scheduler countdown, after asking,
 * then either runs the action at once or builds the window. A thread timer then calls ToolsSecond
 * each second until CloseToolsWindow kills it. All state lives in one function-local ToolsState,
 * so at most one tools window exists. Its position, minutes and force choice are saved under the
 * Tools key on close and read back on the next build.
 */
#include "windows/tools_window.h"

#include "agent_state.h"
#include "agent_ui_hooks.h"
#include "windows/window_ids.h"
#include "windows/window_kit.h"

#include "control/control.hpp"

#include <algorithm>

namespace agent::ui {

namespace {

// Registered each time the window is built and unregistered each time it closes.
constexpr const char* kClassName = "TQVTools";
// Design size before FitToChildren widens the window for longer translated texts; the height never
// changes.
constexpr int kWidth = 390;
constexpr int kHeight = 220;
// Seconds the Yes button counts down before the action runs by itself.
constexpr int kCountdownSeconds = 30;
// Minutes used when neither the edit box nor the stored "[seltime]" value gives any.
constexpr int kDefaultMinutes = 30;

// One preset: the action code passed to ctl_ShutDown and the message number of the question shown
// in bold.
struct PowerAction {
    unsigned char shutDownAction;
    int32_t question;
};

// By preset 1..5.
constexpr PowerAction kActions[] = {
    {1, 1128}, {2, 1127}, {3, 1126}, {4, 1129}, {6, 1134},
};

// The tools window's state. A null window means no window is open, which ShowToolsWindow,
// ToolsSecond and CloseToolsWindow each test. The preset outlives the window, so a later preset 0
// reuses it.
struct ToolsState {
    HWND window = nullptr;
    int preset = 1;
    int countdown = 0;
    // While set, ToolsSecond freezes the countdown and only Later and show-next are enabled.
    bool laterMode = false;
    // Id returned by SetTimer without a window; 0 when no timer runs.
    UINT_PTR timer = 0;
};

ToolsState& Tools() {
    static ToolsState state;
    return state;
}

// Presets outside 1..5 fall back to preset 1, so the index stays in range; preset 3 reads
// kActions[2].
const PowerAction& ActionOf(int preset) { return kActions[(preset >= 1 && preset <= 5 ? preset : 1) - 1]; }

HWND Item(int id) { return GetDlgItem(Tools().window, id); }

// Passes force as 1 or 0, and the agent's OS family and Windows folder as length-prefixed texts,
// which are cut at 255 characters.
void RunAction(int preset, bool force) {
    const AgentState& agent = Agent();
    ctl_ShutDown(force ? 1 : 0, ActionOf(preset).shutDownAction, ctl::Lp(agent.osFamily).get(),
                 ctl::Lp(agent.windowsFolder).get());
}

// An emptied box falls back to the stored "[seltime]" or 30; otherwise the typed text goes to
// EditNumber. The edit is limited to two characters, so at most 99 is typed.
int EditMinutes() {
    const std::string typed = WindowText(Item(ids::kToolsMinutes));
    if (typed.empty()) return ReadDword(keys::kTools, "[seltime]").value_or(kDefaultMinutes);
    return EditNumber(typed);
}

// Later mode and the immediate answers exclude each other: turning it on disables Yes and No and
// enables Later and show-next, and turning it off does the reverse.
void SetLaterMode(bool on) {
    Tools().laterMode = on;
    EnableWindow(Item(ids::kToolsYes), on ? FALSE : TRUE);
    EnableWindow(Item(ids::kToolsNo), on ? FALSE : TRUE);
    EnableWindow(Item(ids::kToolsLater), on ? TRUE : FALSE);
    EnableWindow(Item(ids::kToolsShowNext), on ? TRUE : FALSE);
}

// Callback of a windowless thread timer; its arguments are unused.
void CALLBACK ToolsTimerProc(HWND, UINT, UINT_PTR, DWORD) { ToolsSecond(); }

LRESULT CALLBACK ToolsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ToolsState& state = Tools();
    // A WM_CLOSE is handled like No: the window closes and no action runs.
    if (message == WM_CLOSE) {
        CloseToolsWindow();
        return 0;
    }
    // Only button clicks are handled here; everything else goes to the default procedure.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case ids::kToolsLaterMode: SetLaterMode(IsChecked(Item(ids::kToolsLaterMode))); return 0;
        // The force check is read while its box still exists. The window is closed, saving its
        // settings, before the action runs.
        case ids::kToolsYes: {
            const bool force = IsChecked(Item(ids::kToolsForce));
            const int preset = state.preset;
            CloseToolsWindow();
            RunAction(preset, force);
            TurnOffCountdownText();
            return 0;
        }
        case ids::kToolsNo: CloseToolsWindow(); return 0;
        // Defers the same preset by the typed minutes, with show-next taken from its box. Without
        // a scheduler nothing is deferred, but the window still closes. The minutes are read
        // before CloseToolsWindow destroys the edit box.
        case ids::kToolsLater: {
            TurnOffCountdown countdown;
            countdown.Active = true;
            countdown.ShowNextTime = IsChecked(Item(ids::kToolsShowNext));
            countdown.MinutesLeft = EditMinutes();
            countdown.Action = state.preset;
            if (Windows().scheduler != nullptr) Windows().scheduler->StartTurnOff(countdown);
            CloseToolsWindow();
            TurnOffCountdownText();
            return 0;
        }
        default: break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Builds the window at its stored position with the question, Yes, No, a Later button disabled
// until later mode, the minutes edit, a checked but disabled show-next box and the force box
// restored from the registry. It then widens the window for its texts, focuses Yes and starts the
// countdown. If class registration or window creation fails, nothing is shown and no timer starts.
void CreateToolsWindow() {
    ToolsState& state = Tools();
    if (!RegisterSmallWindowClass(kClassName, ToolsWndProc, AgentIcon())) return;
    const DWORD style = WS_BORDER | WS_POPUP;
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
    const WindowPlacement p = PlaceFixedWindow(ReadPlacement(keys::kTools), kWidth, kHeight, ScreenWidth(),
                                               ScreenHeight());
    HWND window = CreateWindowExA(exStyle, kClassName, Text(1123).c_str(), style, p.left, p.top, kWidth, kHeight,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return;
    state.window = window;
    state.laterMode = false;
    const PowerAction& action = ActionOf(state.preset);
    const int minutes = ReadDword(keys::kTools, "[seltime]").value_or(kDefaultMinutes);
    bool force = false;
    {
        ctl::RegKey key(HKEY_CURRENT_USER, keys::kTools, false);
        force = key.ReadBool("[force]");
    }
    AddControl(window, "BUTTON", "", BS_GROUPBOX, 0, 1, 382, 193, -1, NormalFont());
    AddIcon(window, LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING)), 11, 19);
    AddControl(window, "STATIC", Text(2801) + " " + Text(action.question) + "?", SS_LEFT, 60, 27, 320, 13, -1,
               BoldFont());
    AddControl(window, "BUTTON", Text(2800), BS_DEFPUSHBUTTON | WS_TABSTOP, 63, 70, 80, 22, ids::kToolsYes,
               NormalFont());
    AddControl(window, "BUTTON", Text(2804), BS_PUSHBUTTON | WS_TABSTOP, 148, 70, 80, 22, ids::kToolsNo, NormalFont());
    HWND later = AddControl(window, "BUTTON", Text(2807), BS_PUSHBUTTON | WS_TABSTOP, 233, 70, 80, 22,
                            ids::kToolsLater, NormalFont());
    EnableWindow(later, FALSE);
    HWND laterMode = AddControl(window, "BUTTON", Text(2805), BS_AUTOCHECKBOX | WS_TABSTOP, 11, 120, 145, 13,
                                ids::kToolsLaterMode, NormalFont());
    // The minutes follow the check box's text, however long it is.
    const int editLeft = std::max(160, RightOf(laterMode) + 4);
    HWND edit = AddControl(window, "EDIT", std::to_string(minutes), ES_NUMBER | ES_LEFT | WS_TABSTOP, editLeft, 115,
                           60, 23, ids::kToolsMinutes, NormalFont(), WS_EX_CLIENTEDGE);
    SendMessageA(edit, EM_LIMITTEXT, 2, 0);
    AddControl(window, "STATIC", Text(2809), SS_LEFT, editLeft + 80, 119, 60, 13, -1, NormalFont());
    HWND showNext = AddControl(window, "BUTTON", Text(2806), BS_AUTOCHECKBOX | WS_TABSTOP, 11, 145, 200, 13,
                               ids::kToolsShowNext, NormalFont());
    // Show-next starts checked but stays disabled until later mode enables it.
    SendMessageA(showNext, BM_SETCHECK, BST_CHECKED, 0);
    EnableWindow(showNext, FALSE);
    HWND forceBox = AddControl(window, "BUTTON", Text(2810), BS_AUTOCHECKBOX | WS_TABSTOP, 11, 170, 300, 13,
                               ids::kToolsForce, NormalFont());
    SendMessageA(forceBox, BM_SETCHECK, force ? BST_CHECKED : BST_UNCHECKED, 0);
    // Called only after every control exists, so each translated text widens the window as needed.
    FitToChildren(window);
    ShowWindow(window, SW_SHOW);
    SetFocus(GetDlgItem(window, ids::kToolsYes));
    state.countdown = kCountdownSeconds;
    // The first tick shows [30] on Yes; ticks arrive only while this thread dispatches messages.
    state.timer = SetTimer(nullptr, 0, 1000, ToolsTimerProc);
}

}  // namespace

HWND ToolsWindow() { return Tools().window; }

// Always opens the window rather than running the action at once.
void ShowToolsWindow(int preset) { ShowToolsWindow(preset, true); }

void ShowToolsWindow(int preset, bool show) {
    WindowContext& context = Windows();
    ToolsState& state = Tools();
    Scheduler* scheduler = context.scheduler;
    // A running scheduler countdown is replaced by an empty one, but only on a Yes answer; any
    // other answer returns and changes nothing.
    if (scheduler != nullptr && scheduler->TurnOff().Active) {
        if (context.system->Ask(context.agentWindow, Text(19), kBoxCaption, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
        scheduler->StartTurnOff(TurnOffCountdown{});
    }
    // An open window is shown again without activation and keeps its preset and countdown.
    if (state.window != nullptr) {
        ShowWindow(state.window, SW_SHOWNOACTIVATE);
        return;
    }
    // Only presets 1..5 replace the stored one; 0 or any other value keeps the last.
    if (preset >= 1 && preset <= 5) state.preset = preset;
    TurnOffCountdownText();
    // Without a window the action runs at once and is never forced.
    if (!show) {
        RunAction(state.preset, false);
        return;
    }
    CreateToolsWindow();
}

// In later mode the countdown is frozen and Yes keeps its last number. Example: from 30 the
// caption shows [30], then the count drops to 29. The tick that shows [0] drops it to -1, and the
// action runs, so 31 ticks pass.
void ToolsSecond() {
    ToolsState& state = Tools();
    if (state.window == nullptr || state.laterMode) return;
    SetWindowTextA(Item(ids::kToolsYes), (Text(2800) + " [" + std::to_string(state.countdown) + "]").c_str());
    if (--state.countdown >= 0) return;
    const bool force = IsChecked(Item(ids::kToolsForce));
    const int preset = state.preset;
    CloseToolsWindow();
    RunAction(preset, force);
    TurnOffCountdownText();
}

// Saves left, top, the minutes and the force choice while the controls still exist, then kills the
// timer. It clears state.window before destroying, so later ticks and calls see no window.
// Unregistering the class lets the next build register it again.
void CloseToolsWindow() {
    ToolsState& state = Tools();
    HWND window = state.window;
    if (window == nullptr) return;
    const WindowPlacement placement = PlacementOf(window);
    {
        ctl::RegKey key(HKEY_CURRENT_USER, keys::kTools, true);
        key.WriteInteger("[left]", placement.left);
        key.WriteInteger("[top]", placement.top);
        key.WriteInteger("[seltime]", EditMinutes());
        key.WriteBool("[force]", IsChecked(Item(ids::kToolsForce)));
    }
    if (state.timer != 0) KillTimer(nullptr, state.timer);
    state.timer = 0;
    state.window = nullptr;
    HideAndDestroy(window);
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

}  // namespace agent::ui
