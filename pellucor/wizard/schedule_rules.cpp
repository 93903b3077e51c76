/*
 * Rules for the wizard's schedule pages that need no windows: chooser positions and wizard kinds,
 * calendar date steps, the day and time controls each start mode enables, task-name checks, the
 * ordered "Next" checks, and the conversion of a ScheduleState into the task's main packet and
 * back for the editor. DayControlsFor is the shared rule. CheckSchedule checks only what it
 * enables, and FillMainPacket stores only what it enables. A failed check is a CheckResult holding
 * a message id and the tab to show, and CheckText turns it into display text.
 */
#include "wizard/schedule_rules.h"

#include "field_ranges.h"

#include "records/task_file.h"
#include "task_name.h"
#include "records/text_field.h"

#include <algorithm>
#include <cctype>

namespace wiz {

// An out-of-range position falls back to 0. Positions 0–3 give kinds 1–4 and later positions skip
// kind 5, so position 4 gives kind 6.
int WizardKindForChooserPosition(int position) {
    if (position < 0 || position >= kChooserKinds) position = 0;
    return position <= 3 ? position + 1 : position + 2;
}

// The inverse of the mapping above: kinds 1–4 give 0–3 and kinds 6–8 give 4–6. Kind 5 and any
// other value have no position and give -1.
int ChooserPositionForWizardKind(int wizardKind) {
    if (wizardKind >= 1 && wizardKind <= 4) return wizardKind - 1;
    if (wizardKind >= 6 && wizardKind <= 8) return wizardKind - 2;
    return -1;
}

// Uses the Gregorian leap rule, so February 1900 has 28 days and February 2000 has 29. A month
// outside 1–12 reports 31.
int DaysInMonth(int month, int year) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Tomorrow, except that any day past 28 rolls to the 1st of the next month. So 27 March gives 28
// March, 28 March gives 1 April, and 31 December gives 1 January of the next year. The result
// never needs the month's length to be valid.
Date DefaultEndDate(const Date& today) {
    Date end = today;
    end.day = today.day + 1;
    if (end.day > 28) {
        end.day = 1;
        end.month = today.month + 1;
        if (end.month > 12) {
            end.month = 1;
            end.year = today.year + 1;
        }
    }
    return end;
}

// Caller-supplied month name and year word: day 7, "March", 2004 and "y." give "7 March, 2004 y.".
std::string DateText(const Date& date, std::string_view monthName, std::string_view yearWord) {
    std::string text = std::to_string(date.day);
    text += ' ';
    text += monthName;
    text += ", ";
    text += std::to_string(date.year);
    text += ' ';
    text += yearWord;
    return text;
}

// Counts months from year 0 so the year carries in both directions. March 2004 with delta -3 gives
// 24047 months, which is December 2003. The day is clamped to the new month, so 31 January 2004 +1
// gives 29 February 2004.
Date StepMonth(const Date& date, int delta) {
    Date next = date;
    int months = date.year * 12 + (date.month - 1) + delta;
    next.year = months / 12;
    next.month = months % 12 + 1;
    next.day = std::min(date.day, DaysInMonth(next.month, next.year));
    return next;
}

// Clamps the day for leap years: 29 February 2004 +1 gives 28 February 2005.
Date StepYear(const Date& date, int delta) {
    Date next = date;
    next.year = date.year + delta;
    next.day = std::min(date.day, DaysInMonth(next.month, next.year));
    return next;
}

// Decides which schedule controls are enabled for a start mode. CheckSchedule and FillMainPacket
// both rely on this result.
DayControls DayControlsFor(int startTask, bool monthByDay, int wizardKind) {
    DayControls controls;
    switch (startTask) {
    case StartEveryWeek:
        controls.dailyGroupShown = true;
        controls.weeklyCaption = true;
        controls.weekdaysEnabled = true;
        break;
    case StartEveryMonth:
        controls.monthlyGroupShown = true;
        controls.monthsEnabled = true;
        // Monthly by day uses the day-of-month list. Otherwise it uses a week of the month plus
        // weekdays.
        controls.daysOfMonthEnabled = monthByDay;
        controls.weekOfMonthEnabled = !monthByDay;
        controls.weekdaysEnabled = !monthByDay;
        break;
    case StartEveryYear:
    case StartOnce:
        break;
    case StartAtSystemStartup:
    case StartNotAutoStart:
        // These modes enable nothing, not even the time tab, so neither the checks nor the stored
        // packet use times for them.
        return controls;  // no time either
    default:  // "Every day", or nothing chosen
        controls.dailyGroupShown = true;
        break;
    }
    // The alarm clock takes its times from its own page.
    controls.timeEnabled = wizardKind != kAlarmWizardKind;
    return controls;
}

// At most one flag is set. "At loading" sets none.
TimeControls TimeControlsFor(TimeChoice choice) {
    TimeControls controls;
    controls.exact = choice == TimeChoice::Exact;
    controls.after = choice == TimeChoice::After;
    controls.period = choice == TimeChoice::Period;
    return controls;
}

// The exact time keeps the clock's seconds, while "after" and the period start drop to whole
// minutes.
void SetTimesFromClock(ScheduleState& state, const ClockTime& now) {
    state.exact = now;
    state.after = {now.hour, now.minute, 0};
    state.periodFrom = {now.hour, now.minute, 0};
    state.periodUntil = {now.hour == 23 ? 1 : now.hour + 1, now.minute, 0};
}

// Keeps at least one of the three boxes ticked. Unticking the last one ticks it again, so
// {true,false,false} with box 0 cleared stays {true,false,false}. An index outside 0–2 changes
// nothing.
std::array<bool, 3> ModifiersAfterClick(std::array<bool, 3> boxes, int clicked, bool checked) {
    if (clicked < 0 || clicked > 2) return boxes;
    boxes[clicked] = checked;
    if (!boxes[0] && !boxes[1] && !boxes[2]) boxes[clicked] = true;
    return boxes;
}

// Space and backspace always pass. Any other key passes only if its upper-case code is at least
// '0', so '.' (46) and '/' are refused while digits, letters and bytes above 127 pass.
bool NameKeyAccepted(char typed) {
    if (typed == ' ' || typed == '\b') return true;
    const int upper = std::toupper(static_cast<unsigned char>(typed));
    return upper >= '0';
}

bool IsValidTaskName(std::string_view name) { return pell::IsValidTaskName(name); }

// A name matching the task's own name never counts as taken, so an edited task can keep its name.
// Matching uses rec::SameTaskName, not plain equality.
bool NameTaken(std::string_view name, const std::vector<std::string>& taskNames, std::string_view ownName) {
    if (!ownName.empty() && rec::SameTaskName(name, ownName)) return false;
    return std::any_of(taskNames.begin(), taskNames.end(),
                       [&](const std::string& listed) { return rec::SameTaskName(listed, name); });
}

// An exact, case-sensitive comparison. Returns the 1-based position, or 0 when the name is absent.
int SearchName(const std::vector<std::string>& taskNames, std::string_view name) {
    for (std::size_t i = 0; i < taskNames.size(); ++i) {
        if (taskNames[i] == name) return static_cast<int>(i + 1);
    }
    return 0;
}

// Tries prefix+1, prefix+2 and so on, and returns the first name NameTaken rejects nowhere. With
// "Task1" and "Task2" listed, "Task" yields "Task3".
std::string DefaultTaskName(std::string_view prefix, const std::vector<std::string>& taskNames) {
    for (int number = 1;; ++number) {
        std::string candidate = std::string(prefix) + std::to_string(number);
        if (!NameTaken(candidate, taskNames, {})) return candidate;
    }
}

namespace {

bool AnyOf(const bool* flags, std::size_t count) { return std::find(flags, flags + count, true) != flags + count; }

}  // namespace

// Carries the field label and bounds so CheckText can fill them into the message.
CheckResult OutOfRange(std::string_view field, int32_t low, int32_t high, int tab) {
    CheckResult result{TextOutOfRange, tab};
    result.field = std::string(field);
    result.low = low;
    result.high = high;
    return result;
}

// Puts the limit in both low and high, so either placeholder of the message shows it.
CheckResult TooLong(std::string_view field, std::size_t limit, int tab) {
    CheckResult result{TextTooLong, tab};
    result.field = std::string(field);
    result.low = result.high = static_cast<int32_t>(limit);
    return result;
}

// Checks fields in the listed order and reports only the first failure. When all pass it returns
// the same empty result CheckSchedule uses for success.
CheckResult FirstOutOfRange(std::initializer_list<NumberField> fields, int tab) {
    for (const NumberField& number : fields) {
        if (number.value < number.low || number.value > number.high) {
            return OutOfRange(number.field, number.low, number.high, tab);
        }
    }
    return {};
}

// The message's placeholders receive the field name, the low bound and the high bound, in that
// order.
std::string CheckText(const CheckResult& result, std::string_view messageText) {
    return pell::FillIn(messageText, {result.field, std::to_string(result.low), std::to_string(result.high)});
}

// The order of the checks below is the order in which problems are reported. Day lists and time
// fields are checked only where DayControlsFor enables them, so hidden controls never block
// "Next".
CheckResult CheckSchedule(const ScheduleState& state, const ScheduleCheckContext& context) {
    if (!IsValidTaskName(state.name)) return {TextBadTaskName, TabMain, true};
    // Checked in the editor too: a rename onto another task would replace its file.
    if (NameTaken(state.name, context.taskNames, context.ownName)) return {TextDuplicateName, -1, true};

    const DayControls days = DayControlsFor(state.startTask, state.monthByDay, context.wizardKind);
    // For example, monthly by day with no day ticked fails here and shows the Days tab.
    if (days.daysOfMonthEnabled && !AnyOf(state.days.data(), state.days.size())) return {TextNoDayOfMonth, TabDays};
    if (days.weekdaysEnabled && !AnyOf(state.weekdays.data(), state.weekdays.size())) {
        return {TextNoDayOfWeek, TabDays};
    }
    if (days.monthsEnabled && !AnyOf(state.months.data(), state.months.size())) return {TextNoMonth, TabDays};
    // Only "every day" and "every week" show this group, so only they check that "Every" is
    // 1–9999.
    if (days.dailyGroupShown) {
        if (CheckResult every = FirstOutOfRange({{"Every", state.everyN, 1, 9999}}, TabDays); !every.ok()) return every;
    }
    if (days.timeEnabled) {
        CheckResult time;
        switch (state.timeChoice) {
        case TimeChoice::Exact:
            time = FirstOutOfRange({{"Specify time: hours", state.exact.hour, 0, 23},
                                    {"Specify time: minute", state.exact.minute, 0, 59},
                                    {"Specify time: second", state.exact.second, 0, 59}}, TabTime);
            break;
        case TimeChoice::After:
            time = FirstOutOfRange({{"After: hours", state.after.hour, 0, 23},
                                    {"After: minute", state.after.minute, 0, 59}}, TabTime);
            break;
        case TimeChoice::Period:
            time = FirstOutOfRange({{"In the period: hours", state.periodFrom.hour, 0, 23},
                                    {"In the period: minute", state.periodFrom.minute, 0, 59},
                                    {"Up to: hours", state.periodUntil.hour, 0, 23},
                                    {"Up to: minute", state.periodUntil.minute, 0, 59}}, TabTime);
            break;
        case TimeChoice::AtLoading:
            break;
        }
        if (!time.ok()) return time;
        // These range checks run before the zero-interval test below, so 0 hours and 0 minutes
        // pass them and are refused only there.
        if (state.repeatOn) {
            time = FirstOutOfRange({{"After start, run every: hours", state.repeatHours, 0, 23},
                                    {"After start, run every: minutes", state.repeatMinutes, 0, 59},
                                    {"times", state.repeatTimes, 1, 9999}}, TabTime);
            if (!time.ok()) return time;
        }
    }
    // A zero interval would restart the task on every tick.
    if (days.timeEnabled && state.repeatOn && state.repeatHours == 0 && state.repeatMinutes == 0) {
        return {TextZeroRepeatInterval, TabTime};
    }
    if (state.screensaverOn) {
        const CheckResult saver =
            FirstOutOfRange({{"Start a task if screensaver works", state.screensaverMinutes, 1, 999}}, TabEvents);
        if (!saver.ok()) return saver;
    }
    // The field must also hold a terminator, so the stored limit is one less than its size. A
    // 260-byte field takes at most 259 characters.
    if (state.soundOn && state.sound.size() >= sizeof(rec::TaskMainPacket::StartSound)) {
        return TooLong("play a sound at start", sizeof(rec::TaskMainPacket::StartSound) - 1, TabConditions);
    }
    // A sound needs a non-empty path that the callback reports as existing. Without a fileExists
    // callback, any sound fails.
    if (state.soundOn && !(context.fileExists && !state.sound.empty() && context.fileExists(state.sound))) {
        return {TextNoSoundFile, TabConditions};
    }
    if (state.lockOn && !rec::PasswordStorable(state.name, state.lockPassword, sizeof(rec::TaskMainPacket::LockPassword))) {
        return {TextPasswordNotStorable, TabConditions};
    }
    // Only rows present in both the ticks and the current task list count. A tick beyond the
    // list's end is ignored.
    if (state.chainOn) {
        bool any = false;
        for (std::size_t i = 0; i < state.chainChecked.size() && i < context.taskNames.size(); ++i) {
            any = any || state.chainChecked[i];
        }
        if (!any) return {TextNoChainedTask, TabAddition};
    }
    return {};
}

// Each ticked name is followed by '\r', the last one included. With A, B and C and ticks on A and
// C, this gives "A\rC\r". The text is empty when chaining is off.
std::string ChainedTasksText(const ScheduleState& state, const std::vector<std::string>& taskNames) {
    std::string text;
    if (!state.chainOn) return text;
    for (std::size_t i = 0; i < state.chainChecked.size() && i < taskNames.size(); ++i) {
        if (!state.chainChecked[i]) continue;
        text += taskNames[i];
        text += '\r';
    }
    return text;
}

namespace {

// Clamps to 0–255, so -3 stores 0 and 300 stores 255.
uint8_t Byte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

}  // namespace

// Builds the result in a copy and writes `out` only at the end. Every false return leaves `out` as
// it was.
bool FillMainPacket(const ScheduleState& state, const PacketContext& context, rec::TaskMainPacket& out) {
    rec::TaskMainPacket packet = out;
    const std::string chain = ChainedTasksText(state, context.taskNames);
    if (chain.size() > kMaxChainText) return false;

    packet.CreatedDay = context.createdDate.day;
    packet.CreatedMonth = context.createdDate.month;
    packet.CreatedHour = context.createdTime.hour;
    packet.CreatedTime[0] = Byte(context.createdTime.hour);
    packet.CreatedTime[1] = Byte(context.createdTime.minute);
    packet.CreatedTime[2] = Byte(context.createdTime.second);
    packet.StartDay = state.start.day;
    packet.StartMonth = state.start.month;
    packet.StartYear = rec::StoredYear(state.start.year);
    packet.EndDateOn = state.endDateOn ? 1 : 0;
    packet.EndDay = state.end.day;
    packet.EndMonth = state.end.month;
    packet.EndYear = rec::StoredYear(state.end.year);

    // A start mode out of range counts as 0. DateMode stores mode+1, which ScheduleFromMainPacket
    // reverses.
    const int startTask = state.startTask < 0 || state.startTask >= kStartTaskChoices ? 0 : state.startTask;
    packet.DateMode = static_cast<uint8_t>(startTask + 1);
    // Week of month is stored +1 and only for monthly starts, so 0 means none.
    packet.WeekOfMonth = startTask == StartEveryMonth ? Byte(state.weekOfMonth + 1) : 0;
    packet.MonthByDayList = startTask == StartEveryMonth && state.monthByDay ? 1 : 0;
    packet.EveryN = startTask == StartEveryDay || startTask == StartEveryWeek ? state.everyN : 0;
    for (int i = 0; i < 7; ++i) packet.WeekdayFlags[i] = state.weekdays[i] ? 1 : 0;
    for (int i = 0; i < 12; ++i) packet.MonthFlags[i] = state.months[i] ? 1 : 0;
    for (int i = 0; i < 31; ++i) packet.DayFlags[i] = state.days[i] ? 1 : 0;

    // Uses the normalised mode, so the time decision below matches what DateMode records.
    const DayControls days = DayControlsFor(startTask, state.monthByDay, context.wizardKind);
    const bool timeOn = days.timeEnabled && state.timeChoice != TimeChoice::AtLoading;
    packet.TimeOn = timeOn ? 1 : 0;
    // The time fields are cleared first because the copy starts from `out`. Modes that use fewer
    // fields must not keep old values; "after" and the period store no seconds.
    packet.TimeMode = rec::TimeNone;
    packet.TimeHour = packet.TimeMinute = packet.TimeSecond = 0;
    packet.EndHour = packet.EndMinute = packet.EndSecond = 0;
    if (timeOn) {
        switch (state.timeChoice) {
        case TimeChoice::Exact:
            packet.TimeMode = rec::TimeExact;
            packet.TimeHour = Byte(state.exact.hour);
            packet.TimeMinute = Byte(state.exact.minute);
            packet.TimeSecond = Byte(state.exact.second);
            break;
        case TimeChoice::After:
            packet.TimeMode = rec::TimeAfter;
            packet.TimeHour = Byte(state.after.hour);
            packet.TimeMinute = Byte(state.after.minute);
            break;
        case TimeChoice::Period:
            packet.TimeMode = rec::TimeInPeriod;
            packet.TimeHour = Byte(state.periodFrom.hour);
            packet.TimeMinute = Byte(state.periodFrom.minute);
            packet.EndHour = Byte(state.periodUntil.hour);
            packet.EndMinute = Byte(state.periodUntil.minute);
            break;
        case TimeChoice::AtLoading:
            break;
        }
    }
    // Repeat values are stored only when the time tab applies. Otherwise they are zeros.
    const bool repeat = days.timeEnabled && state.repeatOn;
    packet.RepeatOn = repeat ? 1 : 0;
    packet.RepeatHours = repeat ? state.repeatHours : 0;
    packet.RepeatMinutes = repeat ? state.repeatMinutes : 0;
    packet.RepeatTimes = repeat ? state.repeatTimes : 0;

    if (!rec::SetFieldText(packet.Owner, context.owner)) return false;
    if (!rec::SetFieldText(packet.StartSound, state.soundOn ? state.sound : std::string())) return false;
    packet.AskBeforeRun = state.askBeforeRun ? 1 : 0;
    // The lock password is scrambled with the task name. A scrambled text containing a zero byte
    // is refused, as is one that does not fit.
    const std::string lock = state.lockOn ? rec::ScramblePassword(state.name, state.lockPassword) : std::string();
    if (lock.find('\0') != std::string::npos || !rec::SetFieldText(packet.LockPassword, lock)) return false;
    // Choices 0–4 are stored as the characters '2'–'6', so choice 1 gives '3'. Anything else, or
    // the option off, stores AfterRunNone.
    packet.AfterRunAction = state.afterRunOn && state.afterRunChoice >= 0 && state.afterRunChoice <= 4
                                ? static_cast<char>('2' + state.afterRunChoice)
                                : rec::AfterRunNone;
    // The condition is stored +1, and a negative one as 1. ChainNone marks an empty chain,
    // including one where nothing ticked matched a listed task.
    packet.ChainCondition =
        chain.empty() ? rec::ChainNone : static_cast<uint8_t>(state.chainCondition < 0 ? 1 : state.chainCondition + 1);
    rec::SetFieldText(packet.ChainedTasks, chain);
    std::string comments;
    for (const std::string& line : state.comments) comments += line + '\r';
    rec::SetFieldTextCut(packet.Comments, comments);

    // Modifiers are 0 when the hot key is off. The key code is stored either way.
    packet.HotKeyModifiers = 0;
    if (state.hotKeyOn) {
        packet.HotKeyModifiers = static_cast<uint8_t>((state.hotKeyAlt ? rec::kHotKeyAlt : 0) |
                                                      (state.hotKeyCtrl ? rec::kHotKeyCtrl : 0) |
                                                      (state.hotKeyShift ? rec::kHotKeyShift : 0));
    }
    packet.HotKeyKey = rec::HotKeyCodeForChoice(state.hotKeyChoice);
    // Zero minutes marks the screensaver start as off, and ScheduleFromMainPacket reads it that
    // way.
    packet.ScreensaverMinutes = state.screensaverOn ? state.screensaverMinutes : 0;
    for (int i = 0; i < 4; ++i) packet.PowerFlags[i] = state.power[i] ? 1 : 0;
    out = packet;
    return true;
}

// Rebuilds the editor's state from a stored main packet, reversing FillMainPacket's encodings.
// Stored values out of range fall back to defaults.
ScheduleState ScheduleFromMainPacket(const rec::TaskMainPacket& packet, std::string_view name,
                                     const std::vector<std::string>& taskNames) {
    ScheduleState state;
    state.name = std::string(name);
    state.start = {packet.StartDay, packet.StartMonth, packet.StartYear};
    state.end = {packet.EndDay, packet.EndMonth, packet.EndYear};
    state.endDateOn = packet.EndDateOn != 0;
    state.startTask = packet.DateMode >= 1 && packet.DateMode <= kStartTaskChoices ? packet.DateMode - 1 : 0;
    // A stored 0, as written for modes other than day and week, reads back as 1.
    state.everyN = packet.EveryN >= 1 ? packet.EveryN : 1;
    for (int i = 0; i < 7; ++i) state.weekdays[i] = packet.WeekdayFlags[i] != 0;
    for (int i = 0; i < 12; ++i) state.months[i] = packet.MonthFlags[i] != 0;
    for (int i = 0; i < 31; ++i) state.days[i] = packet.DayFlags[i] != 0;
    state.monthByDay = packet.MonthByDayList != 0;
    state.weekOfMonth = packet.WeekOfMonth >= 1 && packet.WeekOfMonth <= 5 ? packet.WeekOfMonth - 1 : 0;

    // The one stored time fills exact, after and period start, so switching the time choice in the
    // editor shows it. The period end has no seconds.
    const ClockTime time = {packet.TimeHour, packet.TimeMinute, packet.TimeSecond};
    const ClockTime end = {packet.EndHour, packet.EndMinute, 0};
    state.exact = state.after = state.periodFrom = time;
    state.periodUntil = end;
    // Time off reads as "at loading", and an unrecognised mode with time on reads as exact.
    if (packet.TimeOn == 0) {
        state.timeChoice = TimeChoice::AtLoading;
    } else if (packet.TimeMode == rec::TimeAfter) {
        state.timeChoice = TimeChoice::After;
    } else if (packet.TimeMode == rec::TimeInPeriod) {
        state.timeChoice = TimeChoice::Period;
    } else {
        state.timeChoice = TimeChoice::Exact;
    }
    state.repeatOn = packet.RepeatOn != 0;
    if (state.repeatOn) {
        state.repeatHours = packet.RepeatHours;
        state.repeatMinutes = packet.RepeatMinutes;
        state.repeatTimes = packet.RepeatTimes;
    }

    state.sound = rec::FieldText(packet.StartSound);
    state.soundOn = !state.sound.empty();
    const std::string lock = rec::FieldText(packet.LockPassword);
    state.lockOn = !lock.empty();
    // The same ScramblePassword call with the task name turns the stored text back into the edited
    // password. Both edits receive it, so the confirm check passes unchanged.
    state.lockPassword = state.lockConfirm = rec::ScramblePassword(name, lock);
    state.askBeforeRun = packet.AskBeforeRun != 0;
    const std::string owner = rec::FieldText(packet.Owner);
    // An empty owner counts as all users, as does the literal "all".
    state.allUsers = owner.empty() || owner == "all";
    state.afterRunOn = packet.AfterRunAction >= '2' && packet.AfterRunAction <= '6';
    state.afterRunChoice = state.afterRunOn ? packet.AfterRunAction - '2' : 0;
    state.chainOn = packet.ChainCondition >= 1 && packet.ChainCondition <= 3;
    state.chainCondition = state.chainOn ? packet.ChainCondition - 1 : 0;
    const std::vector<std::string> chained = rec::SplitCrList(rec::FieldText(packet.ChainedTasks));
    // Ticks are rebuilt by exact match against the current task list. A stored name no longer
    // listed is dropped.
    state.chainChecked.assign(taskNames.size(), false);
    for (std::size_t i = 0; i < taskNames.size(); ++i) {
        state.chainChecked[i] = std::find(chained.begin(), chained.end(), taskNames[i]) != chained.end();
    }
    state.comments = rec::SplitCrList(rec::FieldText(packet.Comments));

    // The hot key counts as on only if some modifier was stored, so a key stored without modifiers
    // reads as off.
    state.hotKeyOn = packet.HotKeyModifiers != 0;
    if (state.hotKeyOn) {
        state.hotKeyAlt = (packet.HotKeyModifiers & rec::kHotKeyAlt) != 0;
        state.hotKeyCtrl = (packet.HotKeyModifiers & rec::kHotKeyCtrl) != 0;
        state.hotKeyShift = (packet.HotKeyModifiers & rec::kHotKeyShift) != 0;
    }
    // An unknown key code falls back to choice 0.
    const int choice = rec::HotKeyChoiceForCode(packet.HotKeyKey);
    state.hotKeyChoice = choice < 0 ? 0 : choice;
    state.screensaverOn = packet.ScreensaverMinutes > 0;
    if (state.screensaverOn) state.screensaverMinutes = packet.ScreensaverMinutes;
    for (int i = 0; i < 4; ++i) state.power[i] = packet.PowerFlags[i] != 0;
    return state;
}

// CR, LF or CRLF each end a line, and empty lines between are kept. A final piece is added only if
// non-empty. So "a\r\n\r\nb" gives ["a","","b"], "a\n\n" gives ["a",""], and "" gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// Puts CRLF between lines and none after the last. So ["a","b"] gives "a\r\nb", which SplitLines
// turns back into the same two lines.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

}  // namespace wiz
