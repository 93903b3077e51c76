// The cleaner's keys through control's wrapper, on keys of the test's own.
#include "records/cleaner_settings_registry.h"
#include "records/records_registry.h"

#include "control/control.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test gets its own root key named from the process id and the test name, so runs and tests
// never see each other's values. TearDown deletes the whole root through control's C functions.
class CleanerSettingsRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = "\\Software\\cleaner-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        options_ = root_ + "\\Options";
        skip_ = root_ + "\\SkipFld";
    }
    void TearDown() override {
        ctl_SetCurrentKey(HKEY_CURRENT_USER);
        ctl_DeleteKey(root_.c_str());
        ctl_CloseKey();
    }
    std::string root_, options_, skip_;
};

TEST_F(CleanerSettingsRegistryTest, OptionsRoundTripAndAbsentValuesStayEmpty) {
    // Nothing is stored yet, so every optional field loads empty rather than as a default.
    const rec::CleanerOptions none = rec::LoadCleanerOptions(options_.c_str());
    EXPECT_FALSE(none.WorkMode.has_value());
    EXPECT_FALSE(none.CleanTemp.has_value());

    rec::CleanerOptions options;
    options.CleanTemp = true;
    options.CleanLog = false;
    options.AttrExact = true;
    options.WorkMode = 3;
    options.SizeUnitItem = 2;
    options.FileSize = 250;
    options.DateFrom = "01.15.2020";
    options.AfterFolder = "C:\\Found\\";
    options.Width = 900;
    options.ColumnWidths[7] = 120;
    // Only the fields set here are saved; Height and SendToText stay unset and must load back
    // empty.
    ASSERT_TRUE(rec::SaveCleanerOptions(options, options_.c_str()));

    const rec::CleanerOptions back = rec::LoadCleanerOptions(options_.c_str());
    EXPECT_EQ(back.CleanTemp, true);
    EXPECT_EQ(back.CleanLog, false);
    EXPECT_EQ(back.AttrExact, true);
    EXPECT_EQ(back.WorkMode, 3);
    EXPECT_EQ(back.SizeUnitItem, 2);
    EXPECT_EQ(back.FileSize, 250);
    EXPECT_EQ(back.DateFrom, "01.15.2020");
    EXPECT_EQ(back.AfterFolder, "C:\\Found\\");
    EXPECT_EQ(back.Width, 900);
    EXPECT_EQ(back.ColumnWidths[7], 120);
    EXPECT_FALSE(back.Height.has_value());
    EXPECT_FALSE(back.SendToText.has_value());

    // A maximized close leaves the size out; the stored one stays.
    rec::CleanerOptions maximized;
    // Only WorkMode is set, as after a maximized close. The width saved earlier must survive,
    // because an unset field writes nothing.
    maximized.WorkMode = 1;
    ASSERT_TRUE(rec::SaveCleanerOptions(maximized, options_.c_str()));
    EXPECT_EQ(rec::LoadCleanerOptions(options_.c_str()).Width, 900);
    EXPECT_EQ(rec::LoadCleanerOptions(options_.c_str()).WorkMode, 1);
}

TEST_F(CleanerSettingsRegistryTest, SkipFoldersDefaultsAndReplacement) {
    const std::vector<std::string> defaults = {"System Volume Information", "SendTo", "System32"};
    // Loading a missing skip list returns the defaults in their order and also stores them, as the
    // next read of the raw list shows.
    auto first = rec::LoadSkipFolders(skip_.c_str());
    EXPECT_EQ(first, defaults);
    auto stored = *rec::LoadRegistryList(skip_.c_str());
    // The stored order is not the given one, so both sides are sorted before comparing.
    std::sort(stored.begin(), stored.end());
    auto sortedDefaults = defaults;
    std::sort(sortedDefaults.begin(), sortedDefaults.end());
    EXPECT_EQ(stored, sortedDefaults);

    ASSERT_TRUE(rec::SaveSkipFolders({"D:\\Keep", "x"}, skip_.c_str()));
    EXPECT_EQ(rec::LoadSkipFolders(skip_.c_str()), std::vector<std::string>{"D:\\Keep"});  // names under 2 dropped

    // Emptied by the user: the key goes, and the defaults come back next time.
    ASSERT_TRUE(rec::SaveSkipFolders({}, skip_.c_str()));
    // Saving an empty list removes the key, so the raw list is absent rather than empty.
    EXPECT_FALSE(rec::LoadRegistryList(skip_.c_str()).has_value());
    EXPECT_EQ(rec::LoadSkipFolders(skip_.c_str()), defaults);
}

TEST_F(CleanerSettingsRegistryTest, LongSkipListSurvivesALoadSaveCycle) {
    std::vector<std::string> folders;
    // Two hundred names of 41 to 43 characters each, 8,490 characters in all.
    for (int i = 0; i < 200; ++i) folders.push_back("C:\\Projects\\Folder kept out of cleaning " + std::to_string(i));
    ASSERT_TRUE(rec::SaveSkipFolders(folders, skip_.c_str()));
    auto loaded = rec::LoadSkipFolders(skip_.c_str());
    // The loaded list is saved again unchanged, so a cycle that cut or dropped entries would show
    // on the second load.
    ASSERT_TRUE(rec::SaveSkipFolders(loaded, skip_.c_str()));
    loaded = rec::LoadSkipFolders(skip_.c_str());
    std::sort(loaded.begin(), loaded.end());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(loaded, folders);
}

TEST_F(CleanerSettingsRegistryTest, JunkMasksStoredOrDefault) {
    // With nothing stored, each category returns its default. Saving the help masks changes only
    // that category, so the log masks still load as their default.
    EXPECT_EQ(rec::LoadJunkMasks(rec::MaskHelp, options_.c_str()), "*.fts|*.gid|*.ftg");
    ASSERT_TRUE(rec::SaveJunkMasks(rec::MaskHelp, "*.hlp", options_.c_str()));
    EXPECT_EQ(rec::LoadJunkMasks(rec::MaskHelp, options_.c_str()), "*.hlp");
    EXPECT_EQ(rec::LoadJunkMasks(rec::MaskLog, options_.c_str()), "*log*.txt");
}

// Texts longer than the 255 characters of control's result buffer come back whole: a
// mask list cut after "*.*" would match every file with an extension.
TEST_F(CleanerSettingsRegistryTest, LongTextsComeBackWhole) {
    std::string masks;
    while (masks.size() < 994) masks += "*.b" + std::to_string(masks.size() % 10) + "|";
    masks.resize(994);
    masks += "*.*~";
    ASSERT_EQ(masks.size(), 998u);
    ASSERT_TRUE(rec::SaveJunkMasks(rec::MaskTemp, masks, options_.c_str()));
    EXPECT_EQ(rec::LoadJunkMasks(rec::MaskTemp, options_.c_str()), masks);

    rec::CleanerOptions options;
    options.AfterFolder = "C:\\" + std::string(300, 'f') + "\\";
    // Lengths of 304, 256 and 255 characters put one text well past the buffer's size, one just
    // past it and one exactly at it.
    options.SendToText = std::string(256, 's');
    options.DateFrom = std::string(255, 'd');
    ASSERT_TRUE(rec::SaveCleanerOptions(options, options_.c_str()));
    const rec::CleanerOptions back = rec::LoadCleanerOptions(options_.c_str());
    EXPECT_EQ(back.AfterFolder, options.AfterFolder);
    EXPECT_EQ(back.SendToText, options.SendToText);
    EXPECT_EQ(back.DateFrom, options.DateFrom);
}

}  // namespace
