// The report window: the agent's event log as a list, cleared on demand, closing itself
// after a countdown when the log opened it.
#pragma once

#include <windows.h>

namespace agent::ui {

void OpenReportWindow();
// The hot key's form: a minimized or hidden window comes back, else the window opens.
void RestoreOrOpenReportWindow();
// The event log notified a new line: refill, and open or arm the auto-close by the options.
void ReportLogChanged();
HWND ReportWindow();
void CloseReportWindow();
// The once-a-second work of the report window's timer.
void ReportSecond();
// The auto-close countdown in seconds (0 when disarmed).
void ArmReportAutoClose(int seconds);

}  // namespace agent::ui
