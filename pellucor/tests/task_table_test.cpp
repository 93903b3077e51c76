#include "core_fixture.h"

#include "links/links.h"
#include "main_window.h"
#include "status_bar.h"
#include "task_commands.h"
#include "task_list_view.h"
#include "task_table.h"
#include "task_writer.h"

#include <algorithm>

namespace pelltest {
namespace {

using pell::IndexWrite;
using pell::LoadAllTask;
using pell::TheApp;

const pell::TaskTableEntry* Entry(const std::string& name) { return pell::FindTaskByName(name); }

TEST_F(CoreTest, TableFromBothFoldersAndTheIndexRebuilt) {
    WriteTask(personal_, "Backup");
    WriteTask(common_, "Backup");      // the personal one wins
    WriteTask(common_, "Shared");
    WriteTask(personal_, std::string(51, 'x'));  // too long a name
    WriteTask(personal_, "Paused");
    WriteTask(personal_, "Ran");
    WriteTask(personal_, "Blank");
    {
        HANDLE file = CreateFileA((personal_ + "Foreign.tsk").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "not a task file", 15, &written, nullptr);
        CloseHandle(file);
    }
    SetIndexValue("paused", "0\rLast week");
    SetIndexValue("ran", "1\rStarted\r12/12/2026");  // CRs inside the text go
    SetIndexValue("blank", "");                      // an empty value is a disabled task
    SetIndexValue("gone", "1\rold task");            // no file: removed

    EXPECT_EQ(LoadAllTask(), 5);
    ASSERT_NE(Entry("Backup"), nullptr);
    EXPECT_EQ(Entry("Backup")->location, 0);
    EXPECT_EQ(Entry("Backup")->path, personal_ + "Backup.tsk");
    EXPECT_EQ(Entry("Shared")->location, 1);
    EXPECT_EQ(Entry(std::string(51, 'x')), nullptr);
    EXPECT_EQ(Entry("Foreign"), nullptr);
    EXPECT_FALSE(Entry("Paused")->enabled);
    EXPECT_EQ(Entry("Paused")->lastLog, "Last week");
    EXPECT_FALSE(Entry("Blank")->enabled);
    EXPECT_EQ(Entry("Ran")->lastLog, "Started12/12/2026");
    EXPECT_EQ(pell::StatusText(0), "The tasks which are found are not supported in this version");

    EXPECT_EQ(IndexValue("backup"), "1\r");
    EXPECT_EQ(IndexValue("shared"), "1\r");
    EXPECT_EQ(IndexValue("paused"), "0\rLast week");
    EXPECT_EQ(IndexValue("ran"), "1\rStarted12/12/2026");
    EXPECT_EQ(IndexValue("blank"), "0\r");
    EXPECT_EQ(IndexValue("gone"), "<none>");
    EXPECT_EQ(IndexValue("foreign"), "<none>");
}

// A task whose main packet loads is listed even when the part after it is damaged, so the
// user can see and delete it; opening it says it cannot be read.
TEST_F(CoreTest, TaskWithADamagedKindPartIsListedAndRefusedWhenOpened) {
    WriteTask(personal_, "Sound");
    std::vector<unsigned char> bytes = WriteTask(personal_, "Cut short", 5);
    bytes.resize(4792 + 100);  // the load-file packet is 524 bytes
    WriteFileBytes(personal_ + "Cut short.tsk", bytes);
    SetIndexValue("cut short", "0\rFailed");

    EXPECT_EQ(LoadAllTask(), 2);
    ASSERT_NE(Entry("Cut short"), nullptr);
    EXPECT_EQ(Entry("Cut short")->main.Kind, 5);
    EXPECT_FALSE(Entry("Cut short")->enabled);
    EXPECT_EQ(IndexValue("cut short"), "0\rFailed");
    pell::PrintAll();
    EXPECT_EQ(ListCount(), 2);

    EXPECT_FALSE(pell::EditTask("Cut short"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Can not read this task. Probably, it is not supported by this version");
    EXPECT_EQ(boxes_[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

// The listing tests only the signature: a kind this version does not know and a main
// packet whose texts run on without their end are listed too, and refused when opened.
TEST_F(CoreTest, UnknownKindsAndUnendedTextsAreListedAndRefusedWhenOpened) {
    WriteTask(personal_, "Sound");
    std::vector<unsigned char> kindNine = WriteTask(personal_, "Kind nine");
    kindNine[16] = 9;
    WriteFileBytes(personal_ + "Kind nine.tsk", kindNine);
    std::vector<unsigned char> unended = WriteTask(personal_, "Unended");
    std::fill(unended.begin() + 149, unended.begin() + 250, 'x');  // the owner without its NUL
    WriteFileBytes(personal_ + "Unended.tsk", unended);
    SetIndexValue("kind nine", "0\rFailed");
    TheApp().options.sortKey = "Type";

    EXPECT_EQ(LoadAllTask(), 3);
    ASSERT_NE(Entry("Kind nine"), nullptr);
    EXPECT_FALSE(Entry("Kind nine")->enabled);
    EXPECT_EQ(IndexValue("kind nine"), "0\rFailed");
    ASSERT_NE(Entry("Unended"), nullptr);
    EXPECT_EQ(std::string(Entry("Unended")->main.Owner).size(), 100u) << "the text ends inside its field";
    pell::PrintAll();
    ASSERT_EQ(ListCount(), 3);
    EXPECT_EQ(ListText(2, 0), "3. Kind nine") << "an unknown kind goes last";

    for (const char* name : {"Kind nine", "Unended"}) {
        boxes_.clear();
        EXPECT_FALSE(pell::EditTask(name)) << name;
        ASSERT_EQ(boxes_.size(), 1u) << name;
        EXPECT_EQ(boxes_[0].text, "Can not read this task. Probably, it is not supported by this version");
    }
}

TEST_F(CoreTest, TaskLimitCutsTheListButNeverATasksIndexValue) {
    for (const char* name : {"a1", "a2", "a3", "a4", "a5"}) {
        WriteTask(personal_, name);
        SetIndexValue(name, std::string("0\rRan ") + name);
    }
    SetIndexValue("gone", "1\rno file");
    // A limit of 0 (as an older options record could hold) lists nothing and loses nothing.
    for (int limit : {0, 3}) {
        TheApp().options.maxTasks = limit;
        EXPECT_EQ(LoadAllTask(), limit);
        for (std::string name : {"a1", "a2", "a3", "a4", "a5"}) {
            EXPECT_EQ(IndexValue(name), "0\rRan " + name) << name << " at limit " << limit;
        }
    }
    EXPECT_EQ(IndexValue("gone"), "<none>");
    TheApp().options.maxTasks = 50;
    EXPECT_EQ(LoadAllTask(), 5);
    for (std::string name : {"a1", "a2", "a3", "a4", "a5"}) {
        ASSERT_NE(Entry(name), nullptr) << name;
        EXPECT_FALSE(Entry(name)->enabled) << name;
        EXPECT_EQ(Entry(name)->lastLog, "Ran " + name);
    }
}

TEST_F(CoreTest, ThreeHundredLongNamedTasksAreAllListedAndKeepTheirFlags) {
    TheApp().options.maxTasks = 500;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        std::string name = "task " + std::to_string(1000 + i);
        name.resize(50, 'n');
        names.push_back(name);
        WriteTask(personal_, name);
        if (i % 3 == 0) SetIndexValue(name, "0\r");
    }
    EXPECT_EQ(LoadAllTask(), 300);
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(Entry(names[i]), nullptr) << i;
        EXPECT_EQ(Entry(names[i])->enabled, i % 3 != 0) << i;
    }
    EXPECT_EQ(IndexValueNames().size(), 300u);
}

TEST_F(CoreTest, ReadingWithoutRebuildLeavesTheIndexAlone) {
    WriteTask(personal_, "Mine");
    SetIndexValue("other", "0\rnot in this folder");
    EXPECT_EQ(LoadAllTask(IndexWrite::Leave), 1);
    EXPECT_EQ(IndexValue("other"), "0\rnot in this folder");
    EXPECT_EQ(IndexValue("mine"), "<none>");
}

TEST_F(CoreTest, ListShowsEveryColumnInTypeOrder) {
    WriteTask(personal_, "Load", 5, 3, 2, 2005);
    WriteTask(personal_, "Alarm", 6, 1, 1, 2004);
    WriteTask(common_, "Note", 1, 2, 1, 2004);
    SetIndexValue("alarm", "0\rRan at 9");
    LoadAllTask();
    pell::PrintAll();
    ASSERT_EQ(ListCount(), 3);
    EXPECT_EQ(ListText(0, 0), "1. Note");
    EXPECT_EQ(ListText(1, 0), "2. Load");
    EXPECT_EQ(ListText(2, 0), "3. Alarm");
    EXPECT_EQ(ListText(0, 1), "All Users");
    EXPECT_EQ(ListText(1, 1), "Current User");
    EXPECT_EQ(ListText(0, 2), "Message");
    EXPECT_EQ(ListText(1, 2), "Load any file");
    EXPECT_EQ(ListText(2, 2), "Alarm clock");
    EXPECT_EQ(ListText(1, 3), "Every day");
    EXPECT_EQ(ListText(1, 4), "3 of February 2005");
    EXPECT_EQ(ListText(1, 5), "disabled");
    EXPECT_EQ(ListText(1, 6), "09:05:00");
    EXPECT_EQ(ListText(1, 7), "09:05:00");
    EXPECT_EQ(ListText(2, 7), "Ran at 9");
    EXPECT_TRUE(ListChecked(1));
    EXPECT_FALSE(ListChecked(2));
    EXPECT_EQ(TheApp().displayList, (std::vector<std::string>{"Note", "Load", "Alarm"}));

    TheApp().options.sortKey = "Date";
    pell::PrintAll();
    EXPECT_EQ(ListText(0, 0), "1. Alarm");
    EXPECT_EQ(ListText(2, 0), "3. Load");
}

TEST_F(CoreTest, AgentNoticesRefreshTheList) {
    WriteTask(personal_, "Nightly");
    LoadAllTask();
    pell::PrintAll();
    ASSERT_EQ(ListCount(), 1);
    HWND main = pell::MainWindow();

    // The agent wrote a last-run text and sends its notice.
    SetIndexValue("nightly", "1\rStarted 12/12/2026 21:00:00");
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdTaskLogChanged, 0);
    EXPECT_EQ(ListText(0, 7), "09:05:00") << "a notice without the link tag changes nothing";
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdTaskLogChanged, links::LinkTag);
    EXPECT_EQ(ListText(0, 7), "Started 12/12/2026 21:00:00");

    SetIndexValue("nightly", "0\rStarted 12/12/2026 21:00:00");
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdTaskStatesChanged, 0);
    EXPECT_TRUE(ListChecked(0));
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdTaskStatesChanged, links::LinkTag);
    EXPECT_FALSE(ListChecked(0));
    SetIndexValue("nightly", "");  // an empty value says nothing about the flag
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdTaskStatesChanged, links::LinkTag);
    EXPECT_FALSE(ListChecked(0));

    WriteTask(personal_, "Added");
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdTaskListChanged, links::LinkTag);
    EXPECT_EQ(ListCount(), 2);
}

// A task folder that cannot be listed (gone, or gone and made again just now) tells
// nothing about its tasks: no value goes, at the start's load and at a reload alike.
// With both folders listed, a value without a file goes.
TEST_F(CoreTest, AFolderThatCannotBeListedCostsNoValue) {
    WriteTask(personal_, "Here");
    const std::string personal = personal_;
    const std::string common = common_;
    const struct Case {
        const char* label;
        std::string personalFolder;
        std::string commonFolder;
        bool valueStays;
    } cases[] = {
        {"the common folder gone", personal, common + "gone\\", true},
        {"the personal folder gone, made again", root_ + "made again\\", common, true},
        {"both folders listed", personal, common, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetIndexValue("elsewhere", "0\rRan Monday");
        SetIndexValue("here", "0\rRan Tuesday");
        TheApp().options.personalFolder = c.personalFolder;
        TheApp().options.commonFolder = c.commonFolder;
        LoadAllTask();
        EXPECT_EQ(IndexValue("elsewhere"), c.valueStays ? "0\rRan Monday" : "<none>");
        EXPECT_EQ(IndexValue("here"), "0\rRan Tuesday");
    }
}

// A value a removed task left while a folder could not be listed is not handed on: a
// task made anew under that name starts switched on.
TEST_F(CoreTest, ANewTaskStartsSwitchedOnWhateverValueItsNameLeftBehind) {
    FakeAgent agent;
    TheApp().options.commonFolder = common_ + "gone\\";
    SetIndexValue("fresh", "0\rOld task ran");
    LoadAllTask();
    ASSERT_EQ(IndexValue("fresh"), "0\rOld task ran");
    pell::TaskDraft draft;
    draft.name = "Fresh";
    draft.file = SampleTask(rec::KindLoadFile, "C:\\tools\\report.exe");
    ASSERT_TRUE(pell::PutTask(draft, false, ""));
    EXPECT_EQ(IndexValue("fresh"), "1\r");
}

}  // namespace
}  // namespace pelltest
