// What the library reports about one file: attribute tags, packed DOS date-times and
// sizes that fit a signed 32-bit result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace control {

enum FileAttribute : uint32_t {
    kAttrReadOnly = 1,
    kAttrHidden = 2,
    kAttrSystem = 4,
    kAttrVolume = 8,
    kAttrFolder = 16,
    kAttrArchive = 32,
    kAttrAnyFile = 63,
};

// "[RdOnly]", "[Arh]", "[Sys]", "[Hid]" for the attributes that are set, in this order.
std::string AttributeTags(uint32_t attributes);

struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Date in the high 16 bits, time in the low 16 bits (seconds in steps of two); nothing
// for a date the format cannot hold (before 1980 or after 2107).
std::optional<int32_t> PackDosDateTime(const CalendarTime& time);

// A size as a signed 32-bit result: 2 GiB and more read as 0x7FFFFFFF, so a big file
// never looks small, negative or missing.
int32_t SaturatedFileSize(uint32_t high, uint32_t low);

}  // namespace control
