// The due test as a table: each case is one task, each step one tick at a given time,
// and the step says whether the task starts in that tick.
#include "sim_clock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace agent;
using namespace agent::test;

namespace {

// One tick of a case: the clock is set to time, and starts says whether that tick alone should
// start the task.
struct Step {
    const char* time;
    bool starts;
};

// A case is a setup applied on top of DailyTask, plus ticks replayed in order in one Harness. A
// start in an early step can therefore hold back a start in a later step of the same date.
struct DueCase {
    const char* name;
    std::function<void(AgentTaskEntry&)> setup;
    std::vector<Step> steps;
};

// Weekdays are numbered from Monday as 1, so 1 sets WeekdayFlags[0] and 5 sets WeekdayFlags[4].
// Flags not listed keep whatever value the task already had.
void Weekdays(AgentTaskEntry& t, std::initializer_list<int> mon1) {
    for (int d : mon1) t.WeekdayFlags[d - 1] = 1;
}
// Stores the numbers unchanged, so the "year below 100" case can put 26 into the task as it
// stands.
void StartDate(AgentTaskEntry& t, int y, int m, int d) {
    t.StartYear = y;
    t.StartMonth = m;
    t.StartDay = d;
}
// Clears all twelve month flags before setting the listed ones, so Months(t, {7}) leaves only
// July. Month numbers here start at 1.
void Months(AgentTaskEntry& t, std::initializer_list<int> months) {
    std::fill(std::begin(t.MonthFlags), std::end(t.MonthFlags), 0);
    for (int m : months) t.MonthFlags[m - 1] = 1;
}
// Turns the time condition on and fills mode, hour, minute and second. EndHour and EndMinute are
// untouched, so the period cases set them after calling this.
void Time(AgentTaskEntry& t, uint8_t mode, int h, int m, int s = 0) {
    t.TimeOn = 1;
    t.TimeMode = mode;
    t.TimeHour = static_cast<uint8_t>(h);
    t.TimeMinute = static_cast<uint8_t>(m);
    t.TimeSecond = static_cast<uint8_t>(s);
}
// Monthly by week of month and weekday, with the start date fixed at 2025-01-01 so every case date
// falls after it. The cases use week 5 for the last such weekday of the month (2026-06-29 for
// Mondays) and week 0 as the first.
void Monthly(AgentTaskEntry& t, int week, std::initializer_list<int> mon1) {
    t.DateMode = rec::DateEveryMonth;
    t.WeekOfMonth = static_cast<uint8_t>(week);
    Weekdays(t, mon1);
    StartDate(t, 2025, 1, 1);
}

// The case list is built on the first call and kept as a function static. Each case lists only
// what differs from DailyTask. For example, D2 starts on 2026-01-31 every 3 days: Feb 2 is 2 days
// on and does not start, while Feb 3 (3 days) and Feb 6 (6 days) do. Date steps use 08:00 with the
// second raised by one each step. The "time off" case calls Time after setting TimeOn to 0, then
// clears TimeOn again, so the tick runs with time off.
const std::vector<DueCase>& Cases() {
    static const std::vector<DueCase> cases = {
        // Every N days.
        {"D1 daily", [](auto& t) { StartDate(t, 2026, 3, 1); }, {{"2026-03-05 00:00:00", true}}},
        {"D2 every 3 days across the month end", [](auto& t) { StartDate(t, 2026, 1, 31); t.EveryN = 3; },
         {{"2026-02-02 08:00:00", false}, {"2026-02-03 08:00:01", true}, {"2026-02-06 08:00:02", true}}},
        {"D3 every 2 days, the start day counts", [](auto& t) { StartDate(t, 2026, 3, 5); t.EveryN = 2; },
         {{"2026-03-05 08:00:00", true}, {"2026-03-06 08:00:01", false}, {"2026-03-07 08:00:02", true}}},
        {"D4 before the start date", [](auto& t) { StartDate(t, 2026, 3, 10); },
         {{"2026-03-09 00:00:00", false}, {"2026-03-09 12:00:01", false}, {"2026-03-10 00:00:00", true}}},
        {"D5 end date inclusive", [](auto& t) { t.EndDateOn = 1; t.EndYear = 2026; t.EndMonth = 3; t.EndDay = 10; },
         {{"2026-03-10 08:00:00", true}, {"2026-03-11 08:00:01", false}}},
        {"D6 EveryN 0 from a hand-made file counts as 1", [](auto& t) { t.DateMode = kEveryDay0; t.EveryN = 0; },
         {{"2026-03-05 08:00:00", true}, {"2026-03-06 08:00:01", true}}},
        {"D6 negative EveryN", [](auto& t) { t.EveryN = -4; }, {{"2026-03-05 08:00:00", true}}},
        {"year below 100 in the file", [](auto& t) { t.DateMode = rec::DateOnce; StartDate(t, 26, 3, 5); },
         {{"2026-03-04 08:00:00", false}, {"2026-03-05 08:00:01", true}}},
        {"year below 100 on the clock", [](auto& t) { StartDate(t, 2026, 3, 5); },
         {{"26-03-04 08:00:00", false}, {"26-03-05 08:00:01", true}}},
        // Every N weeks.
        {"D7 every 2 weeks on Monday from a Wednesday",
         [](auto& t) { t.DateMode = rec::DateEveryWeek; t.EveryN = 2; Weekdays(t, {1}); StartDate(t, 2026, 3, 4); },
         {{"2026-03-02 08:00:00", false}, {"2026-03-09 08:00:01", false}, {"2026-03-16 08:00:02", true}}},
        {"D8 weekly Monday and Friday, the start week counts",
         [](auto& t) { t.DateMode = rec::DateEveryWeek; t.EveryN = 1; Weekdays(t, {1, 5}); StartDate(t, 2026, 3, 4); },
         {{"2026-03-05 08:00:00", false}, {"2026-03-06 08:00:01", true}, {"2026-03-09 08:00:02", true}}},
        {"every 0 weeks counts as weekly",
         [](auto& t) { t.DateMode = rec::DateEveryWeek; t.EveryN = 0; Weekdays(t, {1}); StartDate(t, 2026, 3, 4); },
         {{"2026-03-09 08:00:00", true}, {"2026-03-16 08:00:01", true}}},
        // Months.
        {"D9 day list, months January and February, day 31",
         [](auto& t) { t.DateMode = rec::DateEveryMonth; t.MonthByDayList = 1; Months(t, {1, 2}); t.DayFlags[30] = 1; },
         {{"2026-01-31 08:00:00", true}, {"2026-02-28 08:00:01", false}, {"2026-03-31 08:00:02", false}}},
        {"D10 fourth Friday", [](auto& t) { Monthly(t, 4, {5}); },
         {{"2025-02-21 08:00:00", false}, {"2025-02-28 08:00:01", true}}},
        {"D11 last Friday", [](auto& t) { Monthly(t, 5, {5}); },
         {{"2025-10-24 08:00:00", false}, {"2025-10-31 08:00:01", true}, {"2026-02-27 08:00:02", true}}},
        {"D12 fourth Monday is not the fifth", [](auto& t) { Monthly(t, 4, {1}); },
         {{"2026-06-22 08:00:00", true}, {"2026-06-29 08:00:01", false}}},
        {"D12 last Monday", [](auto& t) { Monthly(t, 5, {1}); },
         {{"2026-06-22 08:00:00", false}, {"2026-06-29 08:00:01", true}}},
        {"D13 week 0 is the first week", [](auto& t) { Monthly(t, 0, {1}); },
         {{"2026-06-01 08:00:00", true}, {"2026-06-08 08:00:01", false}}},
        {"D14 weekday not chosen", [](auto& t) { Monthly(t, 1, {2}); }, {{"2026-06-01 08:00:00", false}}},
        {"month flag off", [](auto& t) { Monthly(t, 1, {1}); Months(t, {7}); }, {{"2026-06-01 08:00:00", false}}},
        {"last day in a leap February", [](auto& t) { Monthly(t, 5, {2}); },
         {{"2028-02-22 08:00:00", false}, {"2028-02-29 08:00:01", true}}},
        // Year, once, start-up, never.
        {"D15 yearly on a leap day", [](auto& t) { t.DateMode = rec::DateEveryYear; StartDate(t, 2024, 2, 29); },
         {{"2025-02-28 08:00:00", false}, {"2025-03-01 08:00:01", false}, {"2028-02-29 08:00:02", true}}},
        {"D16 once", [](auto& t) { t.DateMode = rec::DateOnce; StartDate(t, 2026, 3, 5); },
         {{"2026-03-05 08:00:00", true}, {"2027-03-05 08:00:01", false}}},
        {"D17 at start-up and every midnight", [](auto& t) { t.DateMode = rec::DateAtSystemStartup; },
         {{"2026-03-05 10:20:06", true}, {"2026-03-05 15:00:00", false}, {"2026-03-06 00:00:01", true}}},
        {"D18 not auto start", [](auto& t) { t.DateMode = rec::DateNotAutoStart; },
         {{"2026-03-05 10:00:00", false}, {"2026-03-06 00:00:01", false}}},
        {"D19 unknown date mode", [](auto& t) { t.DateMode = 9; }, {{"2026-03-05 10:00:00", false}}},
        // Time of day.
        {"T1 exact time", [](auto& t) { Time(t, rec::TimeExact, 10, 0, 0); },
         {{"2026-03-05 09:59:59", false}, {"2026-03-05 10:00:00", true}, {"2026-03-05 10:00:01", false}}},
        {"T1 exact time, mode 0", [](auto& t) { Time(t, kExact0, 10, 0, 30); },
         {{"2026-03-05 10:00:00", false}, {"2026-03-05 10:00:30", true}}},
        {"T2 exact second between two scans: the late scan takes it", [](auto& t) { Time(t, rec::TimeExact, 10, 0, 0); },
         {{"2026-03-05 09:59:59", false}, {"2026-03-05 10:00:01", true}, {"2026-03-05 23:59:59", false}}},
        {"T2 exact second before start-up is not owed", [](auto& t) { Time(t, rec::TimeExact, 10, 0, 0); },
         {{"2026-03-05 10:00:01", false}, {"2026-03-05 10:00:02", false}}},
        {"T4 after, agent starts late", [](auto& t) { Time(t, rec::TimeAfter, 10, 0); },
         {{"2026-03-05 10:20:08", true}, {"2026-03-05 10:20:09", false}}},
        {"T4 after, not before", [](auto& t) { Time(t, rec::TimeAfter, 10, 0); },
         {{"2026-03-05 09:59:59", false}, {"2026-03-05 10:00:00", true}}},
        {"T5 period", [](auto& t) { Time(t, rec::TimeInPeriod, 10, 0); t.EndHour = 10; t.EndMinute = 30; },
         {{"2026-03-05 09:59:59", false}, {"2026-03-05 10:00:00", true}}},
        {"T5 period, end minute inclusive", [](auto& t) { Time(t, rec::TimeInPeriod, 10, 0); t.EndHour = 10; t.EndMinute = 30; },
         {{"2026-03-05 10:30:59", true}}},
        {"T5 period, after the end", [](auto& t) { Time(t, rec::TimeInPeriod, 10, 0); t.EndHour = 10; t.EndMinute = 30; },
         {{"2026-03-05 10:31:00", false}, {"2026-03-05 23:00:01", false}}},
        {"T6 period across midnight, evening part",
         [](auto& t) { Time(t, rec::TimeInPeriod, 23, 40); t.EndHour = 1; t.EndMinute = 40; },
         {{"2026-03-05 12:00:00", false}, {"2026-03-05 23:39:59", false}, {"2026-03-05 23:40:00", true}}},
        {"T6 period across midnight, morning part",
         [](auto& t) { Time(t, rec::TimeInPeriod, 23, 40); t.EndHour = 1; t.EndMinute = 40; },
         {{"2026-03-05 00:30:00", true}}},
        {"T6 period across midnight, past its end",
         [](auto& t) { Time(t, rec::TimeInPeriod, 23, 40); t.EndHour = 1; t.EndMinute = 40; },
         {{"2026-03-05 01:41:00", false}, {"2026-03-05 12:00:01", false}}},
        {"T7 unknown time mode has no time condition", [](auto& t) { Time(t, 5, 10, 0); },
         {{"2026-03-05 03:00:00", true}}},
        {"time off: the first scan of the day", [](auto& t) { t.TimeOn = 0; Time(t, rec::TimeExact, 10, 0); t.TimeOn = 0; },
         {{"2026-03-05 03:00:00", true}}},
    };
    // Returns a reference to the static, so callers do not copy the std::function setups.
    return cases;
}

// The agent starts one second before the first step, so the first step is a scan.
// A scan needs a change of the second, so consecutive steps differ in it.
void RunCase(const DueCase& c) {
    Harness h;
    // Every case begins from the same daily task named "task". The setup edits that copy before
    // Add hands it to the harness.
    AgentTaskEntry task = DailyTask("task");
    c.setup(task);
    h.Add(task);
    // A first step at 2026-03-05 10:00:00 makes the harness start at 09:59:59, so the step's own
    // tick is the one under test.
    h.StartAt(AddMilliseconds(At(c.steps.front().time), -1000));
    for (const Step& step : c.steps) {
        // h.last is the time of the previous tick, so this also checks the first step against the
        // start time. On failure, ASSERT returns from RunCase and skips the remaining steps of
        // this case only.
        ASSERT_NE(At(step.time).second, h.last.second) << "steps must change the second: " << step.time;
        // A start is counted only if the host's start list grows during this one tick, so starts
        // from earlier steps do not count toward this step's expectation.
        const std::size_t before = h.host.starts.size();
        h.TickAt(step.time);
        EXPECT_EQ(h.host.starts.size() > before, step.starts) << "at " << step.time;
    }
}

}  // namespace

// All cases run in one test. SCOPED_TRACE adds the case name to every failure message coming from
// RunCase.
TEST(DueTestTable, EveryCase) {
    for (const DueCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RunCase(c);
    }
}

// LastStartDay holds the day of the month on which the task was last settled, and kNotYet until
// then. One tick at 09:59:59 settles only the unknown date mode. The exact-time task waits because
// its time failed, and the task starting on the 10th waits because its date range has not begun.
// The 10:00:00 tick then settles the exact-time task with day 5.
TEST(DueTest, MarksTheDayOnlyWhenTheTimeMatched) {
    Harness h;
    AgentTaskEntry task = DailyTask("exact");
    Time(task, rec::TimeExact, 10, 0, 0);
    h.Add(task);
    AgentTaskEntry later = DailyTask("later");
    StartDate(later, 2026, 3, 10);
    h.Add(later);
    AgentTaskEntry unknown = DailyTask("unknown");
    unknown.DateMode = 9;
    h.Add(unknown);
    h.StartAt("2026-03-05 09:59:58");
    h.TickAt("2026-03-05 09:59:59");
    EXPECT_EQ(h.Task("exact").Run.LastStartDay, kNotYet);    // the time failed: tested again next second
    EXPECT_EQ(h.Task("later").Run.LastStartDay, kNotYet);    // the date range comes first
    EXPECT_EQ(h.Task("unknown").Run.LastStartDay, 5);        // tested once a day, never due
    h.TickAt("2026-03-05 10:00:00");
    EXPECT_EQ(h.Task("exact").Run.LastStartDay, 5);
}

// Monthly week 0 is written back into the task as 1 after the 08:00 scan on Monday 2026-06-01.
// This matches case D13, where week 0 behaves as the first week.
TEST(DueTest, WeekZeroIsStoredBackAsTheFirstWeek) {
    Harness h;
    AgentTaskEntry task = DailyTask("monthly");
    Monthly(task, 0, {1});
    h.Add(task);
    h.StartAt("2026-06-01 07:59:59");
    h.TickAt("2026-06-01 08:00:00");
    EXPECT_EQ(h.Task("monthly").WeekOfMonth, 1);
}

// Five hours disabled start nothing. Enabling the task in place is enough for the next tick to
// start it the same day, so the day was not used up while the task was disabled.
TEST(DueTest, AnEnabledTaskIsTestedAgainTheSameDay) {
    Harness h;
    AgentTaskEntry task = DailyTask("off");
    task.Enabled = false;
    h.Add(task);
    h.StartAt("2026-03-05 09:00:00");
    h.RunUntil("2026-03-05 14:00:00");
    EXPECT_TRUE(h.host.starts.empty());
    h.Task("off").Enabled = true;  // as a re-read of the task states does
    h.TickAt("2026-03-05 14:00:01");
    EXPECT_TRUE(h.StartedAt("2026-03-05 14:00:01", "off"));
}

// The harness's second argument is the current user. With AllUsers off and owner "Alice", the task
// starts for "alice" and "ALICE" but not for "bob" within two seconds of start-up.
TEST(DueTest, OwnerComparedIgnoringCase) {
    for (const auto& [user, runs] : {std::pair{"alice", true}, std::pair{"ALICE", true}, std::pair{"bob", false}}) {
        SCOPED_TRACE(user);
        Harness h(Harness::NoPause(), user);
        AgentTaskEntry task = DailyTask("mine");
        task.AllUsers = false;
        task.Owner = "Alice";
        h.Add(task);
        h.StartAt("2026-03-05 09:00:00");
        h.RunUntil("2026-03-05 09:00:02");
        EXPECT_EQ(!h.host.starts.empty(), runs);
    }
}
