// Loading and saving the option records through control's registry wrapper (Windows
// only). Each call is one open-use-close sequence on the calling thread's current key.
// The key path is a parameter so tests can work on a key of their own; callers pass
// the product's key from registry_names.h.
#pragma once

#include "records/registry_names.h"
#include "records/settings_record.h"
#include "records/task_name_case.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rec {

// Reads a binary value of HKEY_CURRENT_USER into `image` by the read rule (at most the
// image's size copied, a shorter value leaves the rest). False, image untouched, when
// the key or the value is missing or the value is not binary.
bool ReadRecordValue(const char* keyPath, const char* name, void* image, std::size_t imageSize);
bool WriteRecordValue(const char* keyPath, const char* name, const void* image, std::size_t size);

// "Settings" (and "Position") stored as anything but binary data, or shorter than the
// record, is no record: false, image untouched, and the caller takes first-run values.
bool LoadSettingsRecord(SettingsRecord& image, const char* keyPath = reg::kOptionsKey);
bool SaveSettingsRecord(const SettingsRecord& record, const char* keyPath = reg::kOptionsKey);
// Missing, or a size that is not a whole number of records: no items.
std::vector<TrayItemRecord> LoadTrayItems(const char* keyPath = reg::kOptionsKey);
// Writes the value over the old one; no items delete it. False when not stored.
bool SaveTrayItems(const std::vector<TrayItemRecord>& items, const char* keyPath = reg::kOptionsKey);
bool LoadWindowPosition(WindowPositionRecord& image, const char* keyPath = reg::kOptionsKey);
bool SaveWindowPosition(const WindowPositionRecord& record, const char* keyPath = reg::kOptionsKey);

// Registry lists: keys whose value names are the entries. All names are read, however
// many there are. None when the key does not exist.
std::optional<std::vector<std::string>> LoadRegistryList(const char* keyPath);
// Adds every entry shorter than 300 characters as a value name with empty data; entries
// already there stay. False when one could not be stored.
bool AddToRegistryList(const char* keyPath, const std::vector<std::string>& entries);

// Called after each change a list rewrite makes; false stops the rewrite there, as an
// ended process would.
using ListStep = std::function<bool()>;
enum class ListData { EmptyText, One };  // data of each entry: "" or the integer 1

// Makes the list hold exactly `entries` (each shorter than 300 characters), rewritten in
// place; no entries delete the key. False when the list could not be stored whole.
bool ReplaceRegistryList(const char* keyPath, const std::vector<std::string>& entries,
                         const ListStep& afterStep = {});
// Writes every entry first, then deletes the names no longer listed, so an interrupted
// rewrite leaves the old list or the new one whole. Names compare ignoring letter case.
bool RewriteRegistryList(const char* keyPath, const std::vector<std::string>& entries, ListData data,
                         const ListStep& afterStep = {});

}  // namespace rec
