// The task index around the program itself: tasks renamed through the shell's edit verb,
// task folders on a drive that goes away, and the list's and the pages' stored values.
// Each case reads the index values before and after.
#include "control/control.hpp"
#include "records/records_registry.h"
#include "records/settings_record.h"
#include "records/task_file.h"
#include "records/text_field.h"
#include "testing/host_system.h"
#include "testing/real_input.h"
#include "testing/registry_text.h"
#include "tests/program_run.h"
#include "tests/test_files.h"
#include "wizard_ids.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace program_run;
using pelltest::Exists;
using pelltest::ReadFileBytes;
using pelltest::RemoveTree;

constexpr const char* kIndexKey = "Software\\Corvel Corporation\\Bellomiron\\Task";
constexpr const char* kMachineOptionsKey = "Software\\Corvel Corporation\\Bellomiron\\Options";
constexpr const char* kCommonFolderValue = "[taskalldir]";
constexpr const char* kNone = "<none>";

// A value as the closing note shows it: its CR as "\r".
std::string Shown(std::string value) {
    for (std::size_t at = value.find('\r'); at != std::string::npos; at = value.find('\r', at)) value.replace(at, 1, "\\r");
    return value;
}

std::string IndexValue(const std::string& name) {
    return testing_support::RegistryText(HKEY_CURRENT_USER, kIndexKey, name.c_str(), kNone);
}

void SetIndexValue(const std::string& name, const std::string& data) {
    HKEY key = nullptr;
    RegCreateKeyA(HKEY_CURRENT_USER, kIndexKey, &key);
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
    RegCloseKey(key);
}

bool WaitFor(const std::function<bool()>& done, DWORD milliseconds = 8000) {
    return WaitServing(milliseconds, done);
}

std::string CurrentUser() {
    ctl::Out256 user;
    ctl_CurUserName(user.get(), ctl::Lp("NT").get());
    return user.str();
}

// A task of its kind that never starts by itself: a personal one is the current user's,
// a common one everyone's.
rec::TaskFile Task(int32_t kind, bool personal) {
    rec::TaskFile task = pelltest::TaskStartingOn(kind, rec::DateNotAutoStart, 2026);
    if (personal) rec::SetFieldText(task.main.Owner, CurrentUser());
    return task;
}

rec::TaskFile SwitchOffTask(bool personal) { return Task(rec::KindSwitchOff, personal); }

void WriteTask(const std::string& path, const rec::TaskFile& task) {
    pelltest::WriteFileBytes(path, *rec::EncodeTaskFile(task));
}

class TaskIndexRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const pelltest::TaskFolderTree tree =
            pelltest::MakeTaskFolderTree("pellucor_index_" + std::to_string(GetCurrentProcessId()));
        root_ = tree.root;
        personal_ = tree.personal;
        common_ = tree.common;
        UsePersonalFolder(personal_);
        HKEY machine = nullptr;
        RegCreateKeyA(HKEY_LOCAL_MACHINE, kMachineOptionsKey, &machine);
        RegSetValueExA(machine, kCommonFolderValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(common_.c_str()),
                       static_cast<DWORD>(common_.size() + 1));
        RegCloseKey(machine);
        RegDeleteKeyA(HKEY_CURRENT_USER, kIndexKey);
    }
    void TearDown() override {
        HKEY machine = nullptr;
        if (RegOpenKeyA(HKEY_LOCAL_MACHINE, kMachineOptionsKey, &machine) == ERROR_SUCCESS) {
            RegDeleteValueA(machine, kCommonFolderValue);
            RegCloseKey(machine);
        }
        RegDeleteKeyA(HKEY_CURRENT_USER, kIndexKey);
        RemoveTree(root_);
    }
    static void UsePersonalFolder(const std::string& folder, int32_t maxTasks = 50) {
        rec::SettingsRecord settings = rec::DefaultSettingsRecord();
        rec::SetFieldText(settings.UserTaskFolder, folder);
        settings.MaxTasks = maxTasks;
        rec::SaveSettingsRecord(settings);
    }
    // The index values of these names, each "<none>" when it has none.
    static std::map<std::string, std::string> Values(const std::vector<std::string>& names) {
        std::map<std::string, std::string> values;
        for (const std::string& name : names) values[name] = IndexValue(name);
        return values;
    }
    // Opens the file as the shell's edit verb does and gives the task a new name on the
    // schedule page, which comes back.
    static HWND ScheduleWithNewName(ProgramRun& run, const std::string& path, const std::string& newName) {
        if (!run.Start("\"" + path + "\"")) return nullptr;
        HWND schedule = run.FindVisible("TQVDate");
        HWND name = schedule != nullptr ? VisibleDescendant(schedule, IDC_NAME) : nullptr;
        if (name == nullptr) return nullptr;
        SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(newName.c_str()));
        return schedule;
    }
    // The same, going on to the kind page with a click as a user does.
    static HWND RenameThroughVerb(ProgramRun& run, const std::string& path, const std::string& newName) {
        HWND schedule = ScheduleWithNewName(run, path, newName);
        if (schedule == nullptr) return nullptr;
        real_input::ClickCentre(GetDlgItem(schedule, IDC_WIZ_NEXT));
        return run.FindVisible("TQVSwitchTask");
    }
    // "Next >>" of the schedule page, then of the kind page when it comes: the first box
    // shown on the way (null when none came and the run ended).
    static HWND FinishToBox(ProgramRun& run, HWND schedule) {
        real_input::ClickCentre(GetDlgItem(schedule, IDC_WIZ_NEXT));
        HWND page = nullptr;
        HWND box = nullptr;
        WaitFor([&] {
            box = testing_support::VisibleWindowOf(run.process.dwProcessId, "#32770");
            page = testing_support::VisibleWindowOf(run.process.dwProcessId, "TQVSwitchTask");
            return box != nullptr || page != nullptr || WaitForSingleObject(run.process.hProcess, 0) == WAIT_OBJECT_0;
        });
        if (box != nullptr || page == nullptr) return box;
        real_input::ClickCentre(GetDlgItem(page, IDC_WIZ_NEXT));
        return Box(run);
    }
    static HWND Box(ProgramRun& run) {
        HWND box = nullptr;
        WaitFor([&] {
            box = testing_support::VisibleWindowOf(run.process.dwProcessId, "#32770");
            return box != nullptr || WaitForSingleObject(run.process.hProcess, 0) == WAIT_OBJECT_0;
        });
        return box;
    }

    std::string root_;
    std::string personal_;
    std::string common_;
};

// A task renamed through the edit verb keeps its flag and last run, from either task
// folder, with a twin of its name in the other one or not; the other folder's task of
// the old name keeps the value they share.
TEST_F(TaskIndexRunTest, ARenameThroughTheEditVerbKeepsTheTasksValue) {
    const struct Case {
        const char* label;
        bool personal;      // the renamed task's folder
        bool twin;          // a task of the same name in the other folder
        const char* value;  // the index value of the old name
    } cases[] = {
        {"a switched-off personal task", true, false, "0\rRan once"},
        {"a switched-off common task", false, false, "0\rCommon ran"},
        {"a common task with a personal twin", false, true, "0\rTwin ran"},
        {"a personal task with a common twin", true, true, "0\rTwin ran"},
        {"an enabled personal task with its text", true, false, "1\rStarted Monday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RegDeleteKeyA(HKEY_CURRENT_USER, kIndexKey);
        const std::string& folder = c.personal ? personal_ : common_;
        const std::string& other = c.personal ? common_ : personal_;
        WriteTask(folder + "Solo.tsk", SwitchOffTask(c.personal));
        if (c.twin) WriteTask(other + "Solo.tsk", SwitchOffTask(!c.personal));
        SetIndexValue("solo", c.value);
        const auto before = Values({"solo", "solo2"});

        ProgramRun run;
        HWND page = RenameThroughVerb(run, folder + "Solo.tsk", "Solo2");
        ASSERT_NE(page, nullptr);
        real_input::ClickCentre(GetDlgItem(page, IDC_WIZ_NEXT));
        ASSERT_TRUE(run.Ended());
        const auto after = Values({"solo", "solo2"});
        std::printf("[ index ] verb rename, %s: solo=%s solo2=%s -> solo=%s solo2=%s\n", c.label,
                    Shown(before.at("solo")).c_str(), Shown(before.at("solo2")).c_str(), Shown(after.at("solo")).c_str(),
                    Shown(after.at("solo2")).c_str());
        EXPECT_TRUE(Exists(folder + "Solo2.tsk"));
        EXPECT_FALSE(Exists(folder + "Solo.tsk"));
        EXPECT_EQ(after.at("solo2"), c.value);
        EXPECT_EQ(after.at("solo"), c.twin ? c.value : kNone);
        EXPECT_EQ(Exists(other + "Solo.tsk"), c.twin);
        DeleteFileA((folder + "Solo2.tsk").c_str());
        DeleteFileA((other + "Solo.tsk").c_str());
    }
}

// A rename onto the name of a task of the other task folder is refused at "Next >>" of the
// kind page, whether that task is listed or not (beyond the task limit): nothing changes.
TEST_F(TaskIndexRunTest, ARenameOntoATaskOfTheOtherFolderIsRefusedListedOrNot) {
    const struct Case {
        const char* label;
        bool personal;  // the renamed task's folder
        bool listed;    // the other folder's task is within the task limit
    } cases[] = {
        {"a common task onto a listed personal name", false, true},
        {"a personal task onto a listed common name", true, true},
        {"a personal task onto an unlisted common name", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RegDeleteKeyA(HKEY_CURRENT_USER, kIndexKey);
        // Personal tasks are listed first: with a limit of 2 and two personal tasks the
        // common ones are beyond it.
        UsePersonalFolder(personal_, c.listed ? 50 : 2);
        const std::string& folder = c.personal ? personal_ : common_;
        const std::string& other = c.personal ? common_ : personal_;
        WriteTask(folder + "Mover.tsk", SwitchOffTask(c.personal));
        WriteTask(other + "Taken.tsk", SwitchOffTask(!c.personal));
        if (!c.listed) WriteTask(personal_ + "Filler.tsk", SwitchOffTask(true));
        SetIndexValue("mover", "1\rMover ran");
        SetIndexValue("taken", "0\rTaken ran");
        const std::vector<unsigned char> taken = ReadFileBytes(other + "Taken.tsk");
        const auto before = Values({"mover", "taken"});

        ProgramRun run;
        HWND schedule = ScheduleWithNewName(run, folder + "Mover.tsk", "Taken");
        ASSERT_NE(schedule, nullptr);
        HWND box = FinishToBox(run, schedule);
        ASSERT_NE(box, nullptr) << "no word";
        EXPECT_EQ(BoxText(box), "The task with such name already exists");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
        for (const char* form : {"TQVSwitchTask", "TQVDate"})
            if (HWND shown = testing_support::VisibleWindowOf(run.process.dwProcessId, form)) PostMessageA(shown, WM_CLOSE, 0, 0);
        ASSERT_TRUE(run.Ended());
        const auto after = Values({"mover", "taken"});
        std::printf("[ index ] %s: mover=%s taken=%s -> mover=%s taken=%s\n", c.label, Shown(before.at("mover")).c_str(),
                    Shown(before.at("taken")).c_str(), Shown(after.at("mover")).c_str(), Shown(after.at("taken")).c_str());
        EXPECT_EQ(after, before);
        EXPECT_TRUE(Exists(folder + "Mover.tsk"));
        EXPECT_FALSE(Exists(folder + "Taken.tsk"));
        EXPECT_EQ(ReadFileBytes(other + "Taken.tsk"), taken);
        DeleteFileA((folder + "Mover.tsk").c_str());
        DeleteFileA((other + "Taken.tsk").c_str());
        DeleteFileA((personal_ + "Filler.tsk").c_str());
    }
}

// Another program holds the old file open, sharing it even for deletion (an indexer, a
// backup reader): the rename says it cannot remove the task and changes nothing, so once
// that program lets go the task is still there with its state; with the replace question
// answered "Yes" too.
TEST_F(TaskIndexRunTest, ARenameWhoseOldFileAnotherProgramHoldsChangesNothing) {
    for (const bool replaceAsked : {false, true}) {
        SCOPED_TRACE(replaceAsked ? "onto an unlisted file of that name" : "onto a free name");
        RegDeleteKeyA(HKEY_CURRENT_USER, kIndexKey);
        WriteTask(personal_ + "Held.tsk", SwitchOffTask(true));
        // A file of that name that is not listed (not a task file this version reads):
        // replacing it is asked.
        if (replaceAsked) pelltest::WriteFileBytes(personal_ + "Spare.tsk", {'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 's', 'k'});
        SetIndexValue("held", "0\rHeld ran");
        // A value without a file goes with any start's rebuild: only the unlisted file has one.
        if (replaceAsked) SetIndexValue("spare", "1\rSpare ran");
        const std::vector<unsigned char> held = ReadFileBytes(personal_ + "Held.tsk");
        const std::vector<unsigned char> spare = ReadFileBytes(personal_ + "Spare.tsk");
        const auto before = Values({"held", "spare"});
        HANDLE holder = CreateFileA((personal_ + "Held.tsk").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);

        ProgramRun run;
        HWND page = RenameThroughVerb(run, personal_ + "Held.tsk", "Spare");
        ASSERT_NE(page, nullptr);
        real_input::ClickCentre(GetDlgItem(page, IDC_WIZ_NEXT));
        HWND box = Box(run);
        ASSERT_NE(box, nullptr);
        if (BoxText(box).rfind("The task with such name already exists. You want to replace", 0) == 0) {
            real_input::ClickCentre(GetDlgItem(box, IDYES));
            ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
            box = Box(run);
            ASSERT_NE(box, nullptr);
        }
        EXPECT_EQ(BoxText(box), "It is impossible to remove a task.  The file or is damaged or there is no access. " +
                                    personal_ + "Held.tsk");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        WaitFor([&] { return !IsWindow(box); });
        if (IsWindow(page)) PostMessageA(page, WM_CLOSE, 0, 0);
        ASSERT_TRUE(run.Ended());
        CloseHandle(holder);
        const auto after = Values({"held", "spare"});
        std::printf("[ index ] held old file, %s: held=%s spare=%s -> held=%s spare=%s\n",
                    replaceAsked ? "replace asked" : "free name", Shown(before.at("held")).c_str(),
                    Shown(before.at("spare")).c_str(), Shown(after.at("held")).c_str(), Shown(after.at("spare")).c_str());
        EXPECT_EQ(ReadFileBytes(personal_ + "Held.tsk"), held) << "the task is there once the holder let go";
        EXPECT_EQ(ReadFileBytes(personal_ + "Spare.tsk"), spare);
        EXPECT_EQ(after, before);
        DeleteFileA((personal_ + "Held.tsk").c_str());
        DeleteFileA((personal_ + "Spare.tsk").c_str());
    }
}

// The personal task folder lies on a drive that is away at the start (a stick pulled, a
// network drive not yet mapped) and at a reload: no task loses its value; back again, the
// tasks are listed with their flags and texts.
TEST_F(TaskIndexRunTest, ATaskFolderOnADriveThatIsAwayCostsNoValue) {
    const std::string stick = root_ + "stick\\";
    CreateDirectoryA(stick.c_str(), nullptr);
    testing_support::DriveLetter drive('Q', stick);
    ASSERT_TRUE(drive.Back());
    const std::string folder = drive.Root() + "tasks\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    UsePersonalFolder(folder);
    WriteTask(folder + "Paused.tsk", SwitchOffTask(true));
    WriteTask(folder + "Ran.tsk", SwitchOffTask(true));
    WriteTask(common_ + "Everyone.tsk", SwitchOffTask(false));
    SetIndexValue("paused", "0\rRan Monday");
    SetIndexValue("ran", "1\rRan Tuesday");
    SetIndexValue("everyone", "0\rRan Sunday");
    const std::vector<std::string> names = {"paused", "ran", "everyone"};
    const auto before = Values(names);
    auto print = [&](const char* when) {
        const auto now = Values(names);
        std::printf("[ index ] %s: paused=%s ran=%s everyone=%s\n", when, Shown(now.at("paused")).c_str(),
                    Shown(now.at("ran")).c_str(), Shown(now.at("everyone")).c_str());
    };
    print("drive there, before");

    ASSERT_TRUE(drive.Away());
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start(""));
        HWND main = run.FindVisible("TQVMain");
        ASSERT_NE(main, nullptr);
        PostMessageA(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(run.Ended());
    }
    print("started with the drive away");
    EXPECT_EQ(Values(names), before);

    ASSERT_TRUE(drive.Back());
    ProgramRun run;
    ASSERT_TRUE(run.Start(""));
    HWND main = run.FindVisible("TQVMain");
    ASSERT_NE(main, nullptr);
    HWND list = FindWindowExA(main, nullptr, WC_LISTVIEWA, nullptr);
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 3; }));
    auto unticked = [&] {
        int count = 0;
        for (int i = 0; i < 3; ++i)
            if ((SendMessageA(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK) >> 12) == 1) ++count;
        return count;
    };
    EXPECT_EQ(unticked(), 2) << "both switched-off tasks show unticked";
    print("started with the drive back");
    EXPECT_EQ(Values(names), before);

    ASSERT_TRUE(drive.Away());
    // The agent's word that the task list changed: the program reloads.
    SendMessageA(main, 1029, 15, 255);
    print("reloaded with the drive away");
    EXPECT_EQ(Values(names), before);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3) << "the list stays as it was";

    ASSERT_TRUE(drive.Back());
    SendMessageA(main, 1029, 15, 255);
    print("reloaded with the drive back");
    EXPECT_EQ(Values(names), before);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(unticked(), 2);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

// A backup task with an age filter (its controls are never shown), opened and saved
// unchanged, keeps it: the file differs only in its creation time.
TEST_F(TaskIndexRunTest, ABackupTaskSavedUnchangedKeepsItsAgeFilter) {
    const std::string source = root_ + "source\\";
    const std::string target = root_ + "target\\";
    CreateDirectoryA(source.c_str(), nullptr);
    CreateDirectoryA(target.c_str(), nullptr);
    rec::TaskFile task = Task(rec::KindBackup, true);
    auto& backup = std::get<rec::BackupTaskRecord>(task.kind);
    rec::SetFieldText(backup.SourceFolder, source);
    rec::SetFieldText(backup.TargetFolder, target);
    backup.FilterMode = 1;
    backup.CloseWhenDone = 1;
    backup.AgeValue = 3;
    backup.AgeUnit = 2;
    backup.AgeBy = 1;
    const std::string path = personal_ + "Aged.tsk";
    WriteTask(path, task);
    const std::vector<unsigned char> before = ReadFileBytes(path);

    ProgramRun run;
    ASSERT_TRUE(run.Start("\"" + path + "\""));
    HWND schedule = run.FindVisible("TQVDate");
    ASSERT_NE(schedule, nullptr);
    real_input::ClickCentre(GetDlgItem(schedule, IDC_WIZ_NEXT));
    HWND page = run.FindVisible("TQVCopiesTask");
    ASSERT_NE(page, nullptr);
    real_input::ClickCentre(GetDlgItem(page, IDC_WIZ_NEXT));
    ASSERT_TRUE(run.Ended());
    const std::vector<unsigned char> after = ReadFileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    const rec::TaskFileDecode decoded = rec::DecodeTaskFile(after.data(), after.size());
    ASSERT_TRUE(decoded.ok());
    const auto& kept = std::get<rec::BackupTaskRecord>(decoded.file.kind);
    EXPECT_EQ(kept.AgeValue, 3);
    EXPECT_EQ(kept.AgeUnit, 2);
    EXPECT_EQ(kept.AgeBy, 1);
    // The backup record is the file's, byte for byte.
    EXPECT_EQ(std::vector<unsigned char>(after.begin() + 4792, after.end()),
              std::vector<unsigned char>(before.begin() + 4792, before.end()));
}

// A stored list layout shorter than its record is none: the columns keep their width, and
// closing stores a whole record with them.
TEST_F(TaskIndexRunTest, AShortPositionValueLeavesTheColumnsVisible) {
    const std::vector<unsigned char> shortValue(60, 0);
    HKEY options = nullptr;
    RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Corvel Corporation\\Bellomiron\\Options", &options);
    RegSetValueExA(options, "Position", 0, REG_BINARY, shortValue.data(), static_cast<DWORD>(shortValue.size()));
    RegCloseKey(options);
    ProgramRun run;
    ASSERT_TRUE(run.Start(""));
    HWND main = run.FindVisible("TQVMain");
    ASSERT_NE(main, nullptr);
    HWND list = FindWindowExA(main, nullptr, WC_LISTVIEWA, nullptr);
    ASSERT_NE(list, nullptr);
    for (int column = 0; column < 8; ++column)
        EXPECT_GT(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0), 0) << "column " << column;
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.Ended());
    rec::WindowPositionRecord stored;
    ASSERT_TRUE(rec::LoadWindowPosition(stored));
    for (int i = 0; i < 8; ++i) EXPECT_GT(stored.ColumnWidths[i], 0) << "stored width " << i;
}

}  // namespace
