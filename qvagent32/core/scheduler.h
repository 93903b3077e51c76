// The 100 ms scheduler tick and the due test. Platform-free: the agent feeds it one
// local-time reading per tick and it acts through SchedulerHost.
#pragma once

#include "core/calendar.h"
#include "core/task_entry.h"
#include "core/task_list.h"
#include "executor_rules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace agent {

enum class SchedulerState { Idle, Busy, Reloading, ReloadRequested };

// The options the tick reads (from the agent's settings and the platform).
struct SchedulerOptions {
    bool Performance = true;        // tasks are performed
    bool AnimateIcon = false;
    bool TrayIconHidden = false;
    bool HourlyChime = false;
    bool UptimeInMenu = false;
    bool TaskIntervalOn = true;     // pause between starts
    int32_t TaskIntervalSeconds = 5;
    bool AutoLockOn = false;
    int32_t AutoLockMinutes = 30;
    bool LockAvailable = false;     // the system can lock the workstation
};

enum class ReminderAction : int32_t { MessageBox = 1, RunTask = 2, OpenFile = 3 };
enum class ReminderMode : int32_t { AfterDelay = 1, AtTimeOfDay = 2 };

struct Reminder {
    std::string Text;
    ReminderAction Action = ReminderAction::MessageBox;
    ReminderMode Mode = ReminderMode::AfterDelay;
    int32_t Hours = 0;
    int32_t Minutes = 0;
    bool Done = false;
};

// A deferred turn-off: the tools window opens with Action when MinutesLeft runs out.
struct TurnOffCountdown {
    bool Active = false;
    int32_t MinutesLeft = 0;
    int32_t Action = 0;
    bool ShowNextTime = false;
};

// Everything the tick does outside itself.
class SchedulerHost {
public:
    virtual ~SchedulerHost() = default;

    // True when starting the task now would only make it wait (its library is busy,
    // or it needs a confirmation while another request is open): it is passed over.
    virtual bool StartWouldWait(const AgentTaskEntry& task) = 0;
    // Starts the task through the executor of its kind; the executor calls
    // Scheduler::FinishTaskRun for the task. May pump messages. kRunDeferred means the
    // start did not happen (it waits for the user or a busy library).
    virtual RunResult RunTask(const TaskIdentity& task) = 0;
    virtual void AfterRunActions(const TaskIdentity& task, bool succeeded) = 0;
    // Re-reads the task files into the task list (TaskList::Replace).
    virtual void ReloadTasks() = 0;

    virtual void PlayHourChime() = 0;
    virtual void ShowTrayIcon(const char* iconName) = 0;
    virtual void ShowUptimeItem() = 0;
    virtual void ShowTurnOffCountdown(int32_t minutesLeft) = 0;
    virtual void OpenTurnOffTools(int32_t action, bool showNextTime) = 0;
    virtual void LockComputer() = 0;
    virtual void ShowRemindersLeft(int32_t left) = 0;
    // Shows the box, runs the task by name or opens the file. May pump messages.
    virtual void FireReminder(const Reminder& reminder) = 0;
    // A fresh local-time reading, for what a tick does after a call that may have pumped
    // messages (and run ticks of its own).
    virtual ClockTime Now() = 0;
};

class Scheduler {
public:
    Scheduler(TaskList& tasks, SchedulerHost& host, SchedulerOptions options, std::string currentUser);

    // Primes the change marks with the start-up time.
    void Start(const ClockTime& now);
    void Tick(const ClockTime& now);

    // A reload runs at once, or at the next tick when a start or a reload is under way.
    void RequestReload();

    // The due test at `now` for the task's own scheduled run.
    bool IsTaskDue(AgentTaskEntry& task, const ClockTime& now) { return IsTaskDue(task, now, now); }
    void FinishTaskRun(AgentTaskEntry& task);

    SchedulerState State() const { return state_; }
    const ClockTime& Clock() const { return clock_; }
    SchedulerOptions& Options() { return options_; }
    int32_t PauseCounter() const { return pauseCounter_; }
    bool StartInProgress() const { return !starting_.empty(); }

    void AddReminder(const Reminder& reminder);
    const std::vector<Reminder>& Reminders() const { return reminders_; }
    int32_t RemindersLeft() const;
    void StartTurnOff(const TurnOffCountdown& countdown) { turnOff_ = countdown; }
    // A freshly shown tray icon keeps its own picture for five seconds before the next
    // animation.
    void DelayAnimation(int currentSecond) {
        animationFrame_ = 1;
        animating_ = false;
        animationSecond_ = currentSecond + 5;
    }
    const TurnOffCountdown& TurnOff() const { return turnOff_; }

private:
    void Reload();
    void CountMinute(const ClockTime& now);
    void FollowDate(const ClockTime& now);
    bool RunUnderWay(const AgentTaskEntry& task) const;
    void Animate(const ClockTime& now);
    void Scan(const ClockTime& now);
    bool MayRun(const AgentTaskEntry& task) const;
    bool TakePutOffRun(AgentTaskEntry& task, const ClockTime& now) const;
    // The due test at `now` for the scheduled run of the date and second of `slot` (the
    // same as now, or an exact second a late scan catches up).
    bool IsTaskDue(AgentTaskEntry& task, const ClockTime& now, const ClockTime& slot);
    bool TakeEarlierDate(AgentTaskEntry& task, const ClockTime& slot) const;
    void StartOne();
    bool DateMatches(AgentTaskEntry& task, const ClockTime& now) const;
    bool TimeMatches(const AgentTaskEntry& task, const ClockTime& now) const;
    void ArmRepeat(AgentTaskEntry& task, const ClockTime& now) const;

    TaskList& tasks_;
    SchedulerHost& host_;
    SchedulerOptions options_;
    std::string currentUserLower_;

    SchedulerState state_ = SchedulerState::Idle;
    ClockTime clock_;
    // The second (SecondSerial) of the last tick: a tick in another second scans, also one
    // whose seconds field is the same after a clock moved by whole minutes.
    int64_t lastSecond_ = -1;
    int lastMinute_ = -1;
    int lastHour_ = -1;
    bool scanFlag_ = false;
    // The previous scan, for a scan that comes late; none after start-up or while tasks
    // are not performed.
    bool scanned_ = false;
    ClockTime lastScan_;
    bool pendingFlag_ = false;
    int32_t pauseCounter_ = 1;
    std::vector<TaskId> starting_;  // tasks whose start is under way (starts may nest)

    int animationFrame_ = 1;
    int animationSecond_ = 0;
    bool animating_ = false;

    int32_t autoLock_ = 0;
    TurnOffCountdown turnOff_;
    std::vector<Reminder> reminders_;
};

// The next repeat time: the current time plus the interval, on a 24-hour dial.
void AddMinutes(AgentTaskEntry& task, int32_t hours, int32_t minutes, int currentMinute, int currentHour);

// The answers to a task that asked before its run.
// OK: it starts at the next free tick.
void ConfirmAskedRun(AgentTaskEntry& task);
// Not now: the run it asked for counts as done.
void DeclineAskedRun(AgentTaskEntry& task);
// Remind later: it asks again `minutes` after `now`, at the first scan from that minute
// on, for the date it was asked for.
void PostponeAskedRun(AgentTaskEntry& task, const ClockTime& now, int32_t minutes);

// A scan that comes at most this long after the one before catches up the exact seconds
// that went by (a tick held by a send, a start or a busy machine); after a longer gap (a
// sleep, a clock moved on, an agent stopped) nothing is caught up.
constexpr int64_t kCatchUpSeconds = 60;

// The exact second of a time-mode-exact task that a scan at `now` covers: the second of
// now itself or, when the previous scan `before` came at most kCatchUpSeconds earlier,
// the one that went by since, on its own date. False when the task has none in there.
bool ExactSecondCovered(const AgentTaskEntry& task, const ClockTime* before, const ClockTime& now, ClockTime& slot);

}  // namespace agent
