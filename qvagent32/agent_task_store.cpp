// The shell's view of the task store: the agent's folders and options in, the store's
// results out.
#include "agent_task_store.h"

#include "agent_options.h"

#include <windows.h>

#include <algorithm>

namespace agent {

namespace {
// Upper bound on loaded tasks, whatever the record's MaxTasks says.
constexpr int32_t kMaxLoadedTasks = 500;
}

// The common folder is passed only on NT and is empty otherwise. The task limit is the smaller of
// the option and 500, so an option of 800 loads at most 500. Unreadable outcomes are gathered by
// path before the tasks are moved out of the selection.
TaskStoreLoad LoadTaskList(const AgentState& state) {
    TaskFolders folders;
    folders.personal = state.personalTaskFolder;
    folders.common = IsNtFamily(state) ? state.commonTaskFolder : std::string();
    folders.userFolder = state.options.Text(opt::UserTaskFolder, 261);
    folders.nineXFamily = !IsNtFamily(state);
    folders.maxTasks = std::min(state.options.Int(opt::MaxTasks), kMaxLoadedTasks);
    TaskSelection selection = LoadTaskFiles(folders);

    TaskStoreLoad load;
    for (const TaskFileOutcome& outcome : selection.outcomes) {
        if (outcome.verdict == TaskFileVerdict::Unreadable) load.unreadable.push_back(outcome.file.Path());
    }
    load.skipped = SkippedTaskLogLines(selection);
    load.tasks = std::move(selection.tasks);
    return load;
}

// Requires both that TaskFolderSet accepts the folder text and that the folder exists as a
// directory.
bool PersonalFolderThere(const AgentState& state) {
    const DWORD attributes = GetFileAttributesA(state.personalTaskFolder.c_str());
    return TaskFolderSet(state.personalTaskFolder) && attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void ReadEnabledFlags(std::vector<AgentTaskEntry>& tasks) { ReadTaskStates(tasks); }

void WriteEnabledFlag(const std::string& taskName, bool enabled) { SetEnabledChar(taskName, enabled); }

bool WriteLastRunText(const std::string& taskName, const std::string& text) { return SetLastRunText(taskName, text); }

}  // namespace agent
