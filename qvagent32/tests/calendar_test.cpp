/*
 * Tests the calendar helpers: day-number differences across month ends and the leap-year rules,
 * two-digit years read as 2000 plus the year, the round trip through DateOfDayNumber, Monday-based
 * weekdays and month lengths.
 */
#include "core/calendar.h"

#include "sim_clock.h"

#include <gtest/gtest.h>

using namespace agent;

TEST(DayNumber, DifferencesAcrossMonthAndLeapDayAndShortYears) {
    EXPECT_EQ(DayNumber(3, 2, 2026) - DayNumber(31, 1, 2026), 3);
    EXPECT_EQ(DayNumber(1, 3, 2028) - DayNumber(28, 2, 2028), 2);  // 2028 is a leap year
    EXPECT_EQ(DayNumber(1, 3, 2100) - DayNumber(28, 2, 2100), 1);  // 2100 is not
    EXPECT_EQ(DayNumber(1, 3, 2000) - DayNumber(28, 2, 2000), 2);  // 2000 is
    EXPECT_EQ(DayNumber(1, 1, 26), DayNumber(1, 1, 2026));         // a year below 100 is 2000 + year
    EXPECT_EQ(DayNumber(1, 1, 2027) - DayNumber(1, 1, 2026), 365);
}

TEST(DayNumber, RoundTripsThroughTheDate) {
    // Steps of 17 days over 1999 to 2030 land on every month and on several leap Februaries.
    for (int32_t n = DayNumber(1, 1, 1999); n < DayNumber(1, 1, 2031); n += 17) {
        int d, m, y;
        DateOfDayNumber(n, d, m, y);
        ASSERT_EQ(DayNumber(d, m, y), n);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, DaysInMonth(m, y));
    }
}

TEST(Weekday, KnownDates) {
    struct Case { const char* date; int weekday; };
    const Case cases[] = {
        {"2026-03-04 00:00:00", 3},  // Wednesday
        {"2026-03-09 00:00:00", 1},  // Monday
        {"2026-03-08 00:00:00", 7},  // Sunday
        {"2025-02-28 00:00:00", 5},  // Friday
        {"2028-02-29 00:00:00", 2},  // Tuesday
        {"1970-01-01 00:00:00", 4},  // Thursday
        {"1969-12-29 00:00:00", 1},  // before day 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // WeekdayMon1 counts Monday as 1 through Sunday as 7, also for a date before 1970.
        EXPECT_EQ(WeekdayMon1(DayNumber(test::At(c.date))), c.weekday);
    }
}

TEST(DaysInMonth, EveryMonthAndFebruaries) {
    const int expected[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(m, 2026), expected[m - 1]) << m;
    EXPECT_EQ(DaysInMonth(2, 2028), 29);
    EXPECT_EQ(DaysInMonth(2, 28), 29);  // short year
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(13, 2026), 31);  // out of range stays harmless
}
