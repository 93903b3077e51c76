/*
 * Checks the event log's pure parts against fixed expectations: the text for each message number,
 * with the kind names filling the texts of the 1000s and 2000s, the status and log line formats at
 * a simulated clock time, which numbers are stored and which notify under the options, and the cap
 * on the log's lines. The tests share no state; each builds its own kind names, options or log.
 */
#include "core/event_log.h"

#include "sim_clock.h"

#include <gtest/gtest.h>

using namespace agent;
using namespace agent::test;

// Numbers outside the table (-1, 3000) and the gaps 0, 20 and 28 give an empty text. 1002 takes
// the first kind name and 2003 the second, so the 1000s texts name the first kind and the 2000s
// texts the second.
TEST(LogMessageText, QuotedTextsAndGaps) {
    const LogKindNames kinds{"Dunvesta", "Backup copies"};
    EXPECT_EQ(LogMessageText(0, kinds), "");
    EXPECT_EQ(LogMessageText(6, kinds), "The task is not found in the list for performance ");
    EXPECT_EQ(LogMessageText(13, kinds),
              "The library \"qvwire.dll\" is not found. The start Fernwhit is impossible. Search path is:");
    EXPECT_EQ(LogMessageText(14, kinds),
              "Fernwhit can not load \"RICHED32.DLL\" in the system folder. The program will be closed");
    EXPECT_EQ(LogMessageText(20, kinds), "");
    EXPECT_EQ(LogMessageText(23, kinds), "Error at reading a task");
    EXPECT_EQ(LogMessageText(1002, kinds), "The Dunvesta already works");
    EXPECT_EQ(LogMessageText(2003, kinds), "Backup copies packs files with WinRAR");
    EXPECT_EQ(LogMessageText(2005, kinds), "The task is finished -");
    EXPECT_EQ(LogMessageText(25, kinds), "The message is not delivered: Fernwhit is not running");
    EXPECT_EQ(LogMessageText(28, kinds), "");
    EXPECT_EQ(LogMessageText(-1, kinds), "");
    EXPECT_EQ(LogMessageText(3000, kinds), "");
    // Every other listed number must have a text, and none of them may contain "Fernwhot".
    for (int32_t n : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 21, 22, 24, 26, 27, 1001, 1003, 1004, 1005,
                      2001, 2002, 2004, 2006, 2007}) {
        EXPECT_FALSE(LogMessageText(n, kinds).empty()) << n;
        EXPECT_EQ(LogMessageText(n, kinds).find("Fernwhot"), std::string::npos) << n;
    }
}

TEST(EventLog, StatusAndLineFormats) {
    const ClockTime t = At("2026-03-03 09:05:03");
    // Number 2001 becomes "Started" plus the time and drops its text and detail; other numbers
    // join text, detail and time. With number 0 and an empty text the status starts straight from
    // the detail, with no leading space.
    EXPECT_EQ(StatusText(2001, "The task is executed -", " Remind", t), "Started 03/03/2026 09:05:03");
    EXPECT_EQ(StatusText(10, "File not found", " \"c:\\a.exe\"", t), "File not found \"c:\\a.exe\" 03/03/2026 09:05:03");
    EXPECT_EQ(StatusText(0, "", "Access is denied", t), "Access is denied 03/03/2026 09:05:03");
    // The last bracket holds the text, a space, then the detail, so an empty detail still leaves a
    // trailing space; each line ends in " \r".
    EXPECT_EQ(LogLine("Backup", "Error at copying files", "", t),
              "[Backup] [03/03/2026] [09:05:03] [Error at copying files ] \r");
    EXPECT_EQ(LogLine("Fernwhit", "x", "y", t), "[Fernwhit] [03/03/2026] [09:05:03] [x y] \r");
}

TEST(EventLog, NormalStartsAndFilters) {
    EventLogOptions options;
    // With default options a normal start (2001) is not stored, while 2005 is; number 23 notifies.
    EXPECT_FALSE(LineIsStored(2001, options));
    EXPECT_TRUE(LineIsStored(2005, options));
    EXPECT_TRUE(LineNotifies(23, options));
    options.LogNormalStarts = true;
    EXPECT_TRUE(LineIsStored(2001, options));

    // With the filter on and warnings filtered, 1001 and 1005 stop notifying, while 0, 24, 2001
    // and 2007 still notify.
    options.FilterOn = true;
    options.FilterWarnings = true;
    struct Case { int32_t number; bool notifies; };
    for (const Case& c : {Case{0, true}, Case{24, true}, Case{1001, false}, Case{1005, false}, Case{2001, true},
                          Case{2007, true}}) {
        EXPECT_EQ(LineNotifies(c.number, options), c.notifies) << c.number;
    }
    options.FilterOn = false;
    EXPECT_TRUE(LineNotifies(1001, options));  // the boxes count only with the filter on
}

// Past 1000 lines only one more slot is kept, and each new line overwrites it: 1001 is replaced by
// 1002, then by 1003, so the size stays at 1001.
TEST(EventLog, KeepsTheFirstThousandLinesAndTheNewest) {
    EventLog log;
    for (int i = 1; i <= 1000; ++i) log.Add("line " + std::to_string(i));
    EXPECT_EQ(log.Lines().size(), 1000u);
    log.Add("line 1001");
    log.Add("line 1002");
    log.Add("line 1003");
    ASSERT_EQ(log.Lines().size(), 1001u);
    EXPECT_EQ(log.Lines()[999], "line 1000");
    EXPECT_EQ(log.Lines()[1000], "line 1003");
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
}
