// The turn-off tools window (confirm a power action within 30 seconds, or defer it by
// minutes) and the remind window (a line, a task or a file after a delay or at a time).
#pragma once

#include <windows.h>

#include <string>

namespace agent::ui {

// Preset 1 shut down, 2 restart, 3 stand by, 4 log off, 5 lock; 0 keeps the last one.
// With `show` false the action runs at once without a window.
void ShowToolsWindow(int preset, bool show);
void ShowToolsWindow(int preset);
HWND ToolsWindow();
void CloseToolsWindow();
// The once-a-second work of the tools window's timer.
void ToolsSecond();

void ShowRemindWindow();
HWND RemindWindow();
void CloseRemindWindow();

}  // namespace agent::ui
