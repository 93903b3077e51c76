// The tray icon and menu, the hot-key registration and the small windows are not built
// yet: until they are, these entry points do nothing, so start-up, option loading and
// the window procedure already call them where they will act.
#include "agent_ui_hooks.h"

namespace agent::ui {

void DestroyTrayMenu() {}
void RebuildTrayMenu() {}
void UpdateTrayIcon() {}
void RemoveTrayIcon() {}
void RegisterHotKeys() {}
void UnregisterHotKeys() {}
HMENU TrayMenu() { return nullptr; }
void RefreshUsersOnline() {}
void OpenReportWindow() {}
void RestoreOrOpenReportWindow() {}
void ShowMessageWindow() {}
void ShowRemindWindow() {}
void ShowToolsWindow(int) {}
void ShowIncomingMessage(const std::vector<std::string>&, const std::string&) {}
void ShowTaskMessage(const std::string&, const std::vector<std::string>&) {}
void ShowTrayIconFrame(const char*) {}
void ShowUptimeItem() {}
void ShowTurnOffCountdown(int) {}
void ShowRemindersLeft(int) {}
bool RequestWindowOpen() { return false; }
void ShowRequestWindow(const std::string&) {}
void ShowAlarmWindow(const std::string&) {}

}  // namespace agent::ui
