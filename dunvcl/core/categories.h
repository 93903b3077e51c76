// The six junk categories of the clean mode, in the order in which a file is tested.
#pragma once

#include "core/fold.h"
#include "core/mask_match.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dunvcl {

enum class CleanCategory : int { Temp = 0, Setup, Help, Chkdsk, Log, ZeroLength };
constexpr int kCategoryCount = 6;
constexpr int kNoCategory = -1;

constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrHidden = 0x02;
constexpr uint32_t kAttrSystem = 0x04;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;
constexpr uint32_t kAttrTemporary = 0x100;
constexpr uint32_t kAttrReparsePoint = 0x400;
constexpr uint32_t kAttrCompressed = 0x800;

// The masks of the first five categories, in the order above; zero-length files need none.
using JunkMasks = std::array<std::string, kCategoryCount - 1>;
JunkMasks DefaultJunkMasks();

// Message number of the text shown in the type column for a category.
int CategoryTypeMessage(CleanCategory category);

struct CategoryMatcher {
    CategoryMatcher(const JunkMasks& masks, const std::array<bool, kCategoryCount>& enabled, const FoldTable& fold);
    // The first enabled category that takes the file, or kNoCategory.
    int Classify(std::string_view name, uint32_t attributes, uint64_t size) const;

private:
    std::array<MaskList, kCategoryCount - 1> lists_;
    std::array<bool, kCategoryCount> enabled_;
    const FoldTable& fold_;
};

}  // namespace dunvcl
