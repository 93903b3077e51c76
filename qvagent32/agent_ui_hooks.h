// The tray icon and menu, the global hot keys and the agent's small windows, as the
// start-up, the links and the window procedure call them.
#pragma once

#include <windows.h>

namespace agent::ui {

void DestroyTrayMenu();
void RebuildTrayMenu();
void UpdateTrayIcon();
void RemoveTrayIcon();
void RegisterHotKeys();
void UnregisterHotKeys();
// The tray menu while it exists (phrase items are read from it), else null.
HMENU TrayMenu();
// Rebuilds the users-online submenu from the messenger's block.
void RefreshUsersOnline();

void OpenReportWindow();
void RestoreOrOpenReportWindow();
void ShowMessageWindow();
void ShowRemindWindow();
// Preset 0 opens the tools without an action; 1 shut down, 2 restart, 3 stand by,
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
// turn-off countdown and the number of reminders left in the tray menu.
void ShowTrayIconFrame(const char* iconName);
void ShowUptimeItem();
void ShowTurnOffCountdown(int minutesLeft);
void ShowRemindersLeft(int left);

// The request and alarm windows the executors open.
bool RequestWindowOpen();
void ShowRequestWindow(const std::string& taskName);
void ShowAlarmWindow(const std::string& taskName);
}  // namespace agent::ui
