/*
 * Checks the selection of task files without touching the disk. SelectTasks gets each file through
 * a reader callback, and FakeDisk answers that callback from a map of prepared load results while
 * recording every path it is asked for, so a test can also see which files were never read. Mine
 * and Common build candidates in two fixed folders, the common ones marked for all users, and
 * Names flattens a selection to its task names with "*" after each all-user task. The remaining
 * tests cover the task name taken from a file name and the copy of a decoded main packet into an
 * agent task entry.
 */
#include "core/task_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace agent;

namespace {

// A load that succeeded, with only the main packet's kind set; SelectTasks treats it as a loadable
// task.
rec::TaskFileLoadResult Loaded(int32_t kind = rec::KindMessage) {
    rec::TaskFileLoadResult result;
    result.status = rec::TaskFileLoad::Loaded;
    result.decode.file.main.Kind = kind;
    return result;
}

// A failed load. The fault matters only for Invalid, where it picks the verdict: BadSignature and
// UnknownKind give Foreign and Truncated gives Damaged, as the verdict test shows.
rec::TaskFileLoadResult Failed(rec::TaskFileLoad status, rec::TaskFileFault fault = rec::TaskFileFault::None) {
    rec::TaskFileLoadResult result;
    result.status = status;
    result.decode.fault = fault;
    return result;
}

struct FakeDisk {
    std::map<std::string, rec::TaskFileLoadResult> files;
    std::vector<std::string> reads;
    // The lambda holds this, so the FakeDisk has to outlive every call of the returned reader. A
    // path with no prepared result reads as Missing, and it is still recorded in reads.
    TaskFileReader Reader() {
        return [this](const std::string& path) {
            reads.push_back(path);
            const auto found = files.find(path);
            return found == files.end() ? Failed(rec::TaskFileLoad::Missing) : found->second;
        };
    }
};

// The trailing backslash is needed because a candidate's Path() is the folder followed by the name
// and ".tsk", e.g. kMine + "Load.tsk".
const char kMine[] = "C:\\users\\me\\My Task\\";
const char kAll[] = "C:\\users\\Public\\Common Task\\";

// The third field is the all-users mark: false for the personal folder, true for the common one.
TaskFileCandidate Mine(const std::string& name) { return {kMine, name, false}; }
TaskFileCandidate Common(const std::string& name) { return {kAll, name, true}; }

std::vector<std::string> Names(const TaskSelection& s) {
    std::vector<std::string> names;
    for (const auto& t : s.tasks) names.push_back(t.Name + (t.AllUsers ? "*" : ""));
    return names;
}

}  // namespace

// Only a final ".tsk", in any case, is cut: "a.tsk.tsk" loses one suffix, "a.tskx" and "tsk" keep
// theirs, and ".tsk" leaves an empty name.
TEST(TaskNameOfFile, StripsOnlyAFinalTskInAnyCase) {
    EXPECT_EQ(TaskNameOfFile("Backup.tsk"), "Backup");
    EXPECT_EQ(TaskNameOfFile("Backup.TSK"), "Backup");
    EXPECT_EQ(TaskNameOfFile("a.tsk.tsk"), "a.tsk");
    EXPECT_EQ(TaskNameOfFile("a.tskx"), "a.tskx");
    EXPECT_EQ(TaskNameOfFile("tsk"), "tsk");
    EXPECT_EQ(TaskNameOfFile(".tsk"), "");
}

// Six candidates under a limit of 5. a, b and c load at positions 1 to 3, the common b is a
// duplicate at position 4, Z loads at 5, and y at 6 is over the limit. Only four tasks result even
// though the limit is five.
TEST(SelectTasks, PersonalFirstDuplicatesAndTheLimitCountPositions) {
    FakeDisk disk;
    for (const auto& c : {Mine("a"), Mine("b"), Mine("c"), Common("b"), Common("Z"), Common("y")})
        disk.files[c.Path()] = Loaded();
    const TaskSelection s = SelectTasks({Mine("a"), Mine("b"), Mine("c"), Common("b"), Common("Z"), Common("y")}, 5,
                                        false, disk.Reader());
    EXPECT_EQ(Names(s), (std::vector<std::string>{"a", "b", "c", "Z*"}));
    ASSERT_EQ(s.outcomes.size(), 6u);
    EXPECT_EQ(s.outcomes[3].verdict, TaskFileVerdict::Duplicate);  // the common "b" loses to the personal one
    EXPECT_EQ(s.outcomes[5].verdict, TaskFileVerdict::BeyondMaxTasks);  // position 6, the duplicate counted
    // Only a, b, c and Z reach the reader; the duplicate and the file over the limit are judged by
    // name and position alone.
    EXPECT_EQ(disk.reads.size(), 4u);  // skipped files are not read
}

// The personal x fails as Truncated, so it never becomes a task and the common x loads as "x*".
// "Case" and "case" differ only in case and both load, so names are compared exactly.
TEST(SelectTasks, DuplicatesAreExactAndOnlyAgainstLoadedTasks) {
    FakeDisk disk;
    disk.files[Mine("x").Path()] = Failed(rec::TaskFileLoad::Invalid, rec::TaskFileFault::Truncated);
    disk.files[Common("x").Path()] = Loaded();
    disk.files[Mine("Case").Path()] = Loaded();
    disk.files[Common("case").Path()] = Loaded();
    const TaskSelection s = SelectTasks({Mine("x"), Mine("Case"), Common("x"), Common("case")}, 50, false,
                                        disk.Reader());
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Case", "x*", "case*"}));
}

// Each candidate fails in a different way, in a fixed order, so the verdict list lines up position
// by position. "gone" has no prepared result and reads as Missing.
TEST(SelectTasks, EveryKindOfBadFileIsSkippedWithItsReason) {
    FakeDisk disk;
    // A 51-character name is refused as NameTooLong while a 50-character one still loads, so 50 is
    // the longest accepted name.
    const std::string longName(51, 'n');
    const std::string limitName(50, 'n');
    disk.files[Mine("open").Path()] = Failed(rec::TaskFileLoad::CannotOpen);
    disk.files[Mine("foreign").Path()] = Failed(rec::TaskFileLoad::Invalid, rec::TaskFileFault::BadSignature);
    disk.files[Mine("kind").Path()] = Failed(rec::TaskFileLoad::Invalid, rec::TaskFileFault::UnknownKind);
    disk.files[Mine("short").Path()] = Failed(rec::TaskFileLoad::Invalid, rec::TaskFileFault::Truncated);
    disk.files[Mine(longName).Path()] = Loaded();
    disk.files[Mine(limitName).Path()] = Loaded();
    const TaskSelection s = SelectTasks(
        {Mine("open"), Mine("foreign"), Mine("kind"), Mine("short"), Mine("gone"), Mine(longName), Mine(limitName)},
        50, false, disk.Reader());
    std::vector<TaskFileVerdict> verdicts;
    for (const auto& o : s.outcomes) verdicts.push_back(o.verdict);
    EXPECT_EQ(verdicts, (std::vector<TaskFileVerdict>{TaskFileVerdict::Unreadable, TaskFileVerdict::Foreign,
                                                      TaskFileVerdict::Foreign, TaskFileVerdict::Damaged,
                                                      TaskFileVerdict::Missing, TaskFileVerdict::NameTooLong,
                                                      TaskFileVerdict::Loaded}));
    // A Damaged outcome keeps the decoder's fault.
    EXPECT_EQ(s.outcomes[3].fault, rec::TaskFileFault::Truncated);
    EXPECT_EQ(Names(s), (std::vector<std::string>{limitName}));
}

// With the third argument true, a personal file is marked for all users too; a limit of 0 selects
// nothing at all.
TEST(SelectTasks, OnTheNineXFamilyEveryTaskIsForAllUsers) {
    FakeDisk disk;
    disk.files[Mine("a").Path()] = Loaded();
    EXPECT_EQ(Names(SelectTasks({Mine("a")}, 50, true, disk.Reader())), (std::vector<std::string>{"a*"}));
    EXPECT_EQ(Names(SelectTasks({Mine("a")}, 0, false, disk.Reader())), (std::vector<std::string>{}));
}

// Every schedule field gets a distinct value, so a field copied into the wrong place shows up.
TEST(EntryFromMainPacket, CopiesTheScheduleFields) {
    rec::TaskMainPacket main;
    main.Kind = rec::KindLoadFile;
    main.CreatedDay = 4;
    main.CreatedMonth = 5;
    main.CreatedTime[0] = 6;
    main.CreatedTime[1] = 7;
    main.CreatedTime[2] = 8;
    main.StartDay = 9;
    main.StartMonth = 10;
    main.StartYear = 2027;
    main.EndDateOn = 1;
    main.EndDay = 11;
    main.EndMonth = 12;
    main.EndYear = 2028;
    main.DateMode = 3;
    main.WeekOfMonth = 5;
    main.MonthByDayList = 1;
    main.EveryN = 13;
    main.WeekdayFlags[6] = 1;
    main.MonthFlags[11] = 1;
    main.DayFlags[30] = 1;
    main.TimeOn = 1;
    main.RepeatOn = 1;
    main.RepeatHours = 2;
    main.RepeatMinutes = 15;
    main.RepeatTimes = 4;
    main.TimeMode = 3;
    main.TimeHour = 21;
    main.TimeMinute = 22;
    main.TimeSecond = 23;
    main.EndHour = 1;
    main.EndMinute = 2;
    main.EndSecond = 3;
    std::strcpy(main.Owner, "Alice");
    std::strcpy(main.StartSound, "C:\\ding.wav");
    main.AskBeforeRun = 1;
    main.AfterRunAction = '6';
    main.ChainCondition = 3;
    main.HotKeyModifiers = 3;
    main.HotKeyKey = 'K';
    main.ScreensaverMinutes = 14;
    main.PowerFlags[3] = 1;
    const AgentTaskEntry t = EntryFromMainPacket(main, Mine("Load"), false);
    EXPECT_EQ(t.Kind, rec::KindLoadFile);
    EXPECT_EQ(t.Name, "Load");
    EXPECT_EQ(t.Path, std::string(kMine) + "Load.tsk");
    EXPECT_FALSE(t.AllUsers);
    EXPECT_TRUE(t.Enabled);
    // Run state is not taken from the packet: the entry starts enabled, not yet started, without a
    // postponement and with no flags.
    EXPECT_EQ(t.Run.LastStartDay, kNotYet);
    EXPECT_EQ(t.Run.PostponeHour, kNoPostpone);
    EXPECT_EQ(t.Run.PostponeMinute, kNoPostpone);
    EXPECT_EQ(t.Run.Flags, 0);
    // The three CreatedTime bytes become hour, minute and second, in that order.
    EXPECT_EQ((std::vector<int>{t.CreatedDay, t.CreatedMonth, t.CreatedHour, t.CreatedMinute, t.CreatedSecond}),
              (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ((std::vector<int>{t.StartDay, t.StartMonth, t.StartYear, t.EndDateOn, t.EndDay, t.EndMonth, t.EndYear}),
              (std::vector<int>{9, 10, 2027, 1, 11, 12, 2028}));
    EXPECT_EQ((std::vector<int>{t.DateMode, t.WeekOfMonth, t.MonthByDayList, t.EveryN}),
              (std::vector<int>{3, 5, 1, 13}));
    EXPECT_EQ(t.WeekdayFlags[6], 1);
    EXPECT_EQ(t.MonthFlags[11], 1);
    EXPECT_EQ(t.DayFlags[30], 1);
    // RepeatsLeft starts at RepeatTimes, here 4.
    EXPECT_EQ((std::vector<int>{t.TimeOn, t.RepeatOn, t.RepeatHours, t.RepeatMinutes, t.RepeatTimes, t.RepeatsLeft}),
              (std::vector<int>{1, 1, 2, 15, 4, 4}));
    EXPECT_EQ((std::vector<int>{t.TimeMode, t.TimeHour, t.TimeMinute, t.TimeSecond, t.EndHour, t.EndMinute,
                                t.EndSecond}),
              (std::vector<int>{3, 21, 22, 23, 1, 2, 3}));
    EXPECT_EQ(t.Owner, "Alice");
    EXPECT_EQ(t.StartSound, "C:\\ding.wav");
    EXPECT_EQ((std::vector<int>{t.AskBeforeRun, t.AfterRunAction, t.ChainCondition, t.HotKeyModifiers, t.HotKeyKey,
                                t.ScreensaverMinutes, t.PowerFlags[3]}),
              (std::vector<int>{1, '6', 3, 3, 'K', 14, 1}));
}

// An alarm kind forces TimeOn to 1 even though the packet has it at 0. The same packet with the
// message kind keeps 0, so only the kind decides.
TEST(EntryFromMainPacket, AnAlarmAlwaysHasItsTime) {
    rec::TaskMainPacket main;
    main.Kind = rec::KindAlarm;
    main.TimeOn = 0;
    main.TimeMode = 0;
    main.TimeHour = 6;
    main.TimeMinute = 30;
    const AgentTaskEntry alarm = EntryFromMainPacket(main, Mine("Wake"), false);
    EXPECT_EQ(alarm.TimeOn, 1);  // mode 0 is then the exact time 06:30:00
    main.Kind = rec::KindMessage;
    EXPECT_EQ(EntryFromMainPacket(main, Mine("Note"), false).TimeOn, 0);
}
