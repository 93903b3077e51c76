// The task store on the real system: the task files of the personal and the common
// task folder, and the task index in the registry (one value per task: the enabled
// character, CR, the last-run text).
#pragma once

#include "agent_state.h"
#include "core/task_entry.h"
#include "task_store.h"

#include <string>
#include <vector>

namespace agent {

struct TaskStoreLoad {
    std::vector<AgentTaskEntry> tasks;    // enabled flags from the task index
    std::vector<std::string> unreadable;  // files that exist but could not be read
    std::vector<TaskLogLine> skipped;     // event-log lines for files skipped with a word (task_store.h)
};

// Lists and reads the task files and brings the task index up to date: every loaded
// task keeps its flag and last-run text (a new one is enabled, with none); a value is
// removed only when its task file exists in neither task folder. Values are rewritten in
// place, never all dropped.
TaskStoreLoad LoadTaskList(const AgentState& state);

// A reload takes place only while the personal task folder is there: one that is away
// (its drive or share) or gone lists nothing, and the loaded tasks stay as they are.
bool PersonalFolderThere(const AgentState& state);

// Re-reads the enabled flags of the loaded tasks from the task index.
void ReadEnabledFlags(std::vector<AgentTaskEntry>& tasks);

// Rewrites the enabled character of a task's index value.
void WriteEnabledFlag(const std::string& taskName, bool enabled);

// Rewrites the last-run text of a task's index value, keeping its enabled character.
// False when the task has no value (nothing is written then).
bool WriteLastRunText(const std::string& taskName, const std::string& text);

}  // namespace agent
