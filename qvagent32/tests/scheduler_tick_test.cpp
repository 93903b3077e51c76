// The tick: repeats, start order, pause, run-now, confirmation, day changes, clock
// jumps, reminders, the turn-off countdown, auto-lock and reloads.
#include "sim_clock.h"

#include "core/text_helpers.h"

#include <gtest/gtest.h>

using namespace agent;
using namespace agent::test;
using control::GetBit;
using control::SetBit;

namespace {

// ExactTask builds a daily task that turns the time on in exact mode at h:m:s. The values are
// narrowed to uint8_t, so they must stay within 0..255.
AgentTaskEntry ExactTask(const std::string& name, int h, int m, int s = 0) {
    AgentTaskEntry task = DailyTask(name);
    task.TimeOn = 1;
    task.TimeMode = rec::TimeExact;
    task.TimeHour = static_cast<uint8_t>(h);
    task.TimeMinute = static_cast<uint8_t>(m);
    task.TimeSecond = static_cast<uint8_t>(s);
    return task;
}

// The series starts full: RepeatsLeft equals RepeatTimes.
AgentTaskEntry Repeating(AgentTaskEntry task, int hours, int minutes, int times) {
    task.RepeatOn = 1;
    task.RepeatHours = hours;
    task.RepeatMinutes = minutes;
    task.RepeatTimes = times;
    task.RepeatsLeft = times;
    return task;
}

// WithPause builds options with `seconds` between two starts; these tests see them as seconds of
// the simulated clock.
SchedulerOptions WithPause(int seconds) {
    SchedulerOptions options;
    options.TaskIntervalOn = true;
    options.TaskIntervalSeconds = seconds;
    return options;
}

// Each entry reads "date time name".
std::vector<std::string> Starts(const Harness& h) { return h.host.starts; }

}  // namespace

// Only the hour and minute of NextRepeat are checked, and they wrap at 24 hours.
TEST(AddMinutes, OnATwentyFourHourDial) {
    struct Case { int h, m, addH, addM, wantH, wantM; };
    const Case cases[] = {
        {23, 0, 1, 30, 0, 30}, {22, 45, 0, 30, 23, 15}, {23, 50, 0, 15, 0, 5}, {10, 0, 16, 39, 2, 39},
        {0, 0, 0, 0, 0, 0},    {23, 59, 23, 59, 23, 58},
        {10, 0, 30, 0, 16, 0},   // hand-made hours beyond a day wrap
        {10, 0, 0, 150, 12, 30}, // hand-made minutes beyond an hour carry
        {10, 0, -5, -5, 10, 0},  // negative values add nothing
    };
    for (const auto& c : cases) {
        AgentTaskEntry task;
        // The arguments are the hours and minutes to add, then the current minute, then the
        // current hour. For example, 23:59 plus 23:59 makes 47:58, which wraps to 23:58.
        AddMinutes(task, c.addH, c.addM, c.m, c.h);
        EXPECT_EQ(task.NextRepeatHour, c.wantH) << c.h << ":" << c.m << "+" << c.addH << ":" << c.addM;
        EXPECT_EQ(task.NextRepeatMinute, c.wantM) << c.h << ":" << c.m << "+" << c.addH << ":" << c.addM;
    }
}

// Every 1:30 from 23:00, three times: the series runs on past midnight, and the next evening's
// 23:00 start still happens.
TEST(Repeat, ASeriesPastMidnightDoesNotCostTheNextDaysRun) {
    Harness h;
    h.Add(Repeating(ExactTask("late", 23, 0), 1, 30, 3));
    h.StartAt("2026-03-05 22:59:58");
    h.RunUntil("2026-03-07 00:30:01");
    EXPECT_EQ(Starts(h), (std::vector<std::string>{
                             "2026-03-05 23:00:00 late", "2026-03-06 00:30:00 late", "2026-03-06 02:00:00 late",
                             // 03:30 ends the series and starts nothing
                             "2026-03-06 23:00:00 late", "2026-03-07 00:30:00 late"}));
    // After the 00:30 start on the 7th, two repeats remain.
    EXPECT_EQ(h.Task("late").RepeatsLeft, 2);
}

TEST(Repeat, ASeriesWithinTheDayFinishesAndIsRestoredAtMidnight) {
    Harness h;
    h.Add(Repeating(ExactTask("hourly", 10, 0), 1, 0, 3));
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 13:00:01");
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 10:00:00 hourly", "2026-03-05 11:00:00 hourly",
                                                   "2026-03-05 12:00:00 hourly"}));
    EXPECT_TRUE(GetBit(h.Task("hourly").Run.Flags, run_bit::kFinishedToday));
    EXPECT_EQ(h.Task("hourly").RepeatsLeft, 0);
    // At midnight the finished series gets back all three repeats and its run flags are cleared,
    // so 10:00 runs again.
    h.RunUntil("2026-03-06 00:00:00");
    EXPECT_EQ(h.Task("hourly").RepeatsLeft, 3);
    EXPECT_EQ(h.Task("hourly").Run.Flags, 0);
    h.RunUntil("2026-03-06 10:00:00");
    EXPECT_TRUE(h.StartedAt("2026-03-06 10:00:00", "hourly"));
}

// An interval of 0:0 ends the series at the first start, whether or not a pause between starts is
// set.
TEST(Repeat, AnIntervalOfZeroMeansNoRepeat) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        Harness h(pause ? WithPause(5) : Harness::NoPause());
        h.Add(Repeating(ExactTask("zero", 10, 0), 0, 0, 3));
        h.StartAt("2026-03-05 09:59:58");
        h.RunUntil("2026-03-05 10:05:00");
        EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 10:00:00 zero"}));
        EXPECT_EQ(h.Task("zero").RepeatActive, 0);
    }
}

TEST(Repeat, AnUnansweredConfirmationDoesNotConsumeTheRepeat) {
    Harness h;
    h.Add(Repeating(ExactTask("ask", 10, 0), 0, 1, 3));
    bool answered = true;
    // An unanswered run marks the task as awaiting confirmation and defers. An answered run
    // finishes the task and succeeds.
    h.host.run = [&](AgentTaskEntry& task) {
        if (!answered) {
            task.Run.Flags = SetBit(task.Run.Flags, run_bit::kAwaitingConfirmation);
            return kRunDeferred;
        }
        h.scheduler.FinishTaskRun(task);
        return kRunSucceeded;
    };
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:00");
    answered = false;
    h.RunUntil("2026-03-05 10:03:00");
    EXPECT_EQ(h.Task("ask").RepeatsLeft, 2);  // the 10:01 repeat was asked once, then held
    EXPECT_TRUE(h.host.afterRuns.size() == 1);  // only the 10:00 start had a follow-up
}

// Ten tasks due at the same second start one per scan, in the order they were added. Task t_i
// starts at 10:00:0(i-1).
TEST(StartOrder, OnePerScanLowestFirst) {
    Harness h;
    for (int i = 1; i <= 10; ++i) h.Add(ExactTask("t" + std::to_string(i), 10, 0));
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:20");
    ASSERT_EQ(h.host.starts.size(), 10u);
    for (int i = 1; i <= 10; ++i) {
        char at[32];
        std::snprintf(at, sizeof at, "2026-03-05 10:00:%02d", i - 1);
        EXPECT_TRUE(h.StartedAt(at, "t" + std::to_string(i))) << i;
    }
}

// With a pause of 5, the three tasks due at 10:00 start at :00, :05 and :10.
TEST(StartOrder, ThePauseSpacesStarts) {
    Harness h(WithPause(5));
    for (int i = 1; i <= 3; ++i) h.Add(ExactTask("t" + std::to_string(i), 10, 0));
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:30");
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 10:00:00 t1", "2026-03-05 10:00:05 t2",
                                                   "2026-03-05 10:00:10 t3"}));
}

// The first scan is not held back by the pause: starting at 10:20:07.500, the task starts at
// 10:20:08.
TEST(StartOrder, AtStartUpThePauseCounterAllowsTheFirstScan) {
    Harness h(WithPause(5));
    h.Add(DailyTask("boot"));
    h.StartAt("2026-03-05 10:20:07.500");
    h.RunUntil("2026-03-05 10:20:08.050");
    EXPECT_TRUE(h.StartedAt("2026-03-05 10:20:08", "boot"));
}

TEST(StartOrder, AWaitingTaskDoesNotHoldUpTheNext) {
    Harness h;
    h.Add(ExactTask("cleaner", 10, 0));
    h.Add(ExactTask("second", 10, 0));
    // waitingNames makes the host report the cleaner as waiting, so the scan passes it over and
    // starts the next task.
    h.host.waitingNames.insert("cleaner");
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:05");
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 10:00:00 second"}));
    h.host.waitingNames.clear();  // the cleaner window closed
    h.RunUntil("2026-03-05 10:00:06");
    EXPECT_TRUE(h.StartedAt("2026-03-05 10:00:06", "cleaner"));
    // The cleaner starts in the first scan after the wait ends, and its follow-up comes after that
    // of "second".
    EXPECT_EQ(h.host.afterRuns, (std::vector<std::string>{"second ok", "cleaner ok"}));
}

TEST(StartOrder, AStartThatOnlyWaitsGetsNoAfterRunActions) {
    Harness h;
    h.Add(ExactTask("busy", 10, 0));
    int tries = 0;
    h.host.run = [&](AgentTaskEntry& task) {
        // Three deferred tries get no follow-up. Only the fourth, which fails, gets "busy failed".
        if (++tries < 4) return kRunDeferred;  // library busy
        h.scheduler.FinishTaskRun(task);
        return kRunFailed;
    };
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:10");
    EXPECT_EQ(tries, 4);
    EXPECT_EQ(h.host.afterRuns, (std::vector<std::string>{"busy failed"}));
}

TEST(StartOrder, NothingStartableEndsTheTickQuietly) {
    for (bool performance : {true, false}) {
        SCOPED_TRACE(performance);
        SchedulerOptions options = Harness::NoPause();
        options.Performance = performance;
        Harness h(options);
        AgentTaskEntry asking = DailyTask("asking");
        // A task that is pending but still awaiting confirmation never starts and has no
        // follow-up, with Performance on or off.
        asking.Run.Flags = SetBit(SetBit(0, run_bit::kPending), run_bit::kAwaitingConfirmation);
        h.Add(asking);
        h.StartAt("2026-03-05 09:59:58");
        h.RunUntil("2026-03-05 10:00:03");
        EXPECT_TRUE(h.host.starts.empty());
        EXPECT_TRUE(h.host.afterRuns.empty());
    }
}

TEST(RunNow, StartsAtTheNextScanWithPerformanceOn) {
    Harness h;
    AgentTaskEntry manual = DailyTask("manual");
    manual.DateMode = rec::DateNotAutoStart;
    h.Add(manual);
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:00.300");
    // The name matches in any case, and an unknown name returns false.
    ASSERT_TRUE(h.tasks.MarkRunNow("MANUAL"));
    EXPECT_FALSE(h.tasks.MarkRunNow("nobody"));
    // Marked at 10:00:00.300, the task does not start before the scan at 10:00:01.
    h.RunUntil("2026-03-05 10:00:00.900");
    EXPECT_TRUE(h.host.starts.empty());
    h.RunUntil("2026-03-05 10:00:01.000");
    EXPECT_TRUE(h.StartedAt("2026-03-05 10:00:01", "manual"));
    // A finished run-now start leaves no run flags.
    EXPECT_EQ(h.Task("manual").Run.Flags, 0);
}

TEST(RunNow, WithPerformanceOffOnlyRunNowStarts) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        SchedulerOptions options = pause ? WithPause(5) : Harness::NoPause();
        options.Performance = false;
        Harness h(options);
        h.Add(DailyTask("scheduled"));
        h.Add(DailyTask("manual"));
        h.StartAt("2026-03-05 09:59:58");
        h.RunUntil("2026-03-05 10:00:00.300");
        // With Performance off, only the run-now mark starts a task; "scheduled" never does.
        h.tasks.MarkRunNow("manual");
        h.RunUntil("2026-03-05 10:00:01.500");
        EXPECT_EQ(h.host.starts.size(), 1u);
        if (!pause) EXPECT_TRUE(h.StartedAt("2026-03-05 10:00:00", "manual"));
        h.RunUntil("2026-03-05 10:05:00");
        EXPECT_EQ(Starts(h).size(), 1u);  // the schedule is not scanned
        // substr(20) skips "2026-03-05 10:00:00 ", which is 10 characters of date, a space, 8 of
        // time and a space.
        EXPECT_EQ(Starts(h)[0].substr(20), "manual");
    }
}

TEST(RunNow, AFinishedTaskRunsAgainAndALaterTimeStillRuns) {
    Harness h;
    h.Add(ExactTask("morning", 8, 0));
    h.Add(ExactTask("evening", 20, 0));
    h.StartAt("2026-03-05 07:59:58");
    h.RunUntil("2026-03-05 12:00:00");
    // Both marks are placed at 12:00. The morning task, already finished, runs again at 12:00:01,
    // the evening task runs at 12:00:02, and the evening task still runs at its own 20:00.
    h.tasks.MarkRunNow("morning");
    h.tasks.MarkRunNow("evening");
    h.RunUntil("2026-03-05 20:00:01");
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 08:00:00 morning", "2026-03-05 12:00:01 morning",
                                                   "2026-03-05 12:00:02 evening", "2026-03-05 20:00:00 evening"}));
}

TEST(Confirmation, AskedOnceThenStartedAfterOkWithoutANewSound) {
    Harness h;
    AgentTaskEntry task = ExactTask("ask", 10, 0);
    task.AskBeforeRun = 1;
    h.Add(task);
    int sounds = 0;
    h.host.run = [&](AgentTaskEntry& t) {
        // The sound bit is set on the first try only, so counting sounds shows whether a retry
        // plays it again.
        if (!GetBit(t.Run.Flags, run_bit::kSoundPlayed)) {
            ++sounds;
            t.Run.Flags = SetBit(t.Run.Flags, run_bit::kSoundPlayed);
        }
        if (!GetBit(t.Run.Flags, run_bit::kConfirmed)) {
            t.Run.Flags = SetBit(t.Run.Flags, run_bit::kAwaitingConfirmation);
            return kRunDeferred;
        }
        h.scheduler.FinishTaskRun(t);
        return kRunSucceeded;
    };
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:20");
    EXPECT_EQ(h.host.starts.size(), 1u);  // the window is open; no retry
    AgentTaskEntry& asked = h.Task("ask");
    // This stands in for the user's OK: confirmed is set and awaiting is cleared, and the next
    // scan starts the task.
    asked.Run.Flags = control::ResetBit(SetBit(asked.Run.Flags, run_bit::kConfirmed), run_bit::kAwaitingConfirmation);
    h.RunUntil("2026-03-05 10:00:21");
    EXPECT_TRUE(h.StartedAt("2026-03-05 10:00:21", "ask"));
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(GetBit(h.Task("ask").Run.Flags, run_bit::kFinishedToday));
    EXPECT_EQ(h.host.afterRuns, (std::vector<std::string>{"ask ok"}));
}

TEST(Confirmation, APostponedTaskIsDueAtItsTimePastMidnight) {
    Harness h;
    h.Add(ExactTask("late", 23, 45));
    h.StartAt("2026-03-05 23:44:58");
    h.RunUntil("2026-03-05 23:45:00");
    // 23:45 plus 90 minutes is 25:15, which wraps to 01:15 on the next date.
    PostponeAskedRun(h.Task("late"), h.last, 90);  // Cancel with "remind in 90 minutes"
    EXPECT_EQ(h.Task("late").Run.PostponeHour, 1);
    EXPECT_EQ(h.Task("late").Run.PostponeMinute, 15);
    h.RunUntil("2026-03-06 01:15:00");
    EXPECT_TRUE(h.StartedAt("2026-03-06 01:15:00", "late"));
}

TEST(FinishTaskRun, Bookkeeping) {
    Harness h(WithPause(7));
    AgentTaskEntry plain = DailyTask("plain");
    plain.WatchFlags = 3;
    plain.Run.Flags = SetBit(0, run_bit::kPending);
    h.Add(plain);
    AgentTaskEntry now = DailyTask("now");
    now.Run.Flags = 0x27;  // pending, sound played, confirmed, run now
    h.Add(now);
    AgentTaskEntry repeating = DailyTask("repeating");
    repeating.RepeatActive = 1;
    repeating.Run.Flags = 0x03;
    h.Add(repeating);
    h.StartAt("2026-03-05 10:00:00");

    // A run-now finish clears every run flag and sets the pause counter to 1, so the next scan is
    // not held back.
    h.scheduler.FinishTaskRun(h.Task("now"));
    EXPECT_EQ(h.Task("now").Run.Flags, 0);  // no sound or confirmation left for a later run
    EXPECT_EQ(h.scheduler.PauseCounter(), 1);

    // A scheduled finish leaves flags 0x81, drops WatchFlags from 3 to 1, and reloads the counter
    // with the full pause of 7.
    h.scheduler.FinishTaskRun(h.Task("plain"));
    EXPECT_EQ(h.Task("plain").Run.Flags, 0x81);
    EXPECT_EQ(h.Task("plain").WatchFlags, 1);
    EXPECT_EQ(h.scheduler.PauseCounter(), 7);

    // A task in an active repeat series ends with no run flags.
    h.scheduler.FinishTaskRun(h.Task("repeating"));
    EXPECT_EQ(h.Task("repeating").Run.Flags, 0);
}

TEST(DayChange, ResetsFinishedTasksAndKeepsPendingOnes) {
    Harness h;
    AgentTaskEntry finished = Repeating(DailyTask("finished"), 1, 0, 4);
    finished.RepeatsLeft = 0;
    finished.Run.Flags = SetBit(0, run_bit::kFinishedToday);
    finished.Run.LastStartDay = 5;
    h.Add(finished);
    AgentTaskEntry pending = DailyTask("pending");
    pending.Run.Flags = SetBit(0, run_bit::kPending);
    pending.Run.LastStartDay = 5;
    h.Add(pending);
    // The host keeps "pending" waiting across midnight, so its start owed to the 5th is still open
    // when the date changes.
    h.host.waitingNames.insert("pending");
    h.StartAt("2026-03-05 23:59:58");
    h.RunUntil("2026-03-05 23:59:59.900");
    EXPECT_TRUE(h.host.starts.empty());
    h.TickAt("2026-03-06 00:00:00.000");
    // The finished task gets back all 4 repeats and starts at once on the new date.
    EXPECT_EQ(h.Task("finished").RepeatsLeft, 4);
    EXPECT_TRUE(h.StartedAt("2026-03-06 00:00:00", "finished"));
    EXPECT_TRUE(GetBit(h.Task("pending").Run.Flags, run_bit::kPending));  // a pending start survives midnight
    EXPECT_EQ(h.Task("pending").Run.LastStartDay, 5);  // the new date's run waits for it
    h.host.waitingNames.clear();
    h.RunUntil("2026-03-06 00:00:02");
    // The start owed to the 5th, then the 6th's own.
    EXPECT_TRUE(h.StartedAt("2026-03-06 00:00:01", "pending"));
    EXPECT_TRUE(h.StartedAt("2026-03-06 00:00:02", "pending"));
}

TEST(DayChange, DecidedByTheFullDate) {
    // Asleep from 15 January to 15 February: the same day of the month, yet a new day.
    Harness h;
    h.Add(DailyTask("daily"));
    // 15 January to 15 February has the same day of the month, so only a full-date comparison sees
    // a new day.
    h.StartAt("2026-01-15 22:59:58");
    h.TickAt("2026-01-15 22:59:59");
    h.TickAt("2026-02-15 08:00:00");
    EXPECT_TRUE(h.StartedAt("2026-02-15 08:00:00", "daily"));
    // The clock set back a day, to a date the task did not run on: it runs there; the
    // date it ran on does not run again; the next date runs as usual.
    h.TickAt("2026-02-14 08:00:01");
    // Back on the 15th, where the task already ran, nothing starts.
    h.TickAt("2026-02-15 08:00:02");
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-01-15 22:59:59 daily", "2026-02-15 08:00:00 daily",
                                                   "2026-02-14 08:00:01 daily"}));
    h.TickAt("2026-02-16 08:00:03");
    EXPECT_TRUE(h.StartedAt("2026-02-16 08:00:03", "daily"));
}

TEST(DayChange, WithNoTasksLoadedIsHarmless) {
    Harness h;
    h.StartAt("2026-03-05 23:59:58");
    // The date changes with no tasks loaded. A task added later still starts at the next scan.
    h.RunUntil("2026-03-06 09:59:59");
    h.Add(DailyTask("added"));
    h.RunUntil("2026-03-06 10:00:01");
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-06 10:00:00 added"}));
}

TEST(Midnight, MinuteWorkThenDayResetThenScanInOneTick) {
    Harness h;
    h.Add(ExactTask("midnight", 0, 0, 0));
    Reminder reminder;
    reminder.Text = "tea";
    reminder.Mode = ReminderMode::AtTimeOfDay;
    reminder.Hours = 0;
    reminder.Minutes = 0;
    h.scheduler.AddReminder(reminder);
    h.StartAt("2026-03-05 23:59:58");
    h.RunUntil("2026-03-05 23:59:59.950");
    h.host.events.clear();
    // One tick just after midnight fires the 00:00 reminder and starts the midnight task. The
    // reminder is the last event of that tick.
    h.TickAt("2026-03-06 00:00:00.050");
    EXPECT_TRUE(h.StartedAt("2026-03-06 00:00:00", "midnight"));
    EXPECT_EQ(h.host.events.back(), "2026-03-06 00:00:00 remind tea");
}

// Host calls that pump messages (a reminder's box, a start that opens a window) let the
// timer tick inside them. Left open across midnight, every task still runs once a day.
namespace {

// AfterTask builds a daily task in after-time mode at h:m, with no seconds set.
AgentTaskEntry AfterTask(const std::string& name, int h, int m) {
    AgentTaskEntry task = DailyTask(name);
    task.TimeOn = 1;
    task.TimeMode = rec::TimeAfter;
    task.TimeHour = static_cast<uint8_t>(h);
    task.TimeMinute = static_cast<uint8_t>(m);
    return task;
}

// StartUpTask builds a daily task whose date mode is "at system startup".
AgentTaskEntry StartUpTask(const std::string& name) {
    AgentTaskEntry task = DailyTask(name);
    task.DateMode = rec::DateAtSystemStartup;
    return task;
}

}  // namespace

TEST(NestedTicks, AReminderBoxOpenAcrossMidnight) {
    Harness h;
    h.Add(StartUpTask("startup"));
    h.Add(AfterTask("after0005", 0, 5));
    h.Add(ExactTask("exact0300", 3, 0));
    Reminder box;
    box.Text = "tea";
    box.Mode = ReminderMode::AtTimeOfDay;
    box.Hours = 23;
    box.Minutes = 59;
    h.scheduler.AddReminder(box);
    // The box is closed at 07:00:01 the next morning.
    h.host.remind = [&](const Reminder&) { h.RunUntil("2026-03-06 07:00:01"); };
    h.StartAt("2026-03-05 23:58:00");
    h.RunUntil("2026-03-06 09:00:00");
    // At 23:58, 00:05 is already behind in the day, so after0005 starts at once. Inside the box,
    // midnight starts "startup" again, after0005 at 00:05 and exact0300 at 03:00.
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 23:58:01 startup", "2026-03-05 23:58:02 after0005",
                                                   "2026-03-06 00:00:00 startup", "2026-03-06 00:05:00 after0005",
                                                   "2026-03-06 03:00:00 exact0300"}));
    // The next day goes on as any other.
    h.RunUntil("2026-03-07 03:00:00");
    // The next day adds one start of each of the three tasks: 5 plus 3 makes 8.
    EXPECT_EQ(Starts(h).size(), 8u);
    EXPECT_TRUE(h.StartedAt("2026-03-07 00:00:00", "startup"));
    EXPECT_TRUE(h.StartedAt("2026-03-07 00:05:00", "after0005"));
    EXPECT_TRUE(h.StartedAt("2026-03-07 03:00:00", "exact0300"));
}

TEST(NestedTicks, AStartWhoseWindowStaysOpenAcrossMidnight) {
    // The executor marks its task finished before its window opens, or once it closed.
    for (bool finishFirst : {true, false}) {
        SCOPED_TRACE(finishFirst);
        Harness h;
        h.Add(StartUpTask("startup"));
        h.Add(DailyTask("cleaner"));
        h.Add(AfterTask("after0005", 0, 5));
        bool windowShown = false;
        // Only the first "cleaner" start opens the window, which is simulated by nested ticks up
        // to 00:10. Every other start finishes at once.
        h.host.run = [&](AgentTaskEntry& task) {
            if (task.Name != "cleaner" || windowShown) {
                h.scheduler.FinishTaskRun(task);
                return kRunSucceeded;
            }
            windowShown = true;
            const TaskId id = task.Id;
            if (finishFirst) h.scheduler.FinishTaskRun(task);
            h.RunUntil("2026-03-06 00:10:00");  // the window is closed at 00:10
            // The task is looked up again by id, because the nested ticks cross midnight while the
            // window is open.
            if (!finishFirst) h.scheduler.FinishTaskRun(*h.tasks.Find(id));
            return kRunSucceeded;
        };
        h.StartAt("2026-03-05 23:59:50");
        h.RunUntil("2026-03-06 12:00:00");
        // In both orders, "cleaner" runs once on the 5th and again only after its window closes,
        // at 00:10:01.
        EXPECT_EQ(Starts(h), (std::vector<std::string>{
                                 "2026-03-05 23:59:51 startup", "2026-03-05 23:59:52 cleaner",
                                 "2026-03-05 23:59:53 after0005", "2026-03-06 00:00:00 startup",
                                 "2026-03-06 00:05:00 after0005", "2026-03-06 00:10:01 cleaner"}));
    }
}

TEST(ClockJumps, SummerTimeStartsAndEnds) {
    Harness h;
    h.scheduler.Options().HourlyChime = true;
    h.Add(ExactTask("exact0230", 2, 30));
    AgentTaskEntry after = DailyTask("after0230");
    after.TimeOn = 1;
    after.TimeMode = rec::TimeAfter;
    after.TimeHour = 2;
    after.TimeMinute = 30;
    h.Add(after);
    AgentTaskEntry window = DailyTask("window0200");
    window.TimeOn = 1;
    window.TimeMode = rec::TimeInPeriod;
    window.TimeHour = 2;
    window.EndHour = 2;
    window.EndMinute = 45;
    h.Add(window);
    // Spring forward: 01:59:59 is followed by 03:00:00. The clock moved on an hour: the
    // exact second it skipped is not caught up; the after-time task runs at once.
    h.StartAt("2026-03-29 01:59:58");
    h.TickAt("2026-03-29 01:59:59");
    h.RunUntil("2026-03-29 01:59:59.900");
    h.last = At("2026-03-29 02:59:59.900");
    h.RunUntil("2026-03-29 04:00:00");
    // The exact 02:30 and the 02:00 to 02:45 window were skipped by the jump, and only the
    // after-time task catches up, at 03:00:00.
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-29 03:00:00 after0230"}));
    int chimes = 0;
    for (const auto& e : h.host.events) chimes += e.find("chime") != std::string::npos;
    EXPECT_EQ(chimes, 2);  // 03:00 and 04:00

    // Fall back: 02:59:59 is followed by 02:00:00; the hour repeats but runs once.
    Harness f;
    f.scheduler.Options().HourlyChime = true;
    f.Add(ExactTask("exact0230", 2, 30));
    // This reuses the window task built for the first harness.
    f.Add(window);
    f.StartAt("2026-10-25 01:59:58");
    f.RunUntil("2026-10-25 02:59:59.900");
    // Moving h.last back replays 02:00 to 02:59. The window and exact tasks still run once, and
    // the repeated 02:00 gets no second chime.
    f.last = At("2026-10-25 01:59:59.900");
    f.RunUntil("2026-10-25 02:59:59.900");
    EXPECT_EQ(Starts(f), (std::vector<std::string>{"2026-10-25 02:00:00 window0200", "2026-10-25 02:30:00 exact0230"}));
    chimes = 0;
    for (const auto& e : f.host.events) chimes += e.find("chime") != std::string::npos;
    EXPECT_EQ(chimes, 1);
}

TEST(Reminders, DelaysAndTimesOfDay) {
    Harness h;
    auto add = [&](const char* text, ReminderMode mode, int hours, int minutes) {
        Reminder r;
        r.Text = text;
        r.Mode = mode;
        r.Hours = hours;
        r.Minutes = minutes;
        h.scheduler.AddReminder(r);
    };
    h.StartAt("2026-03-05 10:00:30");
    // Delays are counted from this first minute change at 10:00. That is why "ninety" fires at
    // 11:30 and not at 11:30:30.
    h.TickAt("2026-03-05 10:00:30.100");  // the first tick counts as a minute change
    add("one minute", ReminderMode::AfterDelay, 0, 1);
    add("ninety", ReminderMode::AfterDelay, 1, 30);
    // A delay of zero fires at the next minute change, together with "one minute".
    add("zero", ReminderMode::AfterDelay, 0, 0);
    add("noon", ReminderMode::AtTimeOfDay, 12, 0);
    h.host.events.clear();
    h.RunUntil("2026-03-05 12:30:00");
    std::vector<std::string> fired;
    for (const auto& e : h.host.events) {
        if (e.find(" remind ") != std::string::npos) fired.push_back(e);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"2026-03-05 10:01:00 remind one minute",
                                               "2026-03-05 10:01:00 remind zero",
                                               "2026-03-05 11:30:00 remind ninety",
                                               "2026-03-05 12:00:00 remind noon"}));
    // Every reminder is removed once it fires.
    EXPECT_EQ(h.scheduler.RemindersLeft(), 0);
    EXPECT_EQ(h.host.events.back(), "2026-03-05 12:00:00 remind noon");
}

TEST(TurnOff, CountsMinutesThenOpensTheTools) {
    Harness h;
    h.StartAt("2026-03-05 10:00:30");
    h.TickAt("2026-03-05 10:00:30.100");
    // With 5 there, one event each minute counts 4 down to 0, then the tools event carries the 3
    // and the countdown ends.
    h.scheduler.StartTurnOff({true, 5, 3, true});
    h.host.events.clear();
    h.RunUntil("2026-03-05 10:10:00");
    EXPECT_EQ(h.host.events, (std::vector<std::string>{"turn-off 4", "turn-off 3", "turn-off 2", "turn-off 1",
                                                       "turn-off 0", "tools 3 show"}));
    EXPECT_FALSE(h.scheduler.TurnOff().Active);
}

TEST(AutoLock, FirstLockAfterTheConfiguredMinutes) {
    SchedulerOptions options = Harness::NoPause();
    options.AutoLockOn = true;
    options.AutoLockMinutes = 30;
    options.LockAvailable = true;
    Harness h(options);
    h.StartAt("2026-03-05 10:00:30");
    h.RunUntil("2026-03-05 11:05:00");
    std::vector<std::string> locks;
    for (const auto& e : h.host.events) {
        if (e.find("lock") != std::string::npos) locks.push_back(e);
    }
    // The first tick is a minute change (10:00), then one count per minute.
    EXPECT_EQ(locks, (std::vector<std::string>{"2026-03-05 10:29:00 lock", "2026-03-05 10:59:00 lock"}));

    // Without a lock available, no lock event is written and no other event appears either.
    options.LockAvailable = false;
    Harness none(options);
    none.StartAt("2026-03-05 10:00:30");
    none.RunUntil("2026-03-05 11:05:00");
    EXPECT_TRUE(none.host.events.empty());
}

TEST(Animation, TheFirstAtOnceThenFourteenFramesEveryFiveSeconds) {
    SchedulerOptions options = Harness::NoPause();
    options.AnimateIcon = true;
    Harness h(options);
    h.StartAt("2026-03-05 10:00:00");
    h.RunUntil("2026-03-05 10:00:02");
    std::vector<std::string> icons(h.host.events.begin(), h.host.events.end());
    // The first animation runs at once and shows all 14 frames within two seconds, starting and
    // ending on the same frame.
    ASSERT_EQ(icons.size(), 14u);
    EXPECT_EQ(icons.front(), "icon QV1");
    EXPECT_EQ(icons[9], "icon QV91");
    EXPECT_EQ(icons.back(), "icon QV1");
    h.host.events.clear();
    // No frame appears before the next animation, which by 10:00:08 has shown its 14 frames again.
    h.RunUntil("2026-03-05 10:00:05.900");
    EXPECT_TRUE(h.host.events.empty());
    h.RunUntil("2026-03-05 10:00:08");
    EXPECT_EQ(h.host.events.size(), 14u);
    h.scheduler.StartTurnOff({true, 60, 1, false});
    h.host.events.clear();
    h.RunUntil("2026-03-05 10:00:14");
    ASSERT_GE(h.host.events.size(), 14u);
    // Once the turn-off has started, the animation begins with the turn-off frame.
    EXPECT_EQ(h.host.events.front(), "icon QVTURN");
}

TEST(Animation, AFreshlyShownIconWaitsFiveSecondsEvenMidAnimation) {
    SchedulerOptions options = Harness::NoPause();
    options.AnimateIcon = true;
    Harness h(options);
    h.StartAt("2026-03-05 10:00:00");
    h.RunUntil("2026-03-05 10:00:06.500");  // the second animation is under way
    ASSERT_FALSE(h.host.events.empty());
    // DelayAnimation(6) is called while the second animation is under way, at 10:00:06.5. No frame
    // follows until after 10:00:10.900, and the next animation starts from its first frame.
    h.scheduler.DelayAnimation(6);
    h.host.events.clear();
    h.RunUntil("2026-03-05 10:00:10.900");
    EXPECT_TRUE(h.host.events.empty());
    h.RunUntil("2026-03-05 10:00:11.100");
    ASSERT_FALSE(h.host.events.empty());
    EXPECT_EQ(h.host.events.front(), "icon QV1");
}

TEST(Reload, AnOpenRequestHoldsNoReloadAndATaskDueMeanwhileStartsOnTime) {
    Harness h;
    h.Add(ExactTask("ask", 9, 0));
    h.Add(ExactTask("due", 10, 0));
    h.StartAt("2026-03-05 09:59:58");
    h.TickAt("2026-03-05 09:59:58.100");
    // "ask" waits for the user's answer in its request window.
    h.Task("ask").Run.Flags = SetBit(SetBit(0, run_bit::kPending), run_bit::kAwaitingConfirmation);
    const TaskId askId = h.Task("ask").Id;
    h.RunUntil("2026-03-05 09:59:59");
    h.scheduler.RequestReload();  // the main program saved a task
    EXPECT_EQ(h.host.reloads, 1);
    EXPECT_EQ(h.scheduler.State(), SchedulerState::Idle);
    h.RunUntil("2026-03-05 10:00:02");
    // The due task still starts at 10:00:00, after the reload.
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 10:00:00 due"}));
    // The request still belongs to the same task, which keeps waiting for its answer.
    EXPECT_EQ(h.Task("ask").Id, askId);
    EXPECT_TRUE(GetBit(h.Task("ask").Run.Flags, run_bit::kAwaitingConfirmation));
}

TEST(Reload, DuringAStartItComesAtTheNextTickAndTheStartEndsOnItsIdentity) {
    Harness h;
    h.Add(ExactTask("cleaner", 10, 0));
    h.Add(ExactTask("other", 10, 0, 1));
    h.host.run = [&](AgentTaskEntry& task) {
        // The identity is saved before the reload, because the reload can rebuild the task list
        // under the reference.
        const TaskIdentity self = IdentityOf(task);
        h.scheduler.FinishTaskRun(task);
        if (self.Name != "cleaner") return kRunSucceeded;
        h.scheduler.RequestReload();  // e.g. the main program saved a task meanwhile
        // A reload requested during a start is held until a later tick; it is not done inside the
        // host call.
        EXPECT_EQ(h.host.reloads, 0);
        // The cleaner's own message loop: the agent's ticks go on, and so does the schedule.
        for (int i = 1; i <= 20; ++i) h.TickAt(AddMilliseconds(At("2026-03-05 10:00:00"), i * 100));
        EXPECT_EQ(h.host.reloads, 1);
        const AgentTaskEntry* after = h.tasks.Find(self.Id);
        EXPECT_NE(after, nullptr);
        // After the reload the task is found again by its id and keeps its finished-today bit.
        if (after != nullptr) EXPECT_TRUE(GetBit(after->Run.Flags, run_bit::kFinishedToday));
        return kRunSucceeded;
    };
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:03");
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 10:00:00 cleaner", "2026-03-05 10:00:01 other"}));
    // "other" is started by a nested tick inside the cleaner's call, so its follow-up comes first.
    EXPECT_EQ(h.host.afterRuns, (std::vector<std::string>{"other ok", "cleaner ok"}));
    EXPECT_EQ(h.host.reloads, 1);
}

TEST(Reload, ANestedTickDoesNotStartTheTaskBeingStarted) {
    Harness h;
    h.Add(ExactTask("cleaner", 10, 0));
    h.Add(ExactTask("other", 10, 0));
    int depth = 0;
    h.host.run = [&](AgentTaskEntry& task) {
        ++depth;
        if (task.Name == "cleaner") {
            // The cleaner's own loop runs for a while; the agent's ticks go on.
            for (int i = 1; i <= 30; ++i) h.TickAt(AddMilliseconds(At("2026-03-05 10:00:00"), i * 100));
        }
        h.scheduler.FinishTaskRun(h.Task(task.Name));
        --depth;
        return kRunSucceeded;
    };
    h.StartAt("2026-03-05 09:59:58");
    h.RunUntil("2026-03-05 10:00:00");
    // Each task starts once: the cleaner at 10:00:00 and "other" in a nested tick at 10:00:01.
    EXPECT_EQ(Starts(h), (std::vector<std::string>{"2026-03-05 10:00:00 cleaner", "2026-03-05 10:00:01 other"}));
}
