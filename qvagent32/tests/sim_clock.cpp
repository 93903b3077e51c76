/*
 * Gives scheduler tests a hand-driven clock. At, Format and AddMilliseconds convert and step
 * ClockTime values, and DailyTask and Timed build task entries. RecordingHost answers the
 * scheduler's host calls by appending readable strings. Harness owns a TaskList, a RecordingHost
 * and a Scheduler, and links the host back to both so RunTask can look tasks up and finish them.
 * StartAt comes first; TickAt and RunUntil then move the time, setting host.now before each tick
 * so that recorded starts carry that tick's time.
 */
#include "sim_clock.h"

#include "core/text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace agent::test {

ClockTime At(const std::string& text) {
    ClockTime time;
    int ms = 0;
    // The milliseconds are read as a plain integer, so ".5" gives 5 ms, not 500; write all three
    // digits. Fewer than six fields throws.
    const int read = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%d", &time.year, &time.month, &time.day,
                                 &time.hour, &time.minute, &time.second, &ms);
    if (read < 6) throw std::runtime_error("bad time " + text);
    time.millisecond = read == 7 ? ms : 0;
    return time;
}

// Milliseconds are dropped, so starts and events are stamped to the second.
std::string Format(const ClockTime& time) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

ClockTime AddMilliseconds(const ClockTime& time, int64_t milliseconds) {
    // Example: 2026-03-05 23:59:59.900 plus 100 carries past the day's 86,400,000 ms into the next
    // day number, giving 2026-03-06 00:00:00.000.
    const int64_t dayMs = 86400000;
    int64_t total = static_cast<int64_t>(DayNumber(time)) * dayMs +
                    ((time.hour * 60 + time.minute) * 60 + time.second) * 1000LL + time.millisecond + milliseconds;
    // Rounds toward minus infinity so the rest stays in 0..86,399,999: a total of -1 gives days -1
    // and rest 86,399,999, which is 23:59:59.999 of the day before.
    const int64_t days = total >= 0 ? total / dayMs : (total - dayMs + 1) / dayMs;
    int64_t rest = total - days * dayMs;
    ClockTime out;
    DateOfDayNumber(static_cast<int32_t>(days), out.day, out.month, out.year);
    out.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    out.second = static_cast<int>(rest % 60);
    rest /= 60;
    out.minute = static_cast<int>(rest % 60);
    out.hour = static_cast<int>(rest / 60);
    return out;
}

AgentTaskEntry DailyTask(const std::string& name) {
    AgentTaskEntry task;
    task.Name = name;
    task.Path = "C:\\tasks\\" + name + ".tsk";
    task.StartDay = 1;
    task.StartMonth = 1;
    task.StartYear = 2026;
    task.DateMode = rec::DateEveryDay;
    task.EveryN = 1;
    std::fill(std::begin(task.MonthFlags), std::end(task.MonthFlags), 1);
    return task;
}

AgentTaskEntry Timed(AgentTaskEntry task, uint8_t mode, int h, int m, int s) {
    task.TimeOn = 1;
    task.TimeMode = mode;
    task.TimeHour = static_cast<uint8_t>(h);
    task.TimeMinute = static_cast<uint8_t>(m);
    task.TimeSecond = static_cast<uint8_t>(s);
    return task;
}

bool RecordingHost::StartWouldWait(const AgentTaskEntry& task) { return waitingNames.count(task.Name) != 0; }

RunResult RecordingHost::RunTask(const TaskIdentity& identity) {
    AgentTaskEntry* task = tasks->Find(identity.Id);
    if (task == nullptr) {
        events.push_back("run of a lost task");
        return kRunFailed;
    }
    starts.push_back(Format(now) + " " + task->Name);
    // With a run callback, its result is returned and FinishTaskRun is not called here, so the
    // callback decides when the task finishes; without one the run ends inside this call.
    if (run) return run(*task);
    scheduler->FinishTaskRun(*task);
    return kRunSucceeded;
}

void RecordingHost::AfterRunActions(const TaskIdentity& task, bool succeeded) {
    afterRuns.push_back(task.Name + (succeeded ? " ok" : " failed"));
}

void RecordingHost::ReloadTasks() {
    ++reloads;
    // As the agent does: every task is read anew, with the run-time state a file gives,
    // and the list hands the state of a task that keeps its name over to it.
    std::vector<AgentTaskEntry> loaded;
    for (const AgentTaskEntry& task : tasks->Entries()) {
        AgentTaskEntry fresh = task;
        const AgentTaskEntry blank;
        // With the Id cleared, a task gets its old identity back only through the list's match by
        // name in Replace.
        fresh.Id = kNoTask;
        fresh.Run = blank.Run;
        fresh.RepeatStarted = blank.RepeatStarted;
        fresh.WatchFlags = blank.WatchFlags;
        fresh.RepeatActive = blank.RepeatActive;
        loaded.push_back(fresh);
    }
    tasks->Replace(std::move(loaded));
}
void RecordingHost::PlayHourChime() { events.push_back(Format(now) + " chime"); }
void RecordingHost::ShowTrayIcon(const char* iconName) { events.push_back(std::string("icon ") + iconName); }
void RecordingHost::ShowUptimeItem() {}
void RecordingHost::ShowTurnOffCountdown(int32_t minutesLeft) {
    events.push_back("turn-off " + std::to_string(minutesLeft));
}
void RecordingHost::OpenTurnOffTools(int32_t action, bool showNextTime) {
    events.push_back("tools " + std::to_string(action) + (showNextTime ? " show" : " quiet"));
}
void RecordingHost::LockComputer() { events.push_back(Format(now) + " lock"); }
void RecordingHost::ShowRemindersLeft(int32_t left) { events.push_back("reminders left " + std::to_string(left)); }
void RecordingHost::FireReminder(const Reminder& reminder) {
    events.push_back(Format(now) + " remind " + reminder.Text);
    if (remind) remind(reminder);
}

SchedulerOptions Harness::NoPause() {
    SchedulerOptions options;
    options.TaskIntervalOn = false;
    return options;
}

// The scheduler is given tasks and host, which are declared before it in Harness and so are built
// first.
Harness::Harness(SchedulerOptions options, std::string user) : scheduler(tasks, host, options, std::move(user)) {
    host.scheduler = &scheduler;
    host.tasks = &tasks;
}

AgentTaskEntry& Harness::Add(AgentTaskEntry task) {
    // The whole list goes back through Replace, so existing entries keep their identity by name.
    // The returned reference lasts only until the next Add or Replace.
    std::vector<AgentTaskEntry> all = tasks.Entries();
    all.push_back(std::move(task));
    tasks.Replace(std::move(all));
    return tasks.Entries().back();
}

AgentTaskEntry& Harness::Task(const std::string& name) {
    AgentTaskEntry* task = tasks.FindByName(name);
    if (task == nullptr) throw std::runtime_error("no task " + name);
    return *task;
}

void Harness::StartAt(const ClockTime& time) {
    scheduler.Start(time);
    last = time;
    host.now = time;
}

void Harness::TickAt(const ClockTime& time) {
    host.now = time;
    last = time;
    scheduler.Tick(time);
}

void Harness::RunUntil(const std::string& text, int stepMs) {
    const ClockTime end = At(text);
    // The time of day in ms stays below 86,400,000, under the 100,000,000 multiplier, so comparing
    // keys compares the date first, then the time.
    const int64_t endKey = DateKey(end) * 100000000LL + ((end.hour * 60 + end.minute) * 60 + end.second) * 1000LL +
                           end.millisecond;
    // Ticks from one step after last until a step passes the end. From 23:59:59.800 to
    // 23:59:59.900 with 100 ms steps it ticks once. stepMs must be positive or the loop never
    // ends.
    for (;;) {
        const ClockTime next = AddMilliseconds(last, stepMs);
        const int64_t key = DateKey(next) * 100000000LL +
                            ((next.hour * 60 + next.minute) * 60 + next.second) * 1000LL + next.millisecond;
        if (key > endKey) break;
        TickAt(next);
    }
}

bool Harness::StartedAt(const std::string& text, const std::string& name) const {
    // Going through At and Format drops any milliseconds in text, so the match is to the whole
    // second.
    const std::string wanted = Format(At(text)) + " " + name;
    return std::find(host.starts.begin(), host.starts.end(), wanted) != host.starts.end();
}

}  // namespace agent::test
