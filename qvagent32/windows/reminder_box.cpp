#include "windows/reminder_box.h"

#include "agent_ui_hooks.h"

namespace agent::ui {

namespace {

// Short: a box may be no wider than a short line and its button, and a caption is not
// widened for.
constexpr const char* kAfterDelayCaption = "Reminder";
constexpr const char* kAtTimeOfDayCaption = "Appointment";

}  // namespace

void ShowReminderBox(HWND owner, const Reminder& reminder) {
    const char* caption = reminder.Mode == ReminderMode::AtTimeOfDay ? kAtTimeOfDayCaption : kAfterDelayCaption;
    const std::string text = reminder.Text;
    AfterTrayMenu([owner, caption, text] { MessageBoxA(owner, text.c_str(), caption, MB_OK | MB_TOPMOST); });
}

}  // namespace agent::ui
