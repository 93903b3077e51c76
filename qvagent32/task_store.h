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
    // The user's own task folder of the options; set apart from `personal` when it was
    // away as the options were read (the personal one then stands in for it).
    std::string userFolder;
    bool nineXFamily = false;
    int32_t maxTasks = 50;
};

// A task folder is set when it is neither empty nor the single blank " ".
bool TaskFolderSet(const std::string& folder);

// The files of one folder with the task extension, each as its task name.
std::vector<std::string> ListTaskFiles(const std::string& folder);

// Reads every task file of both folders and rewrites the task index: a task keeps its
// enabled flag and last-run text, a new one is enabled with no text, and a value goes
// only when its task file exists in neither folder. The entries come back with their
// enabled flags. Without a personal folder (empty or " ") nothing is loaded.
TaskSelection LoadTaskFiles(const TaskFolders& folders);

// An event-log line for a file the load skipped as unreadable, of an unknown kind or
// damaged; a file with another signature gets none.
struct TaskLogLine {
    std::string section;
    int32_t number = 0;
    std::string extra;
};
std::vector<TaskLogLine> SkippedTaskLogLines(const TaskSelection& selection);

// Re-reads the enabled flags of the loaded tasks from the task index.
void ReadTaskStates(std::vector<AgentTaskEntry>& tasks);

// Sets the enabled character of a task's index value; true when the value changed (the
// main program is then told). A task without a value is left without one.
bool SetEnabledChar(const std::string& taskName, bool enabled);

// Switches a task on or off in memory and in the task index; true when the index changed.
bool SetTaskEnabled(TaskList& tasks, TaskId id, bool enabled);

// Replaces a task's last-run text, keeping its enabled character; false when the task
// has no value (or an empty one), which gets no status.
bool SetLastRunText(const std::string& taskName, const std::string& text);

}  // namespace agent
