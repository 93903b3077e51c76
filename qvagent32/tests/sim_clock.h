// A fake clock and a recording host for driving the scheduler in tests.
#pragma once

#include "core/scheduler.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace agent::test {

// "YYYY-MM-DD hh:mm:ss" with an optional ".mmm".
ClockTime At(const std::string& text);
std::string Format(const ClockTime& time);
ClockTime AddMilliseconds(const ClockTime& time, int64_t milliseconds);

// A task with the defaults of the test tables: enabled, for everybody, every day from
// 2026-01-01, no time, no repeat.
AgentTaskEntry DailyTask(const std::string& name);
// `task` with its time on, in `mode`, at h:m:s.
AgentTaskEntry Timed(AgentTaskEntry task, uint8_t mode, int h, int m, int s = 0);

struct RecordingHost : SchedulerHost {
    Scheduler* scheduler = nullptr;
    TaskList* tasks = nullptr;
    ClockTime now;

    std::vector<std::string> starts;      // "YYYY-MM-DD hh:mm:ss name"
    std::vector<std::string> afterRuns;   // "name ok|failed"
    std::vector<std::string> events;      // everything else, in order
    std::set<std::string> waitingNames;   // StartWouldWait answers true for these
    int reloads = 0;
    // Decides a start; by default the task finishes and succeeds.
    std::function<RunResult(AgentTaskEntry&)> run;
    // Runs inside a fired reminder, as its box would; by default it is only recorded.
    std::function<void(const Reminder&)> remind;

    bool StartWouldWait(const AgentTaskEntry& task) override;
    RunResult RunTask(const TaskIdentity& task) override;
    void AfterRunActions(const TaskIdentity& task, bool succeeded) override;
    void ReloadTasks() override;
    void PlayHourChime() override;
    void ShowTrayIcon(const char* iconName) override;
    void ShowUptimeItem() override;
    void ShowTurnOffCountdown(int32_t minutesLeft) override;
    void OpenTurnOffTools(int32_t action, bool showNextTime) override;
    void LockComputer() override;
    void ShowRemindersLeft(int32_t left) override;
    void FireReminder(const Reminder& reminder) override;
    ClockTime Now() override { return now; }
};

// A task list, a recording host and a scheduler wired together, with the pause option
// off unless a test turns it on.
class Harness {
public:
    explicit Harness(SchedulerOptions options = NoPause(), std::string user = "alice");
    static SchedulerOptions NoPause();

    AgentTaskEntry& Add(AgentTaskEntry task);
    AgentTaskEntry& Task(const std::string& name);
    void StartAt(const std::string& text) { StartAt(At(text)); }
    void StartAt(const ClockTime& time);
    // One tick at that time.
    void TickAt(const std::string& text) { TickAt(At(text)); }
    void TickAt(const ClockTime& time);
    // Ticks every `stepMs` (100 ms, as the agent's timer) from the last tick (exclusive)
    // up to `text` (inclusive).
    void RunUntil(const std::string& text, int stepMs = 100);
    // Names started in ticks at exactly this second.
    bool StartedAt(const std::string& text, const std::string& name) const;

    TaskList tasks;
    RecordingHost host;
    Scheduler scheduler;
    ClockTime last;
};

}  // namespace agent::test
