// Start-up on the main window's first timer tick, the verbs of the command line, the
// clock of the status bar, the end of a command-mode run and closing the main window.
#pragma once

namespace pell {

void OnMainTimer();
// The main window is closing: its size and columns are kept for the next start.
void OnMainClose();

}  // namespace pell
