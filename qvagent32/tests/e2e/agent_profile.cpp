/*
 * Helpers for the agent's end-to-end tests: registry reads and writes, starting and ending
 * processes, and two fixtures that own a process each. `LinkPeer` runs `link_peer.exe` with a role
 * and a log file, and its methods poll that log for lines. `AgentProfile` builds install and task
 * folders in a temporary folder, copies the binaries there, points "[installpath]" at the install
 * folder and clears the user's options and task index; `StartAgent` then launches the agent and
 * waits for its message loop, and `StopAgent`, also run by the destructor, closes it politely
 * before killing it. Started programs are observed through `started.log` in the install folder.
 */
#include "agent_profile.h"

#include "agent_options.h"
#include "links/links.h"
#include "testing/registry_text.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace agent_e2e {

namespace {

// Opens the key, creating it if missing; returns nullptr on failure, and the caller closes the
// handle.
HKEY CreateKey(HKEY root, const char* key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return handle;
}

// Returns false if the key cannot be opened or the write fails; the key handle is closed in both
// cases.
bool SetValue(HKEY root, const char* key, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY handle = CreateKey(root, key);
    if (handle == nullptr) return false;
    const bool ok = RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

// `CreateProcessA` may write into its command-line buffer, so the string is copied into a
// writable, terminated vector; an empty folder leaves the child in the caller's current folder.
bool StartProcess(const std::string& commandLine, const std::string& folder, PROCESS_INFORMATION& info) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &info) != 0;
}

// Posts a close request to each enumerated window and returns TRUE so that enumeration goes on to
// the next.
BOOL CALLBACK CloseWindowProc(HWND window, LPARAM) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Zeroing the structure after closing makes a later `ProcessEnded` report true and a later
// `EndProcess` return at once.
void CloseProcess(PROCESS_INFORMATION& info) {
    if (info.hThread != nullptr) CloseHandle(info.hThread);
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    info = PROCESS_INFORMATION{};
}

// A structure with no process counts as ended; a wait of 0 only polls.
bool ProcessEnded(const PROCESS_INFORMATION& info, DWORD waitMs) {
    return info.hProcess == nullptr || WaitForSingleObject(info.hProcess, waitMs) == WAIT_OBJECT_0;
}

// Waits up to `waitMs`; if the process is still running it is terminated with exit code 1 and
// given 2 seconds to go, and the handles are closed either way.
void EndProcess(PROCESS_INFORMATION& info, DWORD waitMs) {
    if (info.hProcess == nullptr) return;
    if (!ProcessEnded(info, waitMs)) {
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, 2000);
    }
    CloseProcess(info);
}

}  // namespace

// Keeps the running executable's path up to and including its last backslash; with no backslash,
// `npos + 1` wraps to 0 and the result is empty.
std::string BinFolder() {
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe);
    return folder.erase(folder.find_last_of('\\') + 1);
}

// A missing file gives an empty list; a '\r' left at the end of a CRLF line is stripped.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The stored size counts the terminator.
bool SetRegistryString(HKEY root, const char* key, const char* name, const std::string& value) {
    return SetValue(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}
bool SetRegistryDword(HKEY root, const char* key, const char* name, DWORD value) {
    return SetValue(root, key, name, REG_DWORD, &value, sizeof value);
}
bool SetRegistryBinary(HKEY root, const char* key, const char* name, const void* data, DWORD size) {
    return SetValue(root, key, name, REG_BINARY, data, size);
}
// Does nothing if the key cannot be opened; a missing value is ignored.
void DeleteRegistryValue(HKEY root, const char* key, const char* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) return;
    RegDeleteValueA(handle, name);
    RegCloseKey(handle);
}
std::string RegistryString(HKEY root, const char* key, const char* name) {
    return testing_support::RegistryText(root, key, name);
}
// Reads at most a DWORD into `value`; returns false if the key or value cannot be read, and does
// not check the value's type.
bool RegistryDword(HKEY root, const char* key, const char* name, DWORD* value) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    DWORD size = sizeof *value;
    const bool ok = RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

// The peer logs to "<role>_peer.log" inside the given folder.
LinkPeer::LinkPeer(const agent_test::TempFolder& folder, const char* role, bool hung)
    : role_(role), log_(folder.File(std::string(role) + "_peer.log")), hung_(hung) {}

// A peer still running first gets WM_CLOSE on its thread's windows, then up to 3 seconds to end
// before it is killed.
LinkPeer::~LinkPeer() {
    if (info_.hProcess != nullptr && !ProcessEnded(info_, 0)) {
        // Its own window: a close request ends it; the kill is only the fallback.
        EnumThreadWindows(info_.dwThreadId, CloseWindowProc, 0);
    }
    EndProcess(info_, 3000);
}

// Succeeds only once the peer has written a line beginning with "ready" within `WaitFor`'s default
// timeout; the log path is quoted and " hung" is appended when the peer was made hung.
bool LinkPeer::Start() {
    const std::string line =
        "\"" + BinFolder() + "link_peer.exe\" " + role_ + " \"" + log_ + "\"" + (hung_ ? " hung" : "");
    if (!StartProcess(line, "", info_)) return false;
    return !WaitFor("ready").empty();
}

std::vector<std::string> LinkPeer::Lines() const { return ReadLines(log_); }

// Rereads the whole log on each poll and returns the first line beginning with `prefix`, or an
// empty string on timeout.
std::string LinkPeer::WaitFor(const std::string& prefix, DWORD timeoutMs) const {
    std::string found;
    WaitUntil([&] {
        for (const std::string& line : Lines()) {
            if (line.rfind(prefix, 0) == 0) {
                found = line;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return found;
}

bool LinkPeer::Ended(DWORD waitMs) const { return ProcessEnded(info_, waitMs); }

// A wait of 0 means a peer still running is terminated at once.
void LinkPeer::Kill() { EndProcess(info_, 0); }

// `start_recorder.exe` is installed under the main program's file name, so whatever the agent
// launches under that name is that program.
AgentProfile::AgentProfile(bool withSettings) {
    install_ = temp_.File("install\\");
    tasks_ = temp_.File("tasks\\");
    CreateDirectoryA(install_.c_str(), nullptr);
    CreateDirectoryA(tasks_.c_str(), nullptr);
    Install("qvagent32.exe");
    Install("control.dll");
    Install("start_recorder.exe", links::kMainProgramFile);

    SetRegistryString(HKEY_LOCAL_MACHINE, kOptionsKey, "[installpath]", install_);
    // Closing the agent is allowed, so each test can end its agent the polite way.
    SetRegistryDword(HKEY_LOCAL_MACHINE, kPolicyKey, "Shutdown", 0);
    // User values from an earlier test are removed and the task index key is deleted, so each
    // profile starts with no task states.
    for (const char* name : {"Settings", "[executetask]", "perfomance", "trayitems"})
        DeleteRegistryValue(HKEY_CURRENT_USER, kOptionsKey, name);
    RegDeleteKeyA(HKEY_CURRENT_USER, kTaskIndexKey);
    // Without `withSettings` the agent finds no "Settings" value; with it, the full first-run
    // record is stored with `tasks_` as its user task folder.
    if (withSettings) {
        agent::AgentOptions options = agent::FirstRunOptions();
        std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, tasks_.c_str(), tasks_.size() + 1);
        SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(),
                          static_cast<DWORD>(options.bytes.size()));
    }
}

AgentProfile::~AgentProfile() { StopAgent(); }

namespace {

// The first-run options with the profile's task folder, changed by `change`, stored.
template <class Change>
void StoreOptions(const std::string& taskFolder, Change&& change) {
    // Every call starts again from the first-run options, so a second call discards the first
    // one's change.
    agent::AgentOptions options = agent::FirstRunOptions();
    std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, taskFolder.c_str(), taskFolder.size() + 1);
    change(options);
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(),
                      static_cast<DWORD>(options.bytes.size()));
}

}  // namespace

void AgentProfile::SetOptionByte(std::size_t offset, unsigned char value) const {
    StoreOptions(tasks_, [&](agent::AgentOptions& options) { options.SetByte(offset, value); });
}

// Sets every listed byte to 1 in a single store, unlike repeated `SetOptionByte` calls, each of
// which replaces the earlier one.
void AgentProfile::SetOptionsOn(std::initializer_list<std::size_t> offsets) const {
    StoreOptions(tasks_, [&](agent::AgentOptions& options) {
        for (std::size_t offset : offsets) options.SetByte(offset, 1);
    });
}

// An empty `asName` keeps the binary's own name; an existing target is overwritten.
bool AgentProfile::Install(const std::string& binName, const std::string& asName) const {
    const std::string target = install_ + (asName.empty() ? binName : asName);
    return CopyFileA((BinFolder() + binName).c_str(), target.c_str(), FALSE) != 0;
}

// The agent runs with the install folder as its current folder.
bool AgentProfile::StartAgent() {
    if (!StartProcess("\"" + install_ + "qvagent32.exe\"", install_, agent_)) return false;
    // Stops waiting as soon as the process ends without a window, rather than running out the full
    // timeout.
    if (!WaitUntil([&] { return AgentWindow() != nullptr || ProcessEnded(agent_, 0); })) return false;
    HWND window = AgentWindow();
    if (window == nullptr) return false;
    // A reply means the agent is in its message loop: start-up has finished.
    DWORD_PTR reply = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply) != 0;
}

// Returns the second agent's exit code if it ends within the timeout, and -1 if it could not be
// started or had to be killed.
int AgentProfile::RunSecondAgent(DWORD timeoutMs) const {
    PROCESS_INFORMATION second = {};
    if (!StartProcess("\"" + install_ + "qvagent32.exe\"", install_, second)) return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (ProcessEnded(second, timeoutMs)) GetExitCodeProcess(second.hProcess, &code);
    EndProcess(second, 0);
    return static_cast<int>(code);
}

// Finds the window by class and caption, whichever process owns it, not only the one in `agent_`.
HWND AgentProfile::AgentWindow() const { return FindWindowA(links::kAgentClass, links::kAgentCaption); }

// Returns true when no agent was started; otherwise it returns whether the agent ended by itself
// within the timeout, and kills it if not.
bool AgentProfile::StopAgent(DWORD timeoutMs) {
    if (agent_.hProcess == nullptr) return true;
    HWND window = AgentWindow();
    if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
    const bool ended = ProcessEnded(agent_, timeoutMs);
    EndProcess(agent_, 0);
    return ended;
}

bool AgentProfile::AgentEnded(DWORD waitMs) const { return ProcessEnded(agent_, waitMs); }

std::vector<std::string> AgentProfile::Started() const { return ReadLines(install_ + "started.log"); }

// Only an exact line matches; the result is empty on timeout.
std::string AgentProfile::WaitForStart(const std::string& line, DWORD timeoutMs) const {
    std::string found;
    WaitUntil([&] {
        for (const std::string& started : Started()) {
            if (started == line) {
                found = started;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    return found;
}

// The file is written as "<folder><name>.tsk", so the folder must end in a backslash, as `tasks_`
// does.
bool WriteTask(const std::string& folder, const std::string& name, const rec::TaskFile& file) {
    const auto bytes = rec::EncodeTaskFile(file);
    return bytes && agent_test::WriteFileBytes(folder + name + ".tsk", *bytes);
}

// Dated today with a step of 1 but not auto start, so the task runs only when a run is asked for.
void StartsTodayWhenRunNow(rec::TaskFile& file) {
    SYSTEMTIME today;
    GetLocalTime(&today);
    file.main.StartDay = today.wDay;
    file.main.StartMonth = today.wMonth;
    file.main.StartYear = today.wYear;
    file.main.EveryN = 1;
    file.main.DateMode = rec::DateNotAutoStart;
}

// Two lowercase digits per byte, high nibble first: byte 0xA5 becomes "a5".
std::string Hex(const void* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

// The result is ignored; a hung agent makes the call give up after 5 seconds.
void SendCommand(HWND window, WPARAM command, LPARAM argument) {
    DWORD_PTR reply = 0;
    SendMessageTimeoutA(window, links::WM_LINKCOMMAND, command, argument, SMTO_ABORTIFHUNG, 5000, &reply);
}

}  // namespace agent_e2e
