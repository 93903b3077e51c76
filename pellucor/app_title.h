// The program's title on the task bar in a command-mode run ("Create New Task -
// Bellomiron", "<task> - Bellomiron", "Options - Bellomiron"): one button for the run,
// whichever of its dialogs is on screen.
#pragma once

#include <string>

namespace pell {

// Stores the title and shows it as the run's task-bar button; the dialogs then belong to
// that button instead of having their own.
void ShowAppTitle(const std::string& title);

}  // namespace pell
