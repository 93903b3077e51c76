// The small windows are not built yet: until they are, these entry points do nothing,
// so the executors and the window procedure already call them where they will act.
#include "agent_ui_hooks.h"

namespace agent::ui {

void ShowRemindWindow() {}
void ShowToolsWindow(int) {}

}  // namespace agent::ui
