/*
 * Converts calendar days to 100 ns file-time ticks counted from 1601 and back, and decides whether
 * a listed file passes the date, size and attribute filters. Dates are counted as whole years by
 * the Gregorian leap rules, then months, then days; ToCivil peels years and months off the same
 * way. Each filter check answers true when its filter is off, so callers can apply all three in
 * turn.
 */
#include "core/filters.h"

#include "core/categories.h"
#include "core/dir_source.h"

namespace dunvcl {
namespace {

constexpr uint64_t kTicksPerSecond = 10000000ULL;
constexpr uint64_t kTicksPerDay = 86400ULL * kTicksPerSecond;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 1601-01-01 to the given date (proleptic Gregorian).
int64_t DaysSince1601(int y, int m, int d) {
    const int64_t years = y - 1601;
    // Adds the leap days before the year: 2000 gives 399 years, 399*365 + 99 - 3 + 0 = 145731
    // days.
    int64_t days = years * 365 + years / 4 - years / 100 + years / 400;
    for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
    return days + (d - 1);
}

}  // namespace

std::optional<FileTime64> DayStart(int year, int month, int day) {
    // A date that does not exist, such as 30 February, gives nothing rather than rolling into the
    // next month.
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return static_cast<FileTime64>(DaysSince1601(year, month, day)) * kTicksPerDay;
}

CivilTime ToCivil(FileTime64 time) {
    int64_t days = static_cast<int64_t>(time / kTicksPerDay);
    uint64_t seconds = (time % kTicksPerDay) / kTicksPerSecond;
    int y = 1601;
    while (days >= (IsLeap(y) ? 366 : 365)) days -= IsLeap(y++) ? 366 : 365;
    int m = 1;
    while (days >= DaysInMonth(y, m)) days -= DaysInMonth(y, m++);
    return {y, m, static_cast<int>(days) + 1, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

bool PassesDate(const DateFilter& filter, const FileEntry& entry) {
    if (!filter.on) return true;
    FileTime64 t;
    switch (filter.kind) {
        case 1: t = entry.created; break;
        case 2: t = entry.written; break;
        case 3: t = entry.accessed; break;
        default: return false;  // an unknown kind takes nothing rather than everything
    }
    // The range is half-open, so a file at `until` fails and from equal to until passes nothing.
    return t >= filter.from && t < filter.until;
}

bool PassesSize(const SizeFilter& filter, uint64_t size) {
    if (filter.value <= 0) return true;
    switch (filter.unit) {
        case 0: break;
        case 1:
            // Sizes of 1024 bytes or fewer never pass in KB; the division truncates, so 5000 bytes
            // counts as 4 KB and passes "at least 4" but not "at least 5".
            if (size <= 1024) return false;
            size /= 1024;
            break;
        case 2:
            // Sizes up to the threshold never pass in MB; the rest are divided by 1048576 and
            // truncated the same way.
            if (size <= 1100000) return false;
            size /= 1024 * 1024;
            break;
        default: return false;
    }
    const auto limit = static_cast<uint64_t>(filter.value);
    switch (filter.compare) {
        case 0: return size == limit;
        case 1: return size >= limit;
        case 2: return size <= limit;
        default: return false;
    }
}

bool PassesAttributes(const AttrFilter& filter, uint32_t attributes) {
    if (!filter.on) return true;
    constexpr uint32_t kFiltered = kAttrArchive | kAttrCompressed | kAttrHidden | kAttrReadOnly | kAttrSystem;
    // Exact mode compares only the five filtered bits, so temporary or directory bits do not spoil
    // equality; otherwise any chosen bit is enough, and chosen 0 passes nothing.
    if (filter.exact) return (attributes & kFiltered) == filter.chosen;
    return (attributes & filter.chosen) != 0;
}

}  // namespace dunvcl
