// The value and text helpers through the real exports (stdcall, byte results).
#include "control/control.hpp"

#include <gtest/gtest.h>

TEST(HelperExports, BitsThroughTheLibrary) {
    // Bits are counted from 0: 5 is binary 101, so bit 2 is 1 and bit 1 is 0. Bit 8 lies outside
    // the byte and reads as 0.
    EXPECT_EQ(ctl_GetBits(5, 2), 1);
    EXPECT_EQ(ctl_GetBits(5, 1), 0);
    EXPECT_EQ(ctl_GetBits(255, 8), 0);
    EXPECT_EQ(ctl_SetBits(5, 0), 5);
    // Setting bit 7 of 4 adds 128, giving 132; setting bit 0 of 5, already set, leaves 5.
    EXPECT_EQ(ctl_SetBits(4, 7), 132);
    EXPECT_EQ(ctl_ResetBits(5, 2), 1);
    // Clearing bit 2 of 5 leaves 1, and an out-of-range bit 9 leaves the value unchanged.
    EXPECT_EQ(ctl_ResetBits(5, 9), 5);
}

TEST(HelperExports, TextsThroughTheLibrary) {
    EXPECT_EQ(ctl_Compare(ctl::Lp("junk.tmp").get(), ctl::Lp(".tmp").get()), 1);
    EXPECT_EQ(ctl_Compare(ctl::Lp("a").get(), ctl::Lp("ab").get()), 0);
    EXPECT_EQ(ctl_GetNum(ctl::Lp("123").get()), 123);
    // Byte order would rank "task9" above "task10", but this pair and "task2"/"task1" give
    // opposite answers, so digit runs are not compared byte by byte.
    EXPECT_EQ(ctl_WhatLnMore(ctl::Lp("task9").get(), ctl::Lp("task10").get()), 0);
    EXPECT_EQ(ctl_WhatLnMore(ctl::Lp("task2").get(), ctl::Lp("task1").get()), 1);
    EXPECT_EQ(ctl_WhatLnMore(ctl::Lp("same").get(), ctl::Lp("same ").get()), 5);
}

TEST(CallerHelpers, SplitCrKeepsOnlyTerminatedItems) {
    EXPECT_EQ(ctl::SplitCr("a\rb\r"), (std::vector<std::string>{"a", "b"}));
    // Trailing text with no CR is dropped, and a null pointer is treated as the empty text.
    EXPECT_EQ(ctl::SplitCr("a\rtrailing"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(ctl::SplitCr("\r"), (std::vector<std::string>{""}));
    EXPECT_TRUE(ctl::SplitCr("").empty());
    EXPECT_TRUE(ctl::SplitCr(nullptr).empty());
}

TEST(CallerHelpers, PathsLongerThan255AreRefusedNotCut) {
    // ForPath refuses a path longer than 255 characters, while the plain Lp constructor cuts it,
    // setting the count byte to 255.
    EXPECT_TRUE(ctl::Lp::ForPath(std::string(255, 'p')).has_value());
    EXPECT_FALSE(ctl::Lp::ForPath(std::string(256, 'p')).has_value());
    EXPECT_EQ(ctl::Lp(std::string(300, 'x')).get()[0], 255);
}
