#include "agent_task_store.h"

#include "agent_options.h"
#include "records/registry_names.h"
#include "core/task_selection.h"
#include "executor_rules.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "records/task_file_disk.h"
#include "records/task_index.h"

#include <map>

namespace agent {

namespace {

constexpr std::size_t kMaxLoadedTasks = 500;

// Task file names of a folder, without a cap on their number.
std::vector<std::string> TaskFileNames(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*.tsk").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = data.cFileName;
        // The wildcard also matches longer extensions through short names.
        if (name.size() > 4 && LowerAscii(name.substr(name.size() - 4)) == ".tsk") names.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

std::map<std::string, std::string> ReadIndex() {
    std::map<std::string, std::string> values;
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, false);
    if (!index) return values;
    for (const std::string& name : index.ValueNames(64 * 1024)) values[name] = index.ReadString(name.c_str());
    return values;
}

}  // namespace

TaskStoreLoad LoadTaskList(const AgentState& state) {
    std::vector<TaskFileCandidate> candidates;
    for (const std::string& name : TaskFileNames(state.personalTaskFolder))
        candidates.push_back({state.personalTaskFolder, TaskNameOfFile(name), false});
    if (IsNtFamily(state)) {
        for (const std::string& name : TaskFileNames(state.commonTaskFolder))
            candidates.push_back({state.commonTaskFolder, TaskNameOfFile(name), true});
    }
    const int32_t maxTasks =
        std::min<int32_t>(state.options.Int(opt::MaxTasks), static_cast<int32_t>(kMaxLoadedTasks));
    TaskSelection selection = SelectTasks(candidates, maxTasks, !IsNtFamily(state),
                                          [](const std::string& path) { return rec::LoadTaskFile(path.c_str()); });

    TaskStoreLoad load;
    for (const TaskFileOutcome& outcome : selection.outcomes) {
        if (outcome.verdict == TaskFileVerdict::Unreadable) load.unreadable.push_back(outcome.file.Path());
    }

    const std::map<std::string, std::string> old = ReadIndex();
    std::map<std::string, std::string> kept;
    for (AgentTaskEntry& task : selection.tasks) {
        const std::string key = rec::TaskIndexValueName(task.Name);
        auto found = old.find(key);
        const rec::TaskIndexValue known = rec::ParseTaskIndexValue(found != old.end() ? found->second : "");
        // A task seen for the first time is enabled and has not run yet.
        task.Enabled = known.empty || known.enabled;
        kept[key] = rec::FormatTaskIndexValue(task.Enabled, known.empty ? "" : known.lastRunText);
    }
    {
        ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
        for (const auto& [name, value] : kept) {
            auto found = old.find(name);
            if (found == old.end() || found->second != value) index.WriteString(name.c_str(), value);
        }
        for (const auto& [name, value] : old) {
            if (kept.find(name) == kept.end()) index.DeleteValue(name.c_str());
        }
    }
    load.tasks = std::move(selection.tasks);
    return load;
}

void ReadEnabledFlags(std::vector<AgentTaskEntry>& tasks) {
    const std::map<std::string, std::string> index = ReadIndex();
    for (AgentTaskEntry& task : tasks) {
        auto found = index.find(rec::TaskIndexValueName(task.Name));
        if (found == index.end()) continue;
        const rec::TaskIndexValue value = rec::ParseTaskIndexValue(found->second);
        if (!value.empty) task.Enabled = value.enabled;
    }
}

void WriteEnabledFlag(const std::string& taskName, bool enabled) {
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    const std::string key = rec::TaskIndexValueName(taskName);
    const auto value = rec::WithEnabledChar(index.ReadString(key.c_str()), enabled);
    if (value) index.WriteString(key.c_str(), *value);
}

bool WriteLastRunText(const std::string& taskName, const std::string& text) {
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    const std::string key = rec::TaskIndexValueName(taskName);
    const auto value = rec::WithLastRunText(index.ReadString(key.c_str()), text);
    if (!value) return false;
    index.WriteString(key.c_str(), *value);
    return true;
}

}  // namespace agent
