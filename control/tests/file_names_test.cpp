#include "core/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace control;

namespace {

// A code page where 0x83 starts a two-byte character, so "\x83\\" is one character.
bool FakeLead(unsigned char c) { return c == 0x83; }

struct SplitCase {
    const char* name;
    const char* path;
    const char* file;
    const char* ext;
};

TEST(FileNames, SplitsAtTheLastBackslashOrColon) {
    const SplitCase cases[] = {
        {"C:\\tasks\\backup.tsk", "C:\\tasks\\", "backup.tsk", ".tsk"},
        {"C:backup.tsk", "C:", "backup.tsk", ".tsk"},
        {"backup.tsk", "", "backup.tsk", ".tsk"},
        {"C:\\my.folder\\readme", "C:\\my.folder\\", "readme", ""},
        {"C:\\a\\archive.tar.gz", "C:\\a\\", "archive.tar.gz", ".gz"},
        {"C:\\a\\", "C:\\a\\", "", ""},
        {"name.", "", "name.", "."},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilePathPart(c.name, NoLeadBytes), c.path);
        EXPECT_EQ(FileNamePart(c.name, NoLeadBytes), c.file);
        EXPECT_EQ(FileExtPart(c.name, NoLeadBytes), c.ext);
    }
}

TEST(FileNames, SecondByteOfADoubleByteCharacterIsNoDelimiter) {
    const std::string name = "C:\\dir\\ab\x83\\cd.txt";
    EXPECT_EQ(FilePathPart(name, FakeLead), "C:\\dir\\");
    EXPECT_EQ(FileNamePart(name, FakeLead), "ab\x83\\cd.txt");
    EXPECT_EQ(FileExtPart("x\x83.", FakeLead), "");  // the dot is a second byte too
    // In a single-byte code page the same bytes hold a real backslash.
    EXPECT_EQ(FileNamePart(name, NoLeadBytes), "cd.txt");
    // A lead byte at the very end has no second byte to swallow.
    EXPECT_EQ(FilePathPart("C:\\a\x83", FakeLead), "C:\\");
}

TEST(FileNames, FolderNamesAlongAPath) {
    EXPECT_EQ(FolderNamesAlongPath("C:\\one\\two\\", NoLeadBytes), "one\rtwo\r");
    EXPECT_EQ(FolderNamesAlongPath("C:\\one\\two", NoLeadBytes), "one\rtwo\r");
    EXPECT_EQ(FolderNamesAlongPath("C:\\one", NoLeadBytes), "one\r");
    EXPECT_EQ(FolderNamesAlongPath("nobackslash", NoLeadBytes), "");
    EXPECT_EQ(FolderNamesAlongPath("C:\\", NoLeadBytes), std::nullopt);
    EXPECT_EQ(FolderNamesAlongPath("", NoLeadBytes), std::nullopt);
    EXPECT_EQ(FolderNamesAlongPath("C:\\a\x83\\b", FakeLead), "a\x83\\b\r");
}

TEST(FileNames, FoldersToMakeTopDown) {
    using V = std::vector<std::string>;
    EXPECT_EQ(FolderPrefixesToMake("C:\\a\\b\\c\\", NoLeadBytes), (V{"C:\\a\\", "C:\\a\\b\\", "C:\\a\\b\\c"}));
    EXPECT_EQ(FolderPrefixesToMake("C:\\a\\\\\\", NoLeadBytes), (V{"C:\\a"}));
    EXPECT_EQ(FolderPrefixesToMake("C:\\", NoLeadBytes), V{});
    EXPECT_EQ(FolderPrefixesToMake("C:\\\\", NoLeadBytes), V{});
    EXPECT_EQ(FolderPrefixesToMake("C:", NoLeadBytes), V{});
    // Below a server the share comes first; it is never made, only found.
    EXPECT_EQ(FolderPrefixesToMake("\\\\srv\\share\\a\\b", NoLeadBytes),
              (V{"\\\\srv\\share\\", "\\\\srv\\share\\a\\", "\\\\srv\\share\\a\\b"}));
    EXPECT_EQ(FolderPrefixesToMake("C:\\a\x83\\b", FakeLead), (V{"C:\\a\x83\\b"}));
}

}  // namespace
