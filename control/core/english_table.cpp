/*
 * Keeps the English texts in one constant array filled from the generated include and looks a
 * number up by binary search, so the array must stay sorted by number for EnglishText to find
 * anything.
 */
#include "english_table.h"

#include <algorithm>
#include <iterator>

namespace control {

namespace {

constexpr EnglishEntry kEnglish[] = {
#include "english_table.inc"
};

}  // namespace

const EnglishEntry* EnglishTableBegin() { return std::begin(kEnglish); }
const EnglishEntry* EnglishTableEnd() { return std::end(kEnglish); }

std::optional<std::string_view> EnglishText(int32_t number) {
    // lower_bound stops at the first entry not below the number, so a missing number lands on the
    // next higher one or the end.
    const EnglishEntry* found = std::lower_bound(
        std::begin(kEnglish), std::end(kEnglish), number,
        [](const EnglishEntry& entry, int32_t n) { return entry.number < n; });
    if (found == std::end(kEnglish) || found->number != number) return std::nullopt;
    return std::string_view(found->text);
}

}  // namespace control
