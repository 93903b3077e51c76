/*
 * Checks the pure mapping functions behind the executor, one table per rule, with no system calls
 * involved. Each table includes out-of-range inputs to pin down the fallback value.
 */
#include "executor_rules.h"

#include <gtest/gtest.h>

namespace agent {
namespace {

TEST(ExecutorRules, ShowModeAndPriorityMaps) {
    // An unknown mode such as 9 falls back to 1, the same result as modes 0 and 1.
    const struct { uint8_t mode; int32_t show; } shows[] = {{0, 1}, {1, 1}, {2, 6}, {3, 3}, {4, 0}, {9, 1}};
    for (const auto& c : shows) EXPECT_EQ(ShowCommandFor(c.mode), c.show) << int(c.mode);

    // Only 1, 2 and 4 change the priority. 0, 3 and any other value such as 200 leave it
    // unchanged.
    const struct { uint8_t priority; PriorityChange change; } priorities[] = {
        {0, PriorityChange::Unchanged},  // no choice never means realtime
        {1, PriorityChange::Realtime},   {2, PriorityChange::High},
        {3, PriorityChange::Unchanged},  {4, PriorityChange::Idle},
        {200, PriorityChange::Unchanged}};
    for (const auto& c : priorities) EXPECT_EQ(PriorityChangeFor(c.priority), c.change) << int(c.priority);
}

TEST(ExecutorRules, ProtectedNamesIgnoreCase) {
    // Matches need the whole name, with case ignored. A missing extension, an added prefix, a
    // different extension or an empty name all fail.
    for (const char* name : {"explorer.exe", "EXPLORER.EXE", "System", "svchost.exe", "alertsvc.exe", "agent_nt.exe"})
        EXPECT_TRUE(IsProtectedProcessName(name)) << name;
    for (const char* name : {"explorer", "notepad.exe", "", "system.exe", "xexplorer.exe"})
        EXPECT_FALSE(IsProtectedProcessName(name)) << name;
}

TEST(ExecutorRules, BackupResultsMapToLogNumbers) {
    const struct { int32_t result; int32_t log; } mapped[] = {{0, 2005}, {1, 11}, {2, 17}, {3, 4},
                                                              {4, 21},   {5, 6},  {7, 2006}, {8, 2007}};
    for (const auto& c : mapped) EXPECT_EQ(BackupResultLogNumber(c.result), c.log) << c.result;
    // These results map to no log number, so nothing is logged for them.
    for (int32_t silent : {6, 9, -1, 100}) EXPECT_FALSE(BackupResultLogNumber(silent).has_value()) << silent;
}

TEST(ExecutorRules, ChainConditionTable) {
    const struct { uint8_t condition; bool onSuccess; bool onFailure; } table[] = {
        {0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {7, true, true}};
    for (const auto& c : table) {
        EXPECT_EQ(ChainApplies(c.condition, true), c.onSuccess) << int(c.condition);
        EXPECT_EQ(ChainApplies(c.condition, false), c.onFailure) << int(c.condition);
    }
}

TEST(ExecutorRules, ChainNamesEndWithCr) {
    // A name counts only once its CR arrives. Trailing text without a CR is dropped, a lone CR
    // gives one empty name, and text with no CR gives nothing.
    EXPECT_EQ(SplitChainNames("First\rSecond Task\r"), (std::vector<std::string>{"First", "Second Task"}));
    EXPECT_EQ(SplitChainNames("One\rdangling"), (std::vector<std::string>{"One"}));
    EXPECT_EQ(SplitChainNames("\r"), (std::vector<std::string>{""}));
    EXPECT_TRUE(SplitChainNames("").empty());
    EXPECT_TRUE(SplitChainNames("no cr at all").empty());
}

TEST(ExecutorRules, PathParts) {
    // FolderPart keeps the trailing backslash and is empty when there is none. IsExePath needs at
    // least one character before an ".exe" ending of any case.
    EXPECT_EQ(FileNamePart("C:\\Tools\\App.EXE"), "App.EXE");
    EXPECT_EQ(FileNamePart("app.exe"), "app.exe");
    EXPECT_EQ(FolderPart("C:\\Tools\\App.EXE"), "C:\\Tools\\");
    EXPECT_EQ(FolderPart("app.exe"), "");
    EXPECT_TRUE(IsExePath("C:\\a.EXE"));
    EXPECT_TRUE(IsExePath("a.exe"));
    EXPECT_FALSE(IsExePath(".exe"));
    EXPECT_FALSE(IsExePath("C:\\a.scr"));
}

TEST(ExecutorRules, StartFailureTextDropsControlCharacters) {
    // CR and LF are removed, then a space and the path are appended. Empty system text still
    // leaves the leading space.
    EXPECT_EQ(StartFailureText("File not found.\r\n", "C:\\x.exe"), "File not found. C:\\x.exe");
    EXPECT_EQ(StartFailureText("", "p"), " p");
    EXPECT_EQ(Quoted("a b"), "\"a b\"");
}

TEST(ExecutorRules, KindKeywords) {
    EXPECT_EQ(KindKeyword(1), "message");
    EXPECT_EQ(KindKeyword(2), "save copies");
    EXPECT_EQ(KindKeyword(8), "find process");
    // Numbers outside the known kinds, such as 0 and 9, give an empty keyword.
    EXPECT_EQ(KindKeyword(0), "");
    EXPECT_EQ(KindKeyword(9), "");
}

}  // namespace
}  // namespace agent
