// A folder tree inside the test's own temp folder, made and removed by the test, with
// folder links made the way the host system makes them, and checksummed snapshots.
#pragma once

#include "core/result_actions.h"
#include "testing/host_system.h"
#include "win/search_thread.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dunvcl::testing {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Paths are relative to the tree and use "\".
    std::string Path(const std::string& relative = "") const { return base_ + relative; }
    void Folder(const std::string& relative) const;
    void File(const std::string& relative, const std::string& content = "x") const;
    // A sparse file of the given size.
    void BigFile(const std::string& relative, uint64_t size) const;
    void ReadOnly(const std::string& relative) const;
    // A folder link at `relative` pointing at `target` (absolute).
    bool Link(const std::string& relative, const std::string& target) const;
    // Removes a sub-tree without following links.
    void Remove(const std::string& relative) const;

private:
    std::string base_;
};

// Every file and folder below a folder, links not followed: path -> size, write time and
// checksum (or the link's mark).
using Manifest = std::map<std::string, std::string>;
Manifest Snapshot(const std::string& folder, const std::vector<std::string>& excluded = {});

// The temporary folder of this process, pointed at a folder of the test for its lifetime.
class TempFolderOverride {
public:
    explicit TempFolderOverride(const std::string& folder) {
        GetEnvironmentVariableA("TMP", saved_, sizeof saved_);
        SetEnvironmentVariableA("TMP", folder.c_str());
    }
    ~TempFolderOverride() { SetEnvironmentVariableA("TMP", saved_[0] ? saved_ : nullptr); }
    TempFolderOverride(const TempFolderOverride&) = delete;
    TempFolderOverride& operator=(const TempFolderOverride&) = delete;

private:
    char saved_[MAX_PATH + 1] = {};
};

bool Exists(const std::string& path);
// True when its folder lists the name (the attributes of a device node or FIFO may not be
// had).
bool Listed(const std::string& path);

// Runs shell lines on the host inside the tree's folder (names the Windows side cannot
// make); true once they have run.
bool HostShell(const TempTree& tree, const std::string& lines, DWORD timeoutMs = 5000);

// A tree with traps in "root": a file link to "outside\precious.tmp", a name holding "\"
// that reads as a file of the skipped folder "root\SendTo", a folder named "..\decoy"
// over "decoy\victim.tmp", names with forbidden characters, a trailing dot and a device
// name, beside one plain junk file "root\plain.tmp". False when the host could not make it.
bool MakeTrapTree(const TempTree& tree);
// Everything the traps point at: "outside", "decoy", "root\SendTo" and "root\keep.doc".
struct TrapState {
    Manifest outside, decoy, skipped, keep;
    bool operator==(const TrapState& o) const {
        return outside == o.outside && decoy == o.decoy && skipped == o.skipped && keep == o.keep;
    }
};
TrapState SnapshotTraps(const TempTree& tree);

// Makes the system refuse to unlink `relative` (a file of the tree) while still answering
// success: its folder loses its write permission and, where that does not hold (an
// administrator), the file becomes immutable. False when neither could be set up.
bool MakeUnlinkRefused(const TempTree& tree, const std::string& relative);
// Lifts both again, so the tree can be removed.
void LiftUnlinkRefusal(const TempTree& tree, const std::string& relative);

// A trap tree with the folders "target" and "temp", this process's temporary folder
// pointed at "temp", and the state of what the traps point at before anything ran. Beside
// the traps: a FIFO "root\fifo.tmp", a device node "root\dev.tmp" (where the host lets the
// test make one) and "root\locked\stuck.tmp", which the system refuses to unlink (where
// the host lets the test set that up).
struct TrapTree {
    TrapTree()
        : made(MakeTrapTree(tree)), temp(Made(tree)), device(Listed(tree.Path("root\\dev.tmp"))),
          stuck(MakeUnlinkRefused(tree, "root\\locked\\stuck.tmp")), before(SnapshotTraps(tree)) {}
    ~TrapTree() { LiftUnlinkRefusal(tree, "root\\locked\\stuck.tmp"); }
    TempTree tree;
    bool made;
    TempFolderOverride temp;
    bool device;
    bool stuck;
    TrapState before;

private:
    static std::string Made(const TempTree& t) {
        t.Folder("target");
        t.Folder("temp");
        return t.Path("temp\\");
    }
};

// The console runner beside this test program, run on the host (so that it starts with
// its own environment) as "cd BASE; PREPARE; (ENVIRONMENT; wine cleanrun ARGUMENTS) >
// out.txt; CLEANUP" in the tree's folder; what it printed.
std::string RunCleanrunOnHost(const TempTree& tree, const std::string& prepare, const std::string& environment,
                              const std::string& arguments, const std::string& cleanup = "");
// The tree's folder as the host names it.
std::string HostBase(const TempTree& tree);

// The inode, the permission bits and the number of names of a file, as the host sees
// them ("inode mode links"); empty when it is not there.
std::string HostStat(const TempTree& tree, const std::string& relative);

// What the cleaner's own folder (in the local application data) holds now.
std::vector<std::string> CleanerFolderEntries();
// What it holds that it did not hold when this object was made.
class CleanerFolderWatch {
public:
    CleanerFolderWatch() : before_(CleanerFolderEntries()) {}
    std::vector<std::string> Added() const;

private:
    std::vector<std::string> before_;
};

// The Recycle Bin of this test run ("Z:\...\Trash\"), and emptying it.
std::string TestTrash();
void EmptyTestTrash();

// The caption of a list view's column.
std::string ColumnText(HWND list, int column);

using testing_support::HostPath;
using testing_support::RunHostCommand;

// The race tests' host program (tests/host/swap_folders.c), running for the lifetime of
// this object: each folder keeps giving its name to a link to `target`, in one atomic
// exchange or by the ordinary rename-and-link loop. `control` (a folder of the tree, made
// here) holds its links and signals. Stopping puts every folder back under its own name.
// The loops of the race tests: an atomic exchange; the instant rename-and-link loop; and
// the plain loop that renames every folder away, puts its links, and takes them away
// again a moment later.
enum class SwapKind { Exchange, Plain, Linger };

class FolderSwapLoop {
public:
    FolderSwapLoop(const TempTree& tree, const std::string& control, SwapKind kind, const std::string& target,
                   const std::vector<std::string>& folders);
    FolderSwapLoop(const TempTree& tree, const std::string& control, bool exchange, const std::string& target,
                   const std::vector<std::string>& folders)
        : FolderSwapLoop(tree, control, exchange ? SwapKind::Exchange : SwapKind::Plain, target, folders) {}
    ~FolderSwapLoop();
    FolderSwapLoop(const FolderSwapLoop&) = delete;
    FolderSwapLoop& operator=(const FolderSwapLoop&) = delete;
    bool Running() const { return running_; }

private:
    std::string control_;
    bool running_ = false;
};

// A search with no window: what it showed, and scripted answers for the actions.
struct RecordingUi : SearchUi, ActionUi {
    std::vector<std::string> status;
    std::string count;
    int ended = -1;
    bool closeAsked = false;
    Answer answer = Answer::Yes;
    std::vector<std::string> shell;

    void ShowStatus(int part, const std::string& text) override;
    void ShowCount(const std::string& text) override { count = text; }
    void SearchEnded(SearchState state) override { ended = static_cast<int>(state); }
    void CloseWhenDone() override { closeAsked = true; }
    Answer Ask(int, bool) override { return answer; }
    int ShellOpen(const std::string& path) override;
    void ShellEdit(const std::string& path) override { shell.push_back("edit " + path); }
    void ShellExplore(const std::string& folder) override { shell.push_back("explore " + folder); }
    void ShowProperties(const std::string& path) override { shell.push_back("properties " + path); }
    void OpenWith(const std::string& path) override { shell.push_back("openwith " + path); }
    void Status(const std::string& text) override { status.push_back(text); }
    std::string Text(int message) override;
};

// Options of a clean-mode (all categories) or file search over the roots.
SearchOptions CleanOptions(const std::string& roots);
SearchOptions FileSearchOptions(const std::string& roots, const std::string& masks);

// Runs one search to its end (after-action included) and returns the rows' paths.
std::vector<std::string> RunToEnd(const SearchOptions& options, ResultModel& model, RecordingUi& ui,
                                  SearchOutcome* outcome = nullptr);

}  // namespace dunvcl::testing
