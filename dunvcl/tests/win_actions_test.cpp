// The actions on found files, on real files under Wine.
#include "win_fixture.h"

#include "win/cleaner_texts.h"
#include "win/win_dir_source.h"
#include "win/win_file_ops.h"
#include "testing/file_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace dunvcl;
using namespace dunvcl::testing;
using testing_support::FileText;

namespace {

// The rows of a clean-mode search of `root`, every row selected, with the guarded real
// file operations for them.
struct Found {
    ResultModel model;
    RecordingUi ui;
    Win32FileOps files;
    Win32PathProbe probe;
    FoldTable fold = SystemFold();
    std::unique_ptr<ContainedFileOps> ops;

    explicit Found(const std::string& root, const std::string& masks = "*.*") {
        RunToEnd(FileSearchOptions(root, masks), model, ui);
        model.SelectAll();
        ops = std::make_unique<ContainedFileOps>(files, probe, model.Roots(), fold);
    }
    ActionContext Context() { return {model, *ops, ui, nullptr}; }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < model.Size(); ++i) paths.push_back(model.At(i)->Path());
        return paths;
    }
};

bool RecycleBinHere() { return std::getenv("DUNVCL_NO_BIN") == nullptr; }

}  // namespace

TEST(WinActions, DeleteKeepsTheReadOnlyFileAndItsRow) {
    TempTree t;
    t.File("root\\a.tmp");
    t.File("root\\ro.tmp");
    t.File("root\\c.tmp");
    t.ReadOnly("root\\ro.tmp");
    Found f(t.Path("root"));
    ASSERT_EQ(f.model.Size(), 3u);
    ActionContext ctx = f.Context();
    DeleteSelected(ctx, DeleteMode::Disk, true, true);
    EXPECT_EQ(f.Paths(), std::vector<std::string>{t.Path("root\\ro.tmp")});
    EXPECT_FALSE(f.model.At(0)->selected);
    EXPECT_TRUE(Exists(t.Path("root\\ro.tmp")));
    EXPECT_FALSE(Exists(t.Path("root\\a.tmp")));
    // The error names the file and the system's reason.
    EXPECT_EQ(f.ui.status.back().rfind(std::string(kDeleteErrorText) + " ro.tmp: ", 0), 0u) << f.ui.status.back();
    SetFileAttributesA(t.Path("root\\ro.tmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The system will not unlink the file (its folder is not writable, or it is immutable)
// yet answers success: Delete and Move keep the file and its row, unselected, with the
// error, and the move leaves no copy in the target.
TEST(WinActions, AFileTheSystemWillNotUnlinkKeepsItsRowUnderDeleteAndMove) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "delete");
        TempTree t;
        t.File("root\\locked\\a.tmp", "stays");
        t.Folder("target");
        if (!MakeUnlinkRefused(t, "root\\locked\\a.tmp")) GTEST_SKIP() << "the host lets nothing refuse an unlink here";
        Found f(t.Path("root"));
        ASSERT_EQ(f.model.Size(), 1u);
        ActionContext ctx = f.Context();
        if (move) {
            MoveSelected(ctx, t.Path("target"));
        } else {
            DeleteSelected(ctx, DeleteMode::Disk, false, false);
        }
        EXPECT_TRUE(Exists(t.Path("root\\locked\\a.tmp")));
        ASSERT_EQ(f.model.Size(), 1u);
        EXPECT_FALSE(f.model.At(0)->selected);
        ASSERT_FALSE(f.ui.status.empty());
        const std::string error = move ? LocalText(kMsgMoveError) : kDeleteErrorText;
        EXPECT_EQ(f.ui.status.back().substr(0, error.size()), error);
        EXPECT_TRUE(Snapshot(t.Path("target\\")).empty());
        LiftUnlinkRefusal(t, "root\\locked\\a.tmp");
    }
}

// While the search still runs, its rows already carry the roots that bound the actions:
// a Copy on the first row found copies it.
TEST(WinActions, CopyWorksOnTheRowsOfARunningSearch) {
    struct CopyAtFirstRow : RecordingUi {
        ResultModel* model = nullptr;
        std::string target;
        bool copied = false;
        void ShowCount(const std::string& text) override {
            RecordingUi::ShowCount(text);
            if (copied) return;
            copied = true;
            Win32FileOps files;
            Win32PathProbe probe;
            const FoldTable fold = SystemFold();
            ContainedFileOps guarded(files, probe, model->Roots(), fold);
            ActionContext ctx{*model, guarded, *this, nullptr};
            model->Select(0, true);
            CopySelected(ctx, target);
        }
    };
    TempTree t;
    t.File("root\\a.tmp", "found first");
    t.File("root\\sub\\b.tmp");
    t.Folder("target");
    ResultModel model;
    CopyAtFirstRow ui;
    ui.model = &model;
    ui.target = t.Path("target");
    RunToEnd(FileSearchOptions(t.Path("root"), "*.tmp"), model, ui);
    EXPECT_TRUE(ui.copied);
    EXPECT_EQ(Snapshot(t.Path("target\\")).size(), 1u);
}

// Another program holds the file open without letting others delete it, reading or
// writing: Copy copies it as the system's copy does; Delete and Move keep it, its row
// and no copy, and their errors name the file and why.
TEST(WinActions, AFileHeldWithoutShareDeleteIsCopiedAndItsErrorsNameIt) {
    for (const DWORD access : {static_cast<DWORD>(GENERIC_READ), static_cast<DWORD>(GENERIC_WRITE)}) {
        SCOPED_TRACE(access == GENERIC_READ ? "held for reading" : "held for writing");
        TempTree t;
        t.File("root\\held.tmp", "held data");
        t.Folder("target");
        HANDLE holder = CreateFileA(t.Path("root\\held.tmp").c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        Found f(t.Path("root"));
        ASSERT_EQ(f.model.Size(), 1u);
        ActionContext ctx = f.Context();
        CopySelected(ctx, t.Path("target"));
        EXPECT_EQ(FileText(t.Path("target\\held.tmp")), "held data");
        DeleteFileA(t.Path("target\\held.tmp").c_str());

        DeleteSelected(ctx, DeleteMode::Recycle, false, false);
        f.model.SelectAll();
        DeleteSelected(ctx, DeleteMode::Disk, false, false);
        f.model.SelectAll();
        MoveSelected(ctx, t.Path("target"));
        CloseHandle(holder);
        EXPECT_EQ(FileText(t.Path("root\\held.tmp")), "held data");
        EXPECT_EQ(f.Paths(), std::vector<std::string>{t.Path("root\\held.tmp")});
        EXPECT_TRUE(Snapshot(t.Path("target\\")).empty());
        const std::string named = std::string(" held.tmp: ") + kHeldText;
        ASSERT_GE(f.ui.status.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(f.ui.status.end() - 3, f.ui.status.end()),
                  (std::vector<std::string>{kDeleteErrorText + named, kDeleteErrorText + named,
                                            LocalText(kMsgMoveError) + named}));
    }
}

// A moved file another program holds open, sharing its removal, moves itself: it is in
// the target at once, the other program goes on reading it, and its old name goes once
// that program lets go.
TEST(WinActions, AMovedFileAnotherProgramHoldsOpenMovesItself) {
    TempTree t;
    t.File("root\\busy.tmp", "busy data");
    t.Folder("target");
    HANDLE holder = CreateFileA(t.Path("root\\busy.tmp").c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Found f(t.Path("root"));
    ASSERT_EQ(f.model.Size(), 1u);
    ActionContext ctx = f.Context();
    MoveSelected(ctx, t.Path("target"));
    EXPECT_EQ(FileText(t.Path("target\\busy.tmp")), "busy data");
    EXPECT_EQ(f.model.Size(), 0u);
    char data[16] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(holder, data, sizeof data, &got, nullptr));
    EXPECT_EQ(std::string(data, got), "busy data");
    CloseHandle(holder);
    EXPECT_FALSE(Listed(t.Path("root\\busy.tmp")));
    EXPECT_EQ(FileText(t.Path("target\\busy.tmp")), "busy data");
}

TEST(WinActions, MoveOntoAnExistingNameKeepsTheRowCopyKeepsEveryRow) {
    TempTree t;
    t.File("root\\a.txt", "mine a");
    t.File("root\\b.txt", "mine b");
    t.File("target\\b.txt", "theirs");
    {
        Found f(t.Path("root"));
        ActionContext ctx = f.Context();
        CopySelected(ctx, t.Path("copies\\new"));
        EXPECT_EQ(f.model.Size(), 2u);
        EXPECT_TRUE(Exists(t.Path("copies\\new\\a.txt")) && Exists(t.Path("copies\\new\\b.txt")));
        EXPECT_TRUE(Exists(t.Path("root\\a.txt")));
    }
    Found f(t.Path("root"));
    ActionContext ctx = f.Context();
    MoveSelected(ctx, t.Path("target"));
    EXPECT_EQ(f.Paths(), std::vector<std::string>{t.Path("root\\b.txt")});
    EXPECT_FALSE(f.model.At(0)->selected);
    EXPECT_EQ(f.ui.status.back(), LocalText(59) + " b.txt: " + kTargetTakenText);
    EXPECT_EQ(Snapshot(t.Path("target\\")).at("b.txt").substr(0, 2), "6 ");  // "theirs" kept
    EXPECT_TRUE(Exists(t.Path("target\\a.txt")));
    EXPECT_FALSE(Exists(t.Path("root\\a.txt")));
}

TEST(WinActions, RecycleKeepsTheFileInTheBin) {
    if (!RecycleBinHere()) GTEST_SKIP() << "run without a Recycle Bin";
    TempTree t;
    const std::string name = "recycled_" + std::to_string(GetTickCount()) + ".tmp";
    t.File("root\\" + name, "keep me");
    Found f(t.Path("root"));
    ASSERT_TRUE(RecycleBinTakes(t.Path("root\\" + name)));
    ActionContext ctx = f.Context();
    DeleteSelected(ctx, DeleteMode::Recycle, true, false);
    EXPECT_EQ(f.model.Size(), 0u);
    EXPECT_FALSE(Exists(t.Path("root\\" + name)));
    // The bin is the trash folder this test run was given.
    ASSERT_FALSE(TestTrash().empty());
    EXPECT_TRUE(Exists(TestTrash() + "files\\" + name)) << TestTrash();
    EmptyTestTrash();
}

namespace {

// What the bin recorded as the place of a recycled file: the host path it restores to.
std::string BinRecordOf(const std::string& name) {
    const std::string info = testing_support::FileText(TestTrash() + "info\\" + name + ".trashinfo");
    const std::size_t at = info.find("Path=");
    return at == std::string::npos ? std::string() : info.substr(at + 5, info.find('\n', at) - at - 5);
}

}  // namespace

// A read-only file, and one whose name the cleaner might use for itself: each goes to the
// bin whole, the bin records its own place (where a restore puts it back), and nothing
// is left in the user's folder.
TEST(WinActions, RecycleLeavesNothingBehindAndTheBinKnowsTheFilesPlace) {
    if (!RecycleBinHere()) GTEST_SKIP() << "run without a Recycle Bin";
    const std::string stamp = std::to_string(GetTickCount());
    struct Case { std::string name; bool readOnly; };
    const Case cases[] = {{"plain_" + stamp + ".tmp", false}, {"ro_" + stamp + ".tmp", true}, {"~keep", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyTestTrash();
        TempTree t;
        t.File("root\\" + c.name, "data of " + c.name);
        if (c.readOnly) t.ReadOnly("root\\" + c.name);
        Found f(t.Path("root"));
        ASSERT_EQ(f.model.Size(), 1u);
        ActionContext ctx = f.Context();
        DeleteSelected(ctx, DeleteMode::Recycle, false, false);
        EXPECT_EQ(f.model.Size(), 0u) << (f.ui.status.empty() ? "" : f.ui.status.back());
        EXPECT_TRUE(Snapshot(t.Path("root\\")).empty());
        EXPECT_EQ(testing_support::FileText(TestTrash() + "files\\" + c.name), "data of " + c.name);
        EXPECT_EQ(BinRecordOf(c.name), HostPath(t.Path("root\\" + c.name)));
        SetFileAttributesA((TestTrash() + "files\\" + c.name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    EmptyTestTrash();
}

TEST(NoRecycleBin, AFileTheBinCannotTakeStaysAndIsReported) {
    if (RecycleBinHere()) GTEST_SKIP() << "run with a Recycle Bin";
    TempTree t;
    t.File("root\\a.tmp", "keep me");
    Found f(t.Path("root"));
    EXPECT_FALSE(RecycleBinTakes(t.Path("root\\a.tmp")));
    ActionContext ctx = f.Context();
    DeleteSelected(ctx, DeleteMode::Recycle, true, false);
    EXPECT_TRUE(Exists(t.Path("root\\a.tmp")));
    ASSERT_EQ(f.model.Size(), 1u);
    EXPECT_FALSE(f.model.At(0)->selected);
    EXPECT_EQ(f.ui.status.back(), std::string(kDeleteErrorText) + " a.tmp: " + kNoRecycleBinText);
    // Nor as the task's after-action.
    SearchOptions options = CleanOptions(t.Path("root"));
    options.afterActionOn = true;
    options.afterAction = kAfterRecycle;
    ResultModel model;
    RecordingUi ui;
    RunToEnd(options, model, ui);
    EXPECT_TRUE(Exists(t.Path("root\\a.tmp")));
    EXPECT_EQ(model.Size(), 1u);
}

TEST(WinActions, AFolderSwappedForALinkAfterTheSearchIsNotActedOn) {
    TempTree t;
    t.File("root\\sub\\a.tmp", "inside");
    t.File("outside\\a.tmp", "outside");
    Found f(t.Path("root"));
    ASSERT_EQ(f.Paths(), std::vector<std::string>{t.Path("root\\sub\\a.tmp")});
    t.Remove("root\\sub");
    ASSERT_TRUE(t.Link("root\\sub", t.Path("outside")));
    ActionContext ctx = f.Context();
    DeleteSelected(ctx, DeleteMode::Disk, false, false);
    EXPECT_TRUE(Exists(t.Path("outside\\a.tmp")));
    EXPECT_EQ(f.model.Size(), 1u);
    EXPECT_EQ(f.ops->Refusals(), 1);
}

TEST(WinActions, ShellVerbsGoThroughTheirSeam) {
    TempTree t;
    t.File("root\\a.txt");
    t.File("root\\b.txt");
    Found f(t.Path("root"));
    f.ui.answer = Answer::No;
    ActionContext ctx = f.Context();
    RunShellVerb(ctx, ShellVerb::Explore, true);
    ASSERT_EQ(f.ui.shell.size(), 1u);
    EXPECT_EQ(f.ui.shell[0], "explore " + t.Path("root\\"));
}

TEST(WinActions, OpenWithNamesTheSystemProgramByItsFullPath) {
    char system[MAX_PATH + 1] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string line = OpenWithCommandLine("C:\\a b\\c.txt");
    EXPECT_EQ(line, "\"" + std::string(system) + "\\rundll32.exe\" shell32.dll,OpenAs_RunDLL C:\\a b\\c.txt");
    EXPECT_TRUE(Exists(std::string(system) + "\\rundll32.exe"));
}

// The task's "to the Recycle Bin" run by the console runner with a bin that cannot keep
// the file: its folder of files replaced by a plain file, or a bin on another file system
// that takes only part of it (a file size limit stands in for a full disk). The file stays
// whole where it was, its row stays, and the status says why.
TEST(WinActions, RecycleKeepsTheFileWholeWhenTheBinIsDamagedOrFull) {
    TempTree t;
    std::string content(3000000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 4099);
    const std::string base = HostBase(t);
    ASSERT_FALSE(base.empty());
    const std::string shared = "/dev/shm/dunvcl_test_bin_" + std::to_string(GetCurrentProcessId());
    struct Case { const char* name; bool readOnly; std::string prepare, environment, cleanup; };
    const std::string damaged = "mkdir -p xdg/Trash/info && : > xdg/Trash/files";
    const Case cases[] = {
        {"damaged", false, damaged, "XDG_DATA_HOME='" + base + "/xdg'", ""},
        {"damaged, read-only", true, damaged, "XDG_DATA_HOME='" + base + "/xdg'", ""},
        {"full", false, "mkdir -p '" + shared + "/Trash/files' '" + shared + "/Trash/info'",
         "trap '' XFSZ; ulimit -f 1020; XDG_DATA_HOME='" + shared + "'", "rm -rf '" + shared + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.File("root\\big.dat", content);
        if (c.readOnly) t.ReadOnly("root\\big.dat");
        const Manifest before = Snapshot(t.Path("root\\"));
        const std::string out = RunCleanrunOnHost(t, c.prepare, c.environment,
                                                  "--mode 3 --masks '*.dat' --after 101 '" + t.Path("root") + "'", c.cleanup);
        EXPECT_NE(out.find(std::string(kDeleteErrorText) + " big.dat: " + kBinDidNotKeepText), std::string::npos)
            << out;
        EXPECT_NE(out.find(" rows=1 "), std::string::npos) << out;
        EXPECT_EQ(Snapshot(t.Path("root\\")), before);
        SetFileAttributesA(t.Path("root\\big.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

namespace {

// "inode mode links" of each host file named, one line each, as the host sees them.
std::string HostStats(const TempTree& t, const std::vector<std::string>& relatives) {
    std::string lines;
    for (const std::string& r : relatives) {
        const std::string line = HostStat(t, r);
        if (line.empty()) return {};
        lines += line + "\n";
    }
    return lines;
}

}  // namespace

// A move within one volume keeps the file itself, as the system's MoveFileA does: the
// same file in the target, with its permissions (a private 0600 file stays private), its
// other names (a hard link elsewhere still names it) and its read-only mark.
TEST(WinActions, AMoveWithinOneVolumeKeepsTheFileItself) {
    TempTree t;
    t.File("root\\private.tmp", "private");
    t.File("root\\linked.tmp", "linked");
    t.File("root\\ro.tmp", "read only");
    t.Folder("target");
    t.Folder("elsewhere");
    const std::string base = HostPath(t.Path("").substr(0, t.Path("").size() - 1));
    ASSERT_TRUE(HostShell(t, "cd '" + base + "'\nchmod 600 root/private.tmp\nchmod 640 root/linked.tmp\n"
                             "ln root/linked.tmp elsewhere/linked.tmp\nchmod 444 root/ro.tmp"));
    ASSERT_TRUE(GetFileAttributesA(t.Path("root\\ro.tmp").c_str()) & FILE_ATTRIBUTE_READONLY);
    const std::string before = HostStats(t, {"root\\private.tmp", "root\\linked.tmp", "root\\ro.tmp"});
    ASSERT_FALSE(before.empty());
    Found f(t.Path("root"));
    ASSERT_EQ(f.model.Size(), 3u);
    ActionContext ctx = f.Context();
    MoveSelected(ctx, t.Path("target"));
    EXPECT_EQ(f.model.Size(), 0u) << (f.ui.status.empty() ? "" : f.ui.status.back());
    EXPECT_EQ(HostStats(t, {"target\\private.tmp", "target\\linked.tmp", "target\\ro.tmp"}), before)
        << "inode, mode and number of names";
    EXPECT_EQ(HostStats(t, {"elsewhere\\linked.tmp"}), HostStats(t, {"target\\linked.tmp"}));
    EXPECT_TRUE(GetFileAttributesA(t.Path("target\\ro.tmp").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(FileText(t.Path("target\\ro.tmp")), "read only");
    for (const char* name : {"private.tmp", "linked.tmp", "ro.tmp"}) EXPECT_FALSE(Listed(t.Path("root\\") + name));
    HostShell(t, "chmod 644 '" + base + "/target/ro.tmp'");
}

// A volume with no room left: a move within it needs none, as the system's MoveFileA
// renames; a copy says why it failed, naming the file. The volume is a small memory file
// system mapped as a drive of this prefix (where the host lets the test mount one).
TEST(WinActions, AMoveOnAFullVolumeNeedsNoRoom) {
    TempTree t;
    t.Folder("mnt");
    const std::string mnt = HostPath(t.Path("mnt"));
    const std::string driveC = HostPath("C:\\");
    ASSERT_FALSE(mnt.empty() || driveC.empty());
    // C: is named through the prefix's drive links: ".../dosdevices/c:/".
    const std::size_t devices = driveC.rfind("/dosdevices/");
    ASSERT_NE(devices, std::string::npos) << driveC;
    const std::string drives = driveC.substr(0, devices) + "/dosdevices";
    char letter = 0;
    for (char c = 'U'; c >= 'M' && letter == 0; --c) {
        if (GetDriveTypeA((std::string(1, c) + ":\\").c_str()) == DRIVE_NO_ROOT_DIR) letter = c;
    }
    ASSERT_NE(letter, 0);
    const std::string link = drives + "/" + static_cast<char>(letter - 'A' + 'a') + ":";
    HostShell(t, "mount -t tmpfs -o size=256k tmpfs '" + mnt + "' && : > '" + mnt + "/mounted'");
    if (!Exists(t.Path("mnt\\mounted"))) GTEST_SKIP() << "this host lets no test mount a file system";
    // Taken down again however the test ends.
    struct Unmount {
        const TempTree& t;
        std::string lines;
        ~Unmount() { HostShell(t, lines); }
    } unmount{t, "rm -f '" + link + "'\numount '" + mnt + "'"};
    ASSERT_TRUE(HostShell(t, "cd '" + mnt + "'\nmkdir root target\nhead -c 100000 /dev/urandom > root/big.tmp\n"
                             "dd if=/dev/zero of=filler bs=4k 2>/dev/null || true\n"
                             "ln -s '" + mnt + "' '" + link + "'"));
    const std::string drive = std::string(1, letter) + ":\\";
    const std::string data = FileText(t.Path("mnt\\root\\big.tmp"));
    {
        Found f(drive + "root");
        ASSERT_EQ(f.model.Size(), 1u);
        ActionContext ctx = f.Context();
        CopySelected(ctx, drive + "copies");
        EXPECT_FALSE(Exists(drive + "copies\\big.tmp") && FileText(drive + "copies\\big.tmp") == data);
        MoveSelected(ctx, drive + "target");
        EXPECT_EQ(f.model.Size(), 0u) << (f.ui.status.empty() ? "" : f.ui.status.back());
    }
    EXPECT_TRUE(FileText(drive + "target\\big.tmp") == data) << "the moved file is not whole";
    EXPECT_FALSE(Listed(drive + "root\\big.tmp"));
}
