// Finding, closing and re-prioritising running processes by executable name, through
// a process snapshot.
#pragma once

#include "executor_rules.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace agent {

struct FoundProcess {
    uint32_t id = 0;
    std::string exeName;  // as the snapshot gives it
};

class ProcessOps {
public:
    virtual ~ProcessOps() = default;
    // The first process whose executable's file-name part equals `name` in any case.
    virtual bool Find(const std::string& name, FoundProcess* found) = 0;
    // Terminates the first process whose executable name equals `exeName` in any
    // case, with its own exit code; true when the termination succeeded.
    virtual bool Kill(const std::string& exeName) = 0;
    virtual bool SetPriority(uint32_t processId, PriorityChange change) = 0;
};

// The system's own processes.
ProcessOps& SystemProcessOps();

// A process this program started, held by its handle: it, and never another process
// that merely bears the same name, is the one ended later.
class StartedProcess {
public:
    StartedProcess() = default;
    ~StartedProcess() { Keep(nullptr); }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    // Holds `process` from now on (null: none), letting go of the one held before.
    void Keep(HANDLE process);
    bool Running() const;
    DWORD Id() const;
    // Terminates it when it still runs; true once it has ended.
    bool End();

private:
    HANDLE process_ = nullptr;
};

}  // namespace agent
