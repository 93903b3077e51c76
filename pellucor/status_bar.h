// The main window's status bar: panel 0 for notices, panel 1 for the clock.
#pragma once

#include <string>

namespace pell {

void SetStatusText(int panel, const std::string& text);
std::string StatusText(int panel);
int StatusBarWidth();
void RealignStatusBar();

}  // namespace pell
