// The task store under Wine: real task files in temporary folders, the real task index.
#include "task_store.h"

#include "store_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <cstring>

using namespace agent;
using namespace agent_test;

namespace {

// Gives each test a fresh personal folder and a fresh common folder. The index member is declared
// first, so it is built before the folders and destroyed after them. The tests reach the index
// through TaskIndexKey's static Set, Get, Names and Clear.
class TaskStoreTest : public testing::Test {
protected:
    // userFolder keeps its default. The default limit of 50 is above the number of files any test
    // writes, except the tests about the limit.
    TaskFolders Folders(int32_t maxTasks = 50) {
        TaskFolders folders;
        folders.personal = personal.path();
        folders.common = common.path();
        folders.maxTasks = maxTasks;
        return folders;
    }
    // "*" marks an all-user task and "-off" a disabled one, so one string shows name, folder and
    // state.
    static std::vector<std::string> Names(const TaskSelection& s) {
        std::vector<std::string> names;
        for (const auto& t : s.tasks) names.push_back(t.Name + (t.AllUsers ? "*" : "") + (t.Enabled ? "" : "-off"));
        std::sort(names.begin(), names.end());  // the order within a folder is the file system's
        return names;
    }
    static std::vector<std::string> SortedIndexNames() {
        auto names = TaskIndexKey::Names();
        std::sort(names.begin(), names.end());
        return names;
    }

    TaskIndexKey index;
    TempFolder personal;
    TempFolder common;
};

}  // namespace

// An index value is the enabled flag, a CR and a text, keyed by the lower-cased task name. A
// rebuild adds "1\r" for a new task and adds the missing CR to a bare flag. It turns an empty
// value into "0\r", keeps the flag and text of existing values, and removes the value of a task
// that has no file.
TEST_F(TaskStoreTest, FlagsAndTextsSurviveARebuildAndStaleValuesGo) {
    ASSERT_TRUE(WriteTask(personal.path(), "Alpha"));
    ASSERT_TRUE(WriteTask(personal.path(), "Backup", rec::KindBackup));
    ASSERT_TRUE(WriteTask(common.path(), "Common Note"));
    ASSERT_TRUE(WriteTask(personal.path(), "NoText"));
    // The leading 0 makes Backup load disabled; the text after the CR stays as written.
    TaskIndexKey::Set("backup", "0\rError at copying files 03/05/2026 10:00:00");
    TaskIndexKey::Set("notext", "1");  // no CR: no text
    TaskIndexKey::Set("common note", "");  // empty counts as off
    // No file of this name exists in either folder, so the rebuild drops this value.
    TaskIndexKey::Set("removed task", "1\rStarted 03/05/2026 10:00:00");

    const TaskSelection loaded = LoadTaskFiles(Folders());
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"Alpha", "Backup-off", "Common Note*-off", "NoText"}));
    // A task new to the index is switched on and has no text.
    EXPECT_EQ(TaskIndexKey::Get("alpha"), "1\r");
    EXPECT_EQ(TaskIndexKey::Get("backup"), "0\rError at copying files 03/05/2026 10:00:00");
    EXPECT_EQ(TaskIndexKey::Get("notext"), "1\r");
    EXPECT_EQ(TaskIndexKey::Get("common note"), "0\r");
    EXPECT_FALSE(TaskIndexKey::Get("removed task").has_value());

    // A second rebuild changes nothing.
    const TaskSelection again = LoadTaskFiles(Folders());
    // The rewritten index changes nothing on the second pass: the same names and states come back.
    EXPECT_EQ(Names(again), Names(loaded));
    EXPECT_EQ(SortedIndexNames(), (std::vector<std::string>{"alpha", "backup", "common note", "notext"}));
    EXPECT_EQ(TaskIndexKey::Get("backup"), "0\rError at copying files 03/05/2026 10:00:00");
}

// Several bad files sit in the personal folder beside one good task: a cut one, one with a wrong
// signature, one of unknown kind, an empty one and one with another extension. Only the good task
// loads and gets an index value. The others become outcomes, except the renamed file, which is not
// a task file at all.
TEST_F(TaskStoreTest, DamagedAndForeignFilesAreSkippedNeverFatal) {
    ASSERT_TRUE(WriteTask(personal.path(), "Good"));
    ASSERT_TRUE(WriteTask(personal.path(), "Short"));
    {  // cut inside the main packet
        auto bytes = ReadFileBytes(personal.File("Short.tsk"));
        bytes.resize(2000);
        ASSERT_TRUE(WriteFileBytes(personal.File("Short.tsk"), bytes));
    }
    // 6000 zero bytes, long enough that only the signature is wrong.
    std::vector<unsigned char> foreign(6000, 0);
    std::memcpy(foreign.data(), "BellomironX", 11);  // an 11th letter instead of the NUL
    ASSERT_TRUE(WriteFileBytes(personal.File("Foreign.tsk"), foreign));
    ASSERT_TRUE(WriteTask(personal.path(), "Kind nine", rec::KindMessage,
                          [](rec::TaskFile& f) { f.main.Kind = 1; }));
    {  // the kind field made unknown after writing
        auto bytes = ReadFileBytes(personal.File("Kind nine.tsk"));
        bytes[16] = 9;
        ASSERT_TRUE(WriteFileBytes(personal.File("Kind nine.tsk"), bytes));
    }
    ASSERT_TRUE(WriteFileBytes(personal.File("Empty.tsk"), {}));
    ASSERT_TRUE(WriteTask(personal.path(), "Other extension"));
    // With its extension changed, the file is no longer a candidate and appears neither as a task
    // nor as an outcome.
    ASSERT_TRUE(MoveFileA(personal.File("Other extension.tsk").c_str(), personal.File("Other extension.tskx").c_str()));

    const TaskSelection loaded = LoadTaskFiles(Folders());
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"Good"}));
    std::vector<std::string> verdicts;
    for (const auto& o : loaded.outcomes) {
        if (o.verdict == TaskFileVerdict::Foreign) verdicts.push_back(o.file.name + " foreign");
        if (o.verdict == TaskFileVerdict::Damaged) verdicts.push_back(o.file.name + " damaged");
    }
    std::sort(verdicts.begin(), verdicts.end());
    EXPECT_EQ(verdicts, (std::vector<std::string>{"Empty foreign", "Foreign foreign", "Kind nine foreign",
                                                  "Short damaged"}));
    // Skipped files leave nothing in the index.
    EXPECT_EQ(SortedIndexNames(), (std::vector<std::string>{"good"}));

    // Each log line holds the task name, a number and the file's quoted path: 19 for the unknown
    // kind, 23 for the cut file.
    std::vector<std::string> lines;
    for (const TaskLogLine& line : SkippedTaskLogLines(loaded))
        lines.push_back(line.section + " " + std::to_string(line.number) + " " + line.extra);
    std::sort(lines.begin(), lines.end());
    // Files with another signature (the empty one among them) are skipped silently.
    EXPECT_EQ(lines, (std::vector<std::string>{"Kind nine 19 \"" + personal.File("Kind nine.tsk") + "\"",
                                               "Short 23 \"" + personal.File("Short.tsk") + "\""}));
}

// First both personal tasks and the common d load, the common b losing to the personal one. With a
// limit of 2 the common d is left out but keeps its value. When the limit rises again, d loads
// with the flag that was set while it was left out.
TEST_F(TaskStoreTest, PersonalBeforeCommonAndTheTaskLimit) {
    for (const char* name : {"a", "b"}) ASSERT_TRUE(WriteTask(personal.path(), name));
    for (const char* name : {"b", "d"}) ASSERT_TRUE(WriteTask(common.path(), name));
    EXPECT_EQ(Names(LoadTaskFiles(Folders())), (std::vector<std::string>{"a", "b", "d*"}));
    // Switched off here, so the next full load shows "d*-off".
    TaskIndexKey::Set("d", "0\rStarted 03/05/2026 10:00:00");
    const TaskSelection limited = LoadTaskFiles(Folders(2));
    EXPECT_EQ(Names(limited), (std::vector<std::string>{"a", "b"}));  // the personal files come first
    // The task left out by the limit still exists: its value stays as it was.
    EXPECT_EQ(SortedIndexNames(), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(TaskIndexKey::Get("d"), "0\rStarted 03/05/2026 10:00:00");
    EXPECT_EQ(Names(LoadTaskFiles(Folders())), (std::vector<std::string>{"a", "b", "d*-off"}));
}

// A personal folder that does not exist is created and gives no task yet. Once a task file is
// written into it, the same folders load that task.
TEST_F(TaskStoreTest, AMissingPersonalFolderIsMadeAndABlankOneIsNone) {
    TaskFolders folders = Folders();
    // The path has no trailing backslash, yet the later load still finds the file written into the
    // folder with one.
    folders.personal = personal.path() + "My Task";  // no backslash, not there yet
    // A blank common folder is allowed alongside a real personal one.
    folders.common.clear();
    EXPECT_TRUE(LoadTaskFiles(folders).tasks.empty());
    const DWORD attributes = GetFileAttributesA((personal.path() + "My Task").c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    ASSERT_TRUE(WriteTask(personal.path() + "My Task\\", "Inside"));
    EXPECT_EQ(Names(LoadTaskFiles(folders)), (std::vector<std::string>{"Inside"}));
    // Without a personal folder no task is loaded, not even a common one, and the index
    // is left as it is.
    ASSERT_TRUE(WriteTask(common.path(), "Shared"));
    TaskIndexKey::Set("inside", "0\rRan");
    folders.common = common.path();
    // A single space counts as blank, just as an empty string does.
    for (const char* none : {" ", ""}) {
        folders.personal = none;
        EXPECT_TRUE(LoadTaskFiles(folders).tasks.empty()) << '"' << none << '"';
        // The value of "inside" stays even though no listed folder holds that task, so a blank
        // personal folder leaves the index untouched.
        EXPECT_EQ(SortedIndexNames(), (std::vector<std::string>{"inside"}));
    }
}

// Tasks left out by the task limit keep their values whatever letters their names hold.
TEST_F(TaskStoreTest, TasksBeyondTheLimitKeepTheirValues) {
    // The 55 personal files fill the limit of 50 before any common file is reached, so both common
    // tasks are left out.
    for (int i = 0; i < 55; ++i) ASSERT_TRUE(WriteTask(personal.path(), "Task " + std::to_string(100 + i)));
    const std::string exercise = "\xDC" "bung";  // Übung
    ASSERT_TRUE(WriteTask(common.path(), exercise));
    ASSERT_TRUE(WriteTask(common.path(), "Zulu"));
    // The key is the lower-cased name, and the non-ASCII first letter is lower-cased as well. The
    // left-out task is matched by this key, so its value stays.
    TaskIndexKey::Set("\xFC" "bung", "0\rDone 03/05/2026 10:00:00");
    TaskIndexKey::Set("zulu", "0\rDone 03/05/2026 10:01:00");
    // 50 of the 57 files load.
    EXPECT_EQ(LoadTaskFiles(Folders(50)).tasks.size(), 50u);
    EXPECT_EQ(TaskIndexKey::Get("\xFC" "bung"), "0\rDone 03/05/2026 10:00:00");
    EXPECT_EQ(TaskIndexKey::Get("zulu"), "0\rDone 03/05/2026 10:01:00");
}

// 501 files under a limit of 500. The index ends with one value per loaded task, and the preset
// value for 1499 makes that task load disabled and survives unchanged.
TEST_F(TaskStoreTest, FiveHundredTasksLoad) {
    for (int i = 0; i < 501; ++i) ASSERT_TRUE(WriteTask(personal.path(), "Generated task " + std::to_string(1000 + i)));
    TaskIndexKey::Set("generated task 1499", "0\rkept");
    const TaskSelection loaded = LoadTaskFiles(Folders(500));
    ASSERT_EQ(loaded.tasks.size(), 500u);
    EXPECT_EQ(TaskIndexKey::Names().size(), 500u);
    const auto off = std::find_if(loaded.tasks.begin(), loaded.tasks.end(),
                                  [](const AgentTaskEntry& t) { return t.Name == "Generated task 1499"; });
    ASSERT_NE(off, loaded.tasks.end());
    EXPECT_FALSE(off->Enabled);
    EXPECT_EQ(TaskIndexKey::Get("generated task 1499"), "0\rkept");
}

// ReadTaskStates copies the flags from the index into entries already in a list. SetTaskEnabled
// changes the entry, writes only the flag part of an existing value, and returns true only when
// the flag changed and the value was written. SetLastRunText replaces only the text part.
TEST_F(TaskStoreTest, StatesAreReadBackAndSwitchedInPlace) {
    ASSERT_TRUE(WriteTask(personal.path(), "Switch"));
    ASSERT_TRUE(WriteTask(personal.path(), "Other"));
    TaskList tasks;
    // Replace gives the entries the ids used below through Find.
    tasks.Replace(LoadTaskFiles(Folders()).tasks);

    TaskIndexKey::Set("switch", "0\rStarted 03/05/2026 10:00:00");  // the main program switched it off
    ReadTaskStates(tasks.Entries());
    EXPECT_FALSE(tasks.FindByName("Switch")->Enabled);
    EXPECT_TRUE(tasks.FindByName("Other")->Enabled);

    const TaskId id = tasks.FindByName("Switch")->Id;
    EXPECT_TRUE(SetTaskEnabled(tasks, id, true));  // changed: the main program is to be told
    EXPECT_TRUE(tasks.Find(id)->Enabled);
    EXPECT_EQ(TaskIndexKey::Get("switch"), "1\rStarted 03/05/2026 10:00:00");
    EXPECT_FALSE(SetTaskEnabled(tasks, id, true));  // no change, nothing to tell

    // The name is matched whatever its case: "SWITCH" finds the value under "switch", and its flag
    // part stays.
    EXPECT_TRUE(SetLastRunText("SWITCH", "The task is finished - 03/06/2026 08:00:00"));
    EXPECT_EQ(TaskIndexKey::Get("switch"), "1\rThe task is finished - 03/06/2026 08:00:00");

    TaskIndexKey::Clear();  // a task without its value is switched in memory only
    // With no value in the index, the entry still changes in memory, but the call returns false
    // and no value is created.
    EXPECT_FALSE(SetTaskEnabled(tasks, id, false));
    EXPECT_FALSE(tasks.Find(id)->Enabled);
    EXPECT_FALSE(TaskIndexKey::Get("switch").has_value());
    EXPECT_FALSE(SetLastRunText("Switch", "text"));
    EXPECT_FALSE(TaskIndexKey::Get("switch").has_value());
    // kNoTask matches no entry.
    EXPECT_FALSE(SetTaskEnabled(tasks, kNoTask, true));
}

// A task folder that cannot be listed (away, or gone and made again just now) tells
// nothing about its tasks: no value goes. With every folder listed, a stale one does.
TEST_F(TaskStoreTest, AFolderThatCannotBeListedCostsNoValue) {
    ASSERT_TRUE(WriteTask(personal.path(), "Here"));
    // Each case changes one folder of an otherwise complete set. valueStays tells whether
    // "elsewhere", a value with no task file anywhere, must survive the load.
    const struct Case {
        const char* label;
        std::function<void(TaskFolders&)> away;
        bool valueStays;
    } cases[] = {
        {"the common folder gone", [&](TaskFolders& f) { f.common = common.path() + "gone\\"; }, true},
        {"the personal folder gone, made again",
         [&](TaskFolders& f) { f.personal = personal.path() + "again " + std::to_string(GetTickCount()) + "\\"; }, true},
        {"the user's own folder away, the personal one standing in",
         [&](TaskFolders& f) { f.userFolder = "Q:\\away\\tasks\\"; }, true},
        {"every folder listed", [](TaskFolders&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both values are set again for each case, because the last case removes "elsewhere".
        TaskIndexKey::Set("elsewhere", "0\rRan Monday");
        TaskIndexKey::Set("here", "0\rRan Tuesday");
        TaskFolders folders = Folders();
        c.away(folders);
        LoadTaskFiles(folders);
        EXPECT_EQ(TaskIndexKey::Get("elsewhere"), c.valueStays ? std::optional<std::string>("0\rRan Monday") : std::nullopt);
        // "here" keeps its value in every case: either its file is found, or some folder could not
        // be listed.
        EXPECT_EQ(TaskIndexKey::Get("here"), "0\rRan Tuesday");
    }
}
