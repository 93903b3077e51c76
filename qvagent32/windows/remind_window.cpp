/*
 * Lets the user set up one reminder: what to be reminded of (a typed line, a task from the task
 * list, or a file) and when (after a delay or at a time of day), and hands the result to the
 * scheduler. A single static RemindState holds the window handle. ShowRemindWindow builds the
 * window once, and later calls only bring it forward. Choose checks radio buttons by hand and
 * enables only the chosen option's inputs. The four time fields are read from the registry under
 * keys::kRemind on opening and are written back, with the window position, by CloseRemindWindow.
 */
#include "agent_state.h"
#include "windows/tools_window.h"
#include "windows/window_ids.h"
#include "windows/window_kit.h"

#include "control/control.hpp"

#include <array>
#include <vector>

namespace agent::ui {

namespace {

constexpr const char* kClassName = "TQVRemind";
constexpr const char* kCaption = "Remind";
constexpr int kWidth = 410;
constexpr int kHeight = 380;
// Bounds both the line edit (through EM_LIMITTEXT) and LineText's buffer, which has one extra char
// for the terminating NUL.
constexpr int kMaxLine = 1000;

// Ties a registry value name to the edit control that shows it and to the number used when the
// registry has no such value.
struct TimeValue {
    const char* name;
    int id;
    int32_t fallback;
};
// Order matters: ShowRemindWindow gives times[0] and times[1] to the delay row and times[2] and
// times[3] to the time-of-day row. So with nothing saved, the fields read 0:30 later and 12:00 at.
constexpr std::array<TimeValue, 4> kTimeValues = {{{"[timelater1]", ids::kRemindLaterHours, 0},
                                                    {"[timelater2]", ids::kRemindLaterMinutes, 30},
                                                    {"[timespec1]", ids::kRemindAtHour, 12},
                                                    {"[timespec2]", ids::kRemindAtMinute, 0}}};

// window is null while no remind window exists; every function reaches the one instance through
// Remind().
struct RemindState {
    HWND window = nullptr;
};

RemindState& Remind() {
    static RemindState state;
    return state;
}

HWND Item(int id) { return GetDlgItem(Remind().window, id); }

// Exactly one of the three inputs is enabled for a "what" radio id, and the Browse button goes
// with the file radio.
void EnableWhat(int radio) {
    EnableWindow(Item(ids::kRemindLine), radio == ids::kRemindLineRadio);
    EnableWindow(Item(ids::kRemindTask), radio == ids::kRemindTaskRadio);
    EnableWindow(Item(ids::kRemindFile), radio == ids::kRemindFileRadio);
    EnableWindow(Item(ids::kRemindBrowse), radio == ids::kRemindFileRadio);
}

void EnableWhen(int radio) {
    for (int id : {ids::kRemindLaterHours, ids::kRemindLaterMinutes}) EnableWindow(Item(id), radio == ids::kRemindLaterRadio);
    for (int id : {ids::kRemindAtHour, ids::kRemindAtMinute}) EnableWindow(Item(id), radio == ids::kRemindAtRadio);
}

// The radios are plain BS_RADIOBUTTON, so clicking does not check them by itself. Choose checks
// the clicked one and unchecks the rest of its own group. Any id outside the three "what" radios
// is treated as a "when" radio, so the two groups stay independent although they share one window.
void Choose(int radio) {
    CheckDlgButton(Remind().window, radio, BST_CHECKED);
    if (radio == ids::kRemindLineRadio || radio == ids::kRemindTaskRadio || radio == ids::kRemindFileRadio) {
        for (int other : {ids::kRemindLineRadio, ids::kRemindTaskRadio, ids::kRemindFileRadio})
            if (other != radio) CheckDlgButton(Remind().window, other, BST_UNCHECKED);
        EnableWhat(radio);
    } else {
        for (int other : {ids::kRemindLaterRadio, ids::kRemindAtRadio})
            if (other != radio) CheckDlgButton(Remind().window, other, BST_UNCHECKED);
        EnableWhen(radio);
    }
}

// Reads into a zero-filled buffer of kMaxLine+1 chars and returns the text up to the first NUL; a
// multiline edit's text can hold line breaks.
std::string LineText() {
    std::vector<char> text(kMaxLine + 1, '\0');
    GetWindowTextA(Item(ids::kRemindLine), text.data(), kMaxLine + 1);
    return text.data();
}

// Only shows the box; the window stays open so the user can correct the entry.
void Warn(const std::string& text) {
    Windows().system->Ask(Remind().window, text, kBoxCaption, MB_ICONWARNING | MB_OK);
}

// The action follows the checked "what" radio, and the line is the fallback when neither task nor
// file is checked. An empty text or an empty hour or minute field stops with a warning and adds
// nothing. Any state but the "at" radio checked counts as a delay, so hours 1 and minutes 30 in
// the delay row give AfterDelay with Hours=1, Minutes=30.
void TakeReminder() {
    Reminder reminder;
    if (IsChecked(Item(ids::kRemindTaskRadio))) {
        reminder.Action = ReminderAction::RunTask;
        reminder.Text = WindowText(Item(ids::kRemindTask));
    } else if (IsChecked(Item(ids::kRemindFileRadio))) {
        reminder.Action = ReminderAction::OpenFile;
        reminder.Text = WindowText(Item(ids::kRemindFile));
    } else {
        reminder.Action = ReminderAction::MessageBox;
        reminder.Text = LineText();
    }
    if (reminder.Text.empty()) return Warn("Say what to be reminded of: a line, a task or a file.");
    const bool later = !IsChecked(Item(ids::kRemindAtRadio));
    const int hoursId = later ? ids::kRemindLaterHours : ids::kRemindAtHour;
    const int minutesId = later ? ids::kRemindLaterMinutes : ids::kRemindAtMinute;
    const std::string hours = WindowText(Item(hoursId));
    const std::string minutes = WindowText(Item(minutesId));
    // Only emptiness is checked here; the numbers themselves are not range-checked in this
    // function.
    if (hours.empty() || minutes.empty()) return Warn("Fill in the hours and the minutes.");
    reminder.Mode = later ? ReminderMode::AfterDelay : ReminderMode::AtTimeOfDay;
    reminder.Hours = EditNumber(hours);
    reminder.Minutes = EditNumber(minutes);
    reminder.Done = false;
    // The scheduler counts it down and shows the number left in the tray menu.
    if (Windows().scheduler != nullptr) Windows().scheduler->AddReminder(reminder);
    CloseRemindWindow();
}

// WM_CLOSE goes through CloseRemindWindow so the fields are saved and the state cleared. Only
// BN_CLICKED commands are handled; everything else falls to DefWindowProcA.
LRESULT CALLBACK RemindWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        CloseRemindWindow();
        return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        switch (id) {
        case ids::kRemindLineRadio:
        case ids::kRemindTaskRadio:
        case ids::kRemindFileRadio:
        case ids::kRemindLaterRadio:
        case ids::kRemindAtRadio: Choose(id); return 0;
        case ids::kRemindBrowse: {
            std::string path;
            // When PickFile returns false, the file field keeps its text.
            if (Windows().system->PickFile(window, "Choose a file", path))
                SetWindowTextA(Item(ids::kRemindFile), path.c_str());
            return 0;
        }
        case ids::kRemindOk: TakeReminder(); return 0;
        case ids::kRemindCancel: CloseRemindWindow(); return 0;
        default: break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Builds one time row: two ES_NUMBER edits that accept only digits, a colon label between them and
// a text label after them, at fixed x positions; the labels get id -1.
void AddTimeRow(HWND window, int y, int firstId, int secondId, int32_t first, int32_t second) {
    AddControl(window, "EDIT", std::to_string(first), ES_NUMBER | WS_TABSTOP, 30, y, 50, 22, firstId, NormalFont(),
               WS_EX_CLIENTEDGE);
    AddControl(window, "STATIC", ":", SS_CENTER, 82, y + 3, 11, 13, -1, NormalFont());
    AddControl(window, "EDIT", std::to_string(second), ES_NUMBER | WS_TABSTOP, 95, y, 50, 22, secondId, NormalFont(),
               WS_EX_CLIENTEDGE);
    AddControl(window, "STATIC", Text(7032), SS_LEFT, 155, y + 3, 200, 13, -1, NormalFont());
}

}  // namespace

HWND RemindWindow() { return Remind().window; }

void ShowRemindWindow() {
    RemindState& state = Remind();
    // Later calls restore a minimized window, or show it without activating, and then raise it to
    // the top.
    if (state.window != nullptr) {
        ShowWindow(state.window, IsIconic(state.window) ? SW_RESTORE : SW_SHOWNOACTIVATE);
        SetWindowPos(state.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    const WindowPlacement p = PlaceFixedWindow(ReadPlacement(keys::kRemind), kWidth, kHeight, ScreenWidth(),
                                               ScreenHeight());
    // The class is registered on each opening and unregistered in CloseRemindWindow.
    if (!RegisterSmallWindowClass(kClassName, RemindWndProc, AgentIcon())) return;
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    // Grows the 410x380 client size to the outer frame size, so the client area matches the
    // control coordinates below.
    RECT frame = {0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    HWND window = CreateWindowExA(exStyle, kClassName, kCaption, style, p.left, p.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // When creation fails, state.window stays null, so the next call tries again.
    if (window == nullptr) return;
    state.window = window;
    std::array<int32_t, 4> times{};
    for (std::size_t i = 0; i < kTimeValues.size(); ++i)
        times[i] = ReadDword(keys::kRemind, kTimeValues[i].name).value_or(kTimeValues[i].fallback);

    AddControl(window, "BUTTON", Text(2500), BS_GROUPBOX, 1, 0, 402, 205, -1, NormalFont());
    AddControl(window, "BUTTON", Text(2502), BS_RADIOBUTTON | WS_TABSTOP, 10, 17, 383, 22, ids::kRemindLineRadio,
               NormalFont());
    HWND line = AddControl(window, "EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
                           30, 40, 353, 53, ids::kRemindLine, NormalFont(), WS_EX_CLIENTEDGE);
    SendMessageA(line, EM_LIMITTEXT, kMaxLine, 0);
    HWND taskRadio = AddControl(window, "BUTTON", Text(2503), BS_RADIOBUTTON | WS_TABSTOP, 10, 97, 383, 22,
                                ids::kRemindTaskRadio, NormalFont());
    HWND tasks = AddControl(window, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 30, 120, 353, 150,
                            ids::kRemindTask, NormalFont());
    // Counts the task entries so the task radio is enabled only when there is at least one task,
    // with the first one preselected.
    int taskCount = 0;
    if (Windows().tasks != nullptr) {
        for (const AgentTaskEntry& task : Windows().tasks->Entries()) {
            SendMessageA(tasks, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(task.Name.c_str()));
            ++taskCount;
        }
    }
    if (taskCount > 0) SendMessageA(tasks, CB_SETCURSEL, 0, 0);
    EnableWindow(taskRadio, taskCount > 0);
    AddControl(window, "BUTTON", Text(2504), BS_RADIOBUTTON | WS_TABSTOP, 10, 150, 383, 22, ids::kRemindFileRadio,
               NormalFont());
    AddControl(window, "COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 30, 173, 263, 150,
               ids::kRemindFile, NormalFont());
    AddControl(window, "BUTTON", Text(2507), BS_PUSHBUTTON | WS_TABSTOP, 303, 173, 80, 22, ids::kRemindBrowse,
               NormalFont());
    AddControl(window, "BUTTON", Text(2501), BS_GROUPBOX, 1, 205, 402, 120, -1, NormalFont());
    AddControl(window, "BUTTON", Text(2505), BS_RADIOBUTTON | WS_TABSTOP, 10, 221, 383, 22, ids::kRemindLaterRadio,
               NormalFont());
    AddTimeRow(window, 243, ids::kRemindLaterHours, ids::kRemindLaterMinutes, times[0], times[1]);
    AddControl(window, "BUTTON", Text(2506), BS_RADIOBUTTON | WS_TABSTOP, 10, 271, 383, 22, ids::kRemindAtRadio,
               NormalFont());
    AddTimeRow(window, 293, ids::kRemindAtHour, ids::kRemindAtMinute, times[2], times[3]);
    AddControl(window, "BUTTON", Text(2007), BS_DEFPUSHBUTTON | WS_TABSTOP, 235, 330, 80, 22, ids::kRemindOk,
               NormalFont());
    AddControl(window, "BUTTON", Text(2006), BS_PUSHBUTTON | WS_TABSTOP, 320, 330, 80, 22, ids::kRemindCancel,
               NormalFont());
    // Runs after all controls exist, because Choose also enables and disables them: the window
    // starts on the line option with a delay.
    Choose(ids::kRemindLineRadio);
    Choose(ids::kRemindLaterRadio);
    FitToChildren(window);
    ShowWindow(window, SW_SHOW);
    SetFocus(line);
}

// The fields are read and saved before state.window is cleared, since Item looks controls up
// through state.window.
void CloseRemindWindow() {
    RemindState& state = Remind();
    HWND window = state.window;
    if (window == nullptr) return;
    const WindowPlacement placement = PlacementOf(window);
    {
        // The key object lives only in this block, so its lifetime ends before the window is torn
        // down.
        ctl::RegKey key(HKEY_CURRENT_USER, keys::kRemind, true);
        key.WriteInteger("[left]", placement.left);
        key.WriteInteger("[top]", placement.top);
        for (const TimeValue& value : kTimeValues)
            key.WriteInteger(value.name, EditNumber(WindowText(Item(value.id))));
    }
    // Cleared before destruction, so a nested close during teardown returns at the null check.
    state.window = nullptr;
    ShowWindow(window, SW_HIDE);
    DestroyChildren(window);
    DestroyWindow(window);
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

}  // namespace agent::ui
