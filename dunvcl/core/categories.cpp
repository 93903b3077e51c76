/*
 * Supplies the default junk masks and the type-column message numbers, and sorts a file into the
 * first enabled junk category that takes it. The matcher parses and folds each mask list once,
 * folds the file name once per call, and tests categories in enum order, so an earlier category
 * wins.
 */
#include "core/categories.h"

#include "records/cleaner_settings.h"

namespace dunvcl {

// Keeps stored list i equal to category i, so lists_[c] belongs to category c.
static_assert(rec::kCleanerMaskLists == kCategoryCount - 1 && rec::MaskTemp == 0 && rec::MaskLog == 4,
              "stored mask lists in the categories' order");

JunkMasks DefaultJunkMasks() {
    JunkMasks masks;
    for (std::size_t i = 0; i < masks.size(); ++i) masks[i] = rec::kCleanerMaskDefaults[i].masks;
    return masks;
}

// Temp gives 1004 and ZeroLength 1009.
int CategoryTypeMessage(CleanCategory category) { return 1004 + static_cast<int>(category); }

CategoryMatcher::CategoryMatcher(const JunkMasks& masks, const std::array<bool, kCategoryCount>& enabled,
                                 const FoldTable& fold)
    : enabled_(enabled), fold_(fold) {
    for (std::size_t i = 0; i < lists_.size(); ++i) lists_[i] = MaskList(masks[i], fold);
}

int CategoryMatcher::Classify(std::string_view name, uint32_t attributes, uint64_t size) const {
    const std::string lowered = fold_.Lower(name);
    for (int c = 0; c < kCategoryCount; ++c) {
        if (!enabled_[c]) continue;
        const auto category = static_cast<CleanCategory>(c);
        if (category == CleanCategory::ZeroLength) {
            if (size == 0) return c;
            continue;
        }
        if (category == CleanCategory::Temp && (attributes & kAttrTemporary) != 0) return c;
        if (lists_[c].MatchesLowered(lowered)) return c;
    }
    return kNoCategory;
}

}  // namespace dunvcl
