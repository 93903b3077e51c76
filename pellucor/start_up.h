// Start-up on the main window's first timer tick, the verbs of the command line, the
// clock of the status bar, the end of a command-mode run and closing the main window.
#pragma once

#include <string>

namespace pell {

// The forms after the main one (App::createForms), once. A normal start makes them
// itself once the main window is on screen; a command-mode run at once.
void CreateOtherForms();
bool IsNormalStart(const std::string& firstArgument);

void OnMainTimer();
// The main window is closing: its size and columns are kept for the next start.
void OnMainClose();

}  // namespace pell
