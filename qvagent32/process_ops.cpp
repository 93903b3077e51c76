/*
 * Looks processes up in a fresh toolhelp snapshot for each call, matching executable names
 * case-insensitively, then opens the matching process by id to terminate it or change its priority
 * class. One static Win32ProcessOps serves every caller. StartedProcess instead keeps the handle
 * of a process the program launched, so ending it never reaches another process of the same name.
 */
#include "process_ops.h"

#include <windows.h>
#include <tlhelp32.h>

#include "handles/owned_handle.h"

namespace agent {
namespace {

// Calls `match` for each process of a fresh snapshot until it returns true.
template <class Match>
bool WalkProcesses(Match&& match) {
    suite::OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
        // The last byte is forced to '\0' so the name compares as a C string even if the entry
        // filled the array.
        entry.szExeFile[sizeof(entry.szExeFile) - 1] = '\0';
        if (match(entry)) return true;
    }
    return false;
}

class Win32ProcessOps : public ProcessOps {
public:
    bool Find(const std::string& name, FoundProcess* found) override {
        const std::string wanted = LowerAscii(name);
        return WalkProcesses([&](const PROCESSENTRY32& entry) {
            // Find compares only the file-name part in lower case; Kill below compares the whole
            // snapshot name in upper case.
            if (LowerAscii(FileNamePart(entry.szExeFile)) != wanted) return false;
            if (found != nullptr) {
                found->id = entry.th32ProcessID;
                found->exeName = entry.szExeFile;
            }
            return true;
        });
    }

    bool Kill(const std::string& exeName) override {
        const std::string wanted = UpperAscii(exeName);
        DWORD processId = 0;
        const bool matched = WalkProcesses([&](const PROCESSENTRY32& entry) {
            if (UpperAscii(entry.szExeFile) != wanted) return false;
            processId = entry.th32ProcessID;
            return true;
        });
        // Only the first match is terminated; with no match nothing is opened.
        if (!matched) return false;
        suite::OwnedHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, processId));
        if (!process) return false;
        DWORD exitCode = 0;
        // The process ends with whatever exit code this query reported for it.
        GetExitCodeProcess(process.get(), &exitCode);
        return TerminateProcess(process.get(), exitCode) != 0;
    }

    bool SetPriority(uint32_t processId, PriorityChange change) override {
        DWORD priorityClass = 0;
        switch (change) {
        case PriorityChange::Realtime: priorityClass = REALTIME_PRIORITY_CLASS; break;
        case PriorityChange::High: priorityClass = HIGH_PRIORITY_CLASS; break;
        case PriorityChange::Idle: priorityClass = IDLE_PRIORITY_CLASS; break;
        // No change returns true without opening the process.
        case PriorityChange::Unchanged: return true;
        }
        suite::OwnedHandle process(OpenProcess(PROCESS_SET_INFORMATION, FALSE, processId));
        return process && SetPriorityClass(process.get(), priorityClass) != 0;
    }
};

}  // namespace

ProcessOps& SystemProcessOps() {
    static Win32ProcessOps ops;
    return ops;
}

void StartedProcess::Keep(HANDLE process) {
    if (process_ != nullptr) CloseHandle(process_);
    process_ = process;
}

bool StartedProcess::Running() const {
    // A zero wait only polls: WAIT_TIMEOUT means still running; no handle counts as not running.
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

DWORD StartedProcess::Id() const { return process_ != nullptr ? GetProcessId(process_) : 0; }

bool StartedProcess::End() {
    // With no handle held, or a process already ended, this is true without terminating anything.
    if (!Running()) return true;
    TerminateProcess(process_, 0);
    // Waits up to 5000 ms; false when it has not ended by then or the wait fails.
    return WaitForSingleObject(process_, 5000) == WAIT_OBJECT_0;
}

}  // namespace agent
