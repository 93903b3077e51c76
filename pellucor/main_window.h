// The main window TQVMain: the task list, its menus and tool bar, the status bar.
#pragma once

#include "forms.h"

#include <string>

namespace pell {

FormSpec MainForm();
HWND MainWindow();
HWND TaskListView();

void EnableMain(bool enabled);
// Closes the main window the way the user does (geometry saved outside command mode);
// the run ends with it.
void CloseMainWindow();
// Ends the run at once, saving nothing.
void EndProgram();

// The list item's task name ("3. Backup" -> "Backup"); "" with nothing selected.
std::string SelectedTaskName();
void SelectTaskItem(int index);

}  // namespace pell
