// The tray icon and menu, the global hot keys and the agent's small windows, as the
// start-up, the links and the window procedure call them.
#pragma once

#include <windows.h>

#include <functional>

namespace agent::ui {

// Tray icon, tray menu and hot keys (tray_ui.cpp).
// Destroys the menu and frees its bitmaps.
void DestroyTrayMenu();
// Builds the menu again from the options, tasks, user items and the messenger's lists,
// and shows the icon (added once, changed afterwards; removed when the options hide it).
void RebuildTrayMenu();
void UpdateTrayIcon();
void RemoveTrayIcon();
// Start-up, once the tasks are loaded: from now on the icon is shown.
void EnableTrayIcon();
// The agent's own Ctrl+Alt keys, by their options.
void RegisterHotKeys();
void UnregisterHotKeys();
// One key per task with a hot key; after every task load.
void RegisterTaskHotKeys();
// Own, task and user-item keys; when the agent quits.
void UnregisterAllHotKeys();
// The tray menu while it exists (phrase items are read from it), else null.
HMENU TrayMenu();
// Shows the tray menu at the pointer until the user chooses or leaves it, then runs what
// waited for it to close.
void TrackTrayMenu();
// While the tray menu is shown its loop serves the agent's timer and messages; a window
// that runs a loop of its own from there would leave the mouse with the menu.
bool TrayMenuOpen();
// Runs `action` now, or once the tray menu has closed.
void AfterTrayMenu(std::function<void()> action);
// Rebuilds the users-online submenu from the messenger's block.
void RefreshUsersOnline();
// Sets the tools item's text from the scheduler's turn-off countdown: call it after a
// deferral starts or stops.
void TurnOffCountdownText();

// The small windows (windows/): report, message viewer, remind, turn-off tools.
void OpenReportWindow();
void RestoreOrOpenReportWindow();
void ShowMessageWindow();
void ShowRemindWindow();
// Preset 0 opens the tools with the last preset; 1 shut down, 2 restart, 3 stand by,
// 4 log off, 5 lock.
void ShowToolsWindow(int preset);

}  // namespace agent::ui

#include <string>
#include <vector>

namespace agent::ui {
// A message the messenger delivered, for the message viewer.
void ShowIncomingMessage(const std::vector<std::string>& lines, const std::string& sender);
// A message task's text, for the message viewer.
void ShowTaskMessage(const std::string& taskName, const std::vector<std::string>& lines);

// What the scheduler shows: an animation frame of the tray icon, the uptime item, the
// turn-off countdown and the number of reminders left in the tray menu (tray_ui.cpp;
// the remind window calls ShowRemindersLeft after adding a reminder).
void ShowTrayIconFrame(const char* iconName);
void ShowUptimeItem();
void ShowTurnOffCountdown(int minutesLeft);
void ShowRemindersLeft(int left);

// The request and alarm windows the executors open (windows/request_window.h).
bool RequestWindowOpen();
void ShowRequestWindow(const std::string& taskName);
}  // namespace agent::ui

#include "records/task_kind_records.h"

namespace agent::ui {
void ShowAlarmWindow(const std::string& taskName, const rec::AlarmTaskRecord& alarm);
}  // namespace agent::ui
