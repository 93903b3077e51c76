// Recycling as the task's after-action, run by the console runner with a Recycle Bin of
// each kind: one that refuses every file, one on another file system, and holds a cleaner
// ended while recycling left for its next start. Every kind of file (plain, 0600,
// read-only, hard-linked, held open by another program) stays itself: the same inode,
// permissions and names, or whole in the bin; nothing of the cleaner's is left.
#include "win_fixture.h"

#include "testing/file_text.h"
#include "win/cleaner_texts.h"
#include "win/held_folder.h"
#include "win/win_recycle.h"

#include <gtest/gtest.h>

#include <map>

using namespace dunvcl;
using namespace dunvcl::testing;
using testing_support::FileText;

namespace {

struct FileKind {
    const char* name;
    const char* mode;   // its permission bits
    bool readOnly;
    bool linked;        // a second name in "links"
    bool held;          // open in another program, sharing its removal
};

const FileKind kKinds[] = {
    {"plain.dat", "644", false, false, false},
    {"private.dat", "600", false, false, false},
    {"readonly.dat", "444", true, false, false},
    {"linked.dat", "644", false, true, false},
    {"held.dat", "644", false, false, true},
    {"heldprivate.dat", "600", false, false, true},
};

// The files of every kind under "root", as the host sees them before anything ran, and
// the handles that hold some of them.
struct KindTree {
    TempTree t;
    std::map<std::string, std::string> stats;
    std::vector<HANDLE> holders;
    CleanerFolderWatch watch;

    KindTree() {
        std::string modes;
        for (const FileKind& k : kKinds) {
            t.File(std::string("root\\") + k.name, std::string("data of ") + k.name);
            if (k.linked) t.Folder("links");
            const std::string host = "root/" + std::string(k.name);
            modes += "chmod " + std::string(k.mode) + " '" + host + "'\n";
            if (k.linked) modes += "ln '" + host + "' 'links/" + k.name + "'\n";
        }
        EXPECT_TRUE(HostShell(t, "cd '" + HostBase(t) + "'\n" + modes));
        for (const FileKind& k : kKinds) {
            stats[k.name] = HostStat(t, std::string("root\\") + k.name);
            if (!k.held) continue;
            holders.push_back(CreateFileA(t.Path(std::string("root\\") + k.name).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
            EXPECT_NE(holders.back(), INVALID_HANDLE_VALUE);
        }
    }
    ~KindTree() { LetGo(); }
    void LetGo() {
        for (HANDLE h : holders) {
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        }
        holders.clear();
    }
    std::string Recycle(const std::string& prepare, const std::string& environment, const std::string& cleanup) {
        return RunCleanrunOnHost(t, prepare, environment,
                                 "--mode 3 --masks '*.dat' --after 101 '" + t.Path("root") + "'", cleanup);
    }
};

}  // namespace

// The bin cannot take files: its folders made impossible to write (immutable, which binds
// even an administrator, standing in for a folder read-only or another user's), its folder
// of files a plain file, or no bin that can be made at all. The shell would delete each
// file for good (a held one once its holder lets go) and the cleaner wrote back copies.
// Now each file stays itself, also after its holder let go; each row stays, saying so.
TEST(Recycle, ABinThatRefusesLeavesEveryFileItself) {
    struct Bin { const char* what; std::string prepare, environment, cleanup; };
    const Bin bins[] = {
        {"files folder immutable", "mkdir -p xdg/Trash/files xdg/Trash/info && chattr +i xdg/Trash/files",
         "XDG_DATA_HOME=\"$PWD/xdg\"", "chattr -i xdg/Trash/files"},
        {"records folder immutable", "mkdir -p xdg/Trash/files xdg/Trash/info && chattr +i xdg/Trash/info",
         "XDG_DATA_HOME=\"$PWD/xdg\"", "chattr -i xdg/Trash/info"},
        {"files folder a plain file", "mkdir -p xdg/Trash/info && : > xdg/Trash/files", "XDG_DATA_HOME=\"$PWD/xdg\"",
         ""},
        {"no bin can be made", ": > notafolder", "XDG_DATA_HOME=\"$PWD/notafolder/xdg\"", ""},
    };
    for (const Bin& bin : bins) {
        SCOPED_TRACE(bin.what);
        KindTree k;
        const std::string out = k.Recycle(bin.prepare, bin.environment, bin.cleanup);
        k.LetGo();
        EXPECT_NE(out.find(" rows=" + std::to_string(std::size(kKinds)) + " "), std::string::npos) << out;
        for (const FileKind& kind : kKinds) {
            SCOPED_TRACE(kind.name);
            EXPECT_EQ(HostStat(k.t, std::string("root\\") + kind.name), k.stats[kind.name]);
            EXPECT_EQ(FileText(k.t.Path(std::string("root\\") + kind.name)), std::string("data of ") + kind.name);
            EXPECT_NE(out.find(std::string(kDeleteErrorText) + " " + kind.name + ": "), std::string::npos) << out;
        }
        EXPECT_EQ(k.watch.Added(), std::vector<std::string>{}) << out;
        if (::testing::Test::HasFailure()) return;
    }
}

// The bin on another file system than the files (a tmpfs): the shell copies each file
// into it and removes the file's name. The bin keeps the file whole, recorded at its own
// place, so nothing is written back; a second name of a hard-linked file stays; a held
// file's name goes once its holder lets go, its copy whole in the bin.
TEST(Recycle, ABinOnAnotherFileSystemKeepsTheFiles) {
    KindTree k;
    const std::string bin = "/dev/shm/dunvcl_test_bin_" + std::to_string(GetCurrentProcessId());
    const std::string out =
        k.Recycle("rm -rf '" + bin + "' && mkdir -p '" + bin + "/Trash/files' '" + bin + "/Trash/info'",
                  "XDG_DATA_HOME='" + bin + "'", "");
    k.LetGo();
    const std::string trash = "Z:" + bin + "\\Trash\\";
    std::string windowsTrash = trash;
    for (char& c : windowsTrash) c = c == '/' ? '\\' : c;
    for (const FileKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string place = std::string("root\\") + kind.name;
        if (kind.readOnly) {
            // The shell cannot remove a read-only file's name after its copy: the bin takes
            // none, and the file stays itself.
            EXPECT_EQ(HostStat(k.t, place), k.stats[kind.name]);
            EXPECT_NE(out.find(std::string(" ") + kind.name + ": " + kBinDidNotKeepText), std::string::npos) << out;
            continue;
        }
        EXPECT_FALSE(Exists(k.t.Path(place)));
        EXPECT_EQ(FileText(windowsTrash + "files\\" + kind.name), std::string("data of ") + kind.name);
        const std::string record = FileText(windowsTrash + "info\\" + kind.name + ".trashinfo");
        EXPECT_NE(record.find("Path=" + HostPath(k.t.Path(place)) + "\n"), std::string::npos) << record;
        if (kind.linked) EXPECT_EQ(FileText(k.t.Path(std::string("links\\") + kind.name)), std::string("data of ") + kind.name);
        // A held file's name goes only once its holder lets go: its row stays and says so.
        const std::string said = std::string(" ") + kind.name + ": " + (kind.held ? kBinTookItsNameText : "");
        EXPECT_EQ(out.find(said) != std::string::npos, kind.held) << out;
    }
    EXPECT_EQ(k.watch.Added(), std::vector<std::string>{}) << out;
    HostShell(k.t, "rm -rf '" + bin + "'");
}

namespace {

// A hold made as the cleaner makes it, then left as a cleaner ended at that moment leaves
// it: its record no longer held open.
bool LeaveHold(const TempTree& t, const std::string& relative, bool keepRecordOpen, RecycleHold& hold) {
    HANDLE h = CreateFileA(t.Path(relative).c_str(), GENERIC_READ | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION data{};
    uint64_t identity = 0;
    const bool made = GetFileInformationByHandle(h, &data) && IdentityOf(h, identity) &&
                      MakeRecycleHold(h, t.Path(relative), identity, data, hold) == HoldOutcome::Made;
    CloseHandle(h);
    if (!keepRecordOpen) hold.record.Reset();
    return made;
}

}  // namespace

// A cleaner ended while the shell worked leaves its holds; its next start puts each right:
// a file in its place or in the bin loses its hold; a file the shell deleted for good (its
// hold now its only name) comes back as itself, permissions and marks as they were; a
// place another file took keeps the hold; the hold of a cleaner still at work is left alone.
TEST(Recycle, HoldsOfAnEndedCleanerArePutRightAtTheNextStart) {
    if (TestTrash().empty()) GTEST_SKIP() << "run without the test's Recycle Bin";
    EmptyTestTrash();
    KindTree k;
    k.LetGo();
    struct Case { const char* name; const char* after; };  // what became of the file
    const Case cases[] = {
        {"plain.dat", "in place"},      {"private.dat", "deleted"}, {"readonly.dat", "deleted"},
        {"linked.dat", "deleted"},      {"held.dat", "in the bin"}, {"heldprivate.dat", "place taken"},
    };
    std::vector<RecycleHold> holds(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(LeaveHold(k.t, std::string("root\\") + cases[i].name, false, holds[i])) << cases[i].name;
    }
    RecycleHold live;
    k.t.File("busy.dat", "a cleaner at work");
    ASSERT_TRUE(LeaveHold(k.t, "busy.dat", true, live));
    std::string changes = "cd '" + HostBase(k.t) + "/root'\n";
    for (const Case& c : cases) {
        const std::string after = c.after;
        if (after == "deleted") changes += "rm -f '" + std::string(c.name) + "'\n";
        if (after == "place taken") changes += "rm -f '" + std::string(c.name) + "' && printf other > '" + c.name + "'\n";
    }
    ASSERT_TRUE(HostShell(k.t, changes));
    ASSERT_TRUE(ShellRecycle(k.t.Path("root\\held.dat")));
    ASSERT_FALSE(Exists(k.t.Path("root\\held.dat")));

    // The next start: the console runner, searching nothing.
    k.t.Folder("empty");
    RunCleanrunOnHost(k.t, "", ":", "--mode 3 --masks '*.none' '" + k.t.Path("empty") + "'");

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string after = cases[i].after;
        const std::string place = std::string("root\\") + cases[i].name;
        SCOPED_TRACE(std::string(cases[i].name) + ", " + after);
        if (after == "in the bin") {
            EXPECT_FALSE(Exists(k.t.Path(place)));
            EXPECT_EQ(FileText(TestTrash() + "files\\" + cases[i].name), std::string("data of ") + cases[i].name);
        } else if (after == "place taken") {
            EXPECT_EQ(FileText(k.t.Path(place)), "other");
            EXPECT_EQ(FileText(holds[i].keep), std::string("data of ") + cases[i].name);
        } else {
            EXPECT_EQ(HostStat(k.t, place), k.stats[cases[i].name]);
            EXPECT_EQ(FileText(k.t.Path(place)), std::string("data of ") + cases[i].name);
        }
        if (after != "place taken") EXPECT_FALSE(Exists(holds[i].keep));
    }
    EXPECT_TRUE(Exists(live.keep));
    EXPECT_TRUE(DropRecycleHold(live));
    // What stays is the hold whose place another file took, with its record.
    const std::string left = holds[5].keep.substr(holds[5].keep.rfind('\\') + 1);
    EXPECT_EQ(k.watch.Added(), (std::vector<std::string>{left, left + ".place"}));
    DeleteFileA(holds[5].keep.c_str());
    DeleteFileA((holds[5].keep + ".place").c_str());
    EmptyTestTrash();
}

// The bin on a full disk, on the same disk as the file: the shell still moves the file
// into the bin (a rename needs no room) but its record cannot be written, so the bin
// would hold the file with no place to restore it to, and the row said recycled. The row
// stays, the status says so, the file's data stays whole, and once there is room again
// the next start puts the file back in its place.
TEST(Recycle, ABinOnAFullDiskThatCannotRecordThePlaceKeepsTheFile) {
    TempTree t;
    const CleanerFolderWatch watch;
    const std::string base = HostBase(t);
    if (!HostShell(t, "cd '" + base + "' && mkdir -p full && mount -t tmpfs -o size=1m tmpfs full && : > mounted || true") ||
        !Exists(t.Path("mounted")))
        GTEST_SKIP() << "no file system could be mounted here";
    std::string content(200000, 'd');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 23);
    t.File("full\\root\\big.dat", content);
    const std::string out =
        RunCleanrunOnHost(t, "mkdir -p full/xdg/Trash/files full/xdg/Trash/info && (dd if=/dev/zero of=full/fill bs=4k 2>/dev/null || true)",
                          "XDG_DATA_HOME=\"$PWD/full/xdg\"", "--mode 3 --masks '*.dat' --after 101 '" + t.Path("full\\root") + "'");
    EXPECT_NE(out.find(" rows=1 "), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(kDeleteErrorText) + " big.dat: " + kBinDidNotKeepText), std::string::npos) << out;
    // Room again, and the next start.
    HostShell(t, "cd '" + base + "' && rm -f full/fill");
    t.Folder("empty");
    RunCleanrunOnHost(t, "", "XDG_DATA_HOME=\"$PWD/full/xdg\"", "--mode 3 --masks '*.none' '" + t.Path("empty") + "'");
    EXPECT_TRUE(FileText(t.Path("full\\root\\big.dat")) == content) << "the file is not back whole";
    EXPECT_EQ(watch.Added(), std::vector<std::string>{});
    HostShell(t, "cd '" + base + "' && umount -l full");
}
