/*
 * Loads the options dialog's state from the registry and writes it back. CheckOptions runs the
 * load in a fixed order: install folder, per-user settings record, tray items, task folders, Run
 * key, then the messenger record and its sounds. When a stored record is missing, it saves the
 * current state first. SaveOptions lays the dialog's values over the stored settings image and
 * writes settings, tray items and the messenger record. For an administrator on the NT family it
 * also writes the machine-wide values, and it reports the first key that refused. ReadPolicy and
 * RegisterFileType stand apart and use only OptionsKeys.
 */
#include "options/options_store.h"

#include "control/control.hpp"
#include "messenger/settings_registry.h"
#include "records/records_registry.h"

#include <algorithm>

namespace options {

namespace {

// Defaults for the join, leave and message sounds, in the order of soundValues in LoadMessenger;
// each is appended to installPath, e.g. "C:\Prog\" + "Sound\login.wav".
constexpr const char* kDefaultSounds[3] = {"Sound\\login.wav", "Sound\\logout.wav", "Sound\\call.wav"};

bool SameNameIgnoringCase(const std::string& a, const char* b) {
    // The -1 lengths read both strings to their terminating zero; only CSTR_EQUAL counts, so a
    // failed comparison (0) is treated as a different name.
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b, -1) == CSTR_EQUAL;
}

// The name under which the Run key holds our value, whatever its letter case; "" if none.
std::string FindRunValue(const ctl::RegKey& key) {
    // Returns the spelling actually stored, so the caller can test or delete the exact value that
    // exists.
    for (const std::string& name : key.ValueNames()) {
        if (SameNameIgnoringCase(name, rec::reg::kRunValue)) return name;
    }
    return {};
}

// "trayitems" only when it is there as whole records.
bool ReadTrayItems(const char* keyPath, std::vector<rec::TrayItemRecord>& items) {
    ctl::RegKey key(HKEY_CURRENT_USER, keyPath, false);
    // A missing key or value returns false with items untouched, so the caller keeps its current
    // rows.
    if (!key || !key.Has(rec::reg::kTrayItemsValue)) return false;
    const int32_t size = ctl_GetValueSize(rec::reg::kTrayItemsValue);
    // A size of zero passes and parses to an empty list; a trailing partial record refuses the
    // whole value.
    if (size < 0 || size % static_cast<int32_t>(rec::kTrayItemRecordSize) != 0) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size) + 10, 0);
    // The read must return exactly the size measured above, or nothing is parsed.
    if (ctl_ReadBinary(rec::reg::kTrayItemsValue, bytes.data(), static_cast<int32_t>(bytes.size())) != size) return false;
    // Only the measured size is passed on, not the padded buffer length.
    items = rec::ParseTrayItems(bytes.data(), static_cast<std::size_t>(size));
    return true;
}

bool HasValue(HKEY root, const char* keyPath, const char* name) {
    ctl::RegKey key(root, keyPath, false);
    return key && key.Has(name);
}

std::string ShellFolder(HKEY root, const char* keyPath, const char* name) {
    ctl::RegKey key(root, keyPath, false);
    // An unopened key gives an empty string, so callers that append a subfolder get the subfolder
    // alone.
    return key ? key.ReadString(name) : std::string();
}

void LoadInstallPath(OptionsContext& context, const OptionsKeys& keys) {
    std::string path;
    {
        // The third argument follows isAdmin, the same flag that gates the write below.
        ctl::RegKey key(keys.machineRoot, keys.machineOptions, context.isAdmin);
        if (key) path = key.ReadString(rec::reg::kInstallPathValue);
    }
    // Anything shorter than three characters, such as empty or "C:", counts as no stored folder.
    if (path.size() < 3) {
        // Every user takes the program's own folder; only an administrator stores it.
        path = WithTrailingBackslash(context.programFolder);
        // With no fileExists callback every file check is false.
        const auto exists = [&](const char* file) { return context.fileExists && context.fileExists(path + file); };
        // Only an administrator stores the folder, and only when it passes
        // InstallFolderAcceptable; otherwise it serves this load alone and is looked up again next
        // time.
        if (context.isAdmin &&
            InstallFolderAcceptable(path, exists("qvagent32.exe"), exists("pellucor.exe"), exists("control.dll"))) {
            ctl::RegKey key(keys.machineRoot, keys.machineOptions, true);
            key.WriteString(rec::reg::kInstallPathValue, path);
        }
    }
    // Applied to stored and fallback paths alike, so installPath ends in '\' as OptionsContext
    // requires.
    context.installPath = WithTrailingBackslash(path);
}

void LoadTaskFolders(OptionsState& state, const OptionsContext& context, const OptionsKeys& keys) {
    // Outside the NT family commonTaskFolder is not touched here.
    if (IsNtFamily(context.osFamily)) {
        {
            ctl::RegKey key(keys.machineRoot, keys.machineOptions, false);
            state.commonTaskFolder = key ? key.ReadString(rec::reg::kCommonTaskFolderValue) : std::string();
        }
        // An empty stored value falls back to the machine's common documents folder plus the
        // common subfolder.
        if (state.commonTaskFolder.empty()) {
            state.commonTaskFolder = ShellFolder(keys.machineRoot, keys.machineShellFolders,
                                                 rec::reg::kCommonDocumentsValue) + rec::reg::kCommonTaskSubfolder;
        }
    }
    // Looked up only when the state holds no folder, so one already applied from the settings
    // record is kept.
    if (state.userTaskFolder.empty()) {
        state.userTaskFolder = ShellFolder(HKEY_CURRENT_USER, keys.userShellFolders, rec::reg::kPersonalFolderValue) +
                               rec::reg::kUserTaskSubfolder;
    }
}

void LoadRunBox(OptionsState& state, OptionsContext& context, const OptionsKeys& keys) {
    ctl::RegKey key(keys.machineRoot, keys.run, false);
    // The check box is usable whenever the Run key opens, whether or not our value is in it.
    context.runBoxEnabled = static_cast<bool>(key);
    // Checked only when a value matching kRunValue exists, in any letter case.
    state.startWithWindows = key && !FindRunValue(key).empty();
}

void LoadMessenger(OptionsState& state, const OptionsContext& context, const OptionsKeys& keys) {
    // Starting from first-run settings means a missing key or record leaves the defaults in place.
    messenger::MessengerSettingsRecord record = messenger::FirstRunSettings();
    const char* soundValues[3] = {rec::reg::kSoundJoinValue, rec::reg::kSoundLeaveValue, rec::reg::kSoundMessageValue};
    std::string* soundEdits[3] = {&state.messenger.soundJoin, &state.messenger.soundLeave,
                                  &state.messenger.soundMessage};
    ctl::RegKey key(HKEY_CURRENT_USER, keys.messengerOptions, false);
    if (key) messenger::ReadStoredSettings(key, record);
    // A stored sound wins over the default even when it is stored empty.
    for (int i = 0; i < 3; ++i) {
        *soundEdits[i] = key.Has(soundValues[i]) ? key.ReadString(soundValues[i]) : context.installPath + kDefaultSounds[i];
    }
    ApplyMessengerSettings(record, state.messenger);
}

bool SaveMessenger(const OptionsState& state, const OptionsContext& context, const OptionsKeys& keys) {
    ctl::RegKey key(HKEY_CURRENT_USER, keys.messengerOptions, true);
    if (!key) return false;
    // The stored record is read first, so StoreMessengerSettings works on it rather than on
    // first-run values alone.
    messenger::MessengerSettingsRecord record = messenger::FirstRunSettings();
    messenger::ReadStoredSettings(key, record);
    const std::pair<const char*, const std::string*> sounds[3] = {
        {rec::reg::kSoundJoinValue, &state.messenger.soundJoin},
        {rec::reg::kSoundLeaveValue, &state.messenger.soundLeave},
        {rec::reg::kSoundMessageValue, &state.messenger.soundMessage}};
    bool saved = true;
    for (const auto& [name, path] : sounds) {
        // Writes only a non-empty path to an existing file, otherwise the stored sound stays; the
        // write sits left of && so a later sound is still written after an earlier one fails.
        if (!path->empty() && context.fileExists && context.fileExists(*path)) saved = key.WriteString(name, *path) && saved;
    }
    StoreMessengerSettings(state.messenger, record);
    // The record write is evaluated first, so it happens even when a sound write failed.
    return messenger::WriteStoredSettings(key, record) && saved;
}

// The key that could not be written, or none.
const char* SaveMachineValues(const OptionsState& state, const OptionsContext& context, const OptionsKeys& keys) {
    {
        ctl::RegKey key(keys.machineRoot, keys.machineOptions, true);
        // Fails on the first step; the policy and Run values are then not attempted.
        if (!key || !key.WriteString(rec::reg::kCommonTaskFolderValue, state.commonTaskFolder)) return keys.machineOptions;
    }
    {
        ctl::RegKey key(keys.machineRoot, keys.policy, true);
        if (!key) return keys.policy;
        // policy[0..3] are create, edit, shutdown and change; each write sits left of && so all
        // four run even after one fails.
        bool saved = key.WriteBool(rec::reg::kPolicyCreateValue, state.policy[0]);
        saved = key.WriteBool(rec::reg::kPolicyEditValue, state.policy[1]) && saved;
        saved = key.WriteBool(rec::reg::kPolicyShutdownValue, state.policy[2]) && saved;
        saved = key.WriteBool(rec::reg::kPolicyChangeValue, state.policy[3]) && saved;
        // The admin flag is written last; it or any earlier flag failing names the policy key.
        if (!key.WriteBool(rec::reg::kPolicyAdminValue, state.adminManagement) || !saved) return keys.policy;
    }
    // The Run key is opened for writing but never made: without it nothing starts at log-on.
    if (!ctl_OpenKey(keys.machineRoot, keys.run, ctl::kKeyAllAccess, 0)) return nullptr;
    const std::vector<std::string> names =
        ctl::ListCall(10000, [](char* list, int32_t max) { ctl_GetValueNames(list, max); });
    const auto found = std::find_if(names.begin(), names.end(),
                                    [](const std::string& name) { return SameNameIgnoringCase(name, rec::reg::kRunValue); });
    bool saved = true;
    // Writes only when the box is checked and no value exists in any case; an existing value is
    // left as it stands.
    if (state.startWithWindows && found == names.end()) {
        const std::string text = RunValueText(context.installPath);
        ctl_WriteString(rec::reg::kRunValue, text.c_str());
        // Success is judged by re-reading the size: text length plus one for the terminating zero,
        // e.g. 40 characters must report 41 bytes.
        saved = ctl_GetValueSize(rec::reg::kRunValue) == static_cast<int32_t>(text.size() + 1);
    } else if (!state.startWithWindows && found != names.end()) {
        // Deletes under the name as stored, so a value in other letter case is removed too.
        saved = ctl_DeleteValue(found->c_str()) != 0;
    }
    // Reached on every path once ctl_OpenKey succeeded, so the key it opened is always closed.
    ctl_CloseKey();
    return saved ? nullptr : keys.run;
}

}  // namespace

// True for "NT", "NT4" or "NT5"; false for "9x" and for an empty string.
bool IsNtFamily(const std::string& osFamily) { return osFamily.compare(0, 2, "NT") == 0; }

void CheckOptions(OptionsState& state, OptionsContext& context, const OptionsKeys& keys) {
    // Receives the text of a size field that is not a number; the load never reads it.
    std::string bad;
    // Cleared first so the flag reports only this load.
    context.firstRunWritten = false;
    // The install folder comes first: a first save writes the Run value from it.
    LoadInstallPath(context, keys);
    // No record, or a value that is none (another kind, too short): first-run values.
    rec::SettingsRecord record = rec::DefaultSettingsRecord();
    // No loadable record: the current state is written as the first-run options, and the flag
    // keeps whether that save succeeded.
    if (!rec::LoadSettingsRecord(record, keys.options)) {
        context.firstRunWritten = SaveOptions(state, context, bad, keys);
    }
    // Loaded again after any first save, so the state shows what the registry now holds; if it
    // still fails, the state stays as it was.
    if (rec::LoadSettingsRecord(record, keys.options)) ApplySettings(record, state);
    std::vector<rec::TrayItemRecord> items;
    // Tray rows are replaced only when the value holds whole records.
    if (ReadTrayItems(keys.options, items)) state.trayItems = RowsFromTrayItems(items);
    LoadTaskFolders(state, context, keys);
    LoadRunBox(state, context, keys);
    // A missing messenger record triggers a full save, so LoadMessenger below reads a stored
    // record.
    if (!HasValue(HKEY_CURRENT_USER, keys.messengerOptions, rec::reg::kMessengerSettingsValue)) {
        SaveOptions(state, context, bad, keys);
    }
    LoadMessenger(state, context, keys);
}

bool SaveOptions(const OptionsState& state, const OptionsContext& context, std::string& badText,
                 const OptionsKeys& keys, const char** failedKey) {
    rec::SettingsRecord image;
    rec::LoadSettingsRecord(image, keys.options);
    // A size text that is not a number stops the save before any key is written.
    if (!StoreSettings(state, image, badText)) return false;
    const char* failed = nullptr;
    // Every later step still runs after a failure; failed keeps only the first key that refused.
    if (!rec::SaveSettingsRecord(image, keys.options)) failed = keys.options;
    if (!rec::SaveTrayItems(TrayItemsFromRows(state.trayItems), keys.options) && !failed) failed = keys.options;
    if (!SaveMessenger(state, context, keys) && !failed) failed = keys.messengerOptions;
    // Machine-wide values are written only by an administrator on the NT family.
    if (context.isAdmin && IsNtFamily(context.osFamily)) {
        if (const char* machine = SaveMachineValues(state, context, keys); machine && !failed) failed = machine;
    }
    // failedKey is optional; nullptr there means the caller wants only the result.
    if (failedKey != nullptr) *failedKey = failed;
    return failed == nullptr;
}

PolicyValues ReadPolicy(bool& opened, const OptionsKeys& keys) {
    PolicyValues values;
    ctl::RegKey key(keys.machineRoot, keys.policy, false);
    opened = static_cast<bool>(key);
    // When the key is missing, every field stays an empty optional.
    if (!key) return values;
    const std::pair<const char*, std::optional<bool>*> fields[5] = {
        {rec::reg::kPolicyCreateValue, &values.create}, {rec::reg::kPolicyEditValue, &values.edit},
        {rec::reg::kPolicyShutdownValue, &values.shutdown}, {rec::reg::kPolicyChangeValue, &values.change},
        {rec::reg::kPolicyAdminValue, &values.admin}};
    for (const auto& [name, field] : fields) {
        // Only values present are set, so ResolvePolicy can tell an absent value from false.
        if (key.Has(name)) *field = key.ReadBool(name);
    }
    return values;
}

bool RegisterFileType(const std::string& extension, const std::string& programPath, const OptionsKeys& keys) {
    // With an empty prefix the paths start with "\", e.g. "\.tsk"; tests set a prefix of their
    // own.
    const std::string prefix = std::string(keys.classesPrefix) + "\\";
    const std::string type = extension + "file";
    const std::string command = OpenCommandText(programPath);
    // Parents come before children; the bare type key has empty text, so it is made but given no
    // default value.
    const std::pair<std::string, std::string> steps[] = {
        {"." + extension, type},
        {type, ""},
        {type + "\\DefaultIcon", programPath},
        {type + "\\shell\\open\\command", command},
        {type + "\\shell\\Edit task with Bellomiron\\command", command},
    };
    for (const auto& [path, text] : steps) {
        ctl::RegKey key(keys.classesRoot, (prefix + path).c_str(), true);
        // Stops at the first key that fails, leaving the keys already made in place.
        if (!key) return false;
        // The empty name sets the key's default value.
        if (!text.empty()) key.WriteString("", text);
    }
    return true;
}

}  // namespace options
