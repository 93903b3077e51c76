// Everything one search run needs, taken from a cleaning task record and the settings
// before the run starts, so the search thread reads nothing shared while it walks.
#pragma once

#include "core/categories.h"
#include "core/filters.h"
#include "core/paths.h"

#include <array>
#include <cstdint>
#include <string>

namespace dunvcl {

constexpr int32_t kModeClean = 1;
constexpr int32_t kModeSearch = 3;

// Codes of the action run on all found files when a search ends.
enum AfterActionCode : int32_t {
    kAfterDeleteFromDisk = 100,
    kAfterRecycle = 101,
    kAfterRemoveFromList = 102,
    kAfterCopyToTemp = 200,
    kAfterCopyToFolder = 201,
    kAfterMoveToTemp = 300,
    kAfterMoveToFolder = 301,
};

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
