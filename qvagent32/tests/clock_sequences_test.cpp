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
          "2026-03-09 21:00:06 after0900", "2026-03-10 09:00:00 after0900", "2026-03-11 09:00:00 after0900",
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
         {"2026-03-06 09:00:00 after0900", "2026-03-05 12:00:01 after0900", "2026-03-07 09:00:00 after0900"}},
        {"a day ahead and back: the skipped-to date keeps its run",
         {After("after0900", 9, 0)},
         {{"2026-03-05 08:59:58", "2026-03-05 10:00:00"},
          {"2026-03-06 10:00:00", "2026-03-06 10:00:05"},
          {"2026-03-05 10:00:05", "2026-03-06 12:00:00"}},
         {"2026-03-05 09:00:00 after0900", "2026-03-06 10:00:01 after0900"}},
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
            if (!GetBit(task.RunFlags, run_bit::kConfirmed)) {
                asked.push_back(Format(h.host.now));
                task.RunFlags = SetBit(task.RunFlags, run_bit::kAwaitingConfirmation);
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
        EXPECT_TRUE(GetBit(h.Task("ask").RunFlags, run_bit::kAwaitingConfirmation));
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
