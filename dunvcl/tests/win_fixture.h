// A folder tree inside the test's own temp folder, made and removed by the test, with
// folder links made the way the host system makes them, and checksummed snapshots.
#pragma once

#include "core/result_actions.h"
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

bool Exists(const std::string& path);

// The Recycle Bin of this test run ("Z:\...\Trash\"), and emptying it.
std::string TestTrash();
void EmptyTestTrash();

// Runs a host program of the test, by its path as the host sees it, until `done`.
bool RunHostCommand(const std::string& commandLine, const std::function<bool()>& done);
std::string HostPath(const std::string& windowsPath);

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
