/*
 * Table-driven checks that pell::IsValidTaskName accepts names of 1 to 50 characters that can
 * serve as both a file name and an index value name. They also check that pell::TaskNameOfFile
 * drops the folder and a case-insensitive .tsk extension.
 */
#include "task_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TaskName, NamesThatCanBeFileAndValueNames) {
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"Backup", true},
        {"Remind me 2", true},
        {std::string(50, 'a'), true},
        {std::string(51, 'a'), false},
        {"", false},
        {" lead", false},
        {"trail ", false},
        {"dot.", false},
        {".hidden", false},
        {"a.b", true},
        {"..\\..\\x", false},
        {"a/b", false},
        {"a:b", false},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"tab\there", false},
        {"con", false},
        {"COM1.x", false},
        {"console", true},
        {"\xC4pfel", true},  // a Windows-1252 letter
    };
    // The name is streamed in quotes so that a leading or trailing space is visible in a failure
    // message.
    for (const Case& c : cases) EXPECT_EQ(pell::IsValidTaskName(c.name), c.valid) << '"' << c.name << '"';
}

TEST(TaskName, FileNamesGiveTaskNamesWhateverTheCase) {
    EXPECT_EQ(pell::TaskNameOfFile("C:\\My Task\\Backup.tsk"), "Backup");
    EXPECT_EQ(pell::TaskNameOfFile("Backup.TSK"), "Backup");
    // Only an exact .tsk extension counts, so a longer extension gives the empty string, as does a
    // bare extension with no name before it.
    EXPECT_EQ(pell::TaskNameOfFile("Backup.tskx"), "");
    EXPECT_EQ(pell::TaskNameOfFile(".tsk"), "");
    EXPECT_EQ(pell::TaskNameOfFile("\xDC" "bung.TSK"), "\xDC" "bung");
}

}  // namespace
