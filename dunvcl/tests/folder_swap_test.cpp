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

// More folders than an action once kept open at a time.
constexpr int kFolders = 70;
constexpr int kFiles = 2;

std::string FolderOf(int f) { return "top\\root\\fd" + std::to_string(f); }
std::string NameOf(int f, int k) { return "f" + std::to_string(f) + "_" + std::to_string(k) + ".tmp"; }
std::string InsideText(int f, int k) { return "inside " + NameOf(f, k); }

// Every folder on the way, each given to a link to an outside twin holding files of the
// same names: the root's parent, the root, the folders below it, the target's parent and
// the target.
enum class Swapped { RootParent, Root, Below, TargetParent, Target };

const char* SwappedName(Swapped s) {
    switch (s) {
        case Swapped::RootParent: return "root's parent";
        case Swapped::Root: return "root";
        case Swapped::Below: return "folders below the root";
        case Swapped::TargetParent: return "target's parent";
        case Swapped::Target: return "target";
    }
    return "";
}

const char* KindName(SwapKind k) {
    return k == SwapKind::Exchange ? "exchange" : k == SwapKind::Plain ? "plain" : "lingering links";
}

const char* CodeName(int32_t code) {
    return code == kAfterDeleteFromDisk ? "delete" : code == kAfterMoveToFolder ? "move"
           : code == kAfterCopyToFolder ? "copy" : "recycle";
}

struct RaceCase {
    int32_t code;
    SwapKind kind;
    Swapped swapped;
    bool windowsSwapper = false;  // the swapper is a Windows program under the same Wine
};

// A Windows program (tests/swap_folders_win.cpp) trading a folder's name with a real
// twin folder by renames, for the lifetime of this object.
class WindowsSwapLoop {
public:
    WindowsSwapLoop(const TempTree& tree, const std::string& control, const std::string& twin,
                    const std::string& folder)
        : control_(tree.Path(control) + "\\") {
        tree.Folder(control);
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string program = self;
        program = program.substr(0, program.rfind('\\') + 1) + "swap_folders_win.exe";
        running_ = RunHostCommand("\"" + program + "\" \"" + tree.Path(control) + "\" \"" + twin + "\" \"" + folder + "\"",
                                  [this] { return Exists(control_ + "ready"); });
    }
    ~WindowsSwapLoop() {
        if (!running_) return;
        CloseHandle(CreateFileA((control_ + "stop").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        EXPECT_TRUE(RunHostCommand("/bin/true", [this] { return Exists(control_ + "stopped"); }))
            << "the Windows swapper did not stop";
    }
    WindowsSwapLoop(const WindowsSwapLoop&) = delete;
    WindowsSwapLoop& operator=(const WindowsSwapLoop&) = delete;
    bool Running() const { return running_; }

private:
    std::string control_;
    bool running_ = false;
};

std::string CaseName(const RaceCase& c) {
    return std::string(CodeName(c.code)) + ", " + (c.windowsSwapper ? "Windows program" : KindName(c.kind)) + ", " +
           SwappedName(c.swapped);
}

// The folders on the source's way under delete, move, copy and recycle; the target's side
// under move and copy; each under all three loops.
std::vector<RaceCase> RaceCases() {
    std::vector<RaceCase> cases;
    for (const SwapKind kind : {SwapKind::Exchange, SwapKind::Plain, SwapKind::Linger}) {
        for (const Swapped swapped : {Swapped::RootParent, Swapped::Root, Swapped::Below})
            for (const int32_t code : {kAfterDeleteFromDisk, kAfterMoveToFolder, kAfterCopyToFolder, kAfterRecycle})
                cases.push_back({code, kind, swapped});
        for (const Swapped swapped : {Swapped::TargetParent, Swapped::Target})
            for (const int32_t code : {kAfterMoveToFolder, kAfterCopyToFolder}) cases.push_back({code, kind, swapped});
    }
    // The folders the cleaner pins, under a swapper that runs as a Windows program.
    for (const Swapped swapped : {Swapped::RootParent, Swapped::Root, Swapped::TargetParent, Swapped::Target})
        for (const int32_t code : {kAfterDeleteFromDisk, kAfterMoveToFolder, kAfterCopyToFolder, kAfterRecycle})
            cases.push_back({code, SwapKind::Plain, swapped, true});
    const char* only = std::getenv("DUNVCL_RACE_ONLY");  // say "delete" or "exchange"
    if (only != nullptr) {
        std::vector<RaceCase> chosen;
        for (const RaceCase& c : cases) {
            if (CaseName(c).find(only) != std::string::npos) chosen.push_back(c);
        }
        return chosen;
    }
    return cases;
}

// How many of the bin's files are named `name` or `name` and a suffix the bin added, and
// hold a text beginning with `text`.
std::size_t BinFilesStartingWith(const std::string& name, const std::string& text) {
    std::size_t found = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((TestTrash() + "files\\" + name + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            FileText(TestTrash() + "files\\" + data.cFileName).rfind(text, 0) == 0)
            ++found;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return found;
}

int Rounds() {
    const char* rounds = std::getenv("DUNVCL_RACE_ROUNDS");
    return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 1;
}

// The tree inside ("top", "tpar") and the outside twins of every folder that is swapped:
// "otop" for the root's parent, "otop\root" for the root, "oflat" (every name in one
// folder) for the folders below, "otpar" for the target's parent and "otpar\target" for
// the target, which holds half the names already.
void FillTree(const TempTree& t) {
    for (int f = 0; f < kFolders; ++f) {
        for (int k = 0; k < kFiles; ++k) {
            t.File(FolderOf(f) + "\\" + NameOf(f, k), InsideText(f, k));
            t.File("o" + FolderOf(f) + "\\" + NameOf(f, k), "outside " + NameOf(f, k));
            t.File("oflat\\" + NameOf(f, k), "outside flat " + NameOf(f, k));
            if (k == 0) t.File("otpar\\target\\" + NameOf(f, k), "outside target " + NameOf(f, k));
        }
    }
    t.Folder("tpar\\target");
}

// The folders the loop swaps, and the twin their links lead to.
std::pair<std::vector<std::string>, std::string> SwapOf(const TempTree& t, Swapped s) {
    switch (s) {
        case Swapped::RootParent: return {{t.Path("top")}, t.Path("otop")};
        case Swapped::Root: return {{t.Path("top\\root")}, t.Path("otop\\root")};
        case Swapped::Below: {
            std::vector<std::string> folders;
            for (int f = 0; f < kFolders; f += 7) folders.push_back(t.Path(FolderOf(f)));
            return {folders, t.Path("oflat")};
        }
        case Swapped::TargetParent: return {{t.Path("tpar")}, t.Path("otpar")};
        case Swapped::Target: return {{t.Path("tpar\\target")}, t.Path("otpar\\target")};
    }
    return {};
}

// Starts the loop once the action has begun: once it opened its first file, after the
// root and the target were resolved.
class SwapOnceBegun : public FileOps {
public:
    SwapOnceBegun(FileOps& inner, std::function<void()> start) : inner_(inner), start_(std::move(start)) {}
    std::unique_ptr<OpenedFile> Open(const std::string& path) override {
        std::unique_ptr<OpenedFile> file = inner_.Open(path);
        if (start_) {
            start_();
            start_ = nullptr;
        }
        return file;
    }
    bool FolderExists(const std::string& folder) override { return inner_.FolderExists(folder); }
    bool MakeDir(const std::string& folder) override { return inner_.MakeDir(folder); }
    bool HoldTarget(const std::string& folder) override { return inner_.HoldTarget(folder); }
    std::string FailureReason() const override { return inner_.FailureReason(); }

private:
    FileOps& inner_;
    std::function<void()> start_;
};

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

// One round: the tree, the loop running once the after-action has begun and while it
// works through every row, then what it left.
void RunRound(const RaceCase& c) {
    const bool recycles = c.code == kAfterRecycle;
    if (recycles) EmptyTestTrash();
    TempTree t;
    FillTree(t);
    const std::vector<std::string> ours = {"top", "tpar", "control"};
    const Manifest outsideBefore = Snapshot(t.Path(), ours);

    Win32PathProbe probe;
    const FoldTable fold = SystemFold();
    const std::string root = CanonicalRoot(t.Path("top\\root"), probe);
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
        const auto [folders, twin] = SwapOf(t, c.swapped);
        std::unique_ptr<FolderSwapLoop> loop;
        std::unique_ptr<WindowsSwapLoop> windowsLoop;
        Win32FileOps files;
        ContainedFileOps guarded(files, probe, model.Roots(), fold);
        SwapOnceBegun swapping(guarded, [&, folders = folders, twin = twin] {
            if (c.windowsSwapper) {
                windowsLoop = std::make_unique<WindowsSwapLoop>(t, "control", twin, folders.front());
            } else {
                loop = std::make_unique<FolderSwapLoop>(t, "control", c.kind, twin, folders);
            }
        });
        ActionContext ctx{model, swapping, ui, nullptr};
        RunAfterAction(ctx, c.code, t.Path("tpar\\target"), t.Path("tpar\\target"), SearchState::Completed);
        ASSERT_TRUE(c.windowsSwapper ? windowsLoop != nullptr && windowsLoop->Running()
                                     : loop != nullptr && loop->Running());
    }

    // Wine removes a file in two steps, a check of the name and the unlink: a folder on
    // the way exchanged between them can still cost an outside file its name (the README
    // gives how often). The shell recycles by name and follows links. Nothing outside
    // ever changes or appears.
    const bool sourceSide = c.swapped == Swapped::RootParent || c.swapped == Swapped::Root || c.swapped == Swapped::Below;
    // Wine's locks bind a Windows program: it wins nothing.
    const bool wineMayLose = sourceSide && c.code != kAfterCopyToFolder && !c.windowsSwapper;
    const std::size_t lost = OutsideLost(outsideBefore, Snapshot(t.Path(), ours));
    if (!wineMayLose) {
        EXPECT_EQ(lost, 0u) << "an outside file was removed";
    } else if (lost > 0) {
        std::printf("%s: %s took %u outside files\n", CaseName(c).c_str(),
                    recycles ? "the shell's recycle by name" : "Wine's own two-step removal", static_cast<unsigned>(lost));
    }
    // What the shell took by a swapped name went into the bin whole: never for good.
    if (recycles && lost > 0) EXPECT_GE(BinFilesStartingWith("", "outside"), lost) << "an outside file was deleted for good";
    const bool moves = c.code == kAfterMoveToFolder;
    for (int f = 0; f < kFolders; ++f) {
        for (int k = 0; k < kFiles; ++k) {
            const std::string name = NameOf(f, k);
            const std::string source = t.Path(FolderOf(f) + "\\" + name);
            const std::string copy = t.Path("tpar\\target\\" + name);
            bool row = false;
            for (std::size_t i = 0; i < model.Size(); ++i) row = row || model.At(i)->name == name;
            SCOPED_TRACE(name);
            if (Exists(copy)) {
                EXPECT_EQ(FileText(copy), InsideText(f, k)) << "outside data in the target" << SaidAbout(ui, name);
            }
            if (c.code == kAfterDeleteFromDisk) {
                EXPECT_EQ(Exists(source), row) << "a row that says deleted keeps its file, or the reverse"
                                               << SaidAbout(ui, name);
            } else if (recycles) {
                EXPECT_EQ(Exists(source), row) << "a row that says recycled keeps its file, or the reverse"
                                               << SaidAbout(ui, name);
                // Gone from the list only into the bin, whole (under a name of its own there
                // when an outside file of that name went first).
                if (!row) EXPECT_EQ(BinFilesStartingWith(name, InsideText(f, k)), 1u) << SaidAbout(ui, name);
            } else if (moves) {
                EXPECT_EQ(Exists(source), row) << SaidAbout(ui, name);
                EXPECT_NE(Exists(source), Exists(copy)) << "the file is lost or in two places" << SaidAbout(ui, name);
            } else {
                EXPECT_TRUE(Exists(source));
            }
        }
    }
    // Nothing of the cleaner's is left in the user's folders.
    for (const auto& [path, line] : Snapshot(t.Path("top\\root\\"))) {
        const bool own = path.compare(0, 2, "fd") == 0 &&
                         (path.find('\\') == std::string::npos || path.compare(path.find('\\'), 2, "\\f") == 0);
        EXPECT_TRUE(own) << "left in the root: " << path;
    }
    if (recycles) EmptyTestTrash();
}

}  // namespace

// Every folder on the way, swapped for a link by each loop once the action has begun:
// nothing outside changes but what Wine's own two-step removal may take, no outside data
// reaches the target, and a row leaves the list only when its own file is gone (moved:
// whole in the target).
TEST(FolderSwap, NothingOutsideChangesWhileAnyFolderOnTheWayTradesNamesWithALink) {
    for (const RaceCase& c : RaceCases()) {
        SCOPED_TRACE(CaseName(c));
        for (int round = 0; round < Rounds(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            RunRound(c);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Starts a loop once the search reaches its first folder: once its roots were resolved.
struct SwapOnceWalking : RecordingUi {
    std::function<void()> start;
    void ShowStatus(int part, const std::string& text) override {
        if (part == kStatusFolder && start) {
            start();
            start = nullptr;
        }
        RecordingUi::ShowStatus(part, text);
    }
};

// The whole run as a cleaning task makes it: the root's parent or the root swapped by
// each loop from the moment the search has resolved its root, through the walk and the
// action after it. The search lists the one tree it resolved (the outside twins hold
// names of their own), the action reaches that same tree, and nothing outside changes
// but what Wine's own two-step removal may take.
TEST(FolderSwap, ASearchAndItsActionReachTheTreeTheRootNamedWhenResolved) {
    for (const SwapKind kind : {SwapKind::Exchange, SwapKind::Plain, SwapKind::Linger}) {
        for (const Swapped swapped : {Swapped::RootParent, Swapped::Root}) {
            for (const int32_t code : {kAfterDeleteFromDisk, kAfterMoveToFolder, kAfterCopyToFolder}) {
                SCOPED_TRACE(std::string(CodeName(code)) + ", " + KindName(kind) + ", " + SwappedName(swapped));
                for (int round = 0; round < Rounds(); ++round) {
                    SCOPED_TRACE("round " + std::to_string(round));
                    TempTree t;
                    FillTree(t);
                    for (int f = 0; f < kFolders; f += 10) t.File("o" + FolderOf(f) + "\\outside_only.tmp", "outside");
                    const std::vector<std::string> ours = {"top", "tpar", "control"};
                    const Manifest outsideBefore = Snapshot(t.Path(), ours);
                    SearchOptions options = CleanOptions(t.Path("top\\root"));
                    options.afterActionOn = true;
                    options.afterAction = code;
                    options.afterFolder = t.Path("tpar\\target");
                    ResultModel model;
                    SwapOnceWalking ui;
                    std::unique_ptr<FolderSwapLoop> loop;
                    const auto [folders, twin] = SwapOf(t, swapped);
                    ui.start = [&, folders = folders, twin = twin] {
                        loop = std::make_unique<FolderSwapLoop>(t, "control", kind, twin, folders);
                    };
                    SearchOutcome outcome;
                    RunToEnd(options, model, ui, &outcome);
                    ASSERT_TRUE(loop != nullptr && loop->Running());
                    loop.reset();
                    EXPECT_EQ(outcome.count, static_cast<uint64_t>(kFolders * kFiles)) << "the listing mixed two trees";
                    const std::size_t lost = OutsideLost(outsideBefore, Snapshot(t.Path(), ours));
                    if (code == kAfterCopyToFolder) EXPECT_EQ(lost, 0u);
                    if (lost > 0)
                        std::printf("search and %s, %s, %s: Wine's own two-step removal took %u outside files\n",
                                    CodeName(code), KindName(kind), SwappedName(swapped), static_cast<unsigned>(lost));
                    for (std::size_t i = 0; i < model.Size(); ++i) {
                        const std::string name = model.At(i)->name;
                        EXPECT_TRUE(Exists(t.Path("top\\root\\" + model.At(i)->folder.substr(
                                                                          model.At(i)->folder.rfind("fd")) + name)))
                            << "a row kept that names no inside file: " << name;
                    }
                    for (int f = 0; f < kFolders; ++f) {
                        for (int k = 0; k < kFiles; ++k) {
                            const std::string copy = t.Path("tpar\\target\\" + NameOf(f, k));
                            if (Exists(copy)) EXPECT_EQ(FileText(copy), InsideText(f, k)) << "outside data in the target";
                        }
                    }
                    if (::testing::Test::HasFailure()) return;
                }
            }
        }
    }
}
