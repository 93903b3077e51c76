// The task commands of the main window: new, edit, delete, enable and disable, the
// list's check boxes, and saving or loading a copy of a task file.
#pragma once

#include "app_state.h"

#include <string>

namespace pell {

// Before a new task (the task limit applies) or before loading one for editing (it does
// not): the pages are reset. False when no task may be added.
bool SetForOrg(bool newTask);

void NewTask();
void EditSelectedTask();
// Loads the named task (the one named exactly, else one that differs only in case) into
// the pages and shows the schedule page. False (5001 shown) when the task's file cannot
// be read.
bool EditTask(const std::string& name);
void DeleteSelectedTask();
void EnableSelectedTask(bool enabled);
// The check box of the task's row changed.
void OnTaskCheckChanged(TaskTableEntry& entry, bool checked);
void SaveTaskAs();
void LoadTaskCopy();

}  // namespace pell
