// WriteLogLine under Wine: the task status in the real task index and the notice to the
// main program's window.
#include "event_log_writer.h"

#include "sim_clock.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

using namespace agent;
using namespace agent_test;

namespace {

// Each test starts from two daily tasks, Remind and Backup. It records every notified number and
// counts the status notices. The writer is built from tasks, which is declared before it and so
// already exists when the writer's constructor runs.
class EventLogWriterTest : public testing::Test {
protected:
    EventLogWriterTest() : writer(tasks, {"Dunvesta", "Backup copies"}) {
        tasks.Replace({agent::test::DailyTask("Remind"), agent::test::DailyTask("Backup")});
        writer.onNotify = [this](int32_t number) { notified.push_back(number); };
        writer.onStatusWritten = [this] { ++statusNotices; };
    }
    TaskIndexKey index;
    TaskList tasks;
    EventLogWriter writer;
    std::vector<int32_t> notified;
    int statusNotices = 0;
    const ClockTime at = agent::test::At("2026-03-03 09:05:03");
};

}  // namespace

// An index value "1\r" holds the flag, then the status after the carriage return. A start rewrites
// only the status part and sends one status notice. It adds no log line and no notification until
// LogNormalStarts is set.
TEST_F(EventLogWriterTest, AStartWritesTheStartedStatusAndNoLineUnlessAsked) {
    TaskIndexKey::Set("remind", "1\r");
    writer.Write("Remind", 2001, "", at);
    EXPECT_EQ(TaskIndexKey::Get("remind"), "1\rStarted 03/03/2026 09:05:03");
    EXPECT_EQ(statusNotices, 1);
    EXPECT_TRUE(writer.Log().Lines().empty());
    EXPECT_TRUE(notified.empty());

    writer.Options().LogNormalStarts = true;
    writer.Write("Remind", 2001, "Remind", at);
    EXPECT_EQ(writer.Log().Lines(),
              (std::vector<std::string>{"[Remind] [03/03/2026] [09:05:03] [The task is executed - Remind] \r"}));
    EXPECT_EQ(notified, (std::vector<int32_t>{2001}));
}

// A failure replaces the old status but keeps the leading "0" flag. The status is written only
// when the name matches the task exactly: "BACKUP" still adds a log line (number 4), but the
// status and the notice count stay as they were.
TEST_F(EventLogWriterTest, AFailureKeepsTheFlagAndSectionsMatchExactly) {
    TaskIndexKey::Set("backup", "0\rStarted 03/01/2026 08:00:00");
    writer.Write("Backup", 21, "", at);
    EXPECT_EQ(TaskIndexKey::Get("backup"), "0\rError at copying files 03/03/2026 09:05:03");
    EXPECT_EQ(statusNotices, 1);

    writer.Write("BACKUP", 4, "", at);  // another letter case: a line, but no status
    EXPECT_EQ(TaskIndexKey::Get("backup"), "0\rError at copying files 03/03/2026 09:05:03");
    EXPECT_EQ(statusNotices, 1);
    ASSERT_EQ(writer.Log().Lines().size(), 2u);
    EXPECT_EQ(writer.Log().Lines()[1], "[BACKUP] [03/03/2026] [09:05:03] [It is impossible to create a folder ] \r");
}

// With no index value, or an empty one, only the log line is written: no status is added and no
// notice is sent.
TEST_F(EventLogWriterTest, ATaskWithoutItsIndexValueGetsOnlyTheLine) {
    writer.Write("Remind", 10, "\"C:\\gone.exe\"", at);
    EXPECT_FALSE(TaskIndexKey::Get("remind").has_value());
    EXPECT_EQ(statusNotices, 0);
    EXPECT_EQ(writer.Log().Lines().size(), 1u);

    TaskIndexKey::Set("remind", "");  // empty: no status either
    writer.Write("Remind", 10, "", at);
    EXPECT_EQ(TaskIndexKey::Get("remind"), "");
}

// With errors filtered, 23 is logged but not notified, while 1004 is logged and notified. The
// filter affects only notifications, so both lines are stored.
TEST_F(EventLogWriterTest, TheFilterSilencesNotificationsNotLines) {
    writer.Options().FilterOn = true;
    writer.Options().FilterErrors = true;
    writer.Write("System", 23, "", at);
    writer.Write("System", 1004, "", at);
    EXPECT_EQ(writer.Log().Lines().size(), 2u);
    EXPECT_EQ(notified, (std::vector<int32_t>{1004}));
}
