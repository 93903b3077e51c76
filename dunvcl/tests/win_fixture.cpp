/*
 * Builds throwaway folder trees under the temp folder, fingerprints them, and passes work the
 * Windows API cannot do to the host system as shell scripts. TempTree makes the tree on the
 * Windows side and removes it through the host. HostShell writes a script into the tree, runs it
 * on the host and checks for a done marker; the trap, unlink-refusal, stat and runner helpers all
 * build their host work on it. Snapshot turns a folder into a Manifest of size, write time,
 * content hash and attributes per path, so tests can compare before and after. The rest builds
 * search options, runs a search to its end through a recording UI and watches the cleaner's
 * application-data folder.
 */
#include "win_fixture.h"

#include "win/cleaner_texts.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dunvcl::testing {
namespace {

// Goes into each TempTree name, so trees made by one process within the same tick still get
// distinct folders; it is atomic so that trees built on different threads each draw their own
// value.
std::atomic<int> treeCounter{0};

// Hashes the whole content by xoring each byte in and then multiplying (the FNV-1a order), reading
// 64 KB at a time. A file that cannot be opened yields 0. Sharing read and write lets it hash
// files that another handle still holds open.
uint64_t Fnv(const std::string& path) {
    uint64_t hash = 1469598103934665603ULL;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    unsigned char buffer[65536];
    DWORD got = 0;
    // At end of file ReadFile succeeds with got == 0, which ends the loop.
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 1099511628211ULL;
    }
    CloseHandle(h);
    return hash;
}

void Walk(const std::string& folder, const std::string& relative, const std::vector<std::string>& excluded,
          Manifest& out) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        const std::string rel = relative + name;
        bool skip = false;
        // The whole relative path is compared, so "sub" skips that folder and its subtree but not
        // a deeper entry that is also named sub.
        for (const std::string& e : excluded) skip = skip || rel == e;
        if (skip) continue;
        char line[160];
        // Joins the two 32-bit halves of the listed size: high 4 and low 0 give 4 << 32 =
        // 17179869184.
        const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        // Tested before the directory bit, since a folder link carries both bits; it is marked and
        // never entered, so content behind a link never reaches the manifest.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            out[rel] = "link";
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[rel] = "folder";
            Walk(folder + name + "\\", rel + "\\", excluded, out);
        } else {
            // The entry reads "size high:low hash attributes", in decimal, decimal, hex and hex. A
            // change to any of these changes the string, and two manifests compare equal only when
            // every key and string match.
            std::snprintf(line, sizeof line, "%llu %lu:%lu %llx %lx", static_cast<unsigned long long>(size),
                          data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime,
                          static_cast<unsigned long long>(Fnv(folder + name)), data.dwFileAttributes);
            out[rel] = line;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

}  // namespace

// Asks the list view for the caption through LVM_GETCOLUMNA into a zeroed 128-byte buffer, so a
// failed query returns an empty string.
std::string ColumnText(HWND list, int column) {
    char text[128] = {};
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&c));
    return text;
}

// Starts the host program named by DUNVCL_SWAP_FOLDERS and waits, through RunHostCommand's check,
// for it to create "ready" in control. When the variable is unset or any path has no host name, it
// returns before running anything and running_ stays false; tests read this through Running().
FolderSwapLoop::FolderSwapLoop(const TempTree& tree, const std::string& control, SwapKind kind,
                               const std::string& target, const std::vector<std::string>& folders)
    : control_(tree.Path(control) + "\\") {
    tree.Folder(control);
    const char* program = std::getenv("DUNVCL_SWAP_FOLDERS");
    const std::string hostControl = HostPath(tree.Path(control));
    const std::string hostTarget = HostPath(target);
    if (program == nullptr || hostControl.empty() || hostTarget.empty()) return;
    // The command is the quoted program, the mode word, then the quoted host paths of control,
    // target and each folder, e.g. "prog" exchange "/t/control" "/t/secret" "/t/x.txt".
    std::string line = "\"" + std::string(program) + "\" " + (kind == SwapKind::Exchange ? "exchange" : kind == SwapKind::Plain ? "plain" : "linger") + " \"" + hostControl +
                       "\" \"" + hostTarget + "\"";
    for (const std::string& folder : folders) {
        const std::string host = HostPath(folder);
        // One folder without a host path abandons the start, because the loop cannot be told about
        // it.
        if (host.empty()) return;
        line += " \"" + host + "\"";
    }
    running_ = RunHostCommand(line, [this] { return Exists(control_ + "ready"); });
}

// Signals the host loop by creating "stop", then runs a command that does nothing so that
// RunHostCommand's check waits for the loop to write "stopped". A loop that never started is left
// alone.
FolderSwapLoop::~FolderSwapLoop() {
    if (!running_) return;
    const std::string stop = control_ + "stop";
    // The handle is closed at once: the file's presence is the whole signal. CREATE_NEW does
    // nothing if "stop" is already there.
    CloseHandle(CreateFileA(stop.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(RunHostCommand("/bin/true", [this] { return Exists(control_ + "stopped"); }))
        << "the swap loop did not stop";
}

// Names the tree from the process id, the tick count and the counter, e.g.
// %TEMP%\dunvcl_test_1234_567890_0\, so parallel runs and repeated trees do not collide. base_
// keeps its trailing backslash so that Path can simply append.
TempTree::TempTree() {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    base_ = std::string(temp) + "dunvcl_test_" + std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(GetTickCount()) + "_" + std::to_string(treeCounter++) + "\\";
    // The folder is created without its trailing backslash.
    CreateDirectoryA(base_.substr(0, base_.size() - 1).c_str(), nullptr);
}

// An empty relative path makes Remove take the tree's own folder.
TempTree::~TempTree() { Remove(""); }

// CreateDirectoryA makes only the last level, so each ancestor below base_ is created first, one
// backslash at a time. Failures for folders that already exist are ignored.
void TempTree::Folder(const std::string& relative) const {
    const std::string path = Path(relative);
    // The search starts at base_.size(), past the base's own backslashes. With relative "a\c" it
    // creates base\a and then, below, base\a\c.
    for (std::size_t slash = path.find('\\', base_.size()); slash != std::string::npos;
         slash = path.find('\\', slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

// Makes the parent folders, then replaces any existing file. On failure ASSERT_NE fails the test
// and returns from File.
void TempTree::File(const std::string& relative, const std::string& content) const {
    const std::size_t cut = relative.rfind('\\');
    if (cut != std::string::npos) Folder(relative.substr(0, cut));
    HANDLE h = CreateFileA(Path(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << relative;
    DWORD written = 0;
    // Empty content leaves a zero-length file.
    if (!content.empty()) WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
}

// Moves the end of the file to size without writing anything. For example, 4ULL << 32 gives a file
// of 16 GiB whose low 32 size bits are zero.
void TempTree::BigFile(const std::string& relative, uint64_t size) const {
    const std::size_t cut = relative.rfind('\\');
    if (cut != std::string::npos) Folder(relative.substr(0, cut));
    HANDLE h = CreateFileA(Path(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
}

void TempTree::ReadOnly(const std::string& relative) const {
    // Sets read-only as the only attribute, replacing any others rather than adding to them.
    SetFileAttributesA(Path(relative).c_str(), FILE_ATTRIBUTE_READONLY);
}

// The link is made on the host with ln -s, because the test relies on the Windows listing showing
// that host link as a reparse point. The result is RunHostCommand's, and its check is that a
// reparse point is listed at link.
bool TempTree::Link(const std::string& relative, const std::string& target) const {
    std::string link = Path(relative);
    // Trailing backslashes are trimmed so that both paths can be split at their last backslash
    // into a parent and a name.
    if (link.back() == '\\') link.pop_back();
    std::string to = target;
    if (to.back() == '\\') to.pop_back();
    const std::string hostTarget = HostPath(to);
    const std::string hostParent = HostPath(link.substr(0, link.rfind('\\')));
    if (hostTarget.empty() || hostParent.empty()) return false;
    // The host name of the link is the host parent, "/", and the last component of the Windows
    // path.
    const std::string hostLink = hostParent + "/" + link.substr(link.rfind('\\') + 1);
    return RunHostCommand("/bin/ln -s \"" + hostTarget + "\" \"" + hostLink + "\"", [&] {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(link.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return false;
        FindClose(find);
        return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    });
}

// Deletes through the host with rm -rf and checks that path is gone. The "dunvcl_test_" guard
// limits removal to folders whose names come from TempTree.
void TempTree::Remove(const std::string& relative) const {
    std::string path = Path(relative);
    if (path.back() == '\\') path.pop_back();
    const std::string host = HostPath(path);
    // rm does not follow links; the tree is the test's own.
    if (!host.empty() && host.find("dunvcl_test_") != std::string::npos)
        RunHostCommand("/bin/rm -rf \"" + host + "\"", [&] { return !Exists(path); });
}

// Writes lines into host.sh after "set -e", so the first failing line ends the script. The
// appended line creates host.done only when every line before it succeeded. The result is
// RunHostCommand's, whose check is that host.done exists, within timeoutMs.
bool HostShell(const TempTree& tree, const std::string& lines, DWORD timeoutMs) {
    const std::string script = tree.Path("host.sh");
    const std::string done = tree.Path("host.done");
    // A done marker left by an earlier call would otherwise count as success.
    DeleteFileA(done.c_str());
    const std::string host = HostPath(tree.Path("host.sh"));
    const std::string hostDone = HostPath(done);
    if (host.empty() || hostDone.empty()) return false;
    const std::string text = "set -e\n" + lines + "\n: > '" + hostDone + "'\n";
    HANDLE h = CreateFileA(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
    const bool ran = RunHostCommand("/bin/sh \"" + host + "\"", [&] { return Exists(done); }, timeoutMs);
    // Both helper files are removed so that the next call starts clean and they do not show up in
    // snapshots.
    DeleteFileA(script.c_str());
    DeleteFileA(done.c_str());
    return ran;
}

// The Windows side makes the plain files and their folders. The host script makes the names
// Windows cannot: the file link, a name holding a backslash, "..\decoy", reserved characters, a
// trailing dot, device names, a FIFO, a device node and the locked folder. Only mknod's failure is
// ignored; any other failing line makes the result false.
bool MakeTrapTree(const TempTree& t) {
    t.File("outside\\precious.tmp", "precious outside");
    t.File("decoy\\victim.tmp", "victim");
    t.File("root\\SendTo\\precious.tmp", "in a skipped folder");
    t.File("root\\keep.doc", "kept");
    t.File("root\\plain.tmp", "plain junk");
    // The tree's folder, without its trailing backslash, as the host names it.
    const std::string base = HostPath(t.Path("").substr(0, t.Path("").size() - 1));
    return !base.empty() &&
           HostShell(t, "cd '" + base + "/root'\n"
                        "ln -s '" + base + "/outside/precious.tmp' link.tmp\n"
                        "printf decoy > 'SendTo\\precious.tmp'\n"
                        "mkdir '..\\decoy' && printf x > '..\\decoy/x.tmp'\n"
                        "printf x > 'odd|name.tmp' && printf x > 'odd\"q.tmp' && printf x > 'odd<a>.tmp'\n"
                        ": > 'keep.doc.'\n"
                        "printf x > com1.tmp && printf x > aux.tmp\n"
                        "mkfifo fifo.tmp\n"
                        "mknod dev.tmp c 1 3 2>/dev/null || true\n"
                        "mkdir locked && printf stuck > locked/stuck.tmp");
}

bool MakeUnlinkRefused(const TempTree& t, const std::string& relative) {
    const std::string file = HostPath(t.Path(relative));
    if (file.empty()) return false;
    const std::string folder = file.substr(0, file.rfind('/'));
    // A second name made beside the file tells whether the folder still takes changes.
    const std::string probe = folder + "/unlink_probe";
    // The marker goes at the tree's top, a folder that stays writable while the file's folder does
    // not.
    const std::string refused = HostPath(t.Path("")) + "/unlink_refused";
    // Each hard-link probe is removed at once. The final probe runs after any chattr, so it tests
    // whichever refusal ended up in force; only when it fails is the marker made.
    HostShell(t, "chmod a-w '" + folder + "'\n"
                 "if ln '" + file + "' '" + probe + "' 2>/dev/null; then rm -f '" + probe + "'\n"
                 "  chattr +i '" + file + "' 2>/dev/null || true; fi\n"
                 "if ln '" + file + "' '" + probe + "' 2>/dev/null; then rm -f '" + probe + "'; else : > '" + refused +
                 "'; fi");
    // The marker is deleted after it is read, so it never appears in snapshots or in later checks.
    const bool made = Exists(t.Path("unlink_refused"));
    DeleteFileA(t.Path("unlink_refused").c_str());
    return made;
}

// Clears the immutable flag first and then gives the folder back its write bit, so that a later rm
// can delete the file. It does nothing when the file is already gone.
void LiftUnlinkRefusal(const TempTree& t, const std::string& relative) {
    const std::string file = HostPath(t.Path(relative));
    if (file.empty() || !Exists(t.Path(relative))) return;
    HostShell(t, "chattr -i '" + file + "' 2>/dev/null || true\nchmod u+w '" + file.substr(0, file.rfind('/')) + "'");
}

TrapState SnapshotTraps(const TempTree& t) {
    TrapState s;
    // Each folder is passed with a trailing backslash, as Walk requires.
    s.outside = Snapshot(t.Path("outside\\"));
    s.decoy = Snapshot(t.Path("decoy\\"));
    s.skipped = Snapshot(t.Path("root\\SendTo\\"));

    // Not a walk of "root": the device names there must never be opened.
    s.keep["keep.doc"] = std::to_string(Fnv(t.Path("root\\keep.doc")));
    return s;
}

Manifest Snapshot(const std::string& folder, const std::vector<std::string>& excluded) {
    Manifest out;
    Walk(folder, "", excluded, out);
    return out;
}

// Returns the trash only when DUNVCL_TEST_TRASH contains "test-data", so emptying touches no other
// trash. The host path becomes a Z: path with backslashes: /x/test-data/Trash gives
// Z:\x\test-data\Trash\.
std::string TestTrash() {
    const char* trash = std::getenv("DUNVCL_TEST_TRASH");
    if (trash == nullptr || std::strstr(trash, "test-data") == nullptr) return {};
    std::string path = std::string("Z:") + trash + "\\";
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
}

void EmptyTestTrash() {
    const std::string trash = TestTrash();
    if (trash.empty()) return;
    for (const char* part : {"files\\", "info\\"}) {
        const std::string folder = trash + part;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) DeleteFileA((folder + data.cFileName).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
}

// The tree's folder without its trailing backslash, as the host names it.
std::string HostBase(const TempTree& tree) { return HostPath(tree.Path("").substr(0, tree.Path("").size() - 1)); }

// Finds the runner beside this test executable and runs it through HostShell with a 60-second
// limit. The parentheses confine the environment settings to that one run. "|| true" keeps a
// failing runner from stopping the set -e script, so cleanup still runs. Returns out.txt whole and
// deletes it.
std::string RunCleanrunOnHost(const TempTree& tree, const std::string& prepare, const std::string& environment,
                              const std::string& arguments, const std::string& cleanup) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string program(self);
    const std::string runner = HostPath(program.substr(0, program.rfind('\\') + 1) + "cleanrun.exe");
    const std::string base = HostBase(tree);
    EXPECT_FALSE(runner.empty() || base.empty());
    // An out.txt left by an earlier call would otherwise be returned when this run writes nothing.
    DeleteFileA(tree.Path("out.txt").c_str());
    EXPECT_TRUE(HostShell(tree, "cd '" + base + "'\n" + prepare + "\n(" + environment + "; wine '" + runner + "' " +
                                    arguments + " > out.txt 2>&1) || true\n" + cleanup,
                          60000));
    HANDLE h = CreateFileA(tree.Path("out.txt").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    std::string out;
    if (h == INVALID_HANDLE_VALUE) return out;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(h);
    DeleteFileA(tree.Path("out.txt").c_str());
    return out;
}

// Has the host write "inode mode links" into stat.txt in the tree. When stat fails, an empty file
// is written instead, so the script still succeeds and the answer is empty.
std::string HostStat(const TempTree& tree, const std::string& relative) {
    const std::string host = HostPath(tree.Path(relative));
    const std::string answer = tree.Path("stat.txt");
    DeleteFileA(answer.c_str());
    if (host.empty() || !HostShell(tree, "stat -c '%i %a %h' '" + host + "' > '" + HostPath(answer) + "' 2>/dev/null || : > '" +
                                             HostPath(answer) + "'"))
        return {};
    HANDLE h = CreateFileA(answer.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[128] = {};
    DWORD got = 0;
    if (h != INVALID_HANDLE_VALUE) {
        // One byte is kept back from the buffer; the string is built from got, so no terminator is
        // needed.
        ReadFile(h, buffer, sizeof buffer - 1, &got, nullptr);
        CloseHandle(h);
    }
    DeleteFileA(answer.c_str());
    std::string text(buffer, got);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::vector<std::string> CleanerFolderEntries() {
    char base[MAX_PATH + 1] = {};
    std::vector<std::string> entries;
    // When the folder path cannot be looked up, it returns a single text entry instead of a
    // listing.
    if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, base) != S_OK) return {"(no local application data)"};
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((std::string(base) + "\\dunvcl\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") entries.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return entries;
}

// Lists the current entries that were absent from before_, in the order of the current listing.
std::vector<std::string> CleanerFolderWatch::Added() const {
    std::vector<std::string> added;
    for (const std::string& entry : CleanerFolderEntries()) {
        if (std::find(before_.begin(), before_.end(), entry) == before_.end()) added.push_back(entry);
    }
    return added;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool Listed(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return true;
}

// Keeps every mode-part text and any other text without a backslash. Path progress is dropped, so
// the recorded status does not depend on where the tree lies.
void RecordingUi::ShowStatus(int part, const std::string& text) {
    if (part == kStatusMode || text.find('\\') == std::string::npos) status.push_back(text);
}

// Records the request and returns a fixed value instead of opening anything.
int RecordingUi::ShellOpen(const std::string& path) {
    shell.push_back("open " + path);
    return 42;
}

std::string RecordingUi::Text(int message) { return LocalText(message); }

// Clean mode with all six junk categories set. The roots are copied with snprintf, so a long list
// is cut to the size of the field.
SearchOptions CleanOptions(const std::string& roots) {
    rec::CleanerTaskRecord r;
    r.WorkMode = kModeClean;
    r.CleanTemp = r.CleanSetup = r.CleanHelp = r.CleanChkdsk = r.CleanZeroLength = r.CleanLog = 1;
    std::snprintf(r.SearchRoots, sizeof r.SearchRoots, "%s", roots.c_str());
    return OptionsForTask(r, "");
}

// Search mode with roots and masks only; no junk category is set.
SearchOptions FileSearchOptions(const std::string& roots, const std::string& masks) {
    rec::CleanerTaskRecord r;
    r.WorkMode = kModeSearch;
    std::snprintf(r.SearchRoots, sizeof r.SearchRoots, "%s", roots.c_str());
    std::snprintf(r.FileMasks, sizeof r.FileMasks, "%s", masks.c_str());
    return OptionsForTask(r, "");
}

// The same RecordingUi serves as both the search UI and the action UI. Waits up to 60 seconds,
// then returns the row paths in model order and, if asked, the outcome.
std::vector<std::string> RunToEnd(const SearchOptions& options, ResultModel& model, RecordingUi& ui,
                                  SearchOutcome* outcome) {
    SearchThread search;
    EXPECT_TRUE(search.Start(options, model, ui, ui));
    EXPECT_TRUE(search.Wait(60000));
    EXPECT_FALSE(search.Busy());
    if (outcome) *outcome = search.Outcome();
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < model.Size(); ++i) paths.push_back(model.At(i)->Path());
    return paths;
}

}  // namespace dunvcl::testing
