// A program that stops answering, as the system sees one: its Wine process stopped by
// SIGSTOP, and let go on by SIGCONT when the test is done with it. Wine shows each Windows
// process as a Unix process whose command line is the Windows one, so the process is
// found by a text only its own command line holds (a path in the test's temporary
// folder); the signals go to that process id alone.
#pragma once

#include "testing/file_text.h"

#include <windows.h>

#include <string>

namespace testing_support {

// The Unix process whose command line holds `text`; empty when none does.
inline std::string UnixProcessWith(const std::string& text) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return {};
    std::string found;
    do {
        const std::string name = entry.cFileName;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string commandLine = FileText("Z:\\proc\\" + name + "\\cmdline");
        for (char& c : commandLine) {
            if (c == '\0') c = ' ';
        }
        if (commandLine.find(text) != std::string::npos) found = name;
    } while (found.empty() && FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

// The state letter of a Unix process ('T' when stopped), or '?' when it is gone.
inline char UnixProcessState(const std::string& pid) {
    const std::string stat = FileText("Z:\\proc\\" + pid + "\\stat");
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() ? stat[nameEnd + 2] : '?';
}

// Sends the signal and waits until the process shows it took it.
inline bool SignalUnixProcess(const std::string& pid, const char* signal, bool stopped) {
    // Wine runs a Unix program it is handed as it runs a Windows one.
    std::string command = std::string("Z:\\bin\\kill -") + signal + " " + pid;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    for (int i = 0; i < 500; ++i) {
        const char state = UnixProcessState(pid);
        if (state == '?' || (state == 'T') == stopped) return state != '?';
        Sleep(10);
    }
    return false;
}

class StoppedProcess {
public:
    explicit StoppedProcess(const std::string& commandLineText) : pid_(UnixProcessWith(commandLineText)) {
        stopped_ = !pid_.empty() && SignalUnixProcess(pid_, "STOP", true);
    }
    ~StoppedProcess() { Resume(); }
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

    bool Stopped() const { return stopped_; }
    void Resume() {
        if (stopped_) SignalUnixProcess(pid_, "CONT", false);
        stopped_ = false;
    }

private:
    std::string pid_;
    bool stopped_ = false;
};

}  // namespace testing_support
