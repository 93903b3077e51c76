/*
 * Rings an alarm task in one topmost, centered window. The window shows the task's name, its begin
 * and end times and a live clock line. A thread timer calls AlarmSecond each second to refresh
 * that line, beep or replay a wave file, and end the alarm once the end moment has passed.
 * Everything shares the single AlarmState, so at most one alarm window exists. The interrupt
 * button, closing the window and the timer's end check all go through FinishAlarm.
 */
#include "agent_state.h"
#include "clock_texts.h"
#include "core/task_entry.h"
#include "windows/request_window.h"
#include "windows/window_ids.h"
#include "windows/window_kit.h"

namespace agent::ui {

namespace {

constexpr const char* kClassName = "TQVAlarm";
constexpr const char* kCaption = "Alarm clock";
constexpr int kWidth = 330;
constexpr int kHeight = 230;

// window is non-null exactly from creation until FinishAlarm. task is the id whose run flags are
// reset at the end.
struct AlarmState {
    HWND window = nullptr;
    TaskId task = kNoTask;
    int soundCounter = 0;
    int device = 0;
    int64_t endMoment = 0;
    UINT_PTR timer = 0;
};

AlarmState& Alarm() {
    static AlarmState state;
    return state;
}

// Without a clock function in the context, both the clock line and the end check use a default
// ClockTime.
ClockTime Now() { return Windows().now ? Windows().now() : ClockTime{}; }

std::string NowLine(const ClockTime& now) { return "Now: " + NowTextAt(now); }

void FinishAlarm() {
    AlarmState& state = Alarm();
    WindowContext& context = Windows();
    if (context.tasks != nullptr) {
        // The task is looked up by id again rather than kept as a pointer; if the table no longer
        // holds it, nothing is reset.
        if (AgentTaskEntry* task = context.tasks->Find(state.task)) task->Run.Flags = 0;
    }
    if (state.timer != 0) KillTimer(nullptr, state.timer);
    state.timer = 0;
    HWND window = state.window;
    // The handle is cleared before the window is destroyed. A message that reaches AlarmWndProc
    // during destruction and calls FinishAlarm again therefore finds no window or timer left to
    // release.
    state.window = nullptr;
    state.task = kNoTask;
    if (window != nullptr) {
        HideAndDestroy(window);
    }
    // Unregistering fails while a window of the class still exists, so it comes after the destroy;
    // ShowAlarmWindow registers the class again for the next alarm.
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

// The timer has no window: its procedure is called from the thread's message dispatch once a
// second.
void CALLBACK AlarmTimerProc(HWND, UINT, UINT_PTR, DWORD) { AlarmSecond(); }

LRESULT CALLBACK AlarmWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The interrupt button and WM_CLOSE, including the caption's close box, both stop the sound
    // and end the alarm.
    if ((message == WM_COMMAND && LOWORD(wParam) == ids::kAlarmInterrupt && HIWORD(wParam) == BN_CLICKED) ||
        message == WM_CLOSE) {
        Windows().system->StopSound();
        FinishAlarm();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND AlarmWindow() { return Alarm().window; }

void ShowAlarmWindow(const std::string& taskName, const rec::AlarmTaskRecord& alarm) {
    AlarmState& state = Alarm();
    // A second alarm while one rings only brings the ringing one up.
    if (state.window != nullptr) {
        ShowWindow(state.window, SW_SHOWNORMAL);
        return;
    }
    WindowContext& context = Windows();
    // A name not in the table leaves state.task as kNoTask: the alarm still rings but resets no
    // flags.
    const AgentTaskEntry* task = context.tasks != nullptr ? context.tasks->FindByName(taskName) : nullptr;
    // If registration or creation fails, no state changes and no timer starts.
    if (!RegisterSmallWindowClass(kClassName, AlarmWndProc, AgentIcon())) return;
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
    RECT frame = {0, 0, kWidth, kHeight};
    // The 330 by 230 client area becomes an outer size for this style before centering; for
    // example, an outer width of 336 on a 1024-pixel screen gives a left edge of 344.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HWND window = CreateWindowExA(exStyle, kClassName, kCaption, style, (ScreenWidth() - width) / 2,
                                  (ScreenHeight() - height) / 2, width, height, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return;
    const ClockTime now = Now();
    state.window = window;
    state.task = task != nullptr ? task->Id : kNoTask;
    state.soundCounter = 0;
    state.device = alarm.Device;
    state.endMoment = AlarmEndMoment(now, alarm.BeginHour, alarm.BeginMinute, alarm.BeginSecond, alarm.EndHour,
                                     alarm.EndMinute, alarm.EndSecond);

    AddIcon(window, AgentIcon(), 7, 7);
    AddControl(window, "STATIC", "The task \"Alarm Clock\" the programs Bellomiron", SS_LEFT, 50, 8, 280, 13, -1,
               NormalFont());
    AddControl(window, "STATIC", "is carried out", SS_LEFT, 50, 24, 280, 13, -1, NormalFont());
    AddControl(window, "STATIC", Text(2003) + ": " + taskName, SS_LEFT | SS_NOPREFIX, 8, 60, 322, 13, -1,
               BoldFont());
    AddControl(window, "STATIC", Text(7065) + ": " + ClockText(alarm.BeginHour, alarm.BeginMinute, alarm.BeginSecond),
               SS_LEFT, 8, 80, 322, 13, -1, BoldFont());
    AddControl(window, "STATIC", Text(7066) + ": " + ClockText(alarm.EndHour, alarm.EndMinute, alarm.EndSecond),
               SS_LEFT, 8, 100, 322, 13, -1, BoldFont());
    AddControl(window, "STATIC", NowLine(now), SS_LEFT, 8, 120, 322, 13, ids::kAlarmNow, NormalFont());
    AddControl(window, "STATIC", Text(2300), SS_CENTER, 0, 155, 330, 13, -1, NormalFont());
    AddControl(window, "BUTTON", Text(2301), BS_DEFPUSHBUTTON | WS_TABSTOP, 125, 175, 80, 22, ids::kAlarmInterrupt,
               NormalFont());
    FitToChildren(window);
    ShowWindow(window, SW_SHOW);
    SetFocus(GetDlgItem(window, ids::kAlarmInterrupt));
    // With a null window, SetTimer picks the id and returns it; FinishAlarm hands that id back to
    // KillTimer.
    state.timer = SetTimer(nullptr, 0, 1000, AlarmTimerProc);
}

void AlarmSecond() {
    AlarmState& state = Alarm();
    if (state.window == nullptr) return;
    WindowContext& context = Windows();
    const ClockTime now = Now();
    SetWindowTextA(GetDlgItem(state.window, ids::kAlarmNow), NowLine(now).c_str());
    // Strictly later: a tick whose moment equals the end moment still sounds.
    if (MomentOf(now) > state.endMoment) {
        context.system->StopSound();
        FinishAlarm();
        return;
    }
    // Devices 0, 1 and 3 beep on every tick; 2 and 3 play the wave file, so 3 does both.
    if (state.device == 0 || state.device == 1 || state.device == 3) context.system->Beep(800, 200);
    if (state.device == 2 || state.device == 3) {
        // The file plays on ticks 1, 5, 9 and so on: playing sets the counter to 3, and ticks 2 to
        // 4 count it down to 0.
        if (state.soundCounter == 0) {
            context.system->PlayFile(Agent().installFolder + "sound\\alarm.wav");
            state.soundCounter = 3;
        } else {
            --state.soundCounter;
        }
    }
}

}  // namespace agent::ui
