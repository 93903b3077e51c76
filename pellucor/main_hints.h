// The status-bar hints of the main window's menu items and tool-bar buttons, shown in
// the first panel while the mouse or the keyboard is on an item ("Show the helps").
#pragma once

#include <windows.h>

#include <string>

namespace pell {

// The hint of a command; empty for none.
std::string CommandHint(int command);

// WM_MENUSELECT: the selected item's hint, cleared when the menu closes.
void OnMenuSelect(WPARAM wParam, LPARAM lParam);
// A tool-bar button under the mouse (0 when the mouse left the bar).
void OnToolHot(int command);

}  // namespace pell
