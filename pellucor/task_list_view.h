// The task list of the main window: a report-view list with a check box per task.
#pragma once

#include <windows.h>

namespace pell {

void PrepareTaskList(HWND list);
// Fills the list from the task table in display order; the selection stays where it
// was when the list still reaches it.
void PrintAll();
// The list's notices; the check box of an item switches its task on or off.
LRESULT OnTaskListNotify(NMHDR* notice);
void ShowListPopup(int x, int y);

}  // namespace pell
