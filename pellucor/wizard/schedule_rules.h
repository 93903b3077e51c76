// The kind chooser and the schedule page without windows: what the page holds, which
// of its controls are enabled, the checks of "Next >>", and the main packet of a task
// file built from it (and back, for the editor).
#pragma once

#include "records/task_main_packet.h"
#include "wizard/wizard_texts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wiz {

// ---- Kinds ---------------------------------------------------------------------------
constexpr int kChooserKinds = 7;
constexpr int kAlarmWizardKind = 7;
// `WizardKind` of a chooser position; none selected (-1) counts as the first.
int WizardKindForChooserPosition(int position);
// Chooser position of a `WizardKind`, -1 for the find-process kind the list lacks.
int ChooserPositionForWizardKind(int wizardKind);
constexpr int kShutdownChooserPosition = 3;
constexpr int kAlarmChooserPosition = 5;

// ---- Dates and times -------------------------------------------------------------------
struct Date {
    int day = 1;
    int month = 1;
    int year = 2000;
    bool operator==(const Date& other) const {
        return day == other.day && month == other.month && year == other.year;
    }
};
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const ClockTime& other) const {
        return hour == other.hour && minute == other.minute && second == other.second;
    }
};

// The default end date: the next day, where a day above 28 becomes the 1st of the next
// month (December rolls into January of the next year).
Date DefaultEndDate(const Date& today);
// "25 November, 2002 Year": day, month name, year and the word after it.
std::string DateText(const Date& date, std::string_view monthName, std::string_view yearWord);
// Calendar steps of the date picker.
Date StepMonth(const Date& date, int delta);
Date StepYear(const Date& date, int delta);
int DaysInMonth(int month, int year);

// ---- The schedule page ---------------------------------------------------------------
enum Tab : int { TabMain = 0, TabDays, TabTime, TabConditions, TabAddition, TabEvents, TabPower, TabComments };
constexpr int kTabCount = 8;

// "Start task" positions; DateMode is the position + 1.
enum StartTask : int {
    StartEveryDay = 0,
    StartEveryWeek,
    StartEveryMonth,
    StartEveryYear,
    StartOnce,
    StartAtSystemStartup,
    StartNotAutoStart,
};
constexpr int kStartTaskChoices = 7;

enum class TimeChoice { Exact, After, Period, AtLoading };

struct ScheduleState {
    // Main
    std::string name;
    Date start;
    Date end;
    bool endDateOn = false;
    // Days
    int startTask = StartEveryDay;  // -1: none chosen
    int everyN = 1;
    std::array<bool, 7> weekdays = {true, false, false, false, false, false, false};  // Mo..Su
    std::array<bool, 31> days = {};
    std::array<bool, 12> months = {true, true, true, true, true, true, true, true, true, true, true, true};
    bool monthByDay = false;  // "Define day of month" chosen (else "Define day of week")
    int weekOfMonth = 0;      // "first".."last" as 0..4
    // Time
    TimeChoice timeChoice = TimeChoice::Exact;
    ClockTime exact;
    ClockTime after;        // hour and minute
    ClockTime periodFrom;   // hour and minute
    ClockTime periodUntil;  // hour and minute
    bool repeatOn = false;
    int repeatHours = 1;
    int repeatMinutes = 0;
    int repeatTimes = 1;
    // Conditions
    bool soundOn = false;
    std::string sound;
    bool lockOn = false;
    std::string lockPassword;
    std::string lockConfirm;
    bool askBeforeRun = false;
    bool allUsers = false;
    // Addition
    bool afterRunOn = false;
    int afterRunChoice = 0;  // "Remove tasks from disk".."Disable task" as 0..4
    bool chainOn = false;
    int chainCondition = 0;  // 0..2, -1 none
    std::vector<bool> chainChecked;  // one per entry of the task name table
    // Events
    bool screensaverOn = false;
    int screensaverMinutes = 5;
    bool hotKeyOn = false;
    int hotKeyChoice = 0;  // position in the 57-key list
    bool hotKeyCtrl = true;
    bool hotKeyAlt = true;
    bool hotKeyShift = false;
    // Power
    std::array<bool, 4> power = {true, true, false, false};
    // Comments: the memo's lines
    std::vector<std::string> comments;
};

// Which day and time controls are live for a "Start task" position (and, for the
// alarm clock, whose time comes from its own page).
struct DayControls {
    bool weekdaysEnabled = false;
    bool daysOfMonthEnabled = false;
    bool monthsEnabled = false;
    bool weekOfMonthEnabled = false;
    bool dailyGroupShown = false;  // the "Daily" / "Weekly" group
    bool weeklyCaption = false;    // that group says "Weekly" / "Week(s)"
    bool monthlyGroupShown = false;
    bool timeEnabled = false;      // the time choices and the repeat box
};
DayControls DayControlsFor(int startTask, bool monthByDay, int wizardKind);

// Which time spins a time choice enables (within an enabled time tab).
struct TimeControls {
    bool exact = false;
    bool after = false;
    bool period = false;
};
TimeControls TimeControlsFor(TimeChoice choice);

// Start times from the clock: exact and "After" at now; the period from now to one hour
// later (end hour 1 when it is 23).
void SetTimesFromClock(ScheduleState& state, const ClockTime& now);

// Keeps the hot key's modifiers from all being unchecked: returns the boxes after a
// click on `clicked` (0 Ctrl, 1 Alt, 2 Shift) that set it to `checked`.
std::array<bool, 3> ModifiersAfterClick(std::array<bool, 3> boxes, int clicked, bool checked);

// Whether the name box takes a typed character.
bool NameKeyAccepted(char typed);

// A task name that can be a file name in the task folder and a registry value name;
// the same test the task writer makes.
constexpr std::size_t kMaxTaskName = 50;
bool IsValidTaskName(std::string_view name);
// Whether `name` clashes with a listed task, letter case ignored as the file system
// does. `ownName` is the edited task's name (empty for a new task), which may be kept.
bool NameTaken(std::string_view name, const std::vector<std::string>& taskNames, std::string_view ownName);
// `Search`: 1-based position of the name by exact comparison; 0 when absent.
int SearchName(const std::vector<std::string>& taskNames, std::string_view name);
// "NewTask" followed by the smallest number from 1 that no listed task has taken.
std::string DefaultTaskName(std::string_view prefix, const std::vector<std::string>& taskNames);

struct CheckResult {
    WizardText message = TextNone;
    int tab = -1;        // tab to switch to; -1 keeps the tab
    bool error = false;  // error icon (else warning)
    // TextOutOfRange: the field and its range; TextTooLong: the field and its most characters.
    std::string field;
    int32_t low = 0;
    int32_t high = 0;
    bool ok() const { return message == TextNone; }
};
CheckResult OutOfRange(std::string_view field, int32_t low, int32_t high, int tab = -1);
CheckResult TooLong(std::string_view field, std::size_t limit, int tab = -1);
// The first number outside its range, in the order given; ok when all fit.
struct NumberField {
    const char* field;
    int value;
    int32_t low;
    int32_t high;
};
CheckResult FirstOutOfRange(std::initializer_list<NumberField> fields, int tab = -1);
// The text a box shows for a failed check: the message with the field and its limits.
std::string CheckText(const CheckResult& result, std::string_view messageText);

struct ScheduleCheckContext {
    int wizardKind = 1;
    std::vector<std::string> taskNames;      // `TaskNameTable`
    std::string ownName;                     // the edited task's name; empty for a new task
    std::function<bool(const std::string&)> fileExists;
};
// The checks of "Next >>" in their order; the first that fails is returned.
CheckResult CheckSchedule(const ScheduleState& state, const ScheduleCheckContext& context);

// ---- To and from the main packet ---------------------------------------------------
struct PacketContext {
    int wizardKind = 1;
    std::string owner;                       // the `Owner` text the caller chose
    Date createdDate;
    ClockTime createdTime;
    std::vector<std::string> taskNames;      // the chain list's entries
};
constexpr std::size_t kMaxChainText = 2000;
// The chained tasks' names, each followed by CR; empty when the box is off or nothing
// is ticked.
std::string ChainedTasksText(const ScheduleState& state, const std::vector<std::string>& taskNames);
// Fills everything the schedule page decides (all but the kind's own time bytes of the
// alarm clock, which its page sets). False, packet untouched, when the chain text is
// over 2000 characters or a text does not fit its field.
bool FillMainPacket(const ScheduleState& state, const PacketContext& context, rec::TaskMainPacket& packet);
// The page as the editor shows a stored task. The chain ticks follow `taskNames`.
ScheduleState ScheduleFromMainPacket(const rec::TaskMainPacket& packet, std::string_view name,
                                     const std::vector<std::string>& taskNames);

// The comment memo's lines from its text (CR LF, CR or LF end a line).
std::vector<std::string> SplitLines(std::string_view text);
std::string JoinLines(const std::vector<std::string>& lines);  // CR LF between lines

}  // namespace wiz
