/*
 * Unit tests for the rules in apply_rules: OS family from platform and major version, policy
 * merging, task folders, the English test, the language list, sort keys, command texts and the
 * install folder check.
 */
#include "options/apply_rules.h"

#include <gtest/gtest.h>

namespace options {
namespace {

TEST(ApplyRules, SystemFamily) {
    struct Case {
        int platform, major;
        const char* family;
    } cases[] = {{2, 5, "NT5"}, {2, 6, "NT4"}, {2, 10, "NT4"}, {2, 4, "NT4"}, {1, 4, "9x"}};
    for (const Case& c : cases) EXPECT_EQ(OsFamilyOf(c.platform, c.major), c.family) << c.platform << c.major;
    EXPECT_EQ(EarlyOsFamily(2), "NT");
    EXPECT_EQ(EarlyOsFamily(1), "9x");
}

TEST(ApplyRules, PolicyMissingValuesKeepAndAdminOffClears) {
    PolicyFlags previous;
    previous.edit = true;
    previous.admin = true;
    PolicyValues read;
    read.create = true;
    // Values absent from read keep the previous flags; here create comes from read while edit and
    // admin carry over.
    PolicyFlags flags = ResolvePolicy(previous, read);
    EXPECT_TRUE(flags.create);
    EXPECT_TRUE(flags.edit);  // absent: kept
    EXPECT_TRUE(flags.admin);

    // An admin value read as false clears every flag, including ones read or carried over.
    read.admin = false;
    flags = ResolvePolicy(previous, read);
    EXPECT_FALSE(flags.create || flags.edit || flags.shutdown || flags.change || flags.admin);

    EXPECT_FALSE(ResolvePolicy(PolicyFlags{}, PolicyValues{}).create);
}

TEST(ApplyRules, TaskFolders) {
    TaskFolders f = NormaliseTaskFolders("C:\\My Task", "");
    EXPECT_EQ(f.personal, "C:\\My Task\\");
    EXPECT_EQ(f.common, "C:\\My Task\\");
    // A missing common folder takes the personal one; each gets one trailing backslash, never
    // doubled.
    f = NormaliseTaskFolders("C:\\a\\", "D:\\b");
    EXPECT_EQ(f.personal, "C:\\a\\");
    EXPECT_EQ(f.common, "D:\\b\\");
}

TEST(ApplyRules, OnlyTheWordEnglishInItsCaseSelectsTheBuiltInTexts) {
    EXPECT_TRUE(MentionsEnglish("English (UK)"));
    EXPECT_FALSE(MentionsEnglish("english"));  // a file of that name is read
    EXPECT_FALSE(MentionsEnglish("russian"));
}

TEST(ApplyRules, LanguageList) {
    EXPECT_TRUE(LanguageListItems({}).empty());
    // ".lng" is dropped, and every name containing "English" in any case folds into one "English"
    // placed last.
    const auto items = LanguageListItems({"russian.lng", "ENGLISH.lng", "MyEnglish2.lng", "german.lng"});
    const std::vector<std::string> expected = {"russian", "german", "English"};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(LanguageListItems({"english.lng"}), std::vector<std::string>{"English"});
}

TEST(ApplyRules, SortKeyAndCommands) {
    // Index 0 gives "Type" and 2 gives "Name"; -1 keeps the current key.
    EXPECT_EQ(SortKeyOf(0, "Name"), "Type");
    EXPECT_EQ(SortKeyOf(2, "Type"), "Name");
    EXPECT_EQ(SortKeyOf(-1, "Date"), "Date");
    EXPECT_EQ(OpenCommandText("C:\\Program Files\\P\\pellucor.exe"), "\"C:\\Program Files\\P\\pellucor.exe\" \"%1\"");
    // The backslash before the agent's name is added, and the path is quoted.
    EXPECT_EQ(RunValueText("C:\\Program Files\\P"), "\"C:\\Program Files\\P\\QVAGENT32.exe\"");
}

TEST(ApplyRules, InstallFolder) {
    EXPECT_TRUE(InstallFolderAcceptable("C:\\P\\", true, true, true));
    EXPECT_FALSE(InstallFolderAcceptable("\\\\server\\share\\", true, true, true));
    EXPECT_FALSE(InstallFolderAcceptable("C:\\P\\", true, false, true));
}

}  // namespace
}  // namespace options
