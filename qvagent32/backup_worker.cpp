/*
 * Runs backup tasks one at a time on a worker thread. The user-interface thread hands over a job
 * with HandOver, which signals an auto-reset event. The loop wakes on that event or every pollMs_,
 * loads the library, opens the report channel and calls its StartTask export. Outcomes and library
 * reports queue under one mutex, and the window is told to collect them with TakeFinished and
 * TakeReports. With a window the library stays loaded, and busy_ stays set, until TakeFinished
 * frees it, so a new job cannot start before that.
 */
#include "backup_worker.h"

#include "executor_rules.h"
#include "links/links.h"

namespace agent {
namespace {

using StartTaskFn = int32_t(__stdcall*)(const char*, const void*, int32_t);

}  // namespace

BackupWorker::BackupWorker(std::string libraryPath, HWND window, UINT doneMessage, DWORD pollMs)
    : libraryPath_(std::move(libraryPath)), window_(window), doneMessage_(doneMessage), pollMs_(pollMs) {}

// Stop comes first so the thread no longer waits on wake_ when the event handle is closed.
BackupWorker::~BackupWorker() {
    Stop();
    if (wake_ != nullptr) CloseHandle(wake_);
}

bool BackupWorker::Start() {
    if (running_.load()) return true;
    // A thread that ended by itself (library missing) left its handle open; it is joined and
    // closed before a new thread replaces it.
    if (thread_ != nullptr) {  // an earlier thread ended by itself
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    // Auto-reset, so each SetEvent wakes one wait and then clears; the event is made once and
    // reused on restarts.
    if (wake_ == nullptr) wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (wake_ == nullptr) return false;
    stopping_ = false;
    // Set before the thread exists, so a thread that quickly finds the library missing and clears
    // running_ is not overwritten afterwards.
    running_ = true;
    thread_ = CreateThread(nullptr, 0, &BackupWorker::ThreadMain, this, 0, &threadId_);
    if (thread_ == nullptr) {
        running_ = false;
        return false;
    }
    SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
    return true;
}

bool BackupWorker::HandOver(BackupJob job) {
    // busy_ stays true until the outcome is taken, so a second job can never overwrite job_ while
    // one is waiting or running.
    if (!running_.load() || busy_.load()) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = std::move(job);
        hasJob_ = true;
    }
    busy_ = true;
    // Wakes the loop at once instead of after up to pollMs_.
    SetEvent(wake_);
    return true;
}

std::vector<BackupOutcome> BackupWorker::TakeFinished() {
    std::vector<BackupOutcome> out;
    HMODULE kept = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        out.assign(finished_.begin(), finished_.end());
        finished_.clear();
        kept = kept_;
        kept_ = nullptr;
    }
    // busy_ is cleared here only when a library was kept; otherwise Finish already cleared it.
    // FreeLibrary runs outside the lock.
    if (kept != nullptr) {
        Unload(kept);
        busy_ = false;
    }
    return out;
}

std::vector<BackupReport> BackupWorker::TakeReports() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<BackupReport> out(reports_.begin(), reports_.end());
    reports_.clear();
    return out;
}

void BackupWorker::Unload(HMODULE library) {
    // library_ is cleared before freeing, so LibraryLoaded() is already false while the library
    // unloads.
    library_ = nullptr;
    FreeLibrary(library);
    report_channel::Close();
}

void BackupWorker::Stop() {
    if (thread_ != nullptr) {
        stopping_ = true;
        SetEvent(wake_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
        running_ = false;
    }
    // Frees a library kept for an outcome the user-interface thread never took; the outcomes
    // themselves stay queued.
    if (kept_ != nullptr) {
        Unload(kept_);
        kept_ = nullptr;
        busy_ = false;
    }
}

DWORD WINAPI BackupWorker::ThreadMain(LPVOID self) { return static_cast<BackupWorker*>(self)->Loop(); }

void BackupWorker::Finish(BackupOutcome outcome, HMODULE keptLibrary) {
    {
        // kept_ is stored under the same lock as the outcome, so TakeFinished always sees both
        // together.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(outcome));
        kept_ = keptLibrary;
    }
    if (keptLibrary == nullptr) busy_ = false;
    if (window_ != nullptr) PostMessageA(window_, doneMessage_, 0, 0);
}

DWORD BackupWorker::Loop() {
    DWORD exitCode = 0;
    while (!stopping_.load()) {
        // A timeout with no job just loops; the continue below also releases the lock.
        WaitForSingleObject(wake_, pollMs_);
        if (stopping_.load()) break;
        BackupJob job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!hasJob_) continue;
            job = std::move(job_);
            hasJob_ = false;
        }
        HMODULE library = LoadLibraryA(libraryPath_.c_str());
        if (library == nullptr) {
            // The library went away after start-up: this task cannot run, nor can later ones
            // until the executor starts the worker again.
            running_ = false;
            // The task is still reported as an outcome, and the thread returns without waiting for
            // Stop.
            Finish({job.taskName, BackupOutcome::Kind::LibraryMissing, 0}, nullptr);
            if (window_ != nullptr) PostMessageA(window_, links::WM_LINKCOMMAND, links::CmdWorkerEnded, links::kWorkerEndedTag);
            return exitCode;
        }
        library_ = library;
        // The library's reports come through the channel, never as an address posted to
        // the window.
        report_channel::Open(library, [this](BackupReport report) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reports_.push_back(std::move(report));
            }
            if (window_ != nullptr) PostMessageA(window_, doneMessage_, 0, 0);
        });
        auto startTask = reinterpret_cast<StartTaskFn>(GetProcAddress(library, "StartTask"));
        // Stays NoEntryPoint unless the export is found.
        BackupOutcome outcome{job.taskName, BackupOutcome::Kind::NoEntryPoint, 0};
        if (startTask != nullptr) {
            outcome.kind = BackupOutcome::Kind::Ran;
            outcome.result = startTask(job.taskName.c_str(), job.block.data(), static_cast<int32_t>(job.block.size()));
            // The thread's exit code follows the last task that ran: 1 when StartTask returned
            // nonzero.
            exitCode = outcome.result != 0 ? 1 : 0;
        }
        if (window_ != nullptr) {
            // With a window, the library is handed to TakeFinished, so reports posted during the
            // call are read while it is still loaded.
            Finish(std::move(outcome), library);  // freed by TakeFinished
        } else {
            Unload(library);
            Finish(std::move(outcome), nullptr);
        }
    }
    running_ = false;
    return exitCode;
}

// Leaves *number untouched and returns false for NoEntryPoint and for results that
// BackupResultLogNumber does not map.
bool BackupOutcomeLogNumber(const BackupOutcome& outcome, int32_t* number) {
    switch (outcome.kind) {
    case BackupOutcome::Kind::LibraryMissing: *number = 24; return true;
    case BackupOutcome::Kind::NoEntryPoint: return false;
    case BackupOutcome::Kind::Ran: {
        const auto mapped = BackupResultLogNumber(outcome.result);
        if (!mapped) return false;
        *number = *mapped;
        return true;
    }
    }
    // Reached only for a kind value outside the enum.
    return false;
}

}  // namespace agent
