// The agent's task store: loading the task files of the personal and the common task
// folder, keeping the task index in the registry current, and the enabled flags.
#pragma once

#include "core/task_list.h"
#include "core/task_selection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace agent {

struct TaskFolders {
    std::string personal;  // each with its trailing backslash; " " or empty for none
    std::string common;
    bool nineXFamily = false;
    int32_t maxTasks = 50;
};

// The files of one folder with the task extension, each as its task name.
std::vector<std::string> ListTaskFiles(const std::string& folder);

// Reads every task file of both folders and rewrites the task index: a task keeps its
// enabled flag and last-run text, a new one is enabled with no text, and values of tasks
// that were not loaded go. The entries come back with their enabled flags.
TaskSelection LoadTaskList(const TaskFolders& folders);

// Re-reads the enabled flags of the loaded tasks from the task index.
void ReadTaskStates(TaskList& tasks);

// Switches a task on or off in memory and in the task index, and tells the main program
// when the index changed. False when the task is gone.
bool SetTaskEnabled(TaskList& tasks, TaskId id, bool enabled);

// Tells the main program's window (when there is one) a link command.
void NotifyMainProgram(int32_t command);

}  // namespace agent
