/*
 * Exercises PutTask, which checks a draft's name, writes its encoded task file into the personal
 * or common folder, sets or moves its index value, relists the tasks and sends the agent a reload
 * command. The CoreTest fixture supplies the personal_, common_ and root_ folders, records each
 * message box in boxes_ and answers questions from answers_. A FakeAgent records every command it
 * receives, so a refused PutTask can be shown to have told the agent nothing. Other cases cover
 * WriteFileSafely with a failing writer, the task limit in SetForOrg, and the finish request sent
 * from a kind page.
 */
#include "core_fixture.h"

#include "forms.h"
#include "link_hub.h"
#include "links/links.h"
#include "main_window.h"
#include "resource.h"
#include "safe_file_write.h"
#include "task_commands.h"
#include "task_list_view.h"
#include "task_table.h"
#include "task_writer.h"

namespace pelltest {
namespace {

using pell::PutTask;
using pell::TaskDraft;

INT_PTR CALLBACK StandInPage(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Builds a load-file draft under the given name; changing the program changes the encoded bytes,
// so a replaced file can be told from the old one.
TaskDraft Draft(const std::string& name, const std::string& program = "C:\\tools\\report.exe") {
    TaskDraft draft;
    draft.name = name;
    draft.file = CoreTest::SampleTask(rec::KindLoadFile, program);
    return draft;
}

// The bytes a written task file must equal: the draft's encoded task file.
std::vector<unsigned char> Bytes(const TaskDraft& draft) { return *rec::EncodeTaskFile(draft.file); }

// A new task (not an edit, no old path) lands in the personal folder, gets the value "1\r" under
// its lowercased name, is listed, and sends exactly one reload command carrying the link tag.
TEST_F(CoreTest, NewTaskIsWrittenListedAndTheAgentToldToReload) {
    FakeAgent agent;
    const TaskDraft draft = Draft("NewTask1");
    ASSERT_TRUE(PutTask(draft, false, ""));
    EXPECT_EQ(ReadFileBytes(personal_ + "NewTask1.tsk"), Bytes(draft));
    // A single file in the folder shows that nothing besides the task file was left behind by the
    // write.
    EXPECT_EQ(FilesIn(personal_), std::vector<std::string>{"NewTask1.tsk"}) << "no temporary file stays";
    EXPECT_EQ(agent.Commands(), (std::vector<std::pair<int, int>>{{links::CmdReloadTasks, links::LinkTag}}));
    EXPECT_EQ(IndexValue("newtask1"), "1\r");
    ASSERT_EQ(ListCount(), 1);
    EXPECT_EQ(ListText(0, 0), "1. NewTask1");
    EXPECT_TRUE(boxes_.empty());
}

// allUsers picks the common folder only while options.isAdmin is set; once it is cleared, the same
// kind of draft goes to the personal folder instead.
TEST_F(CoreTest, AllUsersTaskGoesToTheCommonFolderOnlyForAnAdministrator) {
    FakeAgent agent;
    TaskDraft draft = Draft("Shared");
    draft.allUsers = true;
    ASSERT_TRUE(PutTask(draft, false, ""));
    EXPECT_TRUE(Exists(common_ + "Shared.tsk"));
    pell::TheApp().options.isAdmin = false;
    draft.name = "Own";
    ASSERT_TRUE(PutTask(draft, false, ""));
    EXPECT_TRUE(Exists(personal_ + "Own.tsk"));
}

TEST_F(CoreTest, EditingReplacesTheFileInPlace) {
    FakeAgent agent;
    WriteTask(personal_, "Report");
    pell::LoadAllTask();
    const TaskDraft draft = Draft("Report", "C:\\tools\\other.exe");
    // An edit under the same name passes its own old path, so the existing file is overwritten
    // without a question.
    ASSERT_TRUE(PutTask(draft, true, personal_ + "Report.tsk"));
    EXPECT_EQ(ReadFileBytes(personal_ + "Report.tsk"), Bytes(draft));
    EXPECT_TRUE(boxes_.empty()) << "replacing the edited task asks nothing";
}

// For a new task whose file exists but was never loaded, PutTask asks first; answering IDNO keeps
// the old bytes and sends the agent nothing.
TEST_F(CoreTest, AFileOfTheNameIsReplacedOnlyWhenTheUserSaysSo) {
    FakeAgent agent;
    const std::vector<unsigned char> old = WriteTask(personal_, "Unlisted");
    answers_ = {IDNO};
    // The lowercase draft name still matches Unlisted.tsk, and the question quotes the name as it
    // was typed.
    EXPECT_FALSE(PutTask(Draft("unlisted"), false, ""));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "The task with such name already exists. You want to replace unlisted.tsk ?");
    EXPECT_EQ(ReadFileBytes(personal_ + "Unlisted.tsk"), old);
    EXPECT_TRUE(agent.Commands().empty());

    // The next question is answered IDYES, so the file now takes the new draft's bytes.
    answers_ = {IDYES};
    const TaskDraft draft = Draft("Unlisted", "C:\\new.exe");
    EXPECT_TRUE(PutTask(draft, false, ""));
    EXPECT_EQ(ReadFileBytes(personal_ + "Unlisted.tsk"), Bytes(draft));
}

TEST_F(CoreTest, AFailedReplaceKeepsTheOldTask) {
    FakeAgent agent;
    const std::vector<unsigned char> old = WriteTask(personal_, "Locked");
    // Share mode 0 keeps every other open out until CloseHandle, so the replace fails while the
    // old bytes and the single file stay.
    HANDLE lock = CreateFileA((personal_ + "Locked.tsk").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(PutTask(Draft("Locked", "C:\\changed.exe"), true, personal_ + "Locked.tsk"));
    CloseHandle(lock);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text,
              "It is impossible to create a task. The file or is damaged or does not exist or there is no access.");
    EXPECT_EQ(ReadFileBytes(personal_ + "Locked.tsk"), old);
    EXPECT_EQ(FilesIn(personal_), std::vector<std::string>{"Locked.tsk"});
    EXPECT_TRUE(agent.Commands().empty());
}

TEST_F(CoreTest, AFailedWriteLeavesNeitherAPartFileNorALostOne) {
    const std::string target = personal_ + "Kept.tsk";
    const std::vector<unsigned char> old = WriteTask(personal_, "Kept");
    const std::vector<unsigned char> bytes(5000, 0x41);
    // Writes half of the data and then reports failure, so WriteFileSafely must return WriteFailed
    // while the target keeps its old bytes and no extra file remains.
    auto halfWrite = [](HANDLE file, const void* data, DWORD size) { return pell::RealWrite(file, data, size / 2) && false; };
    EXPECT_EQ(pell::WriteFileSafely(target, bytes, halfWrite), pell::SafeWrite::WriteFailed);
    EXPECT_EQ(ReadFileBytes(target), old);
    EXPECT_EQ(FilesIn(personal_), std::vector<std::string>{"Kept.tsk"});
    // A target inside a folder that does not exist cannot be created at all.
    EXPECT_EQ(pell::WriteFileSafely(root_ + "no such folder\\x.tsk", bytes), pell::SafeWrite::CannotCreate);
    // Without a writer argument the real write is used, and the target takes all 5000 bytes.
    EXPECT_EQ(pell::WriteFileSafely(target, bytes), pell::SafeWrite::Written);
    EXPECT_EQ(ReadFileBytes(target), bytes);
}

// Each invalid name must be refused before any file is touched. This includes the file in root_
// that a relative name could reach from the personal folder.
TEST_F(CoreTest, BadNamesTouchNoFile) {
    FakeAgent agent;
    WriteTask(root_, "escape");
    const std::vector<unsigned char> outside = ReadFileBytes(root_ + "escape.tsk");
    for (const std::string name : {std::string("..\\escape"), std::string(""), std::string("a:b"),
                                   std::string(51, 'n'), std::string("trailing.")}) {
        boxes_.clear();
        EXPECT_FALSE(PutTask(Draft(name), false, "")) << name;
        ASSERT_EQ(boxes_.size(), 1u) << name;
        // rfind with position 0 checks only that the text begins with this prefix; the rest of the
        // message may vary by name.
        EXPECT_EQ(boxes_[0].text.rfind("The task name is not valid.", 0), 0u) << name;
    }
    EXPECT_TRUE(FilesIn(personal_).empty());
    EXPECT_EQ(ReadFileBytes(root_ + "escape.tsk"), outside);
    EXPECT_TRUE(agent.Commands().empty());
}

// A rename is an edit whose draft name differs from the old path. The file moves, the value
// "0\rStarted yesterday" follows it to the new lowercased name, and the old value goes.
TEST_F(CoreTest, RenamingKeepsTheEnabledFlagAndTheLastRun) {
    FakeAgent agent;
    WriteTask(personal_, "Old name");
    SetIndexValue("old name", "0\rStarted yesterday");
    pell::LoadAllTask();
    ASSERT_TRUE(PutTask(Draft("New name"), true, personal_ + "Old name.tsk"));
    EXPECT_FALSE(Exists(personal_ + "Old name.tsk"));
    EXPECT_TRUE(Exists(personal_ + "New name.tsk"));
    EXPECT_EQ(IndexValue("new name"), "0\rStarted yesterday");
    EXPECT_EQ(IndexValue("old name"), "<none>");
    ASSERT_EQ(ListCount(), 1);
    EXPECT_FALSE(ListChecked(0));
}

// Tasks whose names differ only in case share one index value: renaming one of them
// copies the value, which stays for the other as long as its file is there.
TEST_F(CoreTest, RenamingOneOfTwoTasksSharingAValueLeavesItToTheOther) {
    FakeAgent agent;
    WriteTask(personal_, "Plain");
    WriteTask(common_, "PLAIN");
    SetIndexValue("plain", "0\rStarted yesterday");
    pell::LoadAllTask();
    // Renaming the personal Plain leaves the common PLAIN, whose lowercased value name is the
    // same, so "plain" must remain beside the copy made under "other".
    ASSERT_TRUE(PutTask(Draft("Other"), true, personal_ + "Plain.tsk"));
    EXPECT_FALSE(Exists(personal_ + "Plain.tsk"));
    EXPECT_EQ(IndexValue("other"), "0\rStarted yesterday");
    EXPECT_EQ(IndexValue("plain"), "0\rStarted yesterday");
    ASSERT_EQ(ListCount(), 2);
    // Both rows are unchecked because Other and PLAIN each read a value that starts with 0.
    EXPECT_FALSE(ListChecked(0));
    EXPECT_FALSE(ListChecked(1));
}

// A task file that cannot go (another program holds it open, sharing it only for
// reading; it is read-only): the rename says so and changes nothing, so one task is left,
// with its state.
TEST_F(CoreTest, ARenameThatCannotRemoveTheOldFileSaysSoAndChangesNothing) {
    FakeAgent agent;
    const std::string path = personal_ + "Held.tsk";
    // Covers both ways the old file can refuse deletion; the attribute is reset to normal at the
    // end of each pass so that the next WriteTask can overwrite the file.
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "held open");
        boxes_.clear();
        const std::vector<unsigned char> old = WriteTask(personal_, "Held");
        SetIndexValue("held", "0\rStarted yesterday");
        pell::LoadAllTask();
        HANDLE held = INVALID_HANDLE_VALUE;
        if (readOnly) {
            ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        } else {
            held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        // The holder is closed only after PutTask returns, so the delete fails during the rename.
        EXPECT_FALSE(PutTask(Draft("Renamed"), true, path));
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        ASSERT_EQ(boxes_.size(), 1u);
        // The removal message ends with the full old path.
        EXPECT_EQ(boxes_[0].text,
                  "It is impossible to remove a task.  The file or is damaged or there is no access. " + path);
        EXPECT_EQ(FilesIn(personal_), std::vector<std::string>{"Held.tsk"});
        EXPECT_EQ(ReadFileBytes(path), old);
        EXPECT_EQ(IndexValue("held"), "0\rStarted yesterday");
        // No value may exist under the new name while the old file stays.
        EXPECT_EQ(IndexValue("renamed"), "<none>");
        EXPECT_TRUE(agent.Commands().empty());
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A task of the other task folder holds the name, listed or beyond the task limit: a
// rename from the list (and a new task) onto it is refused with the listed tasks' word,
// and neither file nor value changes.
TEST_F(CoreTest, ANameOfTheOtherFoldersTaskIsTakenListedOrNot) {
    FakeAgent agent;
    pell::TheApp().options.maxTasks = 1;  // personal tasks come first: the common ones are beyond it
    const struct Case {
        const char* label;
        bool fromPersonal;  // the renamed task's folder; the name is taken in the other
        bool rename;
    } cases[] = {
        {"personal renamed onto an unlisted common task", true, true},
        {"common renamed onto a personal task", false, true},
        {"a new personal task onto an unlisted common task", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        boxes_.clear();
        const std::string& folder = c.fromPersonal ? personal_ : common_;
        const std::string& other = c.fromPersonal ? common_ : personal_;
        WriteTask(folder, "Mover");
        const std::vector<unsigned char> taken = WriteTask(other, "Taken");
        SetIndexValue("mover", "1\rMover ran");
        SetIndexValue("taken", "0\rTaken ran");
        pell::LoadAllTask();
        TaskDraft draft = Draft("Taken");
        // The draft stays in the renamed task's own folder, so the clash is only with Taken in the
        // other folder.
        draft.allUsers = !c.fromPersonal;
        EXPECT_FALSE(PutTask(draft, c.rename, c.rename ? folder + "Mover.tsk" : std::string()));
        ASSERT_EQ(boxes_.size(), 1u);
        // Unlike an unlisted file in the same folder, a name taken in the other folder is refused
        // outright with no replace question.
        EXPECT_EQ(boxes_[0].text, "The task with such name already exists");
        EXPECT_FALSE(Exists(folder + "Taken.tsk"));
        EXPECT_TRUE(Exists(folder + "Mover.tsk"));
        EXPECT_EQ(ReadFileBytes(other + "Taken.tsk"), taken);
        EXPECT_EQ(IndexValue("mover"), "1\rMover ran");
        EXPECT_EQ(IndexValue("taken"), "0\rTaken ran");
        // Both files are deleted so that the next case starts from empty folders; the values are
        // set again at the top of each pass.
        DeleteFileA((folder + "Mover.tsk").c_str());
        DeleteFileA((other + "Taken.tsk").c_str());
    }
    // Checked once after every case: no refusal may have sent any command.
    EXPECT_TRUE(agent.Commands().empty());
}

// A task moved to where the folders' order puts it beyond the task limit is saved and
// keeps its value, and the user is told why it is not in the list.
TEST_F(CoreTest, ATaskSavedBeyondTheTaskLimitIsSaidSo) {
    // With a limit of 2, the two personal tasks left after the move fill the list, so First, now
    // listed after them from the common folder, falls beyond it.
    FakeAgent agent;
    pell::TheApp().options.maxTasks = 2;
    WriteTask(personal_, "First");
    WriteTask(personal_, "Second");
    WriteTask(personal_, "Third");
    SetIndexValue("first", "0\rFirst ran");
    pell::LoadAllTask();
    TaskDraft draft = Draft("First");
    draft.allUsers = true;  // to the common folder, listed after both personal ones left
    // PutTask still succeeds: the file is saved and keeps its value; only the listing leaves it
    // out.
    ASSERT_TRUE(PutTask(draft, true, personal_ + "First.tsk"));
    EXPECT_TRUE(Exists(common_ + "First.tsk"));
    EXPECT_FALSE(Exists(personal_ + "First.tsk"));
    EXPECT_EQ(IndexValue("first"), "0\rFirst ran");
    // FindTaskByName sees only listed tasks, so the saved task is not found.
    EXPECT_EQ(pell::FindTaskByName("First"), nullptr);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "The quantity of tasks has reached the maximal limit (2)");
}

// A holder that opened the old file without reading it (for its attributes only, sharing
// everything) cannot be seen before the delete: whatever the system makes of it, the task
// is never lost, and its value stays with the name whose file is there.
TEST_F(CoreTest, ARenameWhoseOldFileIsHeldForItsAttributesKeepsTheTask) {
    FakeAgent agent;
    const std::string path = personal_ + "Watched.tsk";
    const std::vector<unsigned char> old = WriteTask(personal_, "Watched");
    SetIndexValue("watched", "0\rWatched ran");
    pell::LoadAllTask();
    // An attribute-only handle that shares delete does not stop a delete from starting, so the
    // outcome depends on the system; only the task's survival and its value are checked.
    HANDLE holder = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const bool renamed = PutTask(Draft("Seen"), true, path);
    CloseHandle(holder);
    const bool oldThere = Exists(path);
    const bool newThere = Exists(personal_ + "Seen.tsk");
    // Prints which outcome this system chose, since either one passes.
    std::printf("[ index ] attribute holder: renamed=%d old=%d new=%d watched=%s seen=%s\n", renamed, oldThere, newThere,
                IndexValue("watched").c_str(), IndexValue("seen").c_str());
    EXPECT_TRUE(oldThere || newThere) << "the task is gone";
    if (oldThere) EXPECT_EQ(ReadFileBytes(path), old);
    if (oldThere) EXPECT_EQ(IndexValue("watched"), "0\rWatched ran");
    if (newThere) EXPECT_EQ(IndexValue("seen"), "0\rWatched ran");
    // Counted after the holder is closed, when a file whose deletion was pending on that handle
    // has gone.
    EXPECT_EQ(FilesIn(personal_).size(), 1u) << "one task file, nothing else, once the holder let go";
}

// At the limit, SetForOrg(true) is refused with a warning box and no page reset, while
// SetForOrg(false) succeeds and resets the pages once.
TEST_F(CoreTest, NoNewTaskAtTheLimitButEditingStillWorks) {
    pell::TheApp().options.maxTasks = 2;
    WriteTask(personal_, "one");
    WriteTask(personal_, "two");
    pell::LoadAllTask();
    int resets = 0;
    // resetPages is replaced by a counter so the test can see whether the wizard pages were reset.
    pell::TheApp().wizardArea.resetPages = [&](bool) { ++resets; };
    EXPECT_FALSE(pell::SetForOrg(true));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "The quantity of tasks has reached the maximal limit (2)");
    EXPECT_EQ(boxes_[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(pell::SetForOrg(false));
    EXPECT_EQ(resets, 1);
}

TEST_F(CoreTest, FinishWritesTheVisibleKindPageAndClosesIt) {
    FakeAgent agent;
    // A stand-in for the message page: any form put where that page goes.
    if (pell::Form(pell::FormId::MessageTask) == nullptr)
        ASSERT_TRUE(pell::CreateForm(pell::FormId::MessageTask, {"TQVAbout", IDD_ABOUT, StandInPage}));
    HWND main = pell::MainWindow();
    char asked = 0;
    // Records the letter it is asked with and fills in a valid draft; returning true lets the
    // finish write the task.
    pell::TheApp().wizardArea.collectTask = [&](char letter, TaskDraft& draft) {
        asked = letter;
        draft = Draft("From page");
        return true;
    };
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdPageRequest, links::PageFinish);
    EXPECT_EQ(asked, 0) << "no kind page on screen: nothing is written";
    EXPECT_TRUE(FilesIn(personal_).empty());

    pell::ShowForm(pell::FormId::MessageTask);
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdPageRequest, links::PageFinish);
    // The visible message page is asked with the letter 'A', and its draft is written to the
    // personal folder.
    EXPECT_EQ(asked, 'A');
    EXPECT_TRUE(Exists(personal_ + "From page.tsk"));
    // A finish that wrote the task hides the page.
    EXPECT_FALSE(pell::FormVisible(pell::FormId::MessageTask));

    // A page check that refuses keeps the page open and writes nothing.
    pell::ShowForm(pell::FormId::MessageTask);
    pell::TheApp().wizardArea.collectTask = [](char, TaskDraft&) { return false; };
    SendMessageA(main, links::WM_LINKCOMMAND, links::CmdPageRequest, links::PageFinish);
    EXPECT_TRUE(pell::FormVisible(pell::FormId::MessageTask));
    // Hidden again, since the form is only created when missing and so stays in place for later
    // tests.
    pell::HideForm(pell::FormId::MessageTask);
}

}  // namespace
}  // namespace pelltest
