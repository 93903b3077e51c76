// The program's run: every form created once, then the message loop.
#pragma once

#include <windows.h>

namespace pell {

// Runs the message loop until the main window has gone; the loop gives each form's
// keys to its dialog manager and the main window's short cuts only to the main window.
int RunMessageLoop();

}  // namespace pell
