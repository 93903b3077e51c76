#include "task_writer.h"

#include "control/control.hpp"
#include "field_ranges.h"
#include "link_hub.h"
#include "links/links.h"
#include "main_window.h"
#include "records/registry_names.h"
#include "records/task_index.h"
#include "records/records_registry.h"
#include "records/task_file_disk.h"
#include "safe_file_write.h"
#include "task_list_view.h"
#include "task_name.h"
#include "task_table.h"
#include "ui.h"

#include <optional>

namespace pell {
namespace {

constexpr int32_t kMsgCannotCreateFolder = 5002;
constexpr int32_t kMsgForTasks = 5003;
constexpr int32_t kMsgCannotCreateTask = 5004;
constexpr int32_t kMsgCannotRemove = 5013;
constexpr int32_t kMsgAlreadyExistsReplace = 5015;
constexpr int32_t kMsgInvalidName = 5017;

std::string TargetFolder(const TaskDraft& draft) {
    const ProgramOptions& options = TheApp().options;
    if (draft.allUsers && !options.NineXFamily() && options.isAdmin && !options.commonFolder.empty())
        return WithBackslash(options.commonFolder);
    return WithBackslash(options.personalFolder);
}

// The renamed task takes over its old index value, so renaming never switches it on. The
// old value is shared by every file of that name in any case: it stays while one is left.
void CarryIndexValue(const std::string& oldName, const std::string& newName) {
    const std::string oldLower = rec::TaskIndexValueName(oldName);
    const std::string newLower = rec::TaskIndexValueName(newName);
    if (oldLower == newLower) return;
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    if (!index.Has(oldLower.c_str())) return;
    const rec::TaskIndexValue value = rec::ParseTaskIndexValue(index.ReadString(oldLower.c_str()));
    index.WriteString(newLower.c_str(), rec::FormatTaskIndexValue(value.empty ? false : value.enabled, value.lastRunText));
    if (rec::TaskFileGone(TaskFolders(), oldName)) index.DeleteValue(oldLower.c_str());
}

// The file a rename replaces, held open for deletion from before the new file is written
// until it goes: one that another program keeps open stops the rename before anything
// has changed.
class RenamedFile {
public:
    explicit RenamedFile(const std::string& path) : path_(path) {
        handle_ = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        gone_ = handle_ == INVALID_HANDLE_VALUE && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
    }
    ~RenamedFile() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    RenamedFile(const RenamedFile&) = delete;
    RenamedFile& operator=(const RenamedFile&) = delete;
    // It can go (or is gone already).
    bool Removable() const { return handle_ != INVALID_HANDLE_VALUE || gone_; }
    // True once its name is gone, as checked afterwards.
    bool Remove() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        DeleteFileA(path_.c_str());
        return !FileExists(path_);
    }

private:
    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool gone_ = false;
};

// A task renamed only in case was written over its own file, which may have kept the
// old spelling: the file takes the new one.
std::string NameOnDisk(const std::string& path) {
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    FindClose(search);
    return found.cFileName;
}

void TakeNameCase(const std::string& path, const std::string& fileName) {
    const std::string current = NameOnDisk(path);
    if (current.empty() || current == fileName) return;
    const std::string old = path.substr(0, path.size() - fileName.size()) + current;
    MoveFileA(old.c_str(), path.c_str());
    if (NameOnDisk(path) == fileName) return;
    // Wine takes a rename that changes only case as done and keeps the old name: the
    // file goes through another name, and back where it was should the second step fail.
    const std::string between = path + ".renaming";
    if (!MoveFileA(old.c_str(), between.c_str())) return;
    if (!MoveFileA(between.c_str(), path.c_str())) MoveFileA(between.c_str(), old.c_str());
}

}  // namespace

bool PutTask(const TaskDraft& draft, bool editMode, const std::string& editPath) {
    App& app = TheApp();
    HWND owner = GetActiveWindow();
    if (!IsValidTaskName(draft.name)) {
        ShowError(owner, Text(kMsgInvalidName));
        return false;
    }
    // The last guard: a number outside its range would make a schedule that never runs.
    if (const std::optional<FieldRange> bad = FirstFieldOutOfRange(draft.file)) {
        ShowError(owner, OutOfRangeText(Text(kMsgOutOfRange), *bad));
        return false;
    }
    const std::optional<std::vector<unsigned char>> bytes = rec::EncodeTaskFile(draft.file);
    if (!bytes) {
        ShowError(owner, Text(kMsgCannotCreateTask));
        return false;
    }
    const std::string folder = TargetFolder(draft);
    if (!MakeFolder(folder)) {
        ShowInformation(owner, Text(kMsgCannotCreateFolder) + " " + folder + " " + Text(kMsgForTasks));
        return false;
    }
    const std::string target = folder + draft.name + ".tsk";
    const bool replacesItself = editMode && SameTaskName(editPath, target);
    const bool renames = editMode && !replacesItself && !editPath.empty();
    std::optional<RenamedFile> renamed;
    if (renames && !renamed.emplace(editPath).Removable()) {
        ShowError(owner, Text(kMsgCannotRemove) + " " + editPath);
        return false;
    }
    // A file of that name that is not the task being edited (unlisted, another case,
    // beyond the task limit) is replaced only when the user says so.
    if (!replacesItself && FileExists(target)) {
        const std::string question = Text(kMsgAlreadyExistsReplace) + " " + draft.name + ".tsk ?";
        if (Ask(owner, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
    if (WriteFileSafely(target, *bytes) != SafeWrite::Written) {
        ShowError(owner, Text(kMsgCannotCreateTask));
        return false;
    }
    if (renames) {
        if (!renamed->Remove()) {
            // The old file stays, so the new one goes again: one task is left, with its state.
            DeleteFileA(target.c_str());
            ShowError(owner, Text(kMsgCannotRemove) + " " + editPath);
            return false;
        }
        // Only the task folders' files have index values.
        if (!app.editOutsideTaskFolders) CarryIndexValue(TaskNameOfFile(editPath), draft.name);
    }
    if (replacesItself) TakeNameCase(target, draft.name + ".tsk");

    AgentReloadIni(links::CmdReloadTasks, links::LinkTag);
    if (app.commandMode) {
        CloseMainWindow();
        return true;
    }
    EnableMain(true);
    LoadAllTask();
    PrintAll();
    return true;
}

}  // namespace pell
