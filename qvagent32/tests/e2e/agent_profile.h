// A prepared profile for running the real agent under Wine: an install folder with the
// agent, control.dll and a recording stand-in for the main program; task folders; the
// registry values the agent reads; fake main-program and messenger windows.
#pragma once

#include "../test_support.h"
#include "records/task_file.h"

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace agent_e2e {

// A stand-in window process (link_peer.exe) whose log records what it receives.
class LinkPeer {
public:
    // `hung`: its window never answers (its thread never serves its messages).
    LinkPeer(const agent_test::TempFolder& folder, const char* role, bool hung = false);
    ~LinkPeer();
    LinkPeer(const LinkPeer&) = delete;
    LinkPeer& operator=(const LinkPeer&) = delete;
    bool Start();
    std::vector<std::string> Lines() const;
    // Waits until a line starting with `prefix` is logged; returns it ("" on time-out).
    std::string WaitFor(const std::string& prefix, DWORD timeoutMs = 5000) const;
    bool Ended(DWORD waitMs) const;
    // Ends its process at once, as a crash or a kill would (a stopped one too).
    void Kill();
    // Its log file, a path only its command line holds.
    const std::string& LogPath() const { return log_; }

private:
    std::string role_;
    std::string log_;
    bool hung_ = false;
    PROCESS_INFORMATION info_ = {};
};

class AgentProfile {
public:
    // `withSettings`: an options record exists (so this is not the first run).
    explicit AgentProfile(bool withSettings = true);
    // Rewrites the options record with one byte changed, or with these bytes set to 1.
    void SetOptionByte(std::size_t offset, unsigned char value) const;
    void SetOptionsOn(std::initializer_list<std::size_t> offsets) const;
    ~AgentProfile();
    AgentProfile(const AgentProfile&) = delete;
    AgentProfile& operator=(const AgentProfile&) = delete;

    const std::string& install() const { return install_; }
    const std::string& tasks() const { return tasks_; }
    const agent_test::TempFolder& temp() const { return temp_; }

    // Copies a file of the build's bin folder into the install folder, maybe renamed.
    bool Install(const std::string& binName, const std::string& asName = "") const;

    // Starts an agent process from the install folder; true once its window exists.
    bool StartAgent();
    // Starts one more agent and waits for it to end; its exit code or -1.
    int RunSecondAgent(DWORD timeoutMs = 5000) const;
    HWND AgentWindow() const;
    // The running agent's process (the test started it), or null.
    HANDLE AgentProcess() const { return agent_.hProcess; }
    // Asks the agent to quit and waits for its end; kills it if it stays.
    bool StopAgent(DWORD timeoutMs = 5000);
    bool AgentEnded(DWORD waitMs) const;

    // Lines of the install folder's "started.log" (program name|arguments).
    std::vector<std::string> Started() const;
    std::string WaitForStart(const std::string& line, DWORD timeoutMs = 5000) const;

private:
    agent_test::TempFolder temp_;
    std::string install_;
    std::string tasks_;
    PROCESS_INFORMATION agent_ = {};
};

std::string BinFolder();
std::vector<std::string> ReadLines(const std::string& path);

// Writes the task as "<name>.tsk" into the folder.
bool WriteTask(const std::string& folder, const std::string& name, const rec::TaskFile& file);
// A task that starts from today, only when it is run now.
void StartsTodayWhenRunNow(rec::TaskFile& file);

// Bytes as lower-case hex, two digits each.
std::string Hex(const void* data, std::size_t size);
// Sends a link command to the agent's window, waiting at most 5 s for it.
void SendCommand(HWND window, WPARAM command, LPARAM argument);

// Registry helpers on the real registry of the test's own prefix.
bool SetRegistryString(HKEY root, const char* key, const char* name, const std::string& value);
bool SetRegistryDword(HKEY root, const char* key, const char* name, DWORD value);
bool SetRegistryBinary(HKEY root, const char* key, const char* name, const void* data, DWORD size);
void DeleteRegistryValue(HKEY root, const char* key, const char* name);
std::string RegistryString(HKEY root, const char* key, const char* name);
bool RegistryDword(HKEY root, const char* key, const char* name, DWORD* value);

// Waits (pumping this thread's messages) until `done` holds.
template <class Done>
bool WaitUntil(Done&& done, DWORD timeoutMs = 5000) {
    return agent_test::PumpUntil(done, timeoutMs);
}

constexpr const char* kOptionsKey = "Software\\Corvel Corporation\\Bellomiron\\Options";
constexpr const char* kTaskIndexKey = "Software\\Corvel Corporation\\Bellomiron\\Task";
constexpr const char* kPolicyKey = "SYSTEM\\^Options";

}  // namespace agent_e2e
