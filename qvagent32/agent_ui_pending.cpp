// The small windows are not built yet: until they are, these entry points do nothing,
// so the executors and the window procedure already call them where they will act.
#include "agent_ui_hooks.h"

namespace agent::ui {

void OpenReportWindow() {}
void RestoreOrOpenReportWindow() {}
void ShowMessageWindow() {}
void ShowRemindWindow() {}
void ShowToolsWindow(int) {}
void ShowIncomingMessage(const std::vector<std::string>&, const std::string&) {}
void ShowTaskMessage(const std::string&, const std::vector<std::string>&) {}

}  // namespace agent::ui
