// The box of a reminder that shows a line.
#pragma once

#include "core/scheduler.h"

#include <windows.h>

namespace agent::ui {

// A top-most box without an icon, captioned for a reminder after a delay or one at a time
// of day. While the tray menu is open it waits until the menu has closed.
void ShowReminderBox(HWND owner, const Reminder& reminder);

}  // namespace agent::ui
