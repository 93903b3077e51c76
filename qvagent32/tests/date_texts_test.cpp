/*
 * Checks the date and time text helpers against fixed clock times made by At: the month/day/year
 * date and 24-hour time, the long "now" text built from weekday and month names the caller passes
 * in (with an optional joining word), the weekday number counted from Sunday as 1, and the uptime
 * text built from a millisecond tick count.
 */
#include "core/date_texts.h"

#include "sim_clock.h"

#include <gtest/gtest.h>

using namespace agent;
using namespace agent::test;

TEST(DateTexts, DateAndTime) {
    const ClockTime t = At("2026-03-03 09:05:03");
    EXPECT_EQ(DateText(t), "03/03/2026");
    EXPECT_EQ(TimeText(t), "09:05:03");
    EXPECT_EQ(DateText(At("2026-12-31 23:59:59")), "12/31/2026");
    EXPECT_EQ(TimeText(At("2026-12-31 23:59:59")), "23:59:59");
    EXPECT_EQ(DateText(At("0999-01-01 00:00:00")), "01/01/999");  // the year in its plain digits
}

TEST(DateTexts, NowTextWithAndWithoutTheOfWord) {
    const ClockTime t = At("2026-03-03 09:05:03");
    EXPECT_EQ(WeekdaySun1(t), 3);  // a Tuesday
    EXPECT_EQ(NowText(t, "Tuesday", "of", "March"), "Tuesday, 3 of March 2026, 09:05:03");
    EXPECT_EQ(NowText(t, "Tuesday", "", "March"), "Tuesday, 3 March 2026, 09:05:03");
    EXPECT_EQ(WeekdaySun1(At("2026-03-08 00:00:00")), 1);  // Sunday
    EXPECT_EQ(WeekdaySun1(At("2026-03-07 00:00:00")), 7);  // Saturday
}

// Each case is a millisecond tick count, shown as whole days plus h:m:s. For example, 90061000 ms
// is 90061 s, which is 1 day, 1 h, 1 min and 1 s. The highest 32-bit count, 4294967295, gives
// 4294967 s: 49 days and 61367 s left, which is 17:02:47.
TEST(DateTexts, Uptime) {
    struct Case { uint32_t ticks; const char* text; };
    const Case cases[] = {
        {0, "OS works 00:00:00 h/m/s"},
        {59999, "OS works 00:00:59 h/m/s"},
        {90061000u, "OS works 1 Days, 01:01:01 h/m/s"},
        {86399999u, "OS works 23:59:59 h/m/s"},
        {2147483648u + 1000u, "OS works 24 Days, 20:31:24 h/m/s"},  // past 2^31 stays positive
        {4294967295u, "OS works 49 Days, 17:02:47 h/m/s"},
    };
    for (const auto& c : cases) EXPECT_EQ(UptimeText(c.ticks), c.text) << c.ticks;
}
