#include "task_writer.h"

#include "control/control.hpp"
#include "field_ranges.h"
#include "handles/file_by_handle.h"
#include "handles/owned_handle.h"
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
#include "writer_temp_name.h"

#include <algorithm>
#include <optional>

namespace pell {
namespace {

constexpr int32_t kMsgCannotCreateFolder = 5002;
constexpr int32_t kMsgForTasks = 5003;
constexpr int32_t kMsgCannotCreateTask = 5004;
constexpr int32_t kMsgTaskLimit = 5009;
constexpr int32_t kMsgCannotRemove = 5013;
constexpr int32_t kMsgAlreadyExistsReplace = 5015;
constexpr int32_t kMsgNameTaken = 5016;
constexpr int32_t kMsgInvalidName = 5017;

std::string TargetFolder(const TaskDraft& draft) {
    const App& app = TheApp();
    const ProgramOptions& options = app.options;
    if (draft.allUsers && !options.NineXFamily() && options.isAdmin && !options.commonFolder.empty())
        return WithBackslash(options.commonFolder);
    // A task file opened by its path is saved where it was found.
    if (!app.verbFolder.empty()) return app.verbFolder;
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

// A task made anew starts switched on with no last-run text, whatever value a task of
// that name left behind (one removed by hand while a task folder could not be listed).
void StartIndexValue(const std::string& name) {
    ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
    index.WriteString(rec::TaskIndexValueName(name).c_str(), rec::FormatTaskIndexValue(true, std::string()));
}

// A task of that name in another task folder than the one written to, listed or not (the
// edited file itself aside): the name is taken, as a listed task's is.
bool NameTakenInOtherFolder(const std::string& name, const std::string& folder, const std::string& editPath) {
    if (!IsTaskFolder(folder)) return false;
    for (const std::string& taskFolder : TaskFolders()) {
        if (SameFolder(taskFolder, folder)) continue;
        const std::string path = taskFolder + name + ".tsk";
        if (FileExists(path) && (editPath.empty() || !SameTaskName(AbsolutePath(path), AbsolutePath(editPath))))
            return true;
    }
    return false;
}

// The file a rename replaces, held for this program alone from before the new file is
// written until it goes. A file another program has open (even sharing it for deletion,
// as indexers and backup readers do) cannot be held so, and the rename stops before
// anything has changed: deleting it would only mark it, and it would go later, with the
// task, once that program closed it.
class RenamedFile {
public:
    explicit RenamedFile(const std::string& path)
        : path_(path),
          handle_(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        const DWORD error = GetLastError();
        gone_ = !handle_ && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
        const DWORD attributes = GetFileAttributesA(path.c_str());
        readOnly_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
    // It can go (or is gone already).
    bool Removable() const { return (handle_ && !readOnly_) || gone_; }

    // True once the task's old name is free. The file first leaves the name for one of the
    // writer's temporary names, then is marked to go: a holder that opened it without
    // reading it (that the open above cannot see) keeps only that temporary file a while,
    // never the task. False when the file is still there under its name, as it was.
    bool Remove() {
        if (!handle_) return gone_;
        if (!suite::SetFileInformationCall()) {
            handle_.Reset();
            DeleteFileA(path_.c_str());
            return !FileExists(path_);
        }
        const std::size_t slash = path_.find_last_of('\\');
        const std::string aside = path_.substr(0, slash + 1) + WriterTempName(GetCurrentProcessId(), 0x80000000u | GetTickCount());
        if (!suite::RenameByHandle(handle_.get(), aside)) return false;
        suite::MarkForDeletion(handle_.get());
        handle_.Reset();
        return !FileExists(path_);
    }

private:
    std::string path_;
    suite::OwnedHandle handle_;
    bool gone_ = false;
    bool readOnly_ = false;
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
    const bool replacesItself = editMode && SameTaskName(AbsolutePath(editPath), AbsolutePath(target));
    const bool renames = editMode && !replacesItself && !editPath.empty();
    if (!replacesItself && NameTakenInOtherFolder(draft.name, folder, editMode ? editPath : std::string())) {
        ShowError(owner, Text(kMsgNameTaken));
        return false;
    }
    std::optional<RenamedFile> renamed;
    if (renames && !renamed.emplace(editPath).Removable()) {
        ShowError(owner, Text(kMsgCannotRemove) + " " + editPath);
        return false;
    }
    // A file of that name that is not the task being edited (unlisted, another case,
    // beyond the task limit) is replaced only when the user says so.
    const bool targetThere = FileExists(target);
    const bool madeAnew = !editMode && !targetThere;
    if (!replacesItself && targetThere) {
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
    if (madeAnew) StartIndexValue(draft.name);

    AgentReloadIni(links::CmdReloadTasks, links::LinkTag);
    if (app.commandMode) {
        CloseMainWindow();
        return true;
    }
    EnableMain(true);
    LoadAllTask();
    PrintAll();
    // A task that lands beyond the task limit in the folders' order is saved but not
    // listed: the user is told why it is not in sight.
    const bool listed = std::any_of(app.tasks.begin(), app.tasks.end(), [&](const TaskTableEntry& entry) {
        return SameTaskName(AbsolutePath(entry.path), AbsolutePath(target));
    });
    if (!listed) ShowInformation(MainWindow(), Text(kMsgTaskLimit) + " (" + std::to_string(app.options.maxTasks) + ")");
    return true;
}

}  // namespace pell
