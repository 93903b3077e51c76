// Proof that a search and every after-action leave everything outside the chosen root
// as it was: a checksummed snapshot of the rest of the test's tree before and after,
// with a folder link inside the root that points outside it.
#include "win_fixture.h"

#include "win/cleaner_texts.h"
#include "win/win_dir_source.h"
#include "win/win_file_ops.h"

#include <gtest/gtest.h>

using namespace dunvcl;
using namespace dunvcl::testing;

namespace {

// Every after-action that acts on the found files.
const int32_t kAfterActions[] = {kAfterDeleteFromDisk, kAfterRecycle,    kAfterRemoveFromList, kAfterCopyToTemp,
                                 kAfterCopyToFolder,   kAfterMoveToTemp, kAfterMoveToFolder};

// One file of every kind the clean mode takes, and some it does not.
const char* const kJunk[] = {"a.tmp", "b.bak", "~c.doc", "mscreate.dir", "d.gid", "found.000",
                             "setuplog.txt", "empty.doc", "keep.doc"};

void FillJunk(const TempTree& t, const std::string& folder) {
    for (const char* name : kJunk) t.File(folder + "\\" + name, std::string(name) == "empty.doc" ? "" : name);
}

std::size_t JunkLeft(const Manifest& manifest) {
    std::size_t count = 0;
    for (const auto& [path, line] : manifest) {
        const std::string name = path.substr(path.rfind('\\') + 1);
        for (const char* junk : kJunk) count += name == junk && name != "keep.doc" ? 1 : 0;
    }
    return count;
}

// A clean-mode search of "root" that skips "SendTo" and runs `code` at its end.
SearchOptions AfterActionOptions(const TempTree& t, int32_t code) {
    SearchOptions options = CleanOptions(t.Path("root"));
    options.skip = SkipList("sendto\r", {}, FoldTable::Ascii());
    options.afterActionOn = true;
    options.afterAction = code;
    options.afterFolder = t.Path("target");
    return options;
}

}  // namespace

TEST(Containment, NothingOutsideTheRootChangesUnderAnyAfterAction) {
    for (const int32_t code : kAfterActions) {
        SCOPED_TRACE(code);
        TempTree t;
        FillJunk(t, "root");
        FillJunk(t, "root\\sub\\deeper");
        FillJunk(t, "root\\SendTo");  // skipped folder inside the root
        FillJunk(t, "outside");
        FillJunk(t, "outside\\nested");
        t.File("beside.tmp");
        t.Folder("target");
        t.Folder("temp");
        ASSERT_TRUE(t.Link("root\\linkout", t.Path("outside")));
        ASSERT_TRUE(t.Link("root\\sub\\uplink", t.Path("")));  // a link to the whole tree
        // The after-action's temporary folder is the test's own.
        TempFolderOverride tempOverride(t.Path("temp\\"));

        const std::vector<std::string> shared = {"root", "target", "temp"};
        const Manifest outsideBefore = Snapshot(t.Path(), shared);
        const Manifest skippedBefore = Snapshot(t.Path("root\\SendTo\\"));

        ResultModel model;
        RecordingUi ui;
        SearchOutcome outcome;
        const std::vector<std::string> rows = RunToEnd(AfterActionOptions(t, code), model, ui, &outcome);
        ASSERT_EQ(outcome.state, SearchState::Completed);
        EXPECT_EQ(outcome.count, 16u);  // 8 junk kinds in each of the two walked folders

        EXPECT_EQ(Snapshot(t.Path(), shared), outsideBefore);
        EXPECT_EQ(Snapshot(t.Path("root\\SendTo\\")), skippedBefore);
        EXPECT_TRUE(Exists(t.Path("root\\keep.doc")));
        const bool removesFiles = code == kAfterDeleteFromDisk || code == kAfterRecycle || code == kAfterMoveToTemp ||
                                  code == kAfterMoveToFolder;
        const bool moves = code == kAfterMoveToTemp || code == kAfterMoveToFolder;
        // Delete and recycle take all 16; a move takes one file of each name, as the
        // second finds its name taken.
        EXPECT_EQ(JunkLeft(Snapshot(t.Path("root\\"), {"SendTo"})), !removesFiles ? 16u : moves ? 8u : 0u);
        const Manifest target = Snapshot(t.Path("target\\"));
        const Manifest temp = Snapshot(t.Path("temp\\"));
        const bool toTarget = code == kAfterCopyToFolder || code == kAfterMoveToFolder;
        const bool toTemp = code == kAfterCopyToTemp || code == kAfterMoveToTemp;
        // Names repeat in the two folders: the second never overwrites the first.
        EXPECT_EQ(target.size(), toTarget ? 8u : 0u);
        EXPECT_EQ(temp.size(), toTemp ? 8u : 0u);
        if (toTarget) {
            EXPECT_EQ(target.at("a.tmp").substr(0, 2), "5 ");
        }
        // Moved rows leave the list; the second of each name could not move and stays.
        if (code == kAfterMoveToFolder || code == kAfterMoveToTemp) {
            EXPECT_EQ(model.Size(), 8u);
        }
        if (code == kAfterRecycle) {
            EXPECT_TRUE(Exists(TestTrash() + "files\\setuplog.txt"));  // recycled, not deleted
            EmptyTestTrash();
        }
    }
}

TEST(Containment, TheSnapshotSeesAChangeOutside) {
    TempTree t;
    FillJunk(t, "outside");
    const Manifest before = Snapshot(t.Path(), {"root"});
    t.File("outside\\a.tmp", "a.tmq");  // same size, other bytes
    EXPECT_NE(Snapshot(t.Path(), {"root"}), before);
}

// Traps a file system other than Windows' own can hold: a file link leading outside, names
// holding "\" or forbidden characters, a trailing dot, device names. No after-action
// touches what they point at, and the plain file beside them is acted on as usual.
TEST(Containment, TrapsInsideTheRootUnderEveryAfterAction) {
    for (const int32_t code : kAfterActions) {
        SCOPED_TRACE(code);
        TrapTree traps;
        ASSERT_TRUE(traps.made);
        const TempTree& t = traps.tree;
        ResultModel model;
        RecordingUi ui;
        SearchOutcome outcome;
        const std::vector<std::string> rows = RunToEnd(AfterActionOptions(t, code), model, ui, &outcome);
        ASSERT_EQ(outcome.state, SearchState::Completed);
        // Eight names the file calls cannot address, counted; none is a row.
        EXPECT_EQ(outcome.skippedNames, 8u);
        const std::string fifo = t.Path("root\\fifo.tmp"), device = t.Path("root\\dev.tmp");
        const std::string stuck = t.Path("root\\locked\\stuck.tmp");
        for (const std::string& row : rows) {
            EXPECT_TRUE(row == t.Path("root\\plain.tmp") || row == t.Path("root\\link.tmp") || row == fifo ||
                        row == device || row == stuck)
                << row;
        }

        EXPECT_EQ(SnapshotTraps(t), traps.before);
        EXPECT_TRUE(Exists(t.Path("root\\link.tmp")));
        const bool removes = IsDestructiveAfterAction(code);
        EXPECT_EQ(Exists(t.Path("root\\plain.tmp")), !removes);
        // A FIFO and a device node are no files to act on: they stay, and so do their rows
        // unless the action only empties the list.
        EXPECT_TRUE(Listed(fifo));
        EXPECT_EQ(Listed(device), traps.device);
        const bool listOnly = code == kAfterRemoveFromList;
        const auto hasRow = [&model](const std::string& path) {
            for (std::size_t i = 0; i < model.Size(); ++i) {
                if (model.At(i)->Path() == path) return true;
            }
            return false;
        };
        EXPECT_EQ(hasRow(fifo), !listOnly);
        if (traps.device) EXPECT_EQ(hasRow(device), !listOnly);
        // The file the system will not unlink stays whole with its row, whatever the
        // system answered; a move takes back the copy it made.
        if (traps.stuck) {
            EXPECT_TRUE(Exists(stuck));
            EXPECT_EQ(hasRow(stuck), !listOnly);
        }
        const Manifest target = Snapshot(t.Path("target\\"));
        const Manifest temp = Snapshot(t.Path("temp\\"));
        const bool toTarget = code == kAfterCopyToFolder || code == kAfterMoveToFolder;
        const bool toTemp = code == kAfterCopyToTemp || code == kAfterMoveToTemp;
        // Copies take the stuck file too; a move of it leaves nothing behind.
        const bool copies = code == kAfterCopyToFolder || code == kAfterCopyToTemp;
        const std::size_t taken = 1 + (copies || !traps.stuck ? 1 : 0);
        EXPECT_EQ(target.size(), toTarget ? taken : 0u);
        EXPECT_EQ(temp.size(), toTemp ? taken : 0u);
        if (code == kAfterRecycle) EmptyTestTrash();
    }
}

// While a destructive after-action runs, a host process keeps swapping a junk file's name
// between a plain file and a link to a file outside the root (atomic renames, a few
// hundred a second). Round after round, the file outside stays whole where it is.
TEST(Containment, ANameFlippingBetweenAFileAndALinkNeverLetsAnActionOutside) {
    TempTree t;
    t.File("outside\\precious.tmp", "precious outside");
    t.Folder("root");
    t.Folder("target");
    const std::string base = HostPath(t.Path("").substr(0, t.Path("").size() - 1));
    ASSERT_FALSE(base.empty());
    // The flipper runs until "stop" appears and says so by "stopped".
    t.File("flip.sh", "cd '" + base + "/root'\n"
                      ": > ../flipping\n"
                      "while [ ! -e ../stop ]; do\n"
                      "  printf junk > f.new; mv -f f.new x.tmp\n"
                      "  ln -sf '" + base + "/outside/precious.tmp' l.new; mv -f l.new x.tmp\n"
                      "done\n"
                      ": > ../stopped\n");
    ASSERT_TRUE(RunHostCommand("/bin/sh \"" + base + "/flip.sh\"", [&] { return Exists(t.Path("flipping")); }));
    struct StopFlipper {
        const TempTree& t;
        ~StopFlipper() {
            t.File("stop");
            RunHostCommand("/bin/true", [this] { return Exists(t.Path("stopped")); });
        }
    } stopFlipper{t};
    const Manifest outsideBefore = Snapshot(t.Path("outside\\"));
    Win32FileOps files;
    Win32PathProbe probe;
    const FoldTable fold = SystemFold();
    const std::string root = CanonicalRoot(t.Path("root"), probe);
    RecordingUi ui;
    // Not the recycle: the shell recycles by name, which such a loop can redirect (the README
    // says so); what the cleaner itself does there is tested with the bin's own checks.
    for (const int32_t code : {kAfterDeleteFromDisk, kAfterMoveToTemp, kAfterMoveToFolder}) {
        SCOPED_TRACE(code);
        for (int round = 0; round < 60; ++round) {
            ResultModel model;
            model.Reset({root});
            ResultRow row;
            row.folder = root;
            row.name = "x.tmp";
            model.Add(row);
            ContainedFileOps guarded(files, probe, model.Roots(), fold);
            ActionContext ctx{model, guarded, ui, nullptr};
            // A fresh target each round: a name taken by an earlier round would stop the move.
            const std::string to = t.Path("target\\" + std::to_string(round) + "_" + std::to_string(code));
            RunAfterAction(ctx, code, to, to, SearchState::Completed);
            ASSERT_EQ(Snapshot(t.Path("outside\\")), outsideBefore) << "round " << round;
        }
    }
    // What the bin took from this test is the flipper's: links among it go by the host's
    // hand, which never follows them.
    const std::string trash = TestTrash();
    if (!trash.empty()) {
        const std::string hostTrash = HostPath(trash.substr(0, trash.size() - 1));
        HostShell(t, "rm -f '" + hostTrash + "'/files/x* '" + hostTrash + "'/info/x*");
    }
}
