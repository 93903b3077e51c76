/*
 * Exercises the main program's task commands (switching a task on and off, the list's check boxes,
 * deleting, saving and loading copies, creating and editing) by calling them directly on the
 * fixture's task folders. Each case checks what users and the agent see afterwards: the index
 * value in the registry, the tick of a list row, the texts collected in boxes_ and the commands a
 * FakeAgent received. answers_ is set before a call that asks a question and nextFile_ before one
 * that picks a file. TaskCommandsTest's three tasks sit in rows 0, 1 and 2 as Alpha, Beta and
 * Gamma.
 */
#include "core_fixture.h"

#include "forms.h"
#include "link_hub.h"
#include "links/links.h"
#include "main_window.h"
#include "task_commands.h"
#include "task_list_view.h"
#include "task_table.h"

#include <commctrl.h>

namespace pelltest {
namespace {

using Commands = std::vector<std::pair<int, int>>;

class TaskCommandsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        WriteTask(personal_, "Alpha");
        WriteTask(personal_, "Beta");
        WriteTask(personal_, "Gamma");
        // The list must be filled by PrintAll after loading, because SelectTask and ListChecked
        // work on its rows.
        pell::LoadAllTask();
        pell::PrintAll();
    }
};

TEST_F(TaskCommandsTest, EnableAndDisableTheSelectedTask) {
    FakeAgent agent;
    SelectTask("Beta");
    pell::EnableSelectedTask(false);
    // An index value is the flag digit, a CR, then the last-run text, which is empty here.
    EXPECT_EQ(IndexValue("beta"), "0\r");
    EXPECT_FALSE(ListChecked(1));
    // Each switch sends the agent exactly one state-changed command with the link tag.
    EXPECT_EQ(agent.Commands(), (Commands{{links::CmdTaskStatesChanged, links::LinkTag}}));
    pell::EnableSelectedTask(true);
    EXPECT_EQ(IndexValue("beta"), "1\r");
    EXPECT_TRUE(ListChecked(1));

    // A task without an index value is left as it is and the agent is not bothered.
    agent.Clear();
    // Index value names are task names in lower case, so deleting "gamma" leaves Gamma with no
    // value.
    HKEY key;
    RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Corvel Corporation\\Bellomiron\\Task", &key);
    RegDeleteValueA(key, "gamma");
    RegCloseKey(key);
    SelectTask("Gamma");
    pell::EnableSelectedTask(false);
    EXPECT_EQ(IndexValue("gamma"), "<none>");
    EXPECT_TRUE(agent.Commands().empty());
}

TEST_F(TaskCommandsTest, TheCheckBoxSwitchesTheTaskButFillingTheListDoesNot) {
    FakeAgent agent;
    SetIndexValue("alpha", "0\rRan");
    // CheckEnable reads the stored "0" into the table and PrintAll turns it into an unticked row;
    // neither may write the value back or tell the agent.
    pell::CheckEnable();
    pell::PrintAll();
    EXPECT_FALSE(ListChecked(0));
    EXPECT_EQ(IndexValue("alpha"), "0\rRan");
    EXPECT_TRUE(agent.Commands().empty()) << "filling the list changes no task";

    LVITEMA state = {};
    state.stateMask = LVIS_STATEIMAGEMASK;
    // State image 1 is the unticked box; row 2 is Gamma, so the list's change notice must switch
    // that task off.
    state.state = INDEXTOSTATEIMAGEMASK(1);  // untick Gamma
    SendMessageA(pell::TaskListView(), LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(IndexValue("gamma"), "0\r");
    EXPECT_EQ(agent.Commands(), (Commands{{links::CmdTaskStatesChanged, links::LinkTag}}));

    agent.Clear();
    // Selecting changes only the selection bits, never the state image, so no command may follow.
    pell::SelectTaskItem(1);  // a selection is no check-box change
    EXPECT_TRUE(agent.Commands().empty());
}

// A personal and a common task whose names differ only in case are both listed; every
// command acts on the row the user chose.
TEST_F(CoreTest, CommandsActOnTheChosenOfTwoTasksThatDifferOnlyInCase) {
    FakeAgent agent;
    WriteTask(personal_, "Plain");
    WriteTask(common_, "PLAIN");
    pell::LoadAllTask();
    pell::PrintAll();
    // The common task is listed after the personal one, hence the "2." prefix on row 1.
    ASSERT_EQ(ListCount(), 2);
    ASSERT_EQ(ListText(1, 0), "2. PLAIN");

    SelectTask("PLAIN");
    pell::EnableSelectedTask(false);
    // Both tasks share the one value "plain"; only the chosen row is checked to follow it.
    EXPECT_EQ(IndexValue("plain"), "0\r");
    EXPECT_FALSE(ListChecked(1)) << "the chosen row follows the index";

    // Without admin rights a common task cannot be edited, so only the box appears and the
    // schedule form stays hidden.
    pell::TheApp().options.isAdmin = false;
    SelectTask("PLAIN");
    pell::EditSelectedTask();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "To create or edit tasks in location \"All Users\" administrative rights is need");
    EXPECT_FALSE(pell::FormVisible(pell::FormId::Date));

    boxes_.clear();
    SelectTask("PLAIN");
    answers_ = {IDYES};
    // Only the chosen common file goes; its personal namesake must remain.
    pell::DeleteSelectedTask();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "You are sure that want to remove a task PLAIN.tsk?");
    EXPECT_FALSE(Exists(common_ + "PLAIN.tsk"));
    EXPECT_TRUE(Exists(personal_ + "Plain.tsk"));
}

TEST_F(TaskCommandsTest, DeleteAsksFirst) {
    FakeAgent agent;
    SelectTask("Alpha");
    // Answering No keeps the file and sends nothing to the agent.
    answers_ = {IDNO};
    pell::DeleteSelectedTask();
    EXPECT_TRUE(Exists(personal_ + "Alpha.tsk"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "You are sure that want to remove a task Alpha.tsk?");
    EXPECT_TRUE(agent.Commands().empty());

    SelectTask("Alpha");
    answers_ = {IDYES};
    pell::DeleteSelectedTask();
    EXPECT_FALSE(Exists(personal_ + "Alpha.tsk"));
    // A delete makes the agent reload, removes the row and drops the task's index value.
    EXPECT_EQ(agent.Commands(), (Commands{{links::CmdReloadTasks, links::LinkTag}}));
    EXPECT_EQ(ListCount(), 2);
    EXPECT_EQ(IndexValue("alpha"), "<none>");

    // A task whose file has gone meanwhile.
    DeleteFileA((personal_ + "Beta.tsk").c_str());
    SelectTask("Beta");
    boxes_.clear();
    // With the file gone no question is asked: the one box is the not-found message.
    pell::DeleteSelectedTask();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "The task is not found. Probably, it is displaced or already removed");
}

TEST_F(TaskCommandsTest, SaveAsAndLoadCopyTheFileByteForByte) {
    FakeAgent agent;
    const std::vector<unsigned char> original = ReadFileBytes(personal_ + "Beta.tsk");
    SelectTask("Beta");
    // A name without an extension gets ".tsk"; one ending in ".TSK" is kept as typed.
    nextFile_ = root_ + "copy of beta";
    pell::SaveTaskAs();
    EXPECT_EQ(ReadFileBytes(root_ + "copy of beta.tsk"), original);
    nextFile_ = root_ + "second.TSK";
    pell::SaveTaskAs();
    EXPECT_EQ(ReadFileBytes(root_ + "second.TSK"), original);

    nextFile_ = root_ + "copy of beta.tsk";
    // Loading copies into the personal folder under the same name and asks the agent to reload, so
    // the list grows to four.
    pell::LoadTaskCopy();
    EXPECT_EQ(ReadFileBytes(personal_ + "copy of beta.tsk"), original);
    EXPECT_EQ(agent.Commands(), (Commands{{links::CmdReloadTasks, links::LinkTag}}));
    EXPECT_EQ(ListCount(), 4);

    // Loading over a task of that name asks, and No keeps it.
    agent.Clear();
    const std::vector<unsigned char> gamma = ReadFileBytes(personal_ + "Gamma.tsk");
    // The outside Gamma.tsk holds Beta's bytes, so any overwrite would show in the comparison
    // below.
    CopyFileA((personal_ + "Beta.tsk").c_str(), (root_ + "Gamma.tsk").c_str(), FALSE);
    nextFile_ = root_ + "Gamma.tsk";
    answers_ = {IDNO};
    pell::LoadTaskCopy();
    EXPECT_EQ(ReadFileBytes(personal_ + "Gamma.tsk"), gamma);
    EXPECT_TRUE(agent.Commands().empty());

    // A file that is no task is refused.
    boxes_.clear();
    // Four bytes are no task file, so loading must refuse it and copy nothing.
    HANDLE file = CreateFileA((root_ + "junk.tsk").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "junk", 4, &written, nullptr);
    CloseHandle(file);
    nextFile_ = root_ + "junk.tsk";
    pell::LoadTaskCopy();
    EXPECT_FALSE(Exists(personal_ + "junk.tsk"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Can not read this task. Probably, it is not supported by this version");
}

TEST_F(TaskCommandsTest, NewAndEditFollowThePolicyAndTheWizard) {
    pell::App& app = pell::TheApp();
    app.options.isAdmin = false;
    app.options.policyCreate = true;
    pell::NewTask();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "It is impossible to create a task. Access is denied.");

    app.options.policyCreate = false;
    app.options.policyEdit = true;
    boxes_.clear();
    // A refused edit returns false and leaves the main window enabled.
    EXPECT_FALSE(pell::EditTask("Alpha"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "It is impossible to edit a task. Access is denied.");
    EXPECT_TRUE(IsWindowEnabled(pell::MainWindow()));

    app.options.policyEdit = false;
    std::string loadedName;
    int32_t loadedKind = 0;
    // The wizard's loader is replaced to capture the name and the decoded file it is handed.
    app.wizardArea.loadTask = [&](const std::string& name, const rec::TaskFile& file) {
        loadedName = name;
        loadedKind = file.main.Kind;
        return true;
    };
    // The lookup ignores case: "beta" finds the file Beta.tsk and the wizard gets "Beta".
    EXPECT_TRUE(pell::EditTask("beta"));
    EXPECT_EQ(loadedName, "Beta");
    EXPECT_EQ(loadedKind, rec::KindLoadFile);
    EXPECT_TRUE(app.editMode);
    EXPECT_EQ(app.editPath, personal_ + "Beta.tsk");
    EXPECT_FALSE(IsWindowEnabled(pell::MainWindow()));
    // Editing disables the main window; it is enabled again so the later refusal can be seen to
    // leave it enabled.
    EnableWindow(pell::MainWindow(), TRUE);

    // A damaged file cannot be edited.
    HANDLE file = CreateFileA((personal_ + "Gamma.tsk").c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "Bellomiron", 11, &written, nullptr);
    CloseHandle(file);
    boxes_.clear();
    EXPECT_FALSE(pell::EditTask("Gamma"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Can not read this task. Probably, it is not supported by this version");
    EXPECT_TRUE(IsWindowEnabled(pell::MainWindow()));
}

}  // namespace
}  // namespace pelltest
