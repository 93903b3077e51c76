// The window that asks whether a task marked "ask before run" may run now, and the
// alarm window that rings for an alarm-clock task.
#pragma once

#include "records/task_kind_records.h"

#include <windows.h>

#include <string>

namespace agent::ui {

// Opens the request window for the task of that name (already marked as awaiting its
// confirmation); with the auto-run option a countdown answers by itself.
void ShowRequestWindow(const std::string& taskName);
bool RequestWindowOpen();
HWND RequestWindow();
// The once-a-second work of the request window's timer.
void RequestSecond();
// The answers: run now, or not now (postponed by the typed minutes when "remind" is set).
void ConfirmRequestedTask();
void CancelRequestedTask();

void ShowAlarmWindow(const std::string& taskName, const rec::AlarmTaskRecord& alarm);
HWND AlarmWindow();
// The once-a-second work of the alarm window's timer.
void AlarmSecond();

}  // namespace agent::ui
