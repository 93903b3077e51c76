// Everything one search run needs, taken from a cleaning task record and the settings
// before the run starts, so the search thread reads nothing shared while it walks.
#pragma once

#include "core/categories.h"
#include "core/filters.h"
#include "core/paths.h"
#include "records/cleaner_task_record.h"

#include <array>
#include <cstdint>
#include <string>

namespace dunvcl {

constexpr int32_t kModeClean = rec::CleanerModeClean;
constexpr int32_t kModeSearch = rec::CleanerModeSearch;

// Codes of the action run on all found files when a search ends.
constexpr int32_t kAfterDeleteFromDisk = rec::AfterDeleteFromDisk;
constexpr int32_t kAfterRecycle = rec::AfterDeleteToRecycleBin;
constexpr int32_t kAfterRemoveFromList = rec::AfterRemoveFromList;
constexpr int32_t kAfterCopyToTemp = rec::AfterCopyToTemp;
constexpr int32_t kAfterCopyToFolder = rec::AfterCopyToFolder;
constexpr int32_t kAfterMoveToTemp = rec::AfterMoveToTemp;
constexpr int32_t kAfterMoveToFolder = rec::AfterMoveToFolder;

struct SearchOptions {
    int32_t mode = kModeClean;
    std::string roots;
    std::array<bool, kCategoryCount> clean{};  // indexed by CleanCategory
    JunkMasks junkMasks = DefaultJunkMasks();
    std::string fileMasks;
    bool findText = false;
    std::string text;
    bool matchCase = false;
    bool wholeWords = false;
    DateFilter date;
    SizeFilter size;
    AttrFilter attributes;
    SkipList skip;
    bool afterActionOn = false;
    int32_t afterAction = 0;
    std::string afterFolder;
    bool closeWhenDone = false;
};

}  // namespace dunvcl
