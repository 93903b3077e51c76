// Loading the options into the dialog's state and saving them back: "Settings",
// "trayitems", the messenger's record and sounds, and the machine-wide values (install
// folder, all-users task folder, user-rights policy, the Run value). All registry access
// goes through control's wrapper.
#pragma once

#include "options/apply_rules.h"
#include "options/options_state.h"
#include "records/registry_names.h"

#include <windows.h>

#include <functional>
#include <string>

namespace options {

// Where the options live; tests point every key at keys of their own.
struct OptionsKeys {
    const char* options = rec::reg::kOptionsKey;
    const char* messengerOptions = rec::reg::kMessengerOptionsKey;
    const char* userShellFolders = rec::reg::kUserShellFoldersKey;
    HKEY machineRoot = HKEY_LOCAL_MACHINE;
    const char* machineOptions = rec::reg::kMachineOptionsKey;
    const char* policy = rec::reg::kPolicyKey;
    const char* run = rec::reg::kRunKey;
    const char* machineShellFolders = rec::reg::kMachineShellFoldersKey;
    HKEY classesRoot = HKEY_CLASSES_ROOT;
    const char* classesPrefix = "";  // prepended to every file-type key
};

// Who runs the dialog, and what the load found beside the controls.
struct OptionsContext {
    std::string osFamily = "NT";
    bool isAdmin = false;
    std::string programFolder;           // the running program's folder, with '\'
    std::string installPath;             // always ending in '\'
    bool runBoxEnabled = true;           // false when the Run key cannot be opened
    std::function<bool(const std::string&)> fileExists;  // sounds, install files
    bool firstRunWritten = false;        // the last load stored the first-run options
};

bool IsNtFamily(const std::string& osFamily);

// The dialog's load: fills `state` from the registry, writing the current state first
// when the options have never been stored.
void CheckOptions(OptionsState& state, OptionsContext& context, const OptionsKeys& keys = OptionsKeys());

// The dialog's save. False, with nothing written, when a size text is not a whole number
// (`badText` is that text); false, with `badText` empty, when a value could not be stored
// (`failedKey`, when given, names the first key that refused).
bool SaveOptions(const OptionsState& state, const OptionsContext& context, std::string& badText,
                 const OptionsKeys& keys = OptionsKeys(), const char** failedKey = nullptr);

// The policy values as found; `opened` false when the key is not there.
PolicyValues ReadPolicy(bool& opened, const OptionsKeys& keys = OptionsKeys());

// Registers a file type under the classes root; stops at the first key that cannot be
// opened or made.
bool RegisterFileType(const std::string& extension, const std::string& programPath,
                      const OptionsKeys& keys = OptionsKeys());

}  // namespace options
