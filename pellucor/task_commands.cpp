/*
 * Carries out the main window's task commands on the task table in TheApp(). Each command checks
 * the user's rights or the task limit, acts on a task file or the task index, then refreshes the
 * table and list with LoadAllTask and PrintAll and calls AgentReloadIni with the command for what
 * changed. Editing goes through EditEntry: it loads the task file into the wizard pages and shows
 * the Date form, setting editMode and editPath. SetForOrg runs before it, because SetForOrg resets
 * the pages and clears editMode. Enable and check-box changes keep the index value and the flags
 * of every same-named table entry in step.
 */
#include "task_commands.h"

#include "app_state.h"
#include "forms.h"
#include "link_hub.h"
#include "links/links.h"
#include "main_window.h"
#include "records/task_file_disk.h"
#include "safe_file_write.h"
#include "task_list_view.h"
#include "task_name.h"
#include "task_table.h"
#include "ui.h"

#include <vector>

namespace pell {
namespace {

constexpr int32_t kMsgNotSupported = 5001;
constexpr int32_t kMsgCreateDenied = 5008;
constexpr int32_t kMsgTaskLimit = 5009;
constexpr int32_t kMsgEditDenied = 5010;
constexpr int32_t kMsgTaskNotFound = 5011;
constexpr int32_t kMsgSureToRemove = 5012;
constexpr int32_t kMsgCannotRemove = 5013;
constexpr int32_t kMsgAlreadyExistsReplace = 5015;
constexpr int32_t kMsgCannotCreateTask = 5004;
constexpr const char* kAllUsersNeedsAdmin =
    "To create or edit tasks in location \"All Users\" administrative rights is need";
constexpr const char* kSaveFilter = "Task files (*.tsk)|*.tsk";
constexpr const char* kLoadFilter = "Task files (*.tsk)|*.TSK";

// Ends an edit that cannot go on: a command-mode run ends with it.
void AbandonEdit() {
    // In command mode the main window closes first, so the run ends instead of going on;
    // EnableMain(true) runs either way.
    if (TheApp().commandMode) CloseMainWindow();
    EnableMain(true);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Tasks whose names differ only in case share one index value, so they share its flag.
void SetEnabledInTable(const std::string& name, bool enabled) {
    for (TaskTableEntry& entry : TheApp().tasks)
        if (SameTaskName(entry.name, name)) entry.enabled = enabled;
}

// The edit policy binds non-admins in every mode. The All Users check runs only outside command
// mode, where the main window is also disabled first.
bool EditEntry(TaskTableEntry* entry) {
    App& app = TheApp();
    if (!app.options.isAdmin && app.options.policyEdit) {
        ShowWarning(MainWindow(), Text(kMsgEditDenied));
        AbandonEdit();
        return false;
    }
    if (!app.commandMode) {
        EnableMain(false);
        if (entry != nullptr && entry->location == 1 && !app.options.isAdmin) {
            ShowWarning(MainWindow(), kAllUsersNeedsAdmin);
            AbandonEdit();
            return false;
        }
    }
    // With false the task limit is not checked, so the result needs no test; this resets the pages
    // for an edit and clears editMode.
    SetForOrg(false);
    const rec::TaskFileLoadResult loaded =
        entry != nullptr ? rec::LoadTaskFile(entry->path.c_str()) : rec::TaskFileLoadResult{};
    // Both the file load and the wizard's loadTask must succeed, and a missing loadTask counts as
    // failure; entry->name is read only once the load reported Loaded.
    const bool shown = loaded.status == rec::TaskFileLoad::Loaded && app.wizardArea.loadTask &&
                       app.wizardArea.loadTask(entry->name, loaded.decode.file);
    if (!shown) {
        ShowError(MainWindow(), Text(kMsgNotSupported));
        AbandonEdit();
        return false;
    }
    // editMode and editPath are set only after the wizard took the file, so a failed edit leaves
    // them as SetForOrg left them.
    app.editMode = true;
    app.editPath = entry->path;
    CenterOn(Form(FormId::Date), MainWindow());
    ShowForm(FormId::Date);
    return true;
}

}  // namespace

// The limit counts every entry in the table: with maxTasks 50 and 50 entries the warning reads
// "... (50)" and false comes back. resetPages gets true when editing.
bool SetForOrg(bool newTask) {
    App& app = TheApp();
    if (newTask && static_cast<int>(app.tasks.size()) >= app.options.maxTasks) {
        ShowWarning(MainWindow(), Text(kMsgTaskLimit) + " (" + std::to_string(app.options.maxTasks) + ")");
        return false;
    }
    if (app.wizardArea.resetPages) app.wizardArea.resetPages(!newTask);
    app.editMode = false;
    return true;
}

void NewTask() {
    App& app = TheApp();
    // The create policy binds only non-admins; the main window is disabled only after the new-task
    // form is shown.
    if (!app.options.isAdmin && app.options.policyCreate) {
        ShowWarning(MainWindow(), Text(kMsgCreateDenied));
        return;
    }
    if (!SetForOrg(true)) return;
    app.editMode = false;
    CenterOn(Form(FormId::NewTask), MainWindow());
    ShowForm(FormId::NewTask);
    EnableMain(false);
}

void EditSelectedTask() {
    // Ignored in command mode.
    if (TheApp().commandMode) return;
    if (TaskTableEntry* entry = SelectedTask()) EditEntry(entry);
}

bool EditTask(const std::string& name) { return EditEntry(FindTaskByName(name)); }

void DeleteSelectedTask() {
    // No selection returns silently. A selected task whose file is gone gets the not-found notice
    // instead of the question.
    if (SelectedTaskName().empty()) return;
    const TaskTableEntry* entry = SelectedTask();
    if (entry == nullptr || !FileExists(entry->path)) {
        ShowInformation(MainWindow(), Text(kMsgTaskNotFound));
        return;
    }
    const std::string path = entry->path;
    const std::string question = Text(kMsgSureToRemove) + " " + FileNameOf(path) + "?";
    if (Ask(MainWindow(), question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // On failure the table stays as it was. On success the agent is told before the table is read
    // again from disk.
    if (!DeleteFileA(path.c_str())) {
        ShowInformation(MainWindow(), Text(kMsgCannotRemove));
        return;
    }
    AgentReloadIni(links::CmdReloadTasks, links::LinkTag);
    LoadAllTask();
    PrintAll();
}

void EnableSelectedTask(bool enabled) {
    const TaskTableEntry* entry = SelectedTask();
    // When SetIndexEnabled fails, the table, the list and the agent are left untouched.
    if (entry == nullptr || !SetIndexEnabled(entry->name, enabled)) return;
    SetEnabledInTable(entry->name, enabled);
    PrintAll();
    AgentReloadIni(links::CmdTaskStatesChanged, links::LinkTag);
}

void OnTaskCheckChanged(TaskTableEntry& entry, bool checked) {
    // An empty value leaves the check unstored. A value starting with '0' reads as disabled and
    // any other as enabled; only a real difference is written and sent to the agent.
    const std::string value = ReadIndexValue(entry.name);
    if (value.empty()) return;
    const bool stored = value[0] != '0';
    if (stored == checked) return;
    SetIndexEnabled(entry.name, checked);
    SetEnabledInTable(entry.name, checked);
    AgentReloadIni(links::CmdTaskStatesChanged, links::LinkTag);
}

void SaveTaskAs() {
    const TaskTableEntry* entry = SelectedTask();
    if (entry == nullptr) return;
    const std::string source = entry->path;
    std::string target = Ui().fileDialog(MainWindow(), kSaveFilter, true, entry->name);
    if (target.empty()) return;
    // A chosen name without the .tsk ending gets it, e.g. "backup" becomes "backup.tsk". CopyFileA
    // with FALSE overwrites an existing target.
    if (TaskNameOfFile(target).empty()) target += ".tsk";
    // A copy of the file's bytes: a task file is no text.
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) ShowError(MainWindow(), Text(kMsgCannotCreateTask));
}

void LoadTaskCopy() {
    App& app = TheApp();
    const std::string source = Ui().fileDialog(MainWindow(), kLoadFilter, false, "");
    if (source.empty()) return;
    // The name comes from the file name, so a file not ending in .tsk gives an empty name, which
    // fails IsValidTaskName.
    const std::string name = TaskNameOfFile(source);
    const rec::TaskFileLoadResult loaded = rec::LoadTaskFile(source.c_str());
    if (!IsValidTaskName(name) || loaded.status != rec::TaskFileLoad::Loaded) {
        ShowError(MainWindow(), Text(kMsgNotSupported));
        return;
    }
    const std::string target = WithBackslash(app.options.personalFolder) + name + ".tsk";
    // Picking the personal folder's own file of that task does nothing.
    if (SameTaskName(source, target)) return;
    if (FileExists(target)) {
        const std::string question = Text(kMsgAlreadyExistsReplace) + " " + FileNameOf(target) + " ?";
        if (Ask(MainWindow(), question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    std::vector<unsigned char> bytes;
    {
        // Sharing read and write lets the file open while another program holds it. A file over
        // kMaxTaskFileSize, a failed open or a short read leaves bytes empty.
        HANDLE file = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            const DWORD size = GetFileSize(file, nullptr);
            if (size != INVALID_FILE_SIZE && size <= rec::kMaxTaskFileSize) {
                bytes.resize(size);
                DWORD read = 0;
                if (!ReadFile(file, bytes.data(), size, &read, nullptr) || read != size) bytes.clear();
            }
            CloseHandle(file);
        }
    }
    // An empty source file ends here too. WriteFileSafely leaves an existing target as it was when
    // the write fails, even after the user agreed to replace it.
    if (bytes.empty() || !MakeFolder(app.options.personalFolder) || WriteFileSafely(target, bytes) != SafeWrite::Written) {
        ShowError(MainWindow(), Text(kMsgCannotCreateTask));
        return;
    }
    // The table, the list and the agent follow only a successful write.
    LoadAllTask();
    PrintAll();
    AgentReloadIni(links::CmdReloadTasks, links::LinkTag);
}

}  // namespace pell
