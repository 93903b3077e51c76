// The alarm window's "now" text and the uptime text with control's names and tick count.
#include "clock_texts.h"

#include "sim_clock.h"

#include <gtest/gtest.h>

TEST(ClockTexts, NowTextWithTheSystemsNames) {
    EXPECT_EQ(agent::NowTextAt(agent::test::At("2026-03-03 09:05:03")), "Tuesday, 3 of March 2026, 09:05:03");
    EXPECT_EQ(agent::NowTextAt(agent::test::At("2026-03-08 23:59:59")), "Sunday, 8 of March 2026, 23:59:59");
}

TEST(ClockTexts, UptimeFromTheTickCount) {
    const std::string text = agent::UptimeNow();
    EXPECT_EQ(text.rfind("OS works ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 6), " h/m/s") << text;
}
