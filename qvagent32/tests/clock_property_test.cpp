// Seeded random clock sequences against the scheduling rules, restated here on their own:
// ticks of 0.1 s to 173 s, clocks moved on a little or by days, set back, midnights,
// month and year ends, and tasks that ask before they run, answered OK, "Not now" or
// "remind later" after a random while. The rules:
// - a task's scheduled run comes at most once per date, only on a date its schedule
//   names and only inside its time (an exact second, after a time, in a window);
// - a tick in another second than the one before scans;
// - a scan at most 60 s after the one before covers every exact second that went by, each
//   for its own date; after a longer gap (or a clock set back) only its own second;
// - a run is due at the scan that covers it, unless a run of the task is under way
//   (waiting to start, asking, confirmed and waiting to start);
// - a put-off run falls due at the first scan from its minute on at which no run of the
//   task is under way, never earlier, and a put-off waiting holds back nothing;
// - due runs start one per scan, so a run due starts within a few scans.
#include "sim_clock.h"

#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace agent;
using namespace agent::test;
using control::GetBit;
using control::SetBit;

namespace {

constexpr int kScenarios = 2000;
constexpr int kStepsPerScenario = 400;

int SecondOfDay(const ClockTime& t) { return (t.hour * 60 + t.minute) * 60 + t.second; }
int MinuteOfDay(int h, int m) { return h * 60 + m; }

// That second of the reading's date.
ClockTime AtSecond(const ClockTime& date, int second) {
    return AddMilliseconds(At(Format(date).substr(0, 10) + " 00:00:00"), second * 1000LL);
}

// The task's schedule names this date.
bool OnItsDate(const AgentTaskEntry& task, const ClockTime& date) {
    const int32_t day = DayNumber(date);
    if (day < DayNumber(task.StartDay, task.StartMonth, task.StartYear)) return false;
    if (task.DateMode == rec::DateEveryWeek) return task.WeekdayFlags[WeekdayMon1(day) - 1] != 0;
    const int32_t days = day - DayNumber(task.StartDay, task.StartMonth, task.StartYear);
    return days < 1 || days % task.EveryN == 0;
}

// The date of an after-time or window task's run at this reading, if its time holds.
bool InItsTime(const AgentTaskEntry& task, const ClockTime& now) {
    const int current = MinuteOfDay(now.hour, now.minute);
    const int begin = MinuteOfDay(task.TimeHour, task.TimeMinute);
    if (task.TimeMode == rec::TimeAfter) return current >= begin;
    const int end = MinuteOfDay(task.EndHour, task.EndMinute);
    return begin <= end ? current >= begin && current <= end : current >= begin || current <= end;
}

enum class Phase { Free, Due, Asking, Confirmed };
enum class Answer { Ok, NotNow, Later };

struct Owed {
    int64_t date = 0;
    int deadline = 0;  // scan index by which it must have started
    bool putOff = false;
    std::string why;
};

struct PutOff {
    int64_t date = 0;
    int64_t dueMinute = 0;
};

// What the rules say of one task, followed along the sequence.
struct TaskModel {
    Phase phase = Phase::Free;
    int64_t runDate = 0;            // the date of the run under way
    std::set<int64_t> datesTaken;   // dates whose run was due
    std::vector<PutOff> putOffs;
    std::vector<Owed> owed;
    int answerAtTick = -1;
    Answer answer = Answer::Ok;
    int laterMinutes = 0;
};

struct Start {
    std::string task;
    int64_t date;
    bool confirmedRun;
};

class Scenario {
public:
    explicit Scenario(uint32_t seed) : random_(seed), seed_(seed) {}

    void Run() {
        MakeTasks();
        ClockTime now = Beginning();
        h_.StartAt(now);
        lastSecond_ = SecondSerial(now);
        for (int step = 0; step < kStepsPerScenario && failures_.empty(); ++step) {
            now = NextReading(now);
            TickAt(now);
        }
        // Then time runs on evenly for a while, so what is owed can come.
        for (int step = 0; step < 300 && failures_.empty(); ++step) {
            now = AddMilliseconds(now, 1000);
            TickAt(now);
        }
    }

    const std::vector<std::string>& Failures() const { return failures_; }
    std::string Trace() const {
        std::ostringstream out;
        out << "seed " << seed_ << "\n";
        const std::size_t from = trace_.size() > 40 ? trace_.size() - 40 : 0;
        for (std::size_t i = from; i < trace_.size(); ++i) out << trace_[i] << "\n";
        return out.str();
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void MakeTasks() {
        const int count = Uniform(2, 6);
        for (int i = 0; i < count; ++i) {
            AgentTaskEntry task = DailyTask("task" + std::to_string(i));
            task.TimeOn = 1;
            const int kind = Uniform(0, 9);
            // Mostly exact seconds, near midnight or near the scenario's start.
            task.TimeMode = kind < 6 ? rec::TimeExact : kind < 8 ? rec::TimeAfter : rec::TimeInPeriod;
            const int second = Uniform(0, 1) ? (86400 + Uniform(-240, 240)) % 86400 : Uniform(0, 86399);
            task.TimeHour = static_cast<uint8_t>(second / 3600);
            task.TimeMinute = static_cast<uint8_t>(second / 60 % 60);
            task.TimeSecond = static_cast<uint8_t>(second % 60);
            const int end = (second / 60 + Uniform(0, 90)) % 1440;  // may cross midnight
            task.EndHour = static_cast<uint8_t>(end / 60);
            task.EndMinute = static_cast<uint8_t>(end % 60);
            const int dates = Uniform(0, 3);
            if (dates == 1) task.EveryN = 2;
            if (dates == 2) {
                task.DateMode = rec::DateEveryWeek;
                for (uint8_t& flag : task.WeekdayFlags) flag = static_cast<uint8_t>(Uniform(0, 1));
            }
            task.AskBeforeRun = static_cast<uint8_t>(Uniform(0, 2) == 0 ? 0 : 1);
            h_.Add(task);
            models_.emplace_back();
        }
        h_.host.run = [this](AgentTaskEntry& task) {
            const bool confirmed = GetBit(task.Run.Flags, run_bit::kConfirmed) != 0;
            starts_.push_back({task.Name, task.Run.Date, confirmed});
            if (task.AskBeforeRun && !confirmed) {
                task.Run.Flags = SetBit(task.Run.Flags, run_bit::kAwaitingConfirmation);
                return kRunDeferred;
            }
            h_.scheduler.FinishTaskRun(task);
            return kRunSucceeded;
        };
    }

    ClockTime Beginning() {
        static const char* const starts[] = {"2026-03-31 23:56:00", "2026-12-31 23:55:30", "2027-02-28 23:57:00",
                                             "2028-02-28 23:58:10", "2026-06-15 11:58:00", "2026-09-30 23:59:00"};
        ClockTime start = At(starts[Uniform(0, 5)]);
        return AddMilliseconds(start, Uniform(0, 600) * 100);
    }

    ClockTime NextReading(const ClockTime& now) {
        const int kind = Uniform(0, 99);
        if (kind < 45) return AddMilliseconds(now, Uniform(1, 12) * 100);                 // the timer
        if (kind < 75) return AddMilliseconds(now, Uniform(1000, 60000));                 // held up to 60 s
        if (kind < 85) return AddMilliseconds(now, Uniform(60001, 173000));               // held longer
        if (kind < 90) return AddMilliseconds(now, Uniform(60, 7200) * 1000LL);           // moved on
        if (kind < 91) return AddMilliseconds(now, Uniform(3600, 2 * 86400) * 1000LL);    // slept for days
        if (kind < 97) return AddMilliseconds(now, -Uniform(1, 600) * 1000LL);            // set back a little
        return AddMilliseconds(now, -Uniform(600, 2 * 86400) * 1000LL);                   // set back far
    }

    void Fail(const std::string& what) { failures_.push_back(Format(h_.host.now) + " " + what); }

    void Answer() {
        for (std::size_t i = 0; i < models_.size(); ++i) {
            TaskModel& model = models_[i];
            if (model.phase != Phase::Asking || model.answerAtTick != tick_) continue;
            AgentTaskEntry& task = h_.tasks.Entries()[i];
            switch (model.answer) {
            case Answer::Ok:
                ConfirmAskedRun(task);
                model.phase = Phase::Confirmed;
                trace_.push_back(task.Name + " answered OK");
                break;
            case Answer::NotNow:
                DeclineAskedRun(task);
                model.phase = Phase::Free;
                trace_.push_back(task.Name + " answered not now");
                break;
            case Answer::Later: {
                // The window's clock is the last reading.
                PostponeAskedRun(task, h_.last, model.laterMinutes);
                const int64_t due = MinuteSerial(h_.last) + model.laterMinutes;
                auto same = std::find_if(model.putOffs.begin(), model.putOffs.end(),
                                         [&](const PutOff& p) { return p.date == model.runDate; });
                if (same != model.putOffs.end()) model.putOffs.erase(same);
                model.putOffs.push_back({model.runDate, due});
                model.phase = Phase::Free;
                trace_.push_back(task.Name + " answered later " + std::to_string(model.laterMinutes));
                break;
            }
            }
        }
    }

    // What the scan at `now` owes, by the rules, from the state before it.
    void Expect(const ClockTime& now) {
        const int64_t gap = scanned_ ? SecondSerial(now) - SecondSerial(lastScan_) : 0;
        const bool catchUp = gap > 0 && gap <= 60;
        // Each task has one run under way at most, and an asked run starts twice (the
        // question, then the run): a run owed starts within twice as many scans as tasks.
        const int deadline = scanIndex_ + 2 * static_cast<int>(models_.size());
        for (std::size_t i = 0; i < models_.size(); ++i) {
            TaskModel& model = models_[i];
            const AgentTaskEntry& task = h_.tasks.Entries()[i];
            if (model.phase != Phase::Free) continue;
            // A put-off run that has fallen due comes first.
            auto putOff = model.putOffs.end();
            for (auto p = model.putOffs.begin(); p != model.putOffs.end(); ++p) {
                if (p->dueMinute <= MinuteSerial(now) && (putOff == model.putOffs.end() || p->dueMinute < putOff->dueMinute))
                    putOff = p;
            }
            if (putOff != model.putOffs.end()) {
                Owe(model, {putOff->date, deadline, true, "put-off run"});
                model.putOffs.erase(putOff);
                continue;
            }
            ClockTime slot = now;
            if (task.TimeMode == rec::TimeExact) {
                const int at = (task.TimeHour * 60 + task.TimeMinute) * 60 + task.TimeSecond;
                const int nowSecond = SecondOfDay(now);
                if (at == nowSecond) {
                    slot = AtSecond(now, at);
                } else if (!catchUp) {
                    continue;
                } else if (DateKey(lastScan_) == DateKey(now)) {
                    if (at <= SecondOfDay(lastScan_) || at > nowSecond) continue;
                    slot = AtSecond(now, at);
                } else if (at <= nowSecond) {
                    slot = AtSecond(now, at);
                } else if (at > SecondOfDay(lastScan_)) {
                    slot = AtSecond(lastScan_, at);
                } else {
                    continue;
                }
            } else if (!InItsTime(task, now)) {
                continue;
            }
            const int64_t date = DateKey(slot);
            if (model.datesTaken.count(date) != 0 || !OnItsDate(task, slot)) continue;
            Owe(model, {date, deadline, false, "run of " + Format(slot)});
            model.datesTaken.insert(date);
        }
    }

    void Owe(TaskModel& model, Owed owed) {
        model.phase = Phase::Due;
        model.runDate = owed.date;
        model.owed.push_back(std::move(owed));
    }

    // What the tick started, against what the rules owed.
    void Check() {
        for (const Start& start : starts_) {
            const std::size_t i = std::stoul(start.task.substr(4));
            TaskModel& model = models_[i];
            const AgentTaskEntry& task = h_.tasks.Entries()[i];
            trace_.push_back(Format(h_.host.now) + " start " + start.task + " for " + std::to_string(start.date) +
                             (start.confirmedRun ? " (confirmed)" : ""));
            if (start.confirmedRun) {
                if (model.phase != Phase::Confirmed || start.date != model.runDate)
                    Fail(start.task + " ran without an OK for " + std::to_string(start.date));
                model.phase = Phase::Free;
                continue;
            }
            auto owed = std::find_if(model.owed.begin(), model.owed.end(),
                                     [&](const Owed& o) { return o.date == start.date; });
            if (owed == model.owed.end()) {
                Fail(start.task + " started for " + std::to_string(start.date) + " with nothing owed");
                continue;
            }
            model.owed.erase(owed);
            if (task.AskBeforeRun) {
                model.phase = Phase::Asking;
                model.answerAtTick = tick_ + Uniform(1, 60);
                const int choice = Uniform(0, 2);
                model.answer = choice == 0 ? Answer::Ok : choice == 1 ? Answer::NotNow : Answer::Later;
                model.laterMinutes = Uniform(0, 99);
            } else {
                model.phase = Phase::Free;
            }
        }
        starts_.clear();
        for (std::size_t i = 0; i < models_.size(); ++i) {
            for (const Owed& owed : models_[i].owed) {
                if (owed.deadline < scanIndex_)
                    Fail("task" + std::to_string(i) + " lost its " + owed.why + " for " + std::to_string(owed.date));
            }
        }
    }

    void TickAt(const ClockTime& now) {
        ++tick_;
        Answer();
        const bool scan = SecondSerial(now) != lastSecond_;
        lastSecond_ = SecondSerial(now);
        if (scan) {
            ++scanIndex_;
            Expect(now);
        }
        trace_.push_back(Format(now) + (scan ? " scan" : ""));
        h_.TickAt(now);
        if (scan) {
            lastScan_ = now;
            scanned_ = true;
        }
        Check();
    }

    std::mt19937 random_;
    uint32_t seed_;
    Harness h_;
    std::vector<TaskModel> models_;
    std::vector<Start> starts_;
    std::vector<std::string> failures_;
    std::vector<std::string> trace_;
    int tick_ = 0;
    int scanIndex_ = 0;
    int64_t lastSecond_ = -1;
    bool scanned_ = false;
    ClockTime lastScan_;
};

}  // namespace

TEST(ClockSequences, RandomClocksAgainstTheRules) {
    int failed = 0;
    std::string first;
    for (uint32_t seed = 1; seed <= kScenarios; ++seed) {
        Scenario scenario(seed);
        scenario.Run();
        if (scenario.Failures().empty()) continue;
        if (++failed == 1) first = scenario.Failures().front() + "\n" + scenario.Trace();
    }
    EXPECT_EQ(failed, 0) << "of " << kScenarios << "; first:\n" << first;
}
