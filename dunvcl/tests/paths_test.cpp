/*
 * Checks the path helpers: splitting a root list, deciding which paths are absolute, spotting
 * wildcards and dot segments, testing containment under a root, splitting folder from name,
 * matching the skip list, and flagging names that file calls would read as something else. Every
 * comparison that ignores case goes through the ASCII fold table. Each table row prints its input
 * on failure.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

using namespace dunvcl;

// Roots split at ';' with blanks trimmed and empty entries dropped; a root such as "C:\" keeps its
// trailing backslash.
TEST(Roots, SplitAtSemicolonsAndBlanks) {
    EXPECT_EQ(SplitRoots("C:\\a;; D:\\b"), (std::vector<std::string>{"C:\\a", "D:\\b"}));
    EXPECT_EQ(SplitRoots("C:\\a;D:"), (std::vector<std::string>{"C:\\a", "D:"}));
    EXPECT_EQ(SplitRoots("C:\\;D:\\; "), (std::vector<std::string>{"C:\\", "D:\\"}));
    EXPECT_TRUE(SplitRoots("").empty());
    EXPECT_TRUE(SplitRoots(" ; ;").empty());
}

// Only a drive letter with a backslash, or a UNC path naming server and share, counts as absolute;
// drive-relative, rooted, "\\?\" and forward-slash paths do not.
TEST(Paths, AbsoluteWildcardsDotsContainment) {
    struct Case { const char* path; bool absolute; };
    const Case cases[] = {
        {"C:\\", true}, {"c:\\a\\b", true}, {"\\\\srv\\share\\x", true},
        {"C:", false}, {"C:a", false}, {"temp", false}, {"\\", false}, {"\\a", false},
        {"..\\x", false}, {"", false}, {"\\\\srv", false}, {"\\\\?\\C:\\x", false}, {"/tmp", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;

    EXPECT_TRUE(HasWildcard("C:\\a\\report_??.tmp"));
    EXPECT_TRUE(HasWildcard("C:\\*"));
    EXPECT_FALSE(HasWildcard("C:\\a.tmp"));
    // Only "." or ".." as a whole segment counts, so "..b" and ".c" pass.
    EXPECT_TRUE(HasDotSegment("C:\\a\\..\\b"));
    EXPECT_TRUE(HasDotSegment("C:\\a\\.\\b"));
    EXPECT_FALSE(HasDotSegment("C:\\a\\..b\\.c"));

    const FoldTable fold = FoldTable::Ascii();
    // Containment folds case and needs the root to end in a backslash; the root itself is not
    // inside, and a root without its trailing backslash contains nothing.
    EXPECT_TRUE(IsInside("C:\\Root\\a.tmp", "c:\\root\\", fold));
    EXPECT_FALSE(IsInside("C:\\Rootless\\a.tmp", "C:\\Root\\", fold));
    EXPECT_FALSE(IsInside("C:\\Root\\", "C:\\Root\\", fold));
    EXPECT_FALSE(IsInside("C:\\Root\\a", "C:\\Root", fold));

    // The folder part keeps its trailing backslash, and the extension is taken from the last dot
    // only.
    EXPECT_EQ(SplitPath("C:\\a\\b.txt").folder, "C:\\a\\");
    EXPECT_EQ(SplitPath("C:\\a\\b.txt").name, "b.txt");
    EXPECT_EQ(ExtensionWithDot("a.tar.gz"), ".gz");
    EXPECT_EQ(ExtensionWithDot("readme"), "");
}

TEST(SkipList, EntriesMatchAnywhereInTheFolderPath) {
    const FoldTable fold = FoldTable::Ascii();
    // Entries are separated by '\r'; the empty ones and the one-letter "X" are not kept, the rest
    // are folded to lower case, and the folders from the second argument follow after them.
    SkipList skip("System32\rX\r\rSendTo\r", {"C:\\Windows\\"}, fold);
    EXPECT_EQ(skip.Entries(), (std::vector<std::string>{"system32", "sendto", "c:\\windows\\"}));
    EXPECT_TRUE(skip.Skips("c:\\windows\\"));
    EXPECT_TRUE(skip.Skips("d:\\backup\\system32\\drivers\\"));
    EXPECT_FALSE(skip.Skips("d:\\x\\"));
    // A folder path far beyond 255 characters still matches at its end.
    const std::string deep = "d:\\" + std::string(300, 'a') + "\\sendto\\";
    EXPECT_TRUE(skip.Skips(deep));
    // An empty list skips no folder.
    EXPECT_FALSE(SkipList("", {}, fold).Skips("c:\\"));
}

TEST(Names, TheOnesTheFileCallsWouldReadAsSomethingElse) {
    struct Case { const char* name; NameTrouble trouble; };
    // A trailing dot outweighs a device name ("prn." is Forbidden), a blank before the extension
    // still reads as a device, and "com10" or a bare "lpt" are ordinary names.
    const Case cases[] = {
        {"report.tmp", NameTrouble::None},       {"com10.txt", NameTrouble::None},
        {"console.log", NameTrouble::None},      {"lpt.txt", NameTrouble::None},
        {".hidden", NameTrouble::None},          {"a b.txt", NameTrouble::None},
        {"caf\xe9.txt", NameTrouble::None},      // a letter of the ANSI page
        {"r\xe9sum?.doc", NameTrouble::Unspellable},
        {"SendTo\\precious.tmp", NameTrouble::Forbidden}, {"..\\decoy", NameTrouble::Forbidden},
        {"a/b", NameTrouble::Forbidden},          {"a:stream", NameTrouble::Forbidden},
        {"a|b", NameTrouble::Forbidden},          {"a\"b", NameTrouble::Forbidden},
        {"a<b>", NameTrouble::Forbidden},         {"star*.tmp", NameTrouble::Forbidden},
        {"tab\there", NameTrouble::Forbidden},    {"trailing.", NameTrouble::Forbidden},
        {"trailing ", NameTrouble::Forbidden},    {"", NameTrouble::Forbidden},
        {"com1.txt", NameTrouble::Device},        {"AUX", NameTrouble::Device},
        {"nul.tar.gz", NameTrouble::Device},      {"Lpt9", NameTrouble::Device},
        {"con .txt", NameTrouble::Device},        {"prn.", NameTrouble::Forbidden},
        {"conin$", NameTrouble::Device},          {"com\xb9.log", NameTrouble::Device},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckName(c.name), c.trouble) << c.name;

    // Each component is checked: a device name used as a folder, a trailing dot on the last part
    // and an empty part from a doubled backslash are flagged; the UNC prefix alone is not.
    EXPECT_FALSE(HasTroubledComponent("C:\\a\\b.txt"));
    EXPECT_FALSE(HasTroubledComponent("\\\\srv\\share\\a\\b.txt"));
    EXPECT_TRUE(HasTroubledComponent("C:\\a\\aux.c\\b.txt"));
    EXPECT_TRUE(HasTroubledComponent("C:\\a\\b.txt."));
    EXPECT_TRUE(HasTroubledComponent("\\\\srv\\share\\nul"));
    EXPECT_TRUE(HasTroubledComponent("C:\\a\\\\b"));
}
