#include "core/scheduler.h"

#include "core/text_helpers.h"
#include "core/window_rules.h"

#include <algorithm>

namespace agent {

using control::GetBit;
using control::ResetBit;
using control::SetBit;

namespace {

constexpr const char* kAnimationFrames[15] = {nullptr, "QV1",  "QV2",  "QV3",  "QV4",  "QV5",  "QV6", "QV7",
                                              "QV8",   "QV9",  "QV91", "QV92", "QV93", "QV94", "QV1"};
constexpr const char* kTurnOffFrame = "QVTURN";

int MinuteOfDay(int hour, int minute) { return hour * 60 + minute; }
int SecondOfDay(int hour, int minute, int second) { return MinuteOfDay(hour, minute) * 60 + second; }

// The dates a task remembers having run on; a clock set back further than that many run
// dates runs the earliest of them again.
constexpr std::size_t kDatesRunKept = 32;

bool RanOn(const AgentTaskEntry& task, int64_t date) {
    return std::find(task.Run.DatesRun.begin(), task.Run.DatesRun.end(), date) != task.Run.DatesRun.end();
}

void NoteRunDate(AgentTaskEntry& task, int64_t date) {
    if (RanOn(task, date)) return;
    if (task.Run.DatesRun.size() >= kDatesRunKept) task.Run.DatesRun.erase(task.Run.DatesRun.begin());
    task.Run.DatesRun.push_back(date);
}

// A hand-made file may hold any number; a non-positive period counts as 1.
int32_t Period(int32_t everyN) { return everyN > 0 ? everyN : 1; }

// An interval of 0 h 0 min (or less) means no repeat.
bool RepeatInterval(const AgentTaskEntry& task) {
    return std::max(task.RepeatHours, 0) * 60 + std::max(task.RepeatMinutes, 0) > 0;
}

void ClearRemindTime(AgentTaskEntry& task) {
    task.Run.PostponeHour = kNoPostpone;
    task.Run.PostponeMinute = kNoPostpone;
}

// The put-off run that has fallen due first, if any.
std::vector<PutOffRun>::iterator PutOffDue(AgentTaskEntry& task, const ClockTime& now) {
    auto due = task.Run.PutOffs.end();
    for (auto run = task.Run.PutOffs.begin(); run != task.Run.PutOffs.end(); ++run) {
        if (run->Due <= MinuteSerial(now) && (due == task.Run.PutOffs.end() || run->Due < due->Due)) due = run;
    }
    return due;
}

bool ExactMode(uint8_t timeMode) { return timeMode == kExact0 || timeMode == rec::TimeExact; }

ClockTime AtSecondOfDay(ClockTime date, int second) {
    date.hour = second / 3600;
    date.minute = second / 60 % 60;
    date.second = second % 60;
    date.millisecond = 0;
    return date;
}

// A finished task gets its repeats back and may run again.
void BeginNewDay(AgentTaskEntry& task) {
    task.Run.LastStartDay = kNotYet;
    if (GetBit(task.Run.Flags, run_bit::kFinishedToday)) {
        task.RepeatsLeft = task.RepeatTimes;
        task.Run.Flags = 0;
    }
}

}  // namespace

void AddMinutes(AgentTaskEntry& task, int32_t hours, int32_t minutes, int currentMinute, int currentHour) {
    const int64_t sum = static_cast<int64_t>(MinuteOfDay(currentHour, currentMinute)) +
                        static_cast<int64_t>(std::max(hours, 0)) * 60 + std::max(minutes, 0);
    const int64_t onDial = sum % (24 * 60);
    task.NextRepeatHour = static_cast<uint8_t>(onDial / 60);
    task.NextRepeatMinute = static_cast<uint8_t>(onDial % 60);
}

bool ExactSecondCovered(const AgentTaskEntry& task, const ClockTime* before, const ClockTime& now, ClockTime& slot) {
    slot = now;
    if (task.TimeHour > 23 || task.TimeMinute > 59 || task.TimeSecond > 59) return false;
    const int at = SecondOfDay(task.TimeHour, task.TimeMinute, task.TimeSecond);
    const int nowSecond = SecondOfDay(now.hour, now.minute, now.second);
    const int64_t gap = before != nullptr ? SecondSerial(now) - SecondSerial(*before) : 0;
    if (gap <= 0 || gap > kCatchUpSeconds) {
        if (at != nowSecond) return false;
        slot = AtSecondOfDay(now, at);
        return true;
    }
    // Each second that went by counts for its own date, also across midnight.
    const int from = SecondOfDay(before->hour, before->minute, before->second);
    const bool sameDate = DateKey(*before) == DateKey(now);
    if (at <= nowSecond && (!sameDate || at > from)) {
        slot = AtSecondOfDay(now, at);
        return true;
    }
    if (!sameDate && at > from) {
        slot = AtSecondOfDay(*before, at);
        return true;
    }
    return false;
}

void ConfirmAskedRun(AgentTaskEntry& task) {
    task.Run.Flags = ResetBit(SetBit(task.Run.Flags, run_bit::kConfirmed), run_bit::kAwaitingConfirmation);
    ClearRemindTime(task);
}

void DeclineAskedRun(AgentTaskEntry& task) {
    task.Run.Flags = ResetBit(SetBit(SetBit(task.Run.Flags, run_bit::kConfirmed), run_bit::kFinishedToday),
                             run_bit::kAwaitingConfirmation);
    task.WatchFlags = ResetBit(task.WatchFlags, watch_bit::kInformational);
    ClearRemindTime(task);
}

void PostponeAskedRun(AgentTaskEntry& task, const ClockTime& reading, int32_t minutes) {
    const ClockTime now = WithFullYear(reading);
    AddRemindMinutes(now.hour, now.minute, minutes, task.Run.PostponeHour, task.Run.PostponeMinute);
    // The run asked about belongs to the date its state holds.
    const PutOffRun run{task.Run.Date != 0 ? task.Run.Date : DateKey(now), MinuteSerial(now) + minutes};
    auto same = std::find_if(task.Run.PutOffs.begin(), task.Run.PutOffs.end(),
                             [&run](const PutOffRun& other) { return other.Date == run.Date; });
    if (same != task.Run.PutOffs.end()) {
        *same = run;
    } else {
        if (task.Run.PutOffs.size() >= kDatesRunKept) task.Run.PutOffs.erase(task.Run.PutOffs.begin());
        task.Run.PutOffs.push_back(run);
    }
    uint8_t flags = task.Run.Flags;
    for (unsigned bit = 0; bit <= run_bit::kAwaitingConfirmation; ++bit) flags = ResetBit(flags, bit);
    task.Run.Flags = flags;
    task.WatchFlags = SetBit(task.WatchFlags, watch_bit::kInformational);
}

Scheduler::Scheduler(TaskList& tasks, SchedulerHost& host, SchedulerOptions options, std::string currentUser)
    : tasks_(tasks), host_(host), options_(options), currentUserLower_(LowerAscii(currentUser)) {}

void Scheduler::Start(const ClockTime& now) {
    const ClockTime time = WithFullYear(now);
    clock_ = time;
    lastSecond_ = SecondSerial(time);
    lastHour_ = time.hour;
    lastMinute_ = -1;  // the first tick counts as a minute change
    pauseCounter_ = 1;
    scanned_ = false;  // nothing before start-up is owed
    animationFrame_ = 1;
    animationSecond_ = time.second + 5;
    animating_ = true;  // the first animation starts at once
    autoLock_ = options_.AutoLockMinutes;
    state_ = SchedulerState::Idle;
}

void Scheduler::RequestReload() {
    // Tasks are followed by identity, so nothing has to wait for a reload: not an open
    // request, not a start under way. Within a start (whose executor may pump messages)
    // or a reload, it is done at the next tick.
    if (state_ == SchedulerState::Idle && starting_.empty()) {
        Reload();
    } else {
        state_ = SchedulerState::ReloadRequested;
    }
}

void Scheduler::Reload() {
    state_ = SchedulerState::Reloading;
    host_.ReloadTasks();
    // A request that came while the tasks were read is kept for the next tick.
    if (state_ == SchedulerState::Reloading) state_ = SchedulerState::Idle;
}

void Scheduler::Tick(const ClockTime& reading) {
    if (state_ == SchedulerState::ReloadRequested) Reload();
    if (state_ != SchedulerState::Idle) return;

    ClockTime now = WithFullYear(reading);
    clock_ = now;

    if (SecondSerial(now) != lastSecond_) {
        scanFlag_ = true;
        if (options_.UptimeInMenu) host_.ShowUptimeItem();
        lastSecond_ = SecondSerial(now);
        // Counted per second, not per scan, so that starts outside the scan get their turn.
        if (options_.TaskIntervalOn && pauseCounter_ >= 1) --pauseCounter_;
    }
    if (now.hour != lastHour_) {
        if (options_.HourlyChime) host_.PlayHourChime();
        lastHour_ = now.hour;
    }
    if (now.minute != lastMinute_) {
        lastMinute_ = now.minute;
        CountMinute(now);
        // A reminder's box may have stayed open for hours, with ticks of its own inside.
        now = WithFullYear(host_.Now());
        clock_ = now;
    }
    FollowDate(now);
    if (options_.AnimateIcon && !options_.TrayIconHidden && options_.Performance) Animate(now);
    if (!options_.Performance) scanned_ = false;  // nothing is owed for a time tasks were off
    if (scanFlag_ && options_.Performance) Scan(now);
    if (pendingFlag_ || !options_.Performance) {
        pendingFlag_ = false;
        StartOne();
    }
}

void Scheduler::FollowDate(const ClockTime& now) {
    // A task's state belongs to one date. When the clock shows another (the next, or an
    // earlier one after the clock was set back), a task with no run under way takes that
    // date: afresh, or with its run used when it already ran on it. A run under way counts
    // for its own date; the new date's run comes once it has ended.
    const int64_t today = DateKey(now);
    for (auto& task : tasks_.Entries()) {
        if (task.Run.Date == today) continue;
        if (task.Run.Date == 0) {  // first seen: its state is today's
            task.Run.Date = today;
            continue;
        }
        if (RunUnderWay(task)) continue;
        BeginNewDay(task);
        task.Run.Date = today;
        if (RanOn(task, today)) task.Run.LastStartDay = static_cast<uint8_t>(now.day);
    }
}

bool Scheduler::RunUnderWay(const AgentTaskEntry& task) const {
    if (std::find(starting_.begin(), starting_.end(), task.Id) != starting_.end()) return true;
    if (GetBit(task.Run.Flags, run_bit::kFinishedToday)) return false;
    // A put-off run waits for its time without holding the task's state.
    return GetBit(task.Run.Flags, run_bit::kPending) || GetBit(task.Run.Flags, run_bit::kAwaitingConfirmation);
}

void Scheduler::CountMinute(const ClockTime& now) {
    if (turnOff_.Active) {
        --turnOff_.MinutesLeft;
        host_.ShowTurnOffCountdown(turnOff_.MinutesLeft);
        if (turnOff_.MinutesLeft <= 0) {
            turnOff_.Active = false;
            host_.OpenTurnOffTools(turnOff_.Action, turnOff_.ShowNextTime);
        }
    }
    if (options_.AutoLockOn && options_.LockAvailable) {
        --autoLock_;
        if (autoLock_ <= 0) {
            host_.LockComputer();
            autoLock_ = options_.AutoLockMinutes;
        }
    }
    for (std::size_t i = 0; i < reminders_.size(); ++i) {
        Reminder& reminder = reminders_[i];
        if (reminder.Done) continue;
        bool fire = false;
        if (reminder.Mode == ReminderMode::AfterDelay) {
            if (reminder.Minutes > 0) {
                --reminder.Minutes;
            } else {
                --reminder.Hours;
                reminder.Minutes = 59;
            }
            // A delay that was already zero (or unreadable) fires at the first step.
            fire = (reminder.Hours == 0 && reminder.Minutes == 0) || reminder.Hours < 0;
        } else {
            fire = reminder.Hours == now.hour && reminder.Minutes == now.minute;
        }
        if (!fire) continue;
        reminder.Done = true;
        host_.ShowRemindersLeft(RemindersLeft());
        const Reminder fired = reminder;  // the host may add reminders
        host_.FireReminder(fired);
    }
}

void Scheduler::Animate(const ClockTime& now) {
    int second = animationSecond_;
    if (second > 59) second -= 60;
    if (now.second != second && !animating_) return;
    animating_ = true;
    const bool turnOffFrame = turnOff_.Active && (animationFrame_ == 1 || animationFrame_ == 14);
    host_.ShowTrayIcon(turnOffFrame ? kTurnOffFrame : kAnimationFrames[animationFrame_]);
    if (++animationFrame_ == 15) {
        animationFrame_ = 1;
        animating_ = false;
        animationSecond_ = now.second + 5;
    }
}

void Scheduler::Scan(const ClockTime& now) {
    scanFlag_ = false;
    const ClockTime* before = scanned_ ? &lastScan_ : nullptr;
    bool pending = false;
    for (auto& task : tasks_.Entries()) {
        if (!TakePutOffRun(task, now) && !GetBit(task.Run.Flags, run_bit::kFinishedToday) &&
            !GetBit(task.Run.Flags, run_bit::kAwaitingConfirmation)) {
            ClockTime slot = now;
            if (task.TimeOn && ExactMode(task.TimeMode)) ExactSecondCovered(task, before, now, slot);
            if (IsTaskDue(task, now, slot)) task.Run.Flags = SetBit(task.Run.Flags, run_bit::kPending);
        }
        if (GetBit(task.Run.Flags, run_bit::kPending) && !GetBit(task.Run.Flags, run_bit::kFinishedToday)) {
            pending = true;
        }
    }
    pendingFlag_ = pending;
    lastScan_ = now;
    scanned_ = true;
}

bool Scheduler::MayRun(const AgentTaskEntry& task) const {
    if (!task.Enabled || task.DateMode == rec::DateNotAutoStart) return false;
    return task.AllUsers || LowerAscii(task.Owner) == currentUserLower_;
}

bool Scheduler::TakePutOffRun(AgentTaskEntry& task, const ClockTime& now) const {
    const auto due = PutOffDue(task, now);
    if (due == task.Run.PutOffs.end() || !MayRun(task)) return false;
    if (RunUnderWay(task)) return false;  // it comes once that run has ended
    // Until it has ended, the task's state is that of the put-off run's date; the clock's
    // date takes it back afterwards, with whatever ran on it meanwhile.
    task.Run.Date = due->Date;
    task.Run.Flags = SetBit(0, run_bit::kPending);  // a run of its own: it asks again
    task.Run.PutOffs.erase(due);
    return true;
}

void Scheduler::StartOne() {
    if (options_.TaskIntervalOn && pauseCounter_ != 0) return;
    AgentTaskEntry* chosen = nullptr;
    for (auto& task : tasks_.Entries()) {
        const uint8_t flags = task.Run.Flags;
        if (!GetBit(flags, run_bit::kPending) || GetBit(flags, run_bit::kAwaitingConfirmation) ||
            GetBit(flags, run_bit::kFinishedToday))
            continue;
        if (std::find(starting_.begin(), starting_.end(), task.Id) != starting_.end()) continue;
        if (host_.StartWouldWait(task)) continue;  // a waiting task does not hold up the rest
        chosen = &task;
        break;
    }
    if (chosen == nullptr) return;
    // The start may pump messages; everything after it goes by identity.
    const TaskIdentity identity = IdentityOf(*chosen);
    starting_.push_back(identity.Id);
    const RunResult result = host_.RunTask(identity);
    starting_.pop_back();
    if (result == kRunDeferred) return;  // not started: nothing to follow up
    host_.AfterRunActions(identity, result == kRunSucceeded);
}

bool Scheduler::IsTaskDue(AgentTaskEntry& task, const ClockTime& reading, const ClockTime& slotReading) {
    const ClockTime now = WithFullYear(reading);
    const ClockTime slot = WithFullYear(slotReading);
    if (!MayRun(task)) return false;

    const int64_t date = DateKey(slot);
    if (date < DateKey(task.StartYear, task.StartMonth, task.StartDay)) return false;
    if (task.EndDateOn && date > DateKey(task.EndYear, task.EndMonth, task.EndDay)) return false;

    if (task.RepeatActive && task.RepeatsLeft > 0 && task.NextRepeatHour == now.hour &&
        task.NextRepeatMinute == now.minute) {
        AddMinutes(task, task.RepeatHours, task.RepeatMinutes, now.minute, now.hour);
        --task.RepeatsLeft;
        if (task.RepeatsLeft == 0) {
            task.RepeatActive = 0;
            if (DayNumber(now) != task.RepeatSeriesDay) {
                // The series ran past midnight: today's own start must not be lost.
                task.RepeatsLeft = task.RepeatTimes;
                return false;
            }
            FinishTaskRun(task);
        }
        return true;
    }

    // A run still under way for an earlier date keeps this date's run for later; a second
    // of the date before, caught up after midnight, is that date's run.
    if (task.Run.Date != 0 && task.Run.Date < date) return false;
    if (task.Run.Date > date) return TakeEarlierDate(task, slot);
    // Its state may have come to this date with a put-off run of it, before the clock did.
    if (task.Run.LastStartDay != kNotYet || RanOn(task, date)) return false;
    if (task.TimeOn && !TimeMatches(task, slot)) return false;
    task.Run.LastStartDay = static_cast<uint8_t>(slot.day);
    if (!DateMatches(task, slot)) return false;
    task.Run.Date = date;
    NoteRunDate(task, date);
    if (task.RepeatOn && RepeatInterval(task)) ArmRepeat(task, slot);
    return true;
}

bool Scheduler::TakeEarlierDate(AgentTaskEntry& task, const ClockTime& slot) const {
    const int64_t date = DateKey(slot);
    if (RunUnderWay(task) || RanOn(task, date)) return false;
    if (task.TimeOn && !TimeMatches(task, slot)) return false;
    if (!DateMatches(task, slot)) return false;
    // The state is that date's until the run has ended; the clock's date then takes it back.
    task.Run.Flags = 0;
    task.Run.Date = date;
    NoteRunDate(task, date);
    return true;
}

bool Scheduler::TimeMatches(const AgentTaskEntry& task, const ClockTime& now) const {
    const int current = MinuteOfDay(now.hour, now.minute);
    const int begin = MinuteOfDay(task.TimeHour, task.TimeMinute);
    switch (task.TimeMode) {
    case kExact0:
    case rec::TimeExact: {
        if (task.TimeHour > 23 || task.TimeMinute > 59 || task.TimeSecond > 59) return false;
        return SecondOfDay(task.TimeHour, task.TimeMinute, task.TimeSecond) ==
               SecondOfDay(now.hour, now.minute, now.second);
    }
    case rec::TimeAfter:
        return current >= begin;
    case rec::TimeInPeriod: {
        const int end = MinuteOfDay(task.EndHour, task.EndMinute);
        if (begin <= end) return current >= begin && current <= end;
        return current >= begin || current <= end;  // the period crosses midnight
    }
    default:
        return true;
    }
}

bool Scheduler::DateMatches(AgentTaskEntry& task, const ClockTime& now) const {
    const int32_t today = DayNumber(now);
    const int32_t start = DayNumber(task.StartDay, task.StartMonth, task.StartYear);
    const int weekday = WeekdayMon1(today);
    switch (task.DateMode) {
    case kEveryDay0:
    case rec::DateEveryDay: {
        const int32_t days = today - start;
        return days < 1 || days % Period(task.EveryN) == 0;
    }
    case rec::DateEveryWeek: {
        const int32_t firstMonday = start - (WeekdayMon1(start) - 1);
        const int32_t thisMonday = today - (weekday - 1);
        int32_t weeks = thisMonday - firstMonday;
        if (weeks > 0) weeks /= 7;
        if (weeks > 0 && weeks % Period(task.EveryN) != 0) return false;
        return task.WeekdayFlags[weekday - 1] != 0;
    }
    case rec::DateEveryMonth: {
        if (now.month < 1 || now.month > 12 || !task.MonthFlags[now.month - 1]) return false;
        if (task.MonthByDayList == 1) return task.DayFlags[now.day - 1] != 0;
        if (!task.WeekdayFlags[weekday - 1]) return false;
        if (task.WeekOfMonth > 4) return now.day + 7 > DaysInMonth(now.month, now.year);
        if (task.WeekOfMonth == 0) task.WeekOfMonth = 1;
        return (now.day - 1) / 7 == task.WeekOfMonth - 1;
    }
    case rec::DateEveryYear:
        return now.day == task.StartDay && now.month == task.StartMonth;
    case rec::DateOnce:
        return now.day == task.StartDay && now.month == task.StartMonth && now.year == FullYear(task.StartYear);
    case rec::DateAtSystemStartup:
        return true;
    default:
        return false;
    }
}

void Scheduler::ArmRepeat(AgentTaskEntry& task, const ClockTime& now) const {
    AddMinutes(task, task.RepeatHours, task.RepeatMinutes, now.minute, now.hour);
    task.RepeatActive = 1;
    task.RepeatStarted = 1;
    task.RepeatSeriesDay = DayNumber(now);
}

void Scheduler::FinishTaskRun(AgentTaskEntry& task) {
    if (GetBit(task.Run.Flags, run_bit::kRunNow)) {
        // A start by name leaves no sound or confirmation behind for the scheduled run.
        uint8_t flags = task.Run.Flags;
        for (unsigned bit : {run_bit::kRunNow, run_bit::kPending, run_bit::kSoundPlayed, run_bit::kConfirmed})
            flags = ResetBit(flags, bit);
        task.Run.Flags = flags;
        return;
    }
    task.Run.Flags = SetBit(task.Run.Flags, run_bit::kFinishedToday);
    task.WatchFlags = ResetBit(task.WatchFlags, watch_bit::kInformational);
    if (options_.TaskIntervalOn) pauseCounter_ = options_.TaskIntervalSeconds;
    if (task.RepeatActive) task.Run.Flags = 0;
}

void Scheduler::AddReminder(const Reminder& reminder) {
    reminders_.push_back(reminder);
    host_.ShowRemindersLeft(RemindersLeft());
}

int32_t Scheduler::RemindersLeft() const {
    return static_cast<int32_t>(
        std::count_if(reminders_.begin(), reminders_.end(), [](const Reminder& r) { return !r.Done; }));
}

}  // namespace agent
