#include "task_store.h"

#include "control/control.hpp"
#include "executor_rules.h"
#include "core/event_log.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "records/task_file_disk.h"
#include "records/task_index.h"
#include "records/task_index_registry.h"

#include <windows.h>

#include <set>

namespace agent {

namespace {

constexpr std::size_t kFirstListBytes = 16 * 1024;
constexpr std::size_t kLargestListBytes = 4 * 1024 * 1024;

// A CR list from an export that stops before the item that would not fit: asked again
// with a larger buffer while the list may have been cut.
template <class Call>
std::vector<std::string> WholeList(Call&& call) {
    for (std::size_t bytes = kFirstListBytes;; bytes *= 2) {
        std::vector<char> buffer(bytes, '\0');
        const int32_t maxLength = static_cast<int32_t>(bytes - 10);
        call(buffer.data(), maxLength);
        buffer.back() = '\0';
        const std::size_t used = strlen(buffer.data());
        if (used + MAX_PATH + 2 < static_cast<std::size_t>(maxLength) || bytes >= kLargestListBytes)
            return ctl::SplitCr(buffer.data());
    }
}

bool FolderExists(const std::string& folder) {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
}

std::vector<std::string> IndexValueNames() {
    return WholeList([](char* list, int32_t max) { ctl_GetValueNames(list, max); });
}

// The names of the values there before a rebuild, in lower case.
std::vector<std::string> OldIndexNames() {
    std::vector<std::string> names;
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    if (!index) return names;
    for (const std::string& name : IndexValueNames()) names.push_back(rec::TaskIndexValueName(name));
    return names;
}

}  // namespace

bool TaskFolderSet(const std::string& folder) { return !folder.empty() && folder != " "; }

std::vector<std::string> ListTaskFiles(const std::string& folder) {
    std::vector<std::string> names;
    const ctl::Lp extension("tsk");
    for (const std::string& file : WholeList([&](char* list, int32_t max) {
             ctl_FilesInDir(folder.c_str(), extension.get(), list, max);
         })) {
        names.push_back(TaskNameOfFile(file));
    }
    return names;
}

TaskSelection LoadTaskFiles(const TaskFolders& folders) {
    // Without a personal task folder no task is loaded, and the index is left alone.
    if (!TaskFolderSet(folders.personal)) return {};
    const std::vector<std::string> oldNames = OldIndexNames();

    std::vector<TaskFileCandidate> candidates;
    const std::string personal = WithBackslash(folders.personal);
    const bool personalThere = FolderExists(personal);
    if (personalThere || ctl_MakeDir(personal.c_str())) {
        for (const std::string& name : ListTaskFiles(personal)) candidates.push_back({personal, name, false});
    }
    const std::string common = WithBackslash(folders.common);
    const bool commonSet = TaskFolderSet(folders.common) && !rec::SameTaskName(common, personal);
    const bool commonListed = commonSet && FolderExists(common);
    if (commonListed) {
        for (const std::string& name : ListTaskFiles(common)) candidates.push_back({common, name, true});
    }
    // The options' own folder, when the personal one stands in for it (it was away when
    // the options were read), still holds tasks whose values wait for it.
    const std::string userFolder = WithBackslash(folders.userFolder);
    const bool userFolderAway = TaskFolderSet(folders.userFolder) && !rec::SameTaskName(userFolder, personal) &&
                                !rec::SameTaskName(userFolder, common);
    const bool everyFolderListed = personalThere && (!commonSet || commonListed) && !userFolderAway;

    TaskSelection selection = SelectTasks(candidates, folders.maxTasks, folders.nineXFamily,
                                          [](const std::string& path) { return rec::LoadTaskFile(path.c_str()); });

    // Each value is brought to its form as it stands at that moment: a flag switched by
    // the main program while this rebuild ran is never put back.
    for (AgentTaskEntry& task : selection.tasks) {
        task.Enabled = rec::SettleTaskIndexValue(rec::TaskIndexValueName(task.Name)).enabled;
    }
    // A value goes only with its task file: a task left out by the limit, damaged,
    // foreign or unreadable just now still exists and keeps its flag and text.
    std::set<std::string> listed;
    for (const TaskFileCandidate& file : candidates) listed.insert(rec::TaskIndexValueName(file.name));
    rec::RemoveGoneTaskValues(oldNames, listed,
                              {personal, commonSet ? common : std::string(), userFolderAway ? userFolder : std::string()},
                              everyFolderListed);
    return selection;
}

std::vector<TaskLogLine> SkippedTaskLogLines(const TaskSelection& selection) {
    std::vector<TaskLogLine> lines;
    for (const TaskFileOutcome& outcome : selection.outcomes) {
        switch (outcome.verdict) {
        case TaskFileVerdict::Foreign:
            // Another signature: some other program's file, passed over without a word.
            if (outcome.fault == rec::TaskFileFault::BadSignature) break;
            lines.push_back({outcome.file.name, log_number::kUnsupportedTasks, Quoted(outcome.file.Path())});
            break;
        case TaskFileVerdict::Unreadable:
        case TaskFileVerdict::Damaged:
            lines.push_back({outcome.file.name, log_number::kTaskReadError, Quoted(outcome.file.Path())});
            break;
        default:
            break;
        }
    }
    return lines;
}

void ReadTaskStates(std::vector<AgentTaskEntry>& tasks) {
    if (tasks.empty()) return;
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, false);
    if (!index) return;
    for (const std::string& name : IndexValueNames()) {
        std::string clean;
        for (char c : name) {
            if (static_cast<unsigned char>(c) >= 32) clean.push_back(c);
        }
        const std::string lower = rec::TaskIndexValueName(clean);
        for (AgentTaskEntry& task : tasks) {
            if (rec::TaskIndexValueName(task.Name) != lower) continue;
            const rec::TaskIndexValue value = rec::ParseTaskIndexValue(index.ReadString(name.c_str()));
            if (!value.empty) task.Enabled = value.enabled;
        }
    }
}

bool SetEnabledChar(const std::string& taskName, bool enabled) {
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    const std::string name = rec::TaskIndexValueName(taskName);
    if (!index.Has(name.c_str())) return false;
    const std::string value = index.ReadString(name.c_str());
    const std::optional<std::string> updated = rec::WithEnabledChar(value, enabled);
    if (!updated || *updated == value) return false;
    index.WriteString(name.c_str(), *updated);
    return true;
}

bool SetTaskEnabled(TaskList& tasks, TaskId id, bool enabled) {
    AgentTaskEntry* task = tasks.Find(id);
    if (task == nullptr) return false;
    task->Enabled = enabled;
    return SetEnabledChar(task->Name, enabled);
}

bool SetLastRunText(const std::string& taskName, const std::string& text) {
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    const std::string name = rec::TaskIndexValueName(taskName);
    const std::optional<std::string> updated = rec::WithLastRunText(index.ReadString(name.c_str()), text);
    if (!updated) return false;
    index.WriteString(name.c_str(), *updated);
    return true;
}

}  // namespace agent
