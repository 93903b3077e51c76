// Two days of 100 ms ticks on a fake clock with a handful of tasks of different modes.
#include "sim_clock.h"

#include <gtest/gtest.h>

using namespace agent;
using namespace agent::test;

// Seven tasks in six date modes run from Thursday midnight to the last tick of Friday. The starts
// must match the list exactly and in order.
TEST(Simulation, FortyEightHoursGiveTheExpectedStarts) {
    SchedulerOptions options;  // pause between starts on, 5 seconds
    Harness h(options);

    h.Add(Timed(DailyTask("exact"), rec::TimeExact, 8, 30, 0));

    // This task is TimeAfter at 12:00, every second day from March 5. So it starts on the 5th and
    // skips the 6th.
    AgentTaskEntry after = Timed(DailyTask("every other day"), rec::TimeAfter, 12, 0);
    after.EveryN = 2;
    after.StartDay = 5;
    after.StartMonth = 3;
    h.Add(after);

    AgentTaskEntry window = Timed(DailyTask("friday window"), rec::TimeInPeriod, 21, 0);
    window.EndHour = 21;
    window.EndMinute = 30;
    window.DateMode = rec::DateEveryWeek;
    // The one Friday start expected on the 6th shows that index 4 of WeekdayFlags is Friday.
    window.WeekdayFlags[4] = 1;
    h.Add(window);

    AgentTaskEntry repeat = Timed(DailyTask("repeat"), rec::TimeExact, 23, 0, 0);
    repeat.RepeatOn = 1;
    repeat.RepeatMinutes = 45;
    // A series is three starts 45 minutes apart, and a new series begins at each 23:00.
    repeat.RepeatTimes = repeat.RepeatsLeft = 3;
    h.Add(repeat);

    AgentTaskEntry startup = DailyTask("startup");
    startup.DateMode = rec::DateAtSystemStartup;
    h.Add(startup);

    AgentTaskEntry once = Timed(DailyTask("once"), rec::TimeAfter, 8, 30);
    once.DateMode = rec::DateOnce;
    once.StartDay = 6;
    once.StartMonth = 3;
    h.Add(once);

    AgentTaskEntry off = DailyTask("disabled");
    // A disabled task never appears among the starts.
    off.Enabled = false;
    h.Add(off);

    h.StartAt("2026-03-05 00:00:00.000");  // a Thursday
    h.RunUntil("2026-03-06 23:59:59.900");

    const std::vector<std::string> expected = {
        "2026-03-05 00:00:01 startup",
        "2026-03-05 08:30:00 exact",
        "2026-03-05 12:00:00 every other day",
        "2026-03-05 23:00:00 repeat",
        "2026-03-05 23:45:00 repeat",
        "2026-03-06 00:00:00 startup",
        "2026-03-06 00:30:00 repeat",  // the third start of the series; 01:15 ends it
        "2026-03-06 08:30:00 exact",
        "2026-03-06 08:30:05 once",    // five seconds behind, for the pause
        "2026-03-06 21:00:00 friday window",
        "2026-03-06 23:00:00 repeat",
        "2026-03-06 23:45:00 repeat",
    };
    EXPECT_EQ(h.host.starts, expected);
    // With no run callback each start finishes and reports, so there is one after-run entry per
    // start.
    EXPECT_EQ(h.host.afterRuns.size(), expected.size());
}
