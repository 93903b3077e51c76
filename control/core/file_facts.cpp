/*
 * Converts file facts from the system into the forms the library reports: attribute tags, packed
 * DOS date-times and sizes capped to a signed 32-bit value.
 */
#include "file_facts.h"

namespace control {

std::string AttributeTags(uint32_t attributes) {
    std::string tags;
    if (attributes & kAttrReadOnly) tags += "[RdOnly]";
    if (attributes & kAttrArchive) tags += "[Arh]";
    if (attributes & kAttrSystem) tags += "[Sys]";
    if (attributes & kAttrHidden) tags += "[Hid]";
    return tags;
}

std::optional<int32_t> PackDosDateTime(const CalendarTime& t) {
    if (t.year < 1980 || t.year > 2107 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
        t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    // Year offset in bits 9-15, month in 5-8, day in 0-4; e.g. 2024-03-15 gives (44<<9)|(3<<5)|15
    // = 22639.
    const uint32_t date = static_cast<uint32_t>(((t.year - 1980) << 9) | (t.month << 5) | t.day);
    // Seconds are halved to fit five bits, so 59 is stored as 29 and reads back as 58.
    const uint32_t time = static_cast<uint32_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
    return static_cast<int32_t>((date << 16) | time);
}

int32_t SaturatedFileSize(uint32_t high, uint32_t low) {
    // Any nonzero high word, or a low word with its top bit set, means 2 GiB or more.
    if (high != 0 || low > 0x7FFFFFFFu) return 0x7FFFFFFF;
    return static_cast<int32_t>(low);
}

}  // namespace control
