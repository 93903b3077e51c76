// Which task files of the two task folders become loaded tasks, and the task entry made
// from a file's main packet. Platform-free: the files are read through a callback.
#pragma once

#include "core/task_entry.h"
#include "records/task_file_disk.h"
#include "records/task_main_packet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace agent {

constexpr std::size_t kMaxTaskNameLength = 50;

// The task name of a listed file: its name without a final ".tsk" (any letter case).
std::string TaskNameOfFile(std::string_view fileName);

struct TaskFileCandidate {
    std::string folder;  // with its trailing backslash
    std::string name;    // task name, no extension
    bool common = false;
    std::string Path() const { return folder + name + ".tsk"; }
};

enum class TaskFileVerdict {
    Loaded,
    Duplicate,       // a task of the same name is loaded already (the personal one wins)
    BeyondMaxTasks,  // its position in the combined list is past the task limit
    NameTooLong,
    Missing,         // gone between the listing and the read
    Unreadable,      // cannot be opened or read
    Foreign,         // not a task file of this version
    Damaged,
};

struct TaskFileOutcome {
    TaskFileCandidate file;
    TaskFileVerdict verdict = TaskFileVerdict::Loaded;
    rec::TaskFileFault fault = rec::TaskFileFault::None;
};

struct TaskSelection {
    std::vector<AgentTaskEntry> tasks;      // in list order, schedule from the file
    std::vector<TaskFileOutcome> outcomes;  // one per candidate, in list order
};

using TaskFileReader = std::function<rec::TaskFileLoadResult(const std::string& path)>;

// Personal files first, then common ones. A position past `maxTasks` is skipped and
// still counts; so do names over 50 characters and duplicates. On the 9x family every
// task is for all users.
TaskSelection SelectTasks(const std::vector<TaskFileCandidate>& candidates, int32_t maxTasks, bool nineXFamily,
                          const TaskFileReader& read);

AgentTaskEntry EntryFromMainPacket(const rec::TaskMainPacket& main, const TaskFileCandidate& file, bool allUsers);

}  // namespace agent
