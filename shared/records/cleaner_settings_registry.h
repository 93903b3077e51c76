// The cleaner's settings in the registry, through control's wrapper (Windows only).
// Key paths are parameters so tests can work on keys of their own.
#pragma once

#include "records/cleaner_settings.h"
#include "records/registry_names.h"

#include <string>
#include <vector>

namespace rec {

// Every option value present under the options key; absent ones stay empty.
CleanerOptions LoadCleanerOptions(const char* optionsKey = reg::kCleanerOptionsKey);
// Writes every value that is set; values left empty keep what is stored.
bool SaveCleanerOptions(const CleanerOptions& options, const char* optionsKey = reg::kCleanerOptionsKey);

// The skipped folders: every stored name of at least 2 characters. When the key does
// not exist yet it is made with the three defaults, which are returned.
std::vector<std::string> LoadSkipFolders(const char* skipKey = reg::kCleanerSkipKey);
// Replaces the stored list; an empty list removes the key, so the defaults return.
bool SaveSkipFolders(const std::vector<std::string>& folders, const char* skipKey = reg::kCleanerSkipKey);

// The masks of one junk category: the stored text, else the built-in default.
std::string LoadJunkMasks(CleanerMaskList list, const char* optionsKey = reg::kCleanerOptionsKey);
bool SaveJunkMasks(CleanerMaskList list, const std::string& masks, const char* optionsKey = reg::kCleanerOptionsKey);

}  // namespace rec
