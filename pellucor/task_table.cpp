/*
 * Builds the table of listed tasks from the personal and common task folders and keeps the
 * registry task index in step with it. RefreshTaskList lists the .tsk files of both folders,
 * personal first, and loads each one. It skips names that are empty or too long, files beyond
 * options.maxTasks and names already listed. Each entry takes its flag and last-run text either
 * from the value as it stands (Rebuild) or from a snapshot read before listing (Leave).
 * CheckEnable and LoadLastLog later refresh flags and texts from the index without reading files
 * again, and every folder or value list comes through WholeList.
 */
#include "task_table.h"

#include "control/control.hpp"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "records/task_file_disk.h"
#include "records/task_index.h"
#include "records/task_index_registry.h"
#include "safe_file_write.h"
#include "status_bar.h"
#include "task_name.h"

#include <cstring>
#include <map>
#include <set>

namespace pell {
namespace {

// First buffer of WholeList; each retry doubles it, so 16 KiB, 32 KiB and so on until the 4 MiB
// cap is reached, for at most nine calls.
constexpr std::size_t kFirstListBytes = 16 * 1024;
constexpr std::size_t kLargestListBytes = 4 * 1024 * 1024;
constexpr const char* kNotSupportedStatus = "The tasks which are found are not supported in this version";

// A CR list from an export that stops before an item that would not fit: asked again
// with a larger buffer while the list may have been cut, so no task goes unseen.
template <class Call>
std::vector<std::string> WholeList(Call&& call) {
    for (std::size_t bytes = kFirstListBytes;; bytes *= 2) {
        std::vector<char> buffer(bytes, '\0');
        // Ten bytes stay outside the limit given to the call, and the last byte is forced to NUL
        // below, so strlen stops inside the buffer even when the call fills it.
        const int32_t maxLength = static_cast<int32_t>(bytes - 10);
        call(buffer.data(), maxLength);
        buffer.back() = '\0';
        const std::size_t used = std::strlen(buffer.data());
        // The list counts as whole only while one more path of MAX_PATH bytes plus two would still
        // have fit. With MAX_PATH 260 and 16384 bytes, maxLength is 16374, so fewer than 16112
        // bytes used ends the loop. Otherwise the size doubles, and at the cap the list is taken
        // as it is.
        if (used + MAX_PATH + 2 < static_cast<std::size_t>(maxLength) || bytes >= kLargestListBytes)
            return ctl::SplitCr(buffer.data());
    }
}

// An option holding nothing or a single blank counts as no folder.
bool FolderSet(const std::string& folder) { return !folder.empty() && folder != " "; }

// One index value as read before the table is rebuilt: its flag and its last-run text.
struct OldValue {
    bool enabled = false;
    std::string text;
};

// Snapshot of the whole index, keyed by TaskIndexValueName, taken before any value changes. Value
// names that fall on one key keep the last one listed, and a key that cannot be opened gives an
// empty map.
std::map<std::string, OldValue> ReadOldIndex() {
    std::map<std::string, OldValue> old;
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    if (!index) return old;
    for (const std::string& name : WholeList([](char* list, int32_t max) { ctl_GetValueNames(list, max); })) {
        const rec::TaskIndexValue value = rec::ParseTaskIndexValue(index.ReadString(name.c_str()));
        old[rec::TaskIndexValueName(name)] = {value.enabled, value.lastRunText};
    }
    return old;
}

// Drops every carriage return; other characters, line feeds included, stay.
std::string StripCr(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out.push_back(c);
    return out;
}

// Raw index strings by normalized name. When the key cannot be opened the map is empty, and
// CheckEnable and LoadLastLog then change nothing.
std::map<std::string, std::string> IndexValuesByName() {
    std::map<std::string, std::string> values;
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, false);
    if (!index) return values;
    for (const std::string& name : WholeList([](char* list, int32_t max) { ctl_GetValueNames(list, max); }))
        values[rec::TaskIndexValueName(name)] = index.ReadString(name.c_str());
    return values;
}

}  // namespace

// An empty folder stays empty, so a missing folder never turns into a bare backslash.
std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
}

std::vector<std::string> TaskFilesIn(const std::string& folder) {
    const ctl::Lp extension("tsk");
    return WholeList([&](char* list, int32_t max) { ctl_FilesInDir(folder.c_str(), extension.get(), list, max); });
}

// With no personal folder, no common folder is returned either. The common folder is dropped when
// its text, backslash added, equals the personal one ignoring case; this is a text comparison
// only, without AbsolutePath.
std::vector<std::string> TaskFolders() {
    const ProgramOptions& options = TheApp().options;
    std::vector<std::string> folders;
    if (!FolderSet(options.personalFolder)) return folders;
    folders.push_back(WithBackslash(options.personalFolder));
    if (FolderSet(options.commonFolder) && !SameTaskName(WithBackslash(options.commonFolder), folders.front()))
        folders.push_back(WithBackslash(options.commonFolder));
    return folders;
}

// When the buffer is too small, GetFullPathNameA returns the size it needs, so a second try uses
// that size. A failing call, or a second result that is still too large, gives the path back
// unchanged.
std::string AbsolutePath(const std::string& path) {
    std::vector<char> full(MAX_PATH + 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) return std::string(full.data(), length);
        full.resize(length + 1);
    }
    return path;
}

// Paths written differently, such as a relative one and its full form, compare equal once both are
// made absolute and given a backslash.
bool SameFolder(const std::string& one, const std::string& other) {
    return SameTaskName(WithBackslash(AbsolutePath(one)), WithBackslash(AbsolutePath(other)));
}

bool IsTaskFolder(const std::string& folder) {
    for (const std::string& taskFolder : TaskFolders())
        if (SameFolder(taskFolder, folder)) return true;
    return false;
}

const std::vector<TaskTableEntry>& Tasks() { return TheApp().tasks; }

// With no personal folder, the table is left as it is and its count returned. The option is stored
// back with its backslash because paths are joined as folder + name + ".tsk".
int LoadAllTask(IndexWrite write) {
    App& app = TheApp();
    if (!FolderSet(app.options.personalFolder)) return static_cast<int>(app.tasks.size());
    app.options.personalFolder = WithBackslash(app.options.personalFolder);
    return RefreshTaskList(app.options.personalFolder, write);
}

int RefreshTaskList(const std::string& personalFolder, IndexWrite write) {
    App& app = TheApp();
    // A personal folder that is away (its drive or share not there) and cannot be made
    // lists nothing: the table and the task index stay as they are.
    const bool personalThere = FolderExists(personalFolder);
    if (!personalThere && !MakeFolder(personalFolder)) return static_cast<int>(app.tasks.size());
    // From here the table is rebuilt from nothing; the snapshot below is taken before any index
    // value is written.
    app.tasks.clear();
    const std::map<std::string, OldValue> old = ReadOldIndex();

    struct Candidate {
        std::string folder;
        std::string name;
        // 0 for the personal folder, 1 for the common one.
        int location;
    };
    std::vector<Candidate> candidates;
    const std::string common = WithBackslash(app.options.commonFolder);
    // A common folder that names the personal one is not listed a second time.
    const bool commonSet = FolderSet(app.options.commonFolder) && !SameTaskName(common, personalFolder);
    for (const std::string& file : TaskFilesIn(personalFolder))
        candidates.push_back({personalFolder, TaskNameOfFile(file), 0});
    const bool commonListed = commonSet && FolderExists(common);
    if (commonListed) {
        for (const std::string& file : TaskFilesIn(common)) candidates.push_back({common, TaskNameOfFile(file), 1});
    }
    // A folder made just now (it was gone) or one that is away tells nothing about the
    // tasks it held: no value goes then.
    const bool everyFolderListed = personalThere && (!commonSet || commonListed);

    bool foreignSeen = false;
    int number = 0;
    // Every task file found keeps its value, listed or not (beyond the task limit, a
    // duplicate, unreadable just now).
    std::set<std::string> kept;
    // number counts every candidate, skipped ones too, so the limit falls in folder order. With
    // maxTasks 50 and 48 personal files, only the first two common files can still be listed.
    for (const Candidate& candidate : candidates) {
        ++number;
        // The value name is kept before any skip, so a file whose name is too long, that lies past
        // the limit or that is a duplicate never loses its index value.
        kept.insert(rec::TaskIndexValueName(candidate.name));
        if (candidate.name.empty() || candidate.name.size() > kMaxTaskNameLength) continue;
        if (number > app.options.maxTasks) continue;
        bool duplicate = false;
        for (const TaskTableEntry& entry : app.tasks)
            if (entry.name == candidate.name) duplicate = true;
        if (duplicate) continue;
        const std::string path = candidate.folder + candidate.name + ".tsk";
        // A task is listed when its main packet was read: one whose kind is unknown or
        // whose texts or kind part are damaged stays visible, so it can be deleted, and
        // says so when it is opened.
        const rec::TaskFileLoadResult loaded = rec::LoadTaskFile(path.c_str());
        if (!loaded.decode.mainRead) {
            // Only an Invalid load raises the status message; other unread files are skipped
            // without one.
            if (loaded.status == rec::TaskFileLoad::Invalid) foreignSeen = true;
            continue;
        }
        TaskTableEntry entry;
        entry.name = candidate.name;
        entry.path = path;
        entry.location = candidate.location;
        entry.main = loaded.decode.file.main;
        const std::string lower = rec::TaskIndexValueName(entry.name);
        // The value as it stands when written, so a flag switched meanwhile by the agent
        // or another window of this program is never put back.
        if (write == IndexWrite::Rebuild) {
            const rec::TaskIndexValue value = rec::SettleTaskIndexValue(lower);
            entry.enabled = value.enabled;
            entry.lastLog = StripCr(value.lastRunText);
        } else if (const auto found = old.find(lower); found != old.end()) {
            entry.enabled = found->second.enabled;
            entry.lastLog = StripCr(found->second.text);
        }
        app.tasks.push_back(entry);
        kept.insert(lower);
    }
    // The message goes to part 0 of the status bar, once for the whole refresh.
    if (foreignSeen) SetStatusText(0, kNotSupportedStatus);

    // Only Rebuild removes values. RemoveGoneTaskValues receives the snapshot's names, the kept
    // names, both folders (the common one only when it is set apart) and whether every folder was
    // really listed.
    if (write == IndexWrite::Rebuild) {
        std::vector<std::string> oldNames;
        for (const auto& [lower, value] : old) oldNames.push_back(lower);
        rec::RemoveGoneTaskValues(oldNames, kept, {personalFolder, commonSet ? common : std::string()},
                                  everyFolderListed);
    }
    return static_cast<int>(app.tasks.size());
}

// A task's flag is off only when its value begins with kTaskDisabledChar; any other first
// character switches it on.
void CheckEnable() {
    App& app = TheApp();
    if (app.tasks.empty()) return;
    const std::map<std::string, std::string> values = IndexValuesByName();
    for (TaskTableEntry& entry : app.tasks) {
        const auto found = values.find(rec::TaskIndexValueName(entry.name));
        // An empty value tells nothing about the flag: the entry keeps its own.
        if (found == values.end() || found->second.empty()) continue;
        entry.enabled = found->second[0] != rec::kTaskDisabledChar;
    }
}

// The text is replaced only when ShownLastRunText gives one; otherwise the entry keeps its own. No
// carriage returns are stripped here.
void LoadLastLog() {
    App& app = TheApp();
    if (app.tasks.empty()) return;
    const std::map<std::string, std::string> values = IndexValuesByName();
    for (TaskTableEntry& entry : app.tasks) {
        const auto found = values.find(rec::TaskIndexValueName(entry.name));
        if (found == values.end()) continue;
        if (const std::optional<std::string> shown = rec::ShownLastRunText(found->second)) entry.lastLog = *shown;
    }
}

// The exact pass comes first, so an exact match wins over an earlier case-only one. With "Backup"
// and "backup" both listed, "backup" finds the second entry.
TaskTableEntry* FindTaskByName(const std::string& name) {
    for (TaskTableEntry& entry : TheApp().tasks)
        if (entry.name == name) return &entry;
    for (TaskTableEntry& entry : TheApp().tasks)
        if (SameTaskName(entry.name, name)) return &entry;
    return nullptr;
}

std::string ReadIndexValue(const std::string& taskName) {
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, false);
    const std::string lower = rec::TaskIndexValueName(taskName);
    // A missing value gives an empty string, without reading.
    if (!index.Has(lower.c_str())) return {};
    return index.ReadString(lower.c_str());
}

// The value is rewritten only when WithEnabledChar gives a new text; a missing value is never
// created.
bool SetIndexEnabled(const std::string& taskName, bool enabled) {
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    const std::string lower = rec::TaskIndexValueName(taskName);
    if (!index.Has(lower.c_str())) return false;
    const std::optional<std::string> changed = rec::WithEnabledChar(index.ReadString(lower.c_str()), enabled);
    if (!changed) return false;
    index.WriteString(lower.c_str(), *changed);
    return true;
}

}  // namespace pell
