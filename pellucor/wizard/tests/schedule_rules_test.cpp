// The kind chooser and schedule page rules, without windows.
#include "wizard/schedule_rules.h"

#include "records/task_file.h"
#include "records/text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using wiz::CheckResult;
using wiz::ScheduleState;

// Each row traces one chooser position through three lookups: WizardKindForChooserPosition, then
// KindFromWizardKind, then WizardLetterForKind. Position -1, with nothing selected, maps exactly
// like position 0. Wizard kind 5 and letter 'E' never occur, so from position 4 on the wizard kind
// runs one ahead of the file kind. For example, position 4 gives wizard kind 6, then file kind 5,
// then letter 'F'.
TEST(KindChooser, PositionsGiveWizardKindsAndFileKinds) {
    // position -> WizardKind -> letter -> Kind; nothing chosen starts a "Remind" task.
    struct Case {
        int position, wizardKind;
        char letter;
        int32_t kind;
    };
    // Up to position 3 the file kind equals the wizard kind. From position 4 on, the skipped
    // wizard kind 5 shifts them apart by one.
    const Case cases[] = {{-1, 1, 'A', 1}, {0, 1, 'A', 1}, {1, 2, 'B', 2}, {2, 3, 'C', 3}, {3, 4, 'D', 4},
                          {4, 6, 'F', 5},  {5, 7, 'G', 6}, {6, 8, 'H', 7}};
    // Collects every wizard kind the chooser can produce, so the checks below can show which kinds
    // no position ever yields.
    std::set<int> seen;
    for (const Case& c : cases) {
        const int wizardKind = wiz::WizardKindForChooserPosition(c.position);
        EXPECT_EQ(wizardKind, c.wizardKind) << c.position;
        const int32_t kind = rec::KindFromWizardKind(wizardKind);
        EXPECT_EQ(kind, c.kind) << c.position;
        EXPECT_EQ(rec::WizardLetterForKind(kind), c.letter) << c.position;
        seen.insert(wizardKind);
    }
    EXPECT_EQ(seen.count(5), 0u);
    EXPECT_EQ(seen.count(9), 0u);
    EXPECT_EQ(wiz::ChooserPositionForWizardKind(9), -1);
    // The reverse lookup for wizard kind 7, which position 5 produces above, must equal the named
    // alarm position constant.
    EXPECT_EQ(wiz::ChooserPositionForWizardKind(7), wiz::kAlarmChooserPosition);
}

// The table shows DefaultEndDate gives the next day while today is before the 28th. From the 28th
// on, it jumps to the first of the next month, even in 31-day months. So 28 May gives 1 June, and
// 28 Feb 2028, in a leap year, gives 1 Mar rather than 29 Feb. 31 Dec rolls the year over.
TEST(ScheduleDates, EndDateDefaultAndDateText) {
    struct Case {
        wiz::Date today, end;
    };
    const Case cases[] = {
        {{27, 5, 2026}, {28, 5, 2026}}, {{28, 5, 2026}, {1, 6, 2026}}, {{31, 12, 2026}, {1, 1, 2027}},
        {{28, 2, 2028}, {1, 3, 2028}},  {{1, 1, 2026}, {2, 1, 2026}},
    };
    for (const Case& c : cases) {
        const wiz::Date end = wiz::DefaultEndDate(c.today);
        EXPECT_TRUE(end == c.end) << c.today.day << "." << c.today.month << " -> " << end.day << "." << end.month;
    }
    // DateText writes the day number, the month name passed in, a comma, the year and then the
    // suffix word passed in.
    EXPECT_EQ(wiz::DateText({25, 11, 2002}, "November", "Year"), "25 November, 2002 Year");
    // StepMonth clamps the day to the target month's length. 31 Jan 2024 plus one month is 29 Feb,
    // because 2024 is a leap year.
    const wiz::Date stepped = wiz::StepMonth({31, 1, 2024}, 1);
    EXPECT_TRUE(stepped == (wiz::Date{29, 2, 2024}));
    // Stepping back from January wraps to December of the previous year and keeps the day.
    EXPECT_TRUE(wiz::StepMonth({15, 1, 2024}, -1) == (wiz::Date{15, 12, 2023}));
    // StepYear also clamps: 29 Feb 2024 plus one year has no 29th, so it gives 28 Feb 2025.
    EXPECT_TRUE(wiz::StepYear({29, 2, 2024}, 1) == (wiz::Date{28, 2, 2025}));
}

// SetTimesFromClock fills all four times from one clock reading. Only the exact time keeps the
// seconds; "after" and the period start drop them. The period end for 10:15 is 11:15, but for
// 23:40 it wraps past midnight to 1:40. The second call shows a later call overwrites the earlier
// values.
TEST(ScheduleTimes, ClockGivesTheTimesAndThePeriodWrapsAtMidnight) {
    ScheduleState state;
    wiz::SetTimesFromClock(state, {23, 40, 12});
    EXPECT_TRUE(state.exact == (wiz::ClockTime{23, 40, 12}));
    EXPECT_TRUE(state.after == (wiz::ClockTime{23, 40, 0}));
    EXPECT_TRUE(state.periodFrom == (wiz::ClockTime{23, 40, 0}));
    EXPECT_TRUE(state.periodUntil == (wiz::ClockTime{1, 40, 0}));
    wiz::SetTimesFromClock(state, {10, 15, 0});
    EXPECT_TRUE(state.periodUntil == (wiz::ClockTime{11, 15, 0}));
}

// DayControlsFor takes the "Start task" position, the by-day choice for monthly tasks and the
// wizard kind, and reports which schedule controls are live. Start -1 behaves like 0, which uses
// the daily group only. Start 1 adds the weekdays. Start 2 is monthly: by week it uses weekdays,
// months and week of month; by day it uses the days list and months. Starts 3 and 4 keep only the
// time, and starts 5 and 6 turn even the time off.
TEST(ScheduleControls, StartTaskDecidesWhichDayAndTimeControlsLive) {
    struct Case {
        int startTask;
        bool monthByDay;
        int wizardKind;
        bool weekdays, days, months, weekOfMonth, daily, monthly, time;
    };
    // The columns are, in order: weekdays, days of month, months, week of month, daily group,
    // monthly group, time. The by-day flag matters only for start 2; with start 4 it changes
    // nothing. Wizard kind 7 keeps the time off whatever the start says, while leaving the day
    // controls as for kind 1.
    const Case cases[] = {
        {-1, false, 1, false, false, false, false, true, false, true},
        {0, false, 1, false, false, false, false, true, false, true},
        {1, false, 1, true, false, false, false, true, false, true},
        {2, false, 1, true, false, true, true, false, true, true},
        {2, true, 1, false, true, true, false, false, true, true},
        {3, false, 1, false, false, false, false, false, false, true},
        {4, true, 1, false, false, false, false, false, false, true},
        {5, false, 1, false, false, false, false, false, false, false},
        {6, false, 1, false, false, false, false, false, false, false},
        {0, false, 7, false, false, false, false, true, false, false},  // alarm: time stays off
        {2, false, 7, true, false, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        const wiz::DayControls d = wiz::DayControlsFor(c.startTask, c.monthByDay, c.wizardKind);
        SCOPED_TRACE(testing::Message() << "start " << c.startTask << " byDay " << c.monthByDay << " kind "
                                        << c.wizardKind);
        EXPECT_EQ(d.weekdaysEnabled, c.weekdays);
        EXPECT_EQ(d.daysOfMonthEnabled, c.days);
        EXPECT_EQ(d.monthsEnabled, c.months);
        EXPECT_EQ(d.weekOfMonthEnabled, c.weekOfMonth);
        EXPECT_EQ(d.dailyGroupShown, c.daily);
        EXPECT_EQ(d.monthlyGroupShown, c.monthly);
        EXPECT_EQ(d.timeEnabled, c.time);
    }
    // The weekly caption is set for start 1, where the forms test reads "Week(s)" beside the
    // count, and is not set for start 0.
    EXPECT_TRUE(wiz::DayControlsFor(1, false, 1).weeklyCaption);
    EXPECT_FALSE(wiz::DayControlsFor(0, false, 1).weeklyCaption);
}

// The arguments read as the boxes before the click, the index clicked and the state that box is
// asked to take. Unticking the only ticked box is refused and leaves it on. Unticking one of two
// ticked boxes is allowed, and ticking a further box always goes through.
TEST(ScheduleControls, ModifiersNeverAllOffAndNameKeyFilter) {
    using Boxes = std::array<bool, 3>;
    EXPECT_EQ(wiz::ModifiersAfterClick({true, false, false}, 0, false), (Boxes{true, false, false}));
    EXPECT_EQ(wiz::ModifiersAfterClick({true, true, false}, 0, false), (Boxes{false, true, false}));
    EXPECT_EQ(wiz::ModifiersAfterClick({false, false, true}, 2, false), (Boxes{false, false, true}));
    EXPECT_EQ(wiz::ModifiersAfterClick({false, true, false}, 2, true), (Boxes{false, true, true}));
    // Letters, digits, space, underscore, tilde and backspace pass the key filter; backspace is
    // needed so the name can still be edited.
    for (char c : std::string("aZ09 _~\b")) EXPECT_TRUE(wiz::NameKeyAccepted(c)) << int(c);
    // The dot is refused as a typed key, although IsValidTaskName accepts a name containing one,
    // such as "x.y". So the filter is stricter than the name rule.
    for (char c : std::string("./-*\"!\t")) EXPECT_FALSE(wiz::NameKeyAccepted(c)) << c;
}

TEST(TaskNames, ValidationDuplicatesAndDefaultName) {
    // Valid names run from 1 to 50 characters; the 50-'n' name is the longest accepted.
    for (const std::string& good : {std::string("NewTask1"), std::string("a"), std::string("Backup of C"),
                                    std::string("x.y"), std::string(50, 'n')}) {
        EXPECT_TRUE(wiz::IsValidTaskName(good)) << good;
    }
    // One character past the 50-character limit.
    const std::string tooLong(51, 'n');
    // Refused names include: the empty name, names over 50, a leading or trailing space, a
    // trailing dot, a reserved device name, path separators, the characters : / * ? " < > |, and a
    // tab.
    for (const std::string& bad : {std::string(), tooLong, std::string(" lead"), std::string("trail "),
                                  std::string("dot."), std::string("CON"), std::string("..\\..\\x"),
                                  std::string("a:b"), std::string("a/b"), std::string("a*"), std::string("a?"),
                                  std::string("a\"b"), std::string("<a>"), std::string("a|b"), std::string("a\tb")}) {
        EXPECT_FALSE(wiz::IsValidTaskName(bad)) << bad;
    }
    // NameTaken compares without case. Its third argument is the name of the task being edited,
    // which is excluded from the comparison; an empty string means a new task.
    const std::vector<std::string> names = {"NewTask1", "NewTask2", "Backup"};
    EXPECT_TRUE(wiz::NameTaken("newtask1", names, ""));
    EXPECT_TRUE(wiz::NameTaken("BACKUP", names, "NewTask1"));  // renaming onto another task
    EXPECT_FALSE(wiz::NameTaken("backup", names, "Backup"));   // the edited task keeps its name
    EXPECT_FALSE(wiz::NameTaken("Other", names, ""));
    // Letters outside ASCII by the code page's case, as the file system sees them.
    const std::vector<std::string> exercise = {"Other", "\xDC" "bung"};
    // An edit of "Other" onto a case variant of another task's name counts as taken.
    EXPECT_TRUE(wiz::NameTaken("\xFC" "bung", exercise, "Other"));
    // Changing only the case of the edited task's own name is not a clash. The forms test depends
    // on this for a case-only rename.
    EXPECT_FALSE(wiz::NameTaken("\xFC" "bung", exercise, "\xDC" "bung"));
    // SearchName is case-sensitive and answers a 1-based position. It answers 0 when the name is
    // not found or the list is empty.
    EXPECT_EQ(wiz::SearchName(names, "NewTask2"), 2);
    EXPECT_EQ(wiz::SearchName(names, "newtask2"), 0);
    EXPECT_EQ(wiz::SearchName({}, "x"), 0);
    // DefaultTaskName counts up from 1, comparing without case, past names already taken. NewTask1
    // and NewTask2 exist, so the result is NewTask3; "newtask1" alone blocks 1 and gives NewTask2.
    EXPECT_EQ(wiz::DefaultTaskName("NewTask", names), "NewTask3");
    EXPECT_EQ(wiz::DefaultTaskName("NewTask", {"newtask1"}), "NewTask2");
    EXPECT_EQ(wiz::DefaultTaskName("NewTask", {}), "NewTask1");
}

// A baseline that passes CheckSchedule with the ScheduleState defaults. chainChecked has one entry
// for each of the two task names the check tests put in their context.
ScheduleState ValidState() {
    ScheduleState state;
    state.name = "Task";
    state.chainChecked = {false, false};
    return state;
}

// Each case changes one thing in the baseline and expects one message and the tab to show. -1
// means no tab switch, as for a duplicate name. The last three cases set two faults at once, which
// pins the order: name before days, days before sound, sound before chain.
TEST(ScheduleChecks, EachCheckAloneAndInOrder) {
    wiz::ScheduleCheckContext context;
    context.taskNames = {"Alpha", "Beta"};
    // Only this one path counts as an existing sound file. So "none.wav" fails the sound check and
    // "ding.wav" passes.
    context.fileExists = [](const std::string& path) { return path == "C:\\ding.wav"; };

    struct Case {
        const char* what;
        void (*change)(ScheduleState&);
        wiz::WizardText message;
        int tab;
    };
    // Start 2 by week with no weekday still fails on weekdays, because the default months are set.
    // Starts 3 and 4 pass with neither weekdays nor months. Start 6 skips the zero-repeat check,
    // since it has no time controls.
    const Case cases[] = {
        {"valid", [](ScheduleState&) {}, wiz::TextNone, -1},
        {"bad name", [](ScheduleState& s) { s.name = "a|b"; }, wiz::TextBadTaskName, wiz::TabMain},
        {"empty name", [](ScheduleState& s) { s.name = ""; }, wiz::TextBadTaskName, wiz::TabMain},
        {"duplicate in other case", [](ScheduleState& s) { s.name = "alpha"; }, wiz::TextDuplicateName, -1},
        {"monthly by day, none", [](ScheduleState& s) { s.startTask = 2; s.monthByDay = true; },
         wiz::TextNoDayOfMonth, wiz::TabDays},
        {"weekly, no weekday", [](ScheduleState& s) { s.startTask = 1; s.weekdays = {}; }, wiz::TextNoDayOfWeek,
         wiz::TabDays},
        {"monthly by week, no weekday though months", [](ScheduleState& s) { s.startTask = 2; s.weekdays = {}; },
         wiz::TextNoDayOfWeek, wiz::TabDays},
        {"monthly, no month", [](ScheduleState& s) { s.startTask = 2; s.months = {}; }, wiz::TextNoMonth,
         wiz::TabDays},
        {"yearly needs no days", [](ScheduleState& s) { s.startTask = 3; s.weekdays = {}; s.months = {}; },
         wiz::TextNone, -1},
        {"once needs no days", [](ScheduleState& s) { s.startTask = 4; s.weekdays = {}; s.months = {}; },
         wiz::TextNone, -1},
        {"repeat 0:00", [](ScheduleState& s) { s.repeatOn = true; s.repeatHours = 0; s.repeatMinutes = 0; },
         wiz::TextZeroRepeatInterval, wiz::TabTime},
        {"repeat 0:01", [](ScheduleState& s) { s.repeatOn = true; s.repeatHours = 0; s.repeatMinutes = 1; },
         wiz::TextNone, -1},
        {"repeat 0:00 without time", [](ScheduleState& s) { s.startTask = 6; s.repeatOn = true; s.repeatHours = 0; s.repeatMinutes = 0; },
         wiz::TextNone, -1},
        {"missing sound", [](ScheduleState& s) { s.soundOn = true; s.sound = "C:\\none.wav"; }, wiz::TextNoSoundFile,
         wiz::TabConditions},
        {"sound present", [](ScheduleState& s) { s.soundOn = true; s.sound = "C:\\ding.wav"; }, wiz::TextNone, -1},
        {"chain, nothing ticked", [](ScheduleState& s) { s.chainOn = true; }, wiz::TextNoChainedTask,
         wiz::TabAddition},
        {"chain ticked", [](ScheduleState& s) { s.chainOn = true; s.chainChecked = {false, true}; }, wiz::TextNone, -1},
        {"name before days", [](ScheduleState& s) { s.name = "Beta"; s.startTask = 1; s.weekdays = {}; },
         wiz::TextDuplicateName, -1},
        {"days before sound", [](ScheduleState& s) { s.startTask = 1; s.weekdays = {}; s.soundOn = true; },
         wiz::TextNoDayOfWeek, wiz::TabDays},
        {"sound before chain", [](ScheduleState& s) { s.soundOn = true; s.chainOn = true; }, wiz::TextNoSoundFile,
         wiz::TabConditions},
    };
    // A fresh baseline for each case, so faults from one case never leak into the next.
    for (const Case& c : cases) {
        ScheduleState state = ValidState();
        c.change(state);
        const CheckResult result = wiz::CheckSchedule(state, context);
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(result.tab, c.tab) << c.what;
    }
}

// With ownName set, the edited task may keep its name in another case. Taking a different existing
// name in any case is still a duplicate.
TEST(ScheduleChecks, EditorKeepsItsOwnNameButNotAnothers) {
    wiz::ScheduleCheckContext context;
    context.taskNames = {"Alpha", "Beta"};
    context.ownName = "Alpha";
    ScheduleState state = ValidState();
    state.name = "ALPHA";
    EXPECT_TRUE(wiz::CheckSchedule(state, context).ok());
    state.name = "beta";
    EXPECT_EQ(wiz::CheckSchedule(state, context).message, wiz::TextDuplicateName);
}

// A shared packet context: an owner, a creation date and time, and three task names that the chain
// flags index into.
wiz::PacketContext Context() {
    wiz::PacketContext context;
    context.owner = "alice";
    context.createdDate = {12, 12, 2026};
    context.createdTime = {19, 5, 30};
    context.taskNames = {"Alpha", "Beta", "Gamma"};
    return context;
}

// The baseline state gives the default packet fields. Weekday 0 and all twelve months are on, and
// the time is exact. The hot key character is '0' with no modifiers. The first two power flags are
// on and the third is off.
TEST(MainPacket, DefaultPageGivesTheExpectedFields) {
    ScheduleState state = ValidState();
    // A two-digit start year gains 2000 in the packet, while the four-digit end year 1999 is kept
    // as given.
    state.start = {5, 3, 26};
    state.end = {6, 3, 1999};
    // Gives the exact time 8:30:15 that TimeHour and TimeSecond check below.
    wiz::SetTimesFromClock(state, {8, 30, 15});
    rec::TaskMainPacket packet;
    ASSERT_TRUE(wiz::FillMainPacket(state, Context(), packet));
    EXPECT_EQ(packet.CreatedDay, 12);
    EXPECT_EQ(packet.CreatedHour, 19);
    EXPECT_EQ(packet.CreatedTime[1], 5);
    EXPECT_EQ(packet.StartYear, 2026);  // a two-digit year gains 2000
    EXPECT_EQ(packet.EndYear, 1999);
    EXPECT_EQ(packet.EndDateOn, 0);
    EXPECT_EQ(packet.DateMode, rec::DateEveryDay);
    EXPECT_EQ(packet.EveryN, 1);
    EXPECT_EQ(packet.WeekOfMonth, 0);
    EXPECT_EQ(packet.WeekdayFlags[0], 1);
    EXPECT_EQ(packet.MonthFlags[11], 1);
    EXPECT_EQ(packet.TimeOn, 1);
    EXPECT_EQ(packet.TimeMode, rec::TimeExact);
    EXPECT_EQ(packet.TimeHour, 8);
    EXPECT_EQ(packet.TimeSecond, 15);
    EXPECT_EQ(packet.RepeatOn, 0);
    EXPECT_EQ(packet.RepeatTimes, 0);
    EXPECT_EQ(rec::FieldText(packet.Owner), "alice");
    EXPECT_EQ(packet.AfterRunAction, 0);
    EXPECT_EQ(packet.ChainCondition, 0);
    EXPECT_EQ(packet.HotKeyModifiers, 0);
    EXPECT_EQ(packet.HotKeyKey, '0');
    EXPECT_EQ(packet.ScreensaverMinutes, 0);
    EXPECT_EQ(packet.PowerFlags[0], 1);
    EXPECT_EQ(packet.PowerFlags[1], 1);
    EXPECT_EQ(packet.PowerFlags[2], 0);
}

// Sets every option and checks how each is stored. The state's week of month 4 is written as 5.
// everyN is dropped to 0 for a monthly task. The period's end goes to EndHour and EndMinute. The
// password is stored scrambled with the task name. The chain flags pick names out of
// Context().taskNames, and each chosen name and each comment line ends with CR, empty lines
// included.
TEST(MainPacket, EveryOptionReachesItsFieldAndReadsBack) {
    ScheduleState state = ValidState();
    state.name = "Nightly";
    state.endDateOn = true;
    state.startTask = 2;
    state.monthByDay = false;
    state.weekOfMonth = 4;
    state.everyN = 7;  // not stored for a monthly task
    state.weekdays = {false, false, true, false, false, false, true};
    state.days[30] = true;
    state.timeChoice = wiz::TimeChoice::Period;
    state.periodFrom = {22, 10, 0};
    state.periodUntil = {1, 5, 0};
    state.repeatOn = true;
    state.repeatHours = 0;
    state.repeatMinutes = 45;
    state.repeatTimes = 3;
    state.soundOn = true;
    state.sound = "C:\\ding.wav";
    state.lockOn = true;
    state.lockPassword = "secret";
    state.askBeforeRun = true;
    state.afterRunOn = true;
    state.afterRunChoice = 4;
    state.chainOn = true;
    state.chainCondition = 2;
    state.chainChecked = {true, false, true};
    state.screensaverOn = true;
    state.screensaverMinutes = 12;
    state.hotKeyOn = true;
    // The choice index 56 is stored as key code 123, which the Windows virtual-key table defines
    // as F12.
    state.hotKeyChoice = 56;  // F12
    state.hotKeyCtrl = false;
    state.hotKeyAlt = true;
    state.hotKeyShift = true;
    state.power = {false, true, false, true};
    state.comments = {"first line", "", "third"};
    rec::TaskMainPacket packet;
    ASSERT_TRUE(wiz::FillMainPacket(state, Context(), packet));
    EXPECT_EQ(packet.DateMode, rec::DateEveryMonth);
    EXPECT_EQ(packet.WeekOfMonth, 5);
    EXPECT_EQ(packet.MonthByDayList, 0);
    EXPECT_EQ(packet.EveryN, 0);
    EXPECT_EQ(packet.TimeMode, rec::TimeInPeriod);
    EXPECT_EQ(packet.EndHour, 1);
    EXPECT_EQ(packet.EndMinute, 5);
    EXPECT_EQ(packet.RepeatMinutes, 45);
    EXPECT_EQ(packet.RepeatTimes, 3);
    EXPECT_EQ(rec::FieldText(packet.LockPassword), rec::ScramblePassword("Nightly", "secret"));
    EXPECT_EQ(packet.AfterRunAction, rec::AfterRunDisableTask);
    EXPECT_EQ(packet.ChainCondition, rec::ChainAlways);
    EXPECT_EQ(rec::FieldText(packet.ChainedTasks), "Alpha\rGamma\r");
    EXPECT_EQ(rec::FieldText(packet.Comments), "first line\r\rthird\r");
    EXPECT_EQ(packet.HotKeyModifiers, rec::kHotKeyAlt | rec::kHotKeyShift);
    EXPECT_EQ(packet.HotKeyKey, 123);
    EXPECT_EQ(packet.ScreensaverMinutes, 12);

    // ScheduleFromMainPacket reverses FillMainPacket, unscrambling the password back to the plain
    // text. Filling again must reproduce the first packet byte for byte.
    const ScheduleState back = wiz::ScheduleFromMainPacket(packet, "Nightly", Context().taskNames);
    rec::TaskMainPacket again;
    ASSERT_TRUE(wiz::FillMainPacket(back, Context(), again));
    EXPECT_EQ(std::memcmp(&packet, &again, sizeof packet), 0);
    EXPECT_EQ(back.lockPassword, "secret");
}

// The chained-task text may hold at most 2000 characters, and when it is longer FillMainPacket
// fails. Separately, a start without time controls and the alarm kind both leave the time fields
// off.
TEST(MainPacket, ChainTextOver2000IsRefusedAndNoTimeWithoutTimeChoices) {
    ScheduleState state = ValidState();
    wiz::PacketContext context = Context();
    context.taskNames.clear();
    state.chainOn = true;
    // 40 names of 49 characters plus CR give exactly 2000.
    for (int i = 0; i < 40; ++i) context.taskNames.push_back(std::string(48, 'a') + char('A' + i % 26));
    state.chainChecked.assign(40, true);
    rec::TaskMainPacket packet;
    EXPECT_TRUE(wiz::FillMainPacket(state, context, packet));
    EXPECT_EQ(rec::FieldText(packet.ChainedTasks).size(), 2000u);
    // One more character makes 2001, so the fill is refused. Kind staying 0 shows the refused call
    // left the packet unwritten.
    context.taskNames[0] += "x";
    rec::TaskMainPacket untouched;
    EXPECT_FALSE(wiz::FillMainPacket(state, context, untouched));
    EXPECT_EQ(untouched.Kind, 0);

    // At system startup there is no time, so TimeOn and TimeMode stay 0, and a ticked repeat is
    // not stored either.
    ScheduleState startup = ValidState();
    startup.startTask = wiz::StartAtSystemStartup;
    startup.repeatOn = true;
    ASSERT_TRUE(wiz::FillMainPacket(startup, Context(), packet));
    EXPECT_EQ(packet.TimeOn, 0);
    EXPECT_EQ(packet.TimeMode, 0);
    EXPECT_EQ(packet.RepeatOn, 0);
    // The alarm kind keeps TimeOn at 0 even with the baseline's time choice.
    wiz::PacketContext alarm = Context();
    alarm.wizardKind = wiz::kAlarmWizardKind;
    ASSERT_TRUE(wiz::FillMainPacket(ValidState(), alarm, packet));
    EXPECT_EQ(packet.TimeOn, 0);
}

// SplitLines breaks at CRLF. A trailing CRLF adds no empty line, a blank line in the middle is
// kept, a whitespace-only text is one line, and an empty text gives no lines. JoinLines puts CRLF
// only between lines, with none at the end.
TEST(MemoLines, SplitAndJoin) {
    EXPECT_EQ(wiz::SplitLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(wiz::SplitLines("a\r\n\r\nc"), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(wiz::SplitLines("   "), (std::vector<std::string>{"   "}));
    EXPECT_TRUE(wiz::SplitLines("").empty());
    EXPECT_EQ(wiz::JoinLines({"a", "", "c"}), "a\r\n\r\nc");
}

}  // namespace
