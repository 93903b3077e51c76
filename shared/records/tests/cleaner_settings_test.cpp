// The cleaner's settings: value names, defaults, dates and the window size rule.
#include "records/cleaner_settings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CleanerSettingsNames, EveryValueOnceWithItsStoredName) {
    // Names from all three tables are gathered in one set, so its size counts distinct names and
    // the counts below test presence.
    std::set<std::string> names;
    for (const auto& value : rec::kCleanerBoolValues) names.insert(value.name);
    for (const auto& value : rec::kCleanerIntValues) names.insert(value.name);
    for (const auto& value : rec::kCleanerTextValues) names.insert(value.name);
    // 24 option values plus the window size.
    EXPECT_EQ(names.size(), 26u);
    for (const char* name : {"autosvres", "skipoltmp", "attr_ar", "attr_hid", "attr_sys", "attr_rd", "attr_cpr",
                             "attr_onlsel", "clean_tmp", "clean_sys", "clean_stp", "clean_hlp", "clean_chk",
                             "clean_zero", "workmode", "dateitem", "filesizeitem", "filesize", "filesizeval",
                             "afteraction", "afteritem", "sendtotext", "datebetw", "afterto", "[width]", "[height]"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    // "clean_sys" holds the log-file category.
    EXPECT_EQ(rec::kCleanerBoolValues[9].field, &rec::CleanerOptions::CleanLog);
    // Column value names count from 1: column 0 is "1" and column 7 is "8".
    EXPECT_EQ(rec::CleanerColumnValueName(0), "1");
    EXPECT_EQ(rec::CleanerColumnValueName(7), "8");
}

TEST(CleanerSettingsDefaults, FirstStartValues) {
    EXPECT_EQ(rec::kCleanerDefaultFileSize, 1);
    EXPECT_EQ(rec::CleanerDateFromOrDefault(""), "12.31.1999");
    // A date not in the two-digit month.day.year form falls back to the default, as "1.2.2003"
    // does.
    EXPECT_EQ(rec::CleanerDateFromOrDefault("1.2.2003"), "12.31.1999");
    EXPECT_EQ(rec::CleanerDateFromOrDefault("01.02.2003"), "01.02.2003");
    EXPECT_EQ(std::vector<std::string>(rec::kCleanerDefaultSkipFolders.begin(), rec::kCleanerDefaultSkipFolders.end()),
              (std::vector<std::string>{"System Volume Information", "SendTo", "System32"}));
    // Each mask category has its own default list, indexed by the category constant.
    EXPECT_STREQ(rec::kCleanerMaskDefaults[rec::MaskTemp].masks, "*.tmp|*.bak|*.old|*.~*|*.*~|~*.*");
    EXPECT_STREQ(rec::kCleanerMaskDefaults[rec::MaskSetup].masks, "mscreate.*|*.dir|*.___");
    EXPECT_STREQ(rec::kCleanerMaskDefaults[rec::MaskHelp].masks, "*.fts|*.gid|*.ftg");
    EXPECT_STREQ(rec::kCleanerMaskDefaults[rec::MaskChkdsk].masks, "*.chk|*._dd|chklist.*|found.0*");
    EXPECT_STREQ(rec::kCleanerMaskDefaults[rec::MaskLog].masks, "*log*.txt");
}

TEST(CleanerDates, TextAndParse) {
    // Month and day are padded to two digits, and year 5 becomes 2005.
    EXPECT_EQ(rec::CleanerDateText(3, 7, 2026), "03.07.2026");
    EXPECT_EQ(rec::CleanerDateText(12, 31, 5), "12.31.2005");

    // 2024 is a leap year, so February 29 parses.
    const auto date = rec::ParseCleanerDate("02.29.2024");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->month, 2);
    EXPECT_EQ(date->day, 29);
    EXPECT_EQ(date->year, 2024);
    // Rejected, in turn, for: empty text, a one-digit month, no leap day in 2023, month 13, month
    // 0, April 31, a wrong separator, letters, a trailing space and a year written 0099.
    for (const char* bad : {"", "2.29.2024", "02.29.2023", "13.01.2020", "00.10.2020", "04.31.2020", "12-31-1999",
                            "ab.cd.efgh", "12.31.1999 ", "12.31.0099"}) {
        EXPECT_FALSE(rec::ParseCleanerDate(bad).has_value()) << bad;
    }
}

TEST(CleanerWindowSize, RaisedToTheMinimumAndNeverLargerThanTheScreen) {
    struct Case {
        std::optional<int32_t> width, height;
        int32_t expectWidth, expectHeight;
    };
    // Missing or too small sizes are raised to the 650 by 500 minimum. A width or height beyond
    // the 1024 by 768 screen is not clamped; it resets both to the minimum.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 650, 500},
        {600, 400, 650, 500},
        {800, 600, 800, 600},
        {2000, 600, 650, 500},  // wider than the 1024 x 768 screen
        {800, 900, 650, 500},
    };
    for (const Case& c : cases) {
        const rec::CleanerWindowSize size = rec::CleanerWindowSizeFor(c.width, c.height, 1024, 768);
        EXPECT_EQ(size.width, c.expectWidth);
        EXPECT_EQ(size.height, c.expectHeight);
    }
}

}  // namespace
