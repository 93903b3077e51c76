/*
 * Applies the stored options record to ProgramOptions without the options dialog, resolving the
 * install, personal and common task folders from the record and from registry values.
 * ApplyStoredOptions fills rights, folders, sort key, task limit and language, reloads the tasks,
 * and sets the system family last. OwnFolder gives the program's folder for the install fallback,
 * and StoreUserTaskFolder writes one field back into the record.
 */
#include "options_fallback.h"

#include "app_state.h"
#include "control/control.hpp"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "records/text_field.h"
#include "task_table.h"

namespace pell {

std::string OwnFolder() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    const std::size_t slash = folder.find_last_of('\\');
    // Keeps the trailing backslash; a path with none gives an empty string.
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

void ApplyStoredOptions() {
    ProgramOptions& options = TheApp().options;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    // The library's isAdmin is called directly here on NT; other platforms count as admin.
    options.isAdmin = nt ? ctl_isAdmin() != 0 : true;

    rec::SettingsRecord record = rec::DefaultSettingsRecord();
    rec::LoadSettingsRecord(record);
    {
        ctl::RegKey machine(HKEY_LOCAL_MACHINE, rec::reg::kMachineOptionsKey, false);
        options.installFolder = machine.ReadString(rec::reg::kInstallPathValue);
        // The common folder is read only on NT; elsewhere it falls back to the personal folder
        // below.
        if (nt) options.commonFolder = machine.ReadString(rec::reg::kCommonTaskFolderValue);
    }
    // Without a stored install folder the program's own one, never the drive's root.
    if (options.installFolder.size() < 3) options.installFolder = OwnFolder();
    options.installFolder = WithBackslash(options.installFolder);
    if (nt && options.commonFolder.empty()) {
        ctl::RegKey shell(HKEY_LOCAL_MACHINE, rec::reg::kMachineShellFoldersKey, false);
        const std::string documents = shell.ReadString(rec::reg::kCommonDocumentsValue);
        // A stored common folder wins; otherwise the shared documents folder plus the task
        // subfolder, when that value exists.
        if (!documents.empty()) options.commonFolder = documents + rec::reg::kCommonTaskSubfolder;
    }
    options.personalFolder = rec::FieldText(record.UserTaskFolder);
    if (options.personalFolder.empty()) {
        ctl::RegKey shell(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey, false);
        const std::string personal = shell.ReadString(rec::reg::kPersonalFolderValue);
        if (!personal.empty()) options.personalFolder = personal + rec::reg::kUserTaskSubfolder;
    }
    options.personalFolder = WithBackslash(options.personalFolder);
    // An empty common folder, on 9x always, becomes the personal folder.
    options.commonFolder = options.commonFolder.empty() ? options.personalFolder : WithBackslash(options.commonFolder);
    static const char* const kSortKeys[3] = {"Type", "Date", "Name"};
    // A SortOrder outside 0..2 keeps the sort key already set.
    if (record.SortOrder >= 0 && record.SortOrder < 3) options.sortKey = kSortKeys[record.SortOrder];
    options.maxTasks = rec::SettingsNumberAt(&record, rec::kMaxTasksSpan.offset);
    options.currentLanguage = "english";
    options.languageText.clear();
    LoadAllTask();
    // Set after LoadAllTask, as the options area does with its refined family.
    options.osFamily = !nt ? "9x" : version.dwMajorVersion == 5 ? "NT5" : "NT4";
}

void StoreUserTaskFolder(const std::string& folder) {
    rec::SettingsRecord record = rec::DefaultSettingsRecord();
    rec::LoadSettingsRecord(record);
    // The record is saved only when SetFieldText reports success.
    if (rec::SetFieldText(record.UserTaskFolder, folder)) rec::SaveSettingsRecord(record);
}

}  // namespace pell
