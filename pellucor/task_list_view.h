// The task list of the main window: a report-view list with a check box per task.
#pragma once

#include "app_state.h"

#include <windows.h>

namespace pell {

void PrepareTaskList(HWND list);
// Fills the list from the task table in display order; the selection stays where it
// was when the list still reaches it.
void PrintAll();
// The table entry a row of the list shows: the one the user chose, even where another
// task's name differs from it only in case. None for no such row.
TaskTableEntry* TaskAtRow(int row);
TaskTableEntry* SelectedTask();
// The list's notices; the check box of an item switches its task on or off.
LRESULT OnTaskListNotify(NMHDR* notice);
void ShowListPopup(int x, int y);

}  // namespace pell
