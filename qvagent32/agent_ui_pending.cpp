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

}  // namespace agent::ui
