/*
 * Table tests for the size, attribute and date filters and for the row texts, each feeding fixed
 * entries or values to one free function and checking its answer. Date bounds are built with
 * DayStart, so its own calendar test backs the date cases.
 */
#include "core/dir_source.h"
#include "core/filters.h"
#include "core/row_texts.h"

#include <gtest/gtest.h>

using namespace dunvcl;

TEST(SizeFilter, Table) {
    // Each row gives the filter's value, unit and comparison, a size in bytes, and whether that
    // size passes.
    struct Case { int32_t value, unit, compare; uint64_t size; bool pass; };
    const Case cases[] = {
        {0, 0, 0, 12345, true},          // off
        {100, 0, 0, 100, true},
        {100, 0, 0, 101, false},
        {100, 0, 1, 101, true},
        {100, 0, 2, 101, false},
        {1, 1, 0, 1024, false},          // 1024 bytes fails a KB filter
        {1, 1, 0, 1025, true},           // 1025 counts as 1 KB
        {1, 2, 0, 1100000, false},
        {1, 2, 0, 1100001, true},
        {100, 0, 2, 3ULL << 30, false},  // a 3 GiB file is not small
        {2, 2, 1, 5ULL << 30, true},
        {5120, 2, 0, 5ULL << 30, true},
        {1, 3, 0, 10, false},            // unknown unit takes nothing
        {1, 0, 3, 1, false},             // unknown comparison takes nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PassesSize({c.value, c.unit, c.compare}, c.size), c.pass)
            << c.value << "/" << c.unit << "/" << c.compare << " size " << c.size;
    }
}

TEST(AttributeFilter, Table) {
    struct Case { bool exact; uint32_t chosen; uint32_t attributes; bool pass; };
    const Case cases[] = {
        {false, 0, 0x27, false},        // "if present" with nothing chosen finds nothing
        {false, 0x02, 0x22, true},
        {false, 0x02 | 0x01, 0x21, true},
        {false, 0x04, 0x23, false},
        {true, 0x22, 0x22, true},
        {true, 0x22, 0x23, false},
        {true, 0x22, 0x122, true},      // attributes outside the five do not count
        {true, 0x20, 0x820, false},
    };
    // "If present" passes when any chosen bit is set: chosen 0x03 passes 0x21 on 0x01 alone. Exact
    // passes only when the counted bits equal the chosen ones.
    for (const Case& c : cases) {
        EXPECT_EQ(PassesAttributes({true, c.exact, c.chosen}, c.attributes), c.pass) << std::hex << c.attributes;
    }
    // With the filter off, any attributes pass, even with nothing chosen.
    EXPECT_TRUE(PassesAttributes({false, true, 0}, 0x27));
}

TEST(DateFilter, BoundsAreWholeDays) {
    // Times are 100 ns ticks, so one second is 10,000,000.
    const FileTime64 second = 10000000ULL;
    const FileTime64 day1 = *DayStart(2004, 3, 1);
    const FileTime64 day3 = *DayStart(2004, 3, 3);
    // The upper bound is the start of the day after day3, and is excluded, so all of day3 passes.
    DateFilter f{true, 2, day1, day3 + 86400 * second};
    FileEntry e;
    struct Case { FileTime64 t; bool pass; };
    const Case cases[] = {
        {day1, true},
        {day1 - 1, false},
        {day3 + 86399 * second + second / 2, true},  // the last second's fractions count
        {day3 + 86400 * second, false},
    };
    for (const Case& c : cases) {
        e.written = c.t;
        EXPECT_EQ(PassesDate(f, e), c.pass) << c.t;
    }
    e.written = day1;
    f.kind = 1;  // creation time is 0 here
    EXPECT_FALSE(PassesDate(f, e));
    f.kind = 4;
    EXPECT_FALSE(PassesDate(f, e));
    // A range whose start lies after its end lets nothing through.
    DateFilter reversed{true, 2, day3, day1};
    e.written = day1 + second;
    EXPECT_FALSE(PassesDate(reversed, e));
}

TEST(DateFilter, CalendarDays) {
    EXPECT_EQ(*DayStart(1601, 1, 1), 0u);
    // Ticks count from 1601-01-01; this is the Unix epoch in those units.
    EXPECT_EQ(*DayStart(1970, 1, 1), 116444736000000000ULL);
    EXPECT_TRUE(DayStart(2004, 2, 29));
    EXPECT_FALSE(DayStart(2003, 2, 29));
    EXPECT_FALSE(DayStart(2004, 13, 1));
    EXPECT_FALSE(DayStart(2004, 0, 1));
    EXPECT_FALSE(DayStart(2004, 4, 31));
    EXPECT_FALSE(DayStart(1600, 1, 1));
}

TEST(RowTexts, TimesAttributesSizes) {
    const FileTime64 t = *DayStart(2004, 3, 1) + (9 * 3600 + 5 * 60 + 3) * 10000000ULL;
    EXPECT_EQ(FileTimeText(ToCivil(t)), "01.03.2004, 09:05:03");
    EXPECT_EQ(FileTimeText(ToCivil(*DayStart(2000, 12, 31) + 86399 * 10000000ULL)), "31.12.2000, 23:59:59");
    EXPECT_EQ(AttributeLetters(0x20 | 0x800 | 0x02 | 0x01 | 0x04 | 0x100), "ACHRST");
    EXPECT_EQ(AttributeLetters(0x01 | 0x20), "AR");
    EXPECT_EQ(AttributeLetters(0x10), "");
    // Sizes are whole kilobytes, rounded down: 1023 gives 0, and 5 GiB gives 5 × 1024 × 1024.
    EXPECT_EQ(SizeText(1023), "0 Kb");
    EXPECT_EQ(SizeText(5ULL << 30), "5242880 Kb");
}
