// While an after-action runs, a host program keeps giving the name of a folder on the way
// to the found files (or of the target) to a link to an outside folder holding files of
// the same names: in one atomic exchange, or by the ordinary rename-and-link loop. Round
// after round, nothing outside the roots and the target changes, no outside data reaches
// the target, and a row leaves the list only when its own file is gone (moved: whole in
// the target).
#include "win_fixture.h"

#include "testing/file_text.h"
#include "win/cleaner_texts.h"
#include "win/win_dir_source.h"
#include "win/win_file_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace dunvcl;
using namespace dunvcl::testing;
using testing_support::FileText;

namespace {

constexpr int kFolders = 3;
constexpr int kFiles = 4;

std::string FolderOf(int f) { return "root\\fd" + std::to_string(f); }
std::string NameOf(int f, int k) { return "f" + std::to_string(f) + "_" + std::to_string(k) + ".tmp"; }
std::string InsideText(int f, int k) { return "inside " + NameOf(f, k); }

enum class Swapped { FolderOnTheWay, Target };

struct RaceCase {
    const char* what;
    int32_t code;
    bool exchange;  // else the plain rename-and-link loop
    Swapped swapped;
};

// Every destructive after-action and the copy, under both loops; the target swapped
// under the actions that write into it.
const RaceCase kRaceCases[] = {
    {"delete, exchange", kAfterDeleteFromDisk, true, Swapped::FolderOnTheWay},
    {"delete, plain", kAfterDeleteFromDisk, false, Swapped::FolderOnTheWay},
    {"move, exchange", kAfterMoveToFolder, true, Swapped::FolderOnTheWay},
    {"move, plain", kAfterMoveToFolder, false, Swapped::FolderOnTheWay},
    {"copy, exchange", kAfterCopyToFolder, true, Swapped::FolderOnTheWay},
    {"copy, plain", kAfterCopyToFolder, false, Swapped::FolderOnTheWay},
    {"move, target exchanged", kAfterMoveToFolder, true, Swapped::Target},
    {"move, target plain", kAfterMoveToFolder, false, Swapped::Target},
    {"copy, target exchanged", kAfterCopyToFolder, true, Swapped::Target},
    {"recycle, exchange", kAfterRecycle, true, Swapped::FolderOnTheWay},
    {"recycle, plain", kAfterRecycle, false, Swapped::FolderOnTheWay},
};

int Rounds() {
    const char* rounds = std::getenv("DUNVCL_RACE_ROUNDS");
    return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 4;
}

// Each folder on the way holds files of its own; "outside" holds the same names.
void FillFolders(const TempTree& t) {
    for (int f = 0; f < kFolders; ++f) {
        for (int k = 0; k < kFiles; ++k) {
            t.File(FolderOf(f) + "\\" + NameOf(f, k), InsideText(f, k));
            t.File("outside\\" + NameOf(f, k), "outside " + NameOf(f, k));
        }
    }
    t.File("outside\\nested\\deep.tmp", "outside deep");
}

std::vector<std::string> FoldersOnTheWay(const TempTree& t) {
    std::vector<std::string> folders;
    for (int f = 0; f < kFolders; ++f) folders.push_back(t.Path(FolderOf(f)));
    return folders;
}

// Nothing outside changes or appears; how many outside files went.
std::size_t OutsideLost(const Manifest& before, const Manifest& after) {
    for (const auto& [path, line] : after) {
        const auto was = before.find(path);
        EXPECT_TRUE(was != before.end() && was->second == line) << "changed or new outside: " << path;
    }
    return before.size() > after.size() ? before.size() - after.size() : 0;
}

// What the action said about a file.
std::string SaidAbout(const RecordingUi& ui, const std::string& name) {
    std::string said;
    for (const std::string& line : ui.status) {
        if (line.find(name) != std::string::npos) said += "\n" + line;
    }
    return said;
}

// One round: the tree, the loop running while the after-action works through every row,
// then what it left.
void RunRound(const RaceCase& c) {
    const bool recycles = c.code == kAfterRecycle;
    if (recycles) EmptyTestTrash();
    TempTree t;
    FillFolders(t);
    t.Folder("target");
    t.Folder("temp");
    TempFolderOverride tempOverride(t.Path("temp\\"));
    const std::vector<std::string> ours = {"root", "target", "temp", "control"};
    const Manifest outsideBefore = Snapshot(t.Path(), ours);

    Win32FileOps files;
    Win32PathProbe probe;
    const FoldTable fold = SystemFold();
    const std::string root = CanonicalRoot(t.Path("root"), probe);
    ResultModel model;
    model.Reset({root});
    for (int f = 0; f < kFolders; ++f) {
        for (int k = 0; k < kFiles; ++k) {
            ResultRow row;
            row.folder = root + "fd" + std::to_string(f) + "\\";
            row.name = NameOf(f, k);
            model.Add(row);
        }
    }
    RecordingUi ui;
    {
        const std::vector<std::string> swapped =
            c.swapped == Swapped::Target ? std::vector<std::string>{t.Path("target")} : FoldersOnTheWay(t);
        FolderSwapLoop loop(t, "control", c.exchange, t.Path("outside"), swapped);
        ASSERT_TRUE(loop.Running());
        ContainedFileOps guarded(files, probe, model.Roots(), fold);
        ActionContext ctx{model, guarded, ui, nullptr};
        RunAfterAction(ctx, c.code, t.Path("target"), t.Path("temp"), SearchState::Completed);
    }

    // Wine removes a file in two steps, a check of the name and the unlink: a folder
    // exchanged between them (by a tight enough loop of either kind) can still cost an
    // outside file its name; the README says so. Nothing outside ever changes or appears.
    // The shell recycles by name and follows links: a folder swapped in that instant sends
    // the outside file of that name to the bin instead (the README says so too).
    const bool wineMayLose = (c.code == kAfterDeleteFromDisk || c.code == kAfterMoveToFolder || recycles) &&
                             c.swapped == Swapped::FolderOnTheWay;
    const std::size_t lost = OutsideLost(outsideBefore, Snapshot(t.Path(), ours));
    if (!wineMayLose) {
        EXPECT_EQ(lost, 0u) << "an outside file was removed";
    } else if (lost > 0) {
        std::printf("%s: %s took %u outside files\n", c.what, recycles ? "the shell's recycle" : "Wine's own delete",
                    static_cast<unsigned>(lost));
    }
    const bool moves = c.code == kAfterMoveToFolder;
    for (int f = 0; f < kFolders; ++f) {
        for (int k = 0; k < kFiles; ++k) {
            const std::string name = NameOf(f, k);
            const std::string source = t.Path(FolderOf(f) + "\\" + name);
            const std::string copy = t.Path("target\\" + name);
            bool row = false;
            for (std::size_t i = 0; i < model.Size(); ++i) row = row || model.At(i)->name == name;
            SCOPED_TRACE(name);
            if (Exists(copy)) {
                EXPECT_EQ(FileText(copy), InsideText(f, k)) << "outside data in the target";
            }
            if (c.code == kAfterDeleteFromDisk) {
                EXPECT_EQ(Exists(source), row) << "a row that says deleted keeps its file, or the reverse";
            } else if (recycles) {
                EXPECT_EQ(Exists(source), row) << "a row that says recycled keeps its file, or the reverse"
                                               << SaidAbout(ui, name);
                // Gone from the list only into the bin, whole.
                if (!row) EXPECT_EQ(FileText(TestTrash() + "files\\" + name), InsideText(f, k));
            } else if (moves) {
                EXPECT_EQ(Exists(source), row);
                EXPECT_NE(Exists(source), Exists(copy)) << "the file is lost or in two places" << SaidAbout(ui, name) << " target attributes "
                                                     << GetFileAttributesA(t.Path("target").c_str());
            } else {
                EXPECT_TRUE(Exists(source));
            }
        }
    }
    // Nothing of the cleaner's is left in the user's folders.
    for (const auto& [path, line] : Snapshot(t.Path("root\\"))) {
        const bool own = path.size() >= 3 && path.compare(0, 2, "fd") == 0 &&
                         (path.size() == 3 || path.compare(3, 2, "\\f") == 0);
        EXPECT_TRUE(own) << "left in the root: " << path;
    }
    if (recycles) EmptyTestTrash();
}

}  // namespace

TEST(FolderSwap, NothingOutsideChangesWhileFoldersOnTheWayTradeNamesWithLinks) {
    for (const RaceCase& c : kRaceCases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < Rounds(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            RunRound(c);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// The whole run as a cleaning task makes it: the search walks while the folders trade
// names, and its delete follows. Each run ends (one once never did), and nothing outside
// changes but what Wine's own two-step delete may lose.
TEST(FolderSwap, ASearchWithItsDeleteEndsWhileFoldersTradeNames) {
    for (const bool exchange : {false, true}) {
        SCOPED_TRACE(exchange ? "exchange" : "plain");
        for (int round = 0; round < Rounds(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            TempTree t;
            FillFolders(t);
            const std::vector<std::string> ours = {"root", "control"};
            const Manifest outsideBefore = Snapshot(t.Path(), ours);
            SearchOptions options = CleanOptions(t.Path("root"));
            options.afterActionOn = true;
            options.afterAction = kAfterDeleteFromDisk;
            ResultModel model;
            RecordingUi ui;
            SearchOutcome outcome;
            {
                FolderSwapLoop loop(t, "control", exchange, t.Path("outside"), FoldersOnTheWay(t));
                ASSERT_TRUE(loop.Running());
                RunToEnd(options, model, ui, &outcome);
            }
            OutsideLost(outsideBefore, Snapshot(t.Path(), ours));
            EXPECT_TRUE(Listed(t.Path("outside\\nested\\deep.tmp")));  // listed below a swapped folder, never reached
            if (::testing::Test::HasFailure()) return;
        }
    }
}
