// The tick against clocks that go back and forth, answers that come after midnight and
// scans that come late: each scheduled run once per date, none lost.
#include "sim_clock.h"

#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <map>

using namespace agent;
using namespace agent::test;
using control::GetBit;
using control::SetBit;

namespace {

AgentTaskEntry Timed(const std::string& name, uint8_t mode, int h, int m, int s = 0) {
    return agent::test::Timed(DailyTask(name), mode, h, m, s);
}

AgentTaskEntry After(const std::string& name, int h, int m) { return Timed(name, rec::TimeAfter, h, m); }

AgentTaskEntry Period(const std::string& name, int h, int m, int endH, int endM) {
    AgentTaskEntry task = Timed(name, rec::TimeInPeriod, h, m);
    task.EndHour = static_cast<uint8_t>(endH);
    task.EndMinute = static_cast<uint8_t>(endM);
    return task;
}

AgentTaskEntry MondaysAfter(const std::string& name, int h, int m) {
    AgentTaskEntry task = After(name, h, m);
    task.DateMode = rec::DateEveryWeek;
    task.WeekdayFlags[0] = 1;
    return task;
}

// One run of the clock: ticks from `from` to `to`; the clock is set between two runs.
struct ClockRun {
    const char* from;
    const char* to;
};

struct ClockCase {
    const char* name;
    std::vector<AgentTaskEntry> tasks;
    std::vector<ClockRun> clock;
    std::vector<std::string> starts;
};

}  // namespace

// 2026-03-08 is a Sunday.
TEST(ClockSequences, EachDateRunsEachTaskOnceWhateverWayTheClockMoves) {
    const ClockCase cases[] = {
        {"a clock a year ahead, set right: the following dates run as usual",
         {After("after0900", 9, 0)},
         {{"2027-03-09 21:00:00", "2027-03-09 21:00:05"}, {"2026-03-09 21:00:05", "2026-03-12 12:00:00"}},
         {"2027-03-09 21:00:01 after0900",
          // The 9th has no run of its own on the corrected clock.
          "2026-03-09 21:00:05 after0900", "2026-03-10 09:00:00 after0900", "2026-03-11 09:00:00 after0900",
          "2026-03-12 09:00:00 after0900"}},
        {"Monday after a set-back to Sunday",
         {MondaysAfter("monday0900", 9, 0), After("daily0900", 9, 0)},
         {{"2026-03-08 08:59:58", "2026-03-09 00:30:00"}, {"2026-03-08 22:00:00", "2026-03-09 09:00:05"}},
         {"2026-03-08 09:00:00 daily0900", "2026-03-09 09:00:00 monday0900", "2026-03-09 09:00:01 daily0900"}},
        {"one hour back across midnight, evening tasks",
         {After("after2300", 23, 0), Period("2300to2359", 23, 0, 23, 59)},
         {{"2026-03-05 22:59:58", "2026-03-06 00:04:00"}, {"2026-03-05 23:04:00", "2026-03-07 00:30:00"}},
         {"2026-03-05 23:00:00 after2300", "2026-03-05 23:00:01 2300to2359", "2026-03-06 23:00:00 after2300",
          "2026-03-06 23:00:01 2300to2359"}},
        {"a day back at noon, both dates run before",
         {After("after0900", 9, 0)},
         {{"2026-03-05 08:59:58", "2026-03-06 12:00:00"}, {"2026-03-05 12:00:00", "2026-03-07 09:00:05"}},
         {"2026-03-05 09:00:00 after0900", "2026-03-06 09:00:00 after0900", "2026-03-07 09:00:00 after0900"}},
        {"a day back at noon to a date the agent did not see",
         {After("after0900", 9, 0)},
         {{"2026-03-06 08:59:58", "2026-03-06 12:00:00"}, {"2026-03-05 12:00:00", "2026-03-07 09:00:05"}},
         {"2026-03-06 09:00:00 after0900", "2026-03-05 12:00:00 after0900", "2026-03-07 09:00:00 after0900"}},
        {"a day ahead and back: the skipped-to date keeps its run",
         {After("after0900", 9, 0)},
         {{"2026-03-05 08:59:58", "2026-03-05 10:00:00"},
          {"2026-03-06 10:00:00", "2026-03-06 10:00:05"},
          {"2026-03-05 10:00:05", "2026-03-06 12:00:00"}},
         {"2026-03-05 09:00:00 after0900", "2026-03-06 10:00:00 after0900"}},
        {"set back within the date: no exact second twice",
         {Timed("t0", rec::TimeExact, 10, 0, 0), Timed("t1", rec::TimeExact, 10, 0, 1)},
         {{"2026-03-05 09:59:58", "2026-03-05 10:00:10"}, {"2026-03-05 09:59:00", "2026-03-05 10:00:10"}},
         {"2026-03-05 10:00:00 t0", "2026-03-05 10:00:01 t1"}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        for (const AgentTaskEntry& task : c.tasks) h.Add(task);
        h.StartAt(c.clock.front().from);
        for (std::size_t i = 0; i < c.clock.size(); ++i) {
            if (i > 0) h.TickAt(c.clock[i].from);  // the clock is set
            h.RunUntil(c.clock[i].to, 500);
        }
        EXPECT_EQ(h.host.starts, c.starts);
    }
}

// A task that asks before its run, asked before midnight and answered after: the answer
// is for the date it was asked on, and the new date asks again for its own run.
TEST(ClockSequences, ARequestAnsweredAfterMidnightLeavesTheNewDatesRun) {
    const struct {
        const char* name;
        void (*answer)(AgentTaskEntry&);
        std::vector<std::string> asked;
        std::vector<std::string> ran;
    } cases[] = {
        {"OK", ConfirmAskedRun, {"2026-03-05 23:58:31", "2026-03-06 00:03:52"}, {"2026-03-06 00:03:51"}},
        {"not now", DeclineAskedRun, {"2026-03-05 23:58:31", "2026-03-06 00:03:51"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        AgentTaskEntry asking = DailyTask("ask");
        asking.AskBeforeRun = 1;
        h.Add(asking);
        std::vector<std::string> asked;
        std::vector<std::string> ran;
        h.host.run = [&](AgentTaskEntry& task) {
            if (!GetBit(task.Run.Flags, run_bit::kConfirmed)) {
                asked.push_back(Format(h.host.now));
                task.Run.Flags = SetBit(task.Run.Flags, run_bit::kAwaitingConfirmation);
                return kRunDeferred;
            }
            ran.push_back(Format(h.host.now));
            h.scheduler.FinishTaskRun(task);
            return kRunSucceeded;
        };
        h.StartAt("2026-03-05 23:58:30");
        h.RunUntil("2026-03-06 00:03:50");
        c.answer(h.Task("ask"));
        h.RunUntil("2026-03-06 00:10:00");
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(ran, c.ran);
        // The new date's run waits for its own answer.
        EXPECT_TRUE(GetBit(h.Task("ask").Run.Flags, run_bit::kAwaitingConfirmation));
    }
}

// A scan held back (by a send to a program that stopped answering, a start, a busy
// machine) still starts every exact-time task whose second went by, each once.
TEST(ClockSequences, ALateScanStartsEveryExactSecondThatWentBy) {
    const struct {
        const char* name;
        const char* heldFrom;
        const char* heldTo;
        bool performanceOffWhileHeld;
        int started;  // of the 18 tasks at 10:00:00 .. 10:00:17
    } cases[] = {
        {"held 7 s over the first seconds", "2026-03-05 09:59:58", "2026-03-05 10:00:05", false, 18},
        {"held 5 s in the middle", "2026-03-05 10:00:03", "2026-03-05 10:00:08", false, 18},
        {"held over all of them", "2026-03-05 09:59:50", "2026-03-05 10:00:30", false, 18},
        {"tasks off meanwhile: nothing is owed", "2026-03-05 09:59:58", "2026-03-05 10:00:05", true, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        for (int s = 0; s < 18; ++s) h.Add(Timed("t" + std::to_string(s), rec::TimeExact, 10, 0, s));
        h.StartAt("2026-03-05 09:59:40");
        h.RunUntil(c.heldFrom);
        if (c.performanceOffWhileHeld) {
            h.scheduler.Options().Performance = false;
            h.TickAt(AddMilliseconds(h.last, 1000));
            h.RunUntil(c.heldTo);
            h.scheduler.Options().Performance = true;
        } else {
            h.TickAt(c.heldTo);  // the first tick after the hold
        }
        h.RunUntil("2026-03-05 10:01:00");
        std::map<std::string, int> runs;
        for (const std::string& start : h.host.starts) ++runs[start.substr(20)];
        EXPECT_EQ(static_cast<int>(runs.size()), c.started);
        for (const auto& [name, count] : runs) EXPECT_EQ(count, 1) << name;
        // The latest second always starts.
        EXPECT_EQ(runs.count("t17"), 1u);
    }
}

// Only a scan at most 60 s after the one before catches up the exact seconds that went
// by, each once and for its own date, midnight or not; a longer gap (a sleep, a clock
// moved on) catches nothing up, and the scan's own second still counts.
TEST(ClockSequences, ALateScanCatchesUpAtMostSixtySecondsEachSecondForItsOwnDate) {
    const ClockCase cases[] = {
        {"a sleep within the date: nothing of the gap, an after-time task runs at wake",
         {Timed("exact1200", rec::TimeExact, 12, 0, 0), Timed("exact1300", rec::TimeExact, 13, 0, 0),
          After("after0900", 9, 0)},
         {{"2026-03-05 08:00:00", "2026-03-05 08:00:05"}, {"2026-03-05 17:00:00", "2026-03-05 17:00:10"}},
         {"2026-03-05 17:00:00 after0900 for 20260305"}},
        {"a tick held 50 s: its exact seconds start, one a scan",
         {Timed("t0", rec::TimeExact, 10, 0, 0), Timed("t20", rec::TimeExact, 10, 0, 20),
          Timed("t45", rec::TimeExact, 10, 0, 45)},
         {{"2026-03-05 09:59:50", "2026-03-05 09:59:58"}, {"2026-03-05 10:00:48", "2026-03-05 10:01:00"}},
         {"2026-03-05 10:00:48 t0 for 20260305", "2026-03-05 10:00:49 t20 for 20260305",
          "2026-03-05 10:00:50 t45 for 20260305"}},
        {"held exactly 60 s: the first and the last second start",
         {Timed("t0", rec::TimeExact, 10, 0, 0), Timed("t58", rec::TimeExact, 10, 0, 58)},
         {{"2026-03-05 09:59:50", "2026-03-05 09:59:58"}, {"2026-03-05 10:00:58", "2026-03-05 10:01:05"}},
         {"2026-03-05 10:00:58 t0 for 20260305", "2026-03-05 10:00:59 t58 for 20260305"}},
        {"held 61 s: nothing caught up, the scan's own second starts",
         {Timed("t0", rec::TimeExact, 10, 0, 0), Timed("t59", rec::TimeExact, 10, 0, 59)},
         {{"2026-03-05 09:59:50", "2026-03-05 09:59:58"}, {"2026-03-05 10:00:59", "2026-03-05 10:01:05"}},
         {"2026-03-05 10:00:59 t59 for 20260305"}},
        {"a tick held 6 s across midnight: each second for its own date, and each date once",
         {Timed("t235959", rec::TimeExact, 23, 59, 59), Timed("t000000", rec::TimeExact, 0, 0, 0),
          Timed("t000002", rec::TimeExact, 0, 0, 2)},
         {{"2026-03-05 23:59:50", "2026-03-05 23:59:57"}, {"2026-03-06 00:00:03", "2026-03-07 00:00:05"}},
         {"2026-03-06 00:00:03 t235959 for 20260305", "2026-03-06 00:00:04 t000000 for 20260306",
          "2026-03-06 00:00:05 t000002 for 20260306", "2026-03-06 23:59:59 t235959 for 20260306",
          "2026-03-07 00:00:00 t000000 for 20260307", "2026-03-07 00:00:02 t000002 for 20260307"}},
        {"a year's end held 6 s",
         {Timed("t235959", rec::TimeExact, 23, 59, 59), Timed("t000001", rec::TimeExact, 0, 0, 1)},
         {{"2026-12-31 23:59:50", "2026-12-31 23:59:56"}, {"2027-01-01 00:00:02", "2027-01-01 00:00:05"}},
         {"2027-01-01 00:00:02 t235959 for 20261231", "2027-01-01 00:00:03 t000001 for 20270101"}},
        {"a clock moved on 90 s across midnight: nothing of the gap",
         {Timed("t235959", rec::TimeExact, 23, 59, 59), Timed("t000030", rec::TimeExact, 0, 0, 30)},
         {{"2026-03-05 23:59:20", "2026-03-05 23:59:30"}, {"2026-03-06 00:01:00", "2026-03-06 00:01:05"}},
         {}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        for (const AgentTaskEntry& task : c.tasks) h.Add(task);
        std::vector<std::string> starts;
        h.host.run = [&](AgentTaskEntry& task) {
            starts.push_back(Format(h.host.now) + " " + task.Name + " for " + std::to_string(task.Run.Date));
            h.scheduler.FinishTaskRun(task);
            return kRunSucceeded;
        };
        h.StartAt(c.clock.front().from);
        for (std::size_t i = 0; i < c.clock.size(); ++i) {
            if (i > 0) h.TickAt(c.clock[i].from);  // the first tick after the hold
            h.RunUntil(c.clock[i].to, 500);
        }
        EXPECT_EQ(starts, c.starts);
    }
}

namespace {

// A task that asks before it runs, and what it asked and ran with the date each is for.
struct AskingHarness {
    Harness h;
    std::vector<std::string> asked;
    std::vector<std::string> ran;

    explicit AskingHarness(AgentTaskEntry task) {
        task.AskBeforeRun = 1;
        h.Add(task);
        h.host.run = [this](AgentTaskEntry& t) {
            const std::string line = Format(h.host.now) + " for " + std::to_string(t.Run.Date);
            if (!GetBit(t.Run.Flags, run_bit::kConfirmed)) {
                asked.push_back(line);
                t.Run.Flags = SetBit(t.Run.Flags, run_bit::kAwaitingConfirmation);
                return kRunDeferred;
            }
            ran.push_back(line);
            h.scheduler.FinishTaskRun(t);
            return kRunSucceeded;
        };
    }
    AgentTaskEntry& Task() { return h.tasks.Entries().front(); }
};

}  // namespace

// "Remind later" whose minute the clock skips (a sleep, a clock set forward): the put-off
// run comes at the first scan at or after its time, and it never holds back the task's
// run of a later date.
TEST(ClockSequences, APutOffRunComesAtTheFirstScanFromItsTimeAndHoldsBackNoLaterDate) {
    const struct {
        const char* name;
        AgentTaskEntry task;
    } cases[] = {{"a time window 09:00-09:20", Period("window", 9, 0, 9, 20)},
                 {"daily after 09:00", After("after", 9, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AskingHarness a(c.task);
        a.h.StartAt("2026-12-14 08:59:55");
        a.h.RunUntil("2026-12-14 09:00:10");
        PostponeAskedRun(a.Task(), a.h.last, 30);  // remind in 30 minutes: 09:30
        a.h.RunUntil("2026-12-14 09:09:50");
        a.h.TickAt("2026-12-14 10:09:50");  // the laptop was closed an hour
        a.h.RunUntil("2026-12-14 10:10:00");
        ConfirmAskedRun(a.Task());
        a.h.RunUntil("2026-12-15 09:00:10");
        EXPECT_EQ(a.asked, (std::vector<std::string>{"2026-12-14 09:00:00 for 20261214",
                                                     "2026-12-14 10:09:50 for 20261214",
                                                     "2026-12-15 09:00:00 for 20261215"}));
        EXPECT_EQ(a.ran, (std::vector<std::string>{"2026-12-14 10:10:01 for 20261214"}));
    }

    // Put off past midnight: the new date asks for its own run at its time, and the
    // earlier date's put-off run still comes at its own time.
    AskingHarness a(After("after0005", 0, 5));
    a.h.StartAt("2026-12-14 23:57:55");
    a.h.RunUntil("2026-12-14 23:58:00");
    PostponeAskedRun(a.Task(), a.h.last, 45);  // 00:43
    a.h.RunUntil("2026-12-15 00:06:00");
    ConfirmAskedRun(a.Task());
    a.h.RunUntil("2026-12-15 00:50:00");
    EXPECT_EQ(a.asked, (std::vector<std::string>{"2026-12-14 23:57:56 for 20261214", "2026-12-15 00:05:00 for 20261215",
                                                 "2026-12-15 00:43:00 for 20261214"}));
    EXPECT_EQ(a.ran, (std::vector<std::string>{"2026-12-15 00:06:01 for 20261215"}));
}
