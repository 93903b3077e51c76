/*
 * Reads and writes the cleaner's settings under HKEY_CURRENT_USER by walking the value tables from
 * cleaner_settings. Only values present in the key are loaded, and only fields that hold a value
 * are written. The skip folders go through the shared registry-list helpers, and each junk-mask
 * category falls back to its built-in masks when nothing is stored.
 */
#include "records/cleaner_settings_registry.h"

#include "records/records_registry.h"

#include "control/control.hpp"

namespace rec {

CleanerOptions LoadCleanerOptions(const char* optionsKey) {
    CleanerOptions options;
    ctl::RegKey key(HKEY_CURRENT_USER, optionsKey, false);
    // If the key cannot be opened, every field stays empty and the window controls keep their
    // state as created.
    if (!key) return options;
    for (const CleanerBoolValue& value : kCleanerBoolValues) {
        // Checking Has first leaves an absent value empty instead of filling it with whatever the
        // read returns for a missing name.
        if (key.Has(value.name)) options.*value.field = key.ReadBool(value.name);
    }
    for (const CleanerIntValue& value : kCleanerIntValues) {
        if (key.Has(value.name)) options.*value.field = key.ReadInteger(value.name);
    }
    for (const CleanerTextValue& value : kCleanerTextValues) {
        if (key.Has(value.name)) options.*value.field = key.ReadString(value.name);
    }
    for (int column = 0; column < 8; ++column) {
        const std::string name = CleanerColumnValueName(column);
        if (key.Has(name.c_str())) options.ColumnWidths[column] = key.ReadInteger(name.c_str());
    }
    return options;
}

bool SaveCleanerOptions(const CleanerOptions& options, const char* optionsKey) {
    ctl::RegKey key(HKEY_CURRENT_USER, optionsKey, true);
    if (!key) return false;
    bool saved = true;
    for (int column = 0; column < 8; ++column) {
        if (options.ColumnWidths[column]) {
            // The write comes before "&& saved", so a failed write does not skip the ones after
            // it. The result is false if any write failed.
            saved = key.WriteInteger(CleanerColumnValueName(column).c_str(), *options.ColumnWidths[column]) && saved;
        }
    }
    for (const CleanerBoolValue& value : kCleanerBoolValues) {
        // Empty fields are skipped, so a value already in the registry is left as it is rather
        // than deleted.
        if (options.*value.field) saved = key.WriteBool(value.name, *(options.*value.field)) && saved;
    }
    for (const CleanerIntValue& value : kCleanerIntValues) {
        if (options.*value.field) saved = key.WriteInteger(value.name, *(options.*value.field)) && saved;
    }
    for (const CleanerTextValue& value : kCleanerTextValues) {
        if (options.*value.field) saved = key.WriteString(value.name, *(options.*value.field)) && saved;
    }
    return saved;
}

std::vector<std::string> LoadSkipFolders(const char* skipKey) {
    if (auto stored = LoadRegistryList(skipKey)) {
        std::vector<std::string> folders;
        for (std::string& name : *stored) {
            // A stored list, even an empty one, is used as is, except that names shorter than two
            // characters are dropped.
            if (name.size() >= 2) folders.push_back(std::move(name));
        }
        return folders;
    }
    const std::vector<std::string> defaults(kCleanerDefaultSkipFolders.begin(), kCleanerDefaultSkipFolders.end());
    // When no list exists, the defaults are written so the next load finds them.
    AddToRegistryList(skipKey, defaults);
    return defaults;
}

bool SaveSkipFolders(const std::vector<std::string>& folders, const char* skipKey) {
    return ReplaceRegistryList(skipKey, folders);
}

std::string LoadJunkMasks(CleanerMaskList list, const char* optionsKey) {
    // at() throws std::out_of_range for any list outside MaskTemp..MaskLog, including
    // kCleanerMaskLists itself.
    const CleanerMaskDefault& entry = kCleanerMaskDefaults.at(list);
    ctl::RegKey key(HKEY_CURRENT_USER, optionsKey, false);
    // A stored value wins even when it is empty.
    if (key && key.Has(entry.valueName)) return key.ReadString(entry.valueName);
    return entry.masks;
}

bool SaveJunkMasks(CleanerMaskList list, const std::string& masks, const char* optionsKey) {
    ctl::RegKey key(HKEY_CURRENT_USER, optionsKey, true);
    // False if the key cannot be opened or the write fails.
    return key && key.WriteString(kCleanerMaskDefaults.at(list).valueName, masks);
}

}  // namespace rec
