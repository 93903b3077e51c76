// The backup worker: a thread that runs backup tasks through the outside backup
// library, one at a time. The user-interface thread reads the task's block when it
// hands a task over, so the worker never touches the task array or the task file.
#pragma once

#include "report_channel.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace agent {

struct BackupJob {
    std::string taskName;
    std::vector<unsigned char> block;  // backup record followed by the task's lists
};

struct BackupOutcome {
    enum class Kind {
        Ran,              // the library returned `result`
        NoEntryPoint,     // the library has no StartTask: the task is dropped silently
        LibraryMissing,   // the library could not be loaded: the worker ends
    };
    std::string taskName;
    Kind kind = Kind::Ran;
    int32_t result = 0;
};

class BackupWorker {
public:
    // `libraryPath`: full path of the backup library. `window` (may be null) gets
    // `doneMessage` posted after each task and the worker-ended command when the
    // thread ends by itself. With a window the library stays loaded until the
    // user-interface thread takes the outcome, so a report the library posted during
    // the call still finds it loaded: posted messages arrive in order.
    BackupWorker(std::string libraryPath, HWND window, UINT doneMessage, DWORD pollMs = 5000);
    ~BackupWorker();
    BackupWorker(const BackupWorker&) = delete;
    BackupWorker& operator=(const BackupWorker&) = delete;

    bool Start();
    bool Running() const { return running_.load(); }
    // A task was handed over and is not finished yet.
    bool Busy() const { return busy_.load(); }
    bool LibraryLoaded() const { return library_.load() != nullptr; }
    HMODULE Library() const { return library_.load(); }
    DWORD ThreadId() const { return threadId_; }
    const std::string& LibraryPath() const { return libraryPath_; }

    // False when the worker is not running or still busy with an earlier task.
    bool HandOver(BackupJob job);
    // Finished tasks, oldest first; called on the user-interface thread, which logs them.
    // Unloads a library the worker left loaded for it, and ends the busy state.
    std::vector<BackupOutcome> TakeFinished();
    // Reports the library handed over while it worked, oldest first (each one also
    // posts `doneMessage`); called on the user-interface thread, which logs them.
    std::vector<BackupReport> TakeReports();
    // Ends the thread after the task under way; waits for it.
    void Stop();

private:
    static DWORD WINAPI ThreadMain(LPVOID self);
    DWORD Loop();
    void Finish(BackupOutcome outcome, HMODULE keptLibrary);
    void Unload(HMODULE library);

    const std::string libraryPath_;
    const HWND window_;
    const UINT doneMessage_;
    const DWORD pollMs_;
    HANDLE thread_ = nullptr;
    HANDLE wake_ = nullptr;
    DWORD threadId_ = 0;
    std::atomic<bool> running_{false};
    std::atomic<bool> busy_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<HMODULE> library_{nullptr};
    std::mutex mutex_;
    bool hasJob_ = false;
    BackupJob job_;
    std::deque<BackupOutcome> finished_;
    std::deque<BackupReport> reports_;
    HMODULE kept_ = nullptr;  // loaded library left for the user-interface thread to free
};

// Event-log number for a finished backup (none for codes the library does not report).
// LibraryMissing maps to the missing-library line.
bool BackupOutcomeLogNumber(const BackupOutcome& outcome, int32_t* number);

}  // namespace agent
