/*
 * Converts dates to serial day numbers from 1970-01-01 and back, and derives weekday and month
 * length. Two-digit years read as 2000 onward.
 */
#include "core/calendar.h"

namespace agent {

// 99 becomes 2099; 100 and above stay as given.
int FullYear(int year) { return year < 100 ? year + 2000 : year; }

ClockTime WithFullYear(ClockTime time) {
    time.year = FullYear(time.year);
    return time;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
int32_t DayNumber(int day, int month, int year) {
    int64_t y = FullYear(year);
    const int64_t m = month;
    // Counting years from March puts any February 29 at the year's end. The 400-year eras of
    // 146097 days make negative years divide correctly.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<int32_t>(era * 146097 + dayOfEra - 719468);
}

void DateOfDayNumber(int32_t dayNumber, int& day, int& month, int& year) {
    const int64_t z = static_cast<int64_t>(dayNumber) + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

int WeekdayMon1(int32_t dayNumber) {
    // Day 0 (1970-01-01) was a Thursday.
    const int32_t fromMonday = ((dayNumber % 7) + 7 + 3) % 7;
    return fromMonday + 1;
}

int DaysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range counts as 31 days instead of failing.
    if (month < 1 || month > 12) return 31;
    const int y = FullYear(year);
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace agent
