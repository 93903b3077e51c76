/*
 * Runs a due task according to its kind. RunTask looks the task up by identity, plays its start
 * sound and defers it while confirmation is pending; Dispatch then hands it to one executor per
 * kind. Most executors first finish the scheduler's run, then re-read the task file so the run
 * uses what is on disk now, and then act through the platform, window and process interfaces and
 * log. Backups are handed to a worker whose reports are logged later by LogFinishedBackups. Where
 * a call may pump messages, the task is found again by identity afterwards.
 */
#include "task_executor.h"

#include "core/text_helpers.h"
#include "executor_rules.h"

#include <cstring>

namespace agent {
namespace {

using control::GetBit;
using control::ResetBit;
using control::SetBit;

// Log numbers the executors raise.
constexpr int32_t kLogStartFailed = 0;
constexpr int32_t kLogCannotClose = 7;
constexpr int32_t kLogProcessNotFound = 8;
constexpr int32_t kLogPriorityFailed = 9;
constexpr int32_t kLogNoCleaner = 22;
constexpr int32_t kLogReadError = 23;
constexpr int32_t kLogNoBackupLibrary = 24;
constexpr int32_t kLogAlreadyRunning = 1004;
constexpr int32_t kLogStarted = 2001;
constexpr int32_t kLogAutoClosed = 2002;
constexpr int32_t kLogPrioritySet = 2004;
constexpr int32_t kLogPacking = 2003;
constexpr int32_t kReportPacking = 2;  // a backup report's kind while the archiver packs
constexpr int32_t kLogFinished = 2005;

using StartTaskFn = int32_t(__stdcall*)(const char*, const void*, int32_t);

// Picks the kind's record out of the decoded file's variant; it is null when the file decoded as
// another kind.
template <class Record>
const Record* KindRecord(const TaskFileForRun& file) {
    return std::get_if<Record>(&file.decode.file.kind);
}

// The kind packet and its texts: the bytes after the main packet, as the file holds them.
std::vector<unsigned char> KindBlock(const TaskFileForRun& file) {
    // A file no longer than the main packet has no kind block; a file of the main packet size plus
    // 40 bytes gives a 40-byte block.
    if (file.bytes.size() <= rec::kTaskMainPacketSize) return {};
    return std::vector<unsigned char>(file.bytes.begin() + rec::kTaskMainPacketSize, file.bytes.end());
}

// Stops at the first NUL or at the field's size, whichever comes first, so a fixed field filled to
// its end without a terminator is still read within bounds.
std::string FieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

ExecutorSettings ExecutorSettingsFrom(std::string installFolder, const rec::SettingsRecord& settings) {
    // Any nonzero settings flag counts as on.
    return ExecutorSettings{std::move(installFolder), settings.SoundAfterRun != 0, settings.ShowReportOnRun != 0};
}

TaskFileForRun ReadTaskFileForRun(const std::string& path) {
    TaskFileForRun result;
    // A path that does not exist leaves the status Missing; from here on, every early return
    // reports Unreadable.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return result;
    result.status = TaskFileForRun::Status::Unreadable;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return result;
    LARGE_INTEGER size{};
    // The size is checked against the largest task file before the buffer is allocated, and a
    // larger file is treated as unreadable.
    bool ok = GetFileSizeEx(file, &size) != 0 && size.QuadPart <= static_cast<LONGLONG>(rec::kMaxTaskFileSize);
    if (ok) {
        result.bytes.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        // ReadFile may return fewer bytes than asked, so reading goes on until the buffer is full,
        // a read fails, or a read returns nothing.
        while (ok && done < result.bytes.size()) {
            DWORD got = 0;
            ok = ReadFile(file, result.bytes.data() + done, static_cast<DWORD>(result.bytes.size() - done), &got,
                          nullptr) != 0;
            if (got == 0) break;
            done += got;
        }
        // Trimmed to what was actually read, so a file that shrank during the read is decoded at
        // its shorter length.
        result.bytes.resize(done);
    }
    CloseHandle(file);
    if (!ok) return result;
    result.decode = rec::DecodeTaskFile(result.bytes.data(), result.bytes.size());
    // A decoding failure marks the file Damaged, apart from a file that could not be opened or
    // read.
    result.status = result.decode.ok() ? TaskFileForRun::Status::Loaded : TaskFileForRun::Status::Damaged;
    return result;
}

TaskExecutor::TaskExecutor(TaskList& tasks, Scheduler& scheduler, ExecutorPlatform& platform, TaskWindows& windows,
                           ProcessOps& processes, ExecutorSettings settings)
    : tasks_(tasks),
      scheduler_(scheduler),
      platform_(platform),
      windows_(windows),
      processes_(processes),
      settings_(std::move(settings)) {}

TaskExecutor::~TaskExecutor() {
    if (worker_) worker_->Stop();
    FreeCleaner();
}

void TaskExecutor::Log(const std::string& section, int32_t number, const std::string& extra) {
    platform_.WriteLogLine(section, number, extra);
}

void TaskExecutor::LogStarted(const AgentTaskEntry& task) { Log(task.Name, kLogStarted, platform_.KindName(task.Kind)); }

bool TaskExecutor::ReadFor(const AgentTaskEntry& task, TaskFileForRun& file) {
    file = ReadTaskFileForRun(task.Path);
    // A file rewritten as another kind since the last load is not run as this one.
    if (file.status == TaskFileForRun::Status::Loaded && task.Kind == file.decode.file.main.Kind) return true;
    Log(task.Name, kLogReadError);
    return false;
}

bool TaskExecutor::StartWouldWait(const AgentTaskEntry& task) {
    // Follows the deferrals of RunTask and the executors: an unconfirmed ask-first task waits
    // while a request window is open, a cleaner while the cleaner library is held, and a backup
    // while the worker is busy.
    if (task.AskBeforeRun && !GetBit(task.Run.Flags, run_bit::kConfirmed) && windows_.RequestWindowOpen()) return true;
    if (task.Kind == rec::KindCleaner) return CleanerBusy();
    if (task.Kind == rec::KindBackup) return worker_ && worker_->Busy();
    return false;
}

void TaskExecutor::PlayStartSound(AgentTaskEntry& task) {
    std::string sound = task.StartSound;
    // A named sound that does not exist falls back to the install folder's sound\task.wav, and
    // only when the default sound is switched on.
    if (!platform_.FileExists(sound) && settings_.defaultStartSound)
        sound = settings_.installFolder + "sound\\task.wav";
    // The played bit keeps a task that was deferred for confirmation from sounding again when
    // RunTask is called for it once more.
    if (sound.empty() || !platform_.FileExists(sound) || GetBit(task.Run.Flags, run_bit::kSoundPlayed)) return;
    platform_.PlaySoundFile(sound);
    task.Run.Flags = SetBit(task.Run.Flags, run_bit::kSoundPlayed);
}

RunResult TaskExecutor::RunTask(const TaskIdentity& identity) {
    AgentTaskEntry* task = tasks_.Find(identity.Id);
    // A task no longer in the list, for instance after a reload, ends with no verdict.
    if (task == nullptr) return kRunNoVerdict;
    PlayStartSound(*task);
    // An ask-first task without confirmation is deferred. When a request window is already up, it
    // just waits; otherwise it is marked as awaiting confirmation and its own request window is
    // shown.
    if (task->AskBeforeRun && !GetBit(task->Run.Flags, run_bit::kConfirmed)) {
        if (windows_.RequestWindowOpen()) return kRunDeferred;
        task->Run.Flags = SetBit(task->Run.Flags, run_bit::kAwaitingConfirmation);
        windows_.ShowRequestWindow(IdentityOf(*task));
        return kRunDeferred;
    }
    return Dispatch(*task);
}

RunResult TaskExecutor::Dispatch(AgentTaskEntry& task) {
    switch (task.Kind) {
    case rec::KindMessage: return RunMessage(task);
    case rec::KindBackup: return RunBackup(task);
    case rec::KindCleaner: return RunCleaner(task);
    case rec::KindSwitchOff: return RunSwitchOff(task);
    case rec::KindLoadFile: return RunLoadFile(task);
    case rec::KindAlarm: return RunAlarm(task);
    case rec::KindWallpaper: return RunWallpaper(task);
    case rec::KindFindProcess: return RunFindProcess(task);
    default:
        // An unknown kind only has its run finished, without a verdict.
        scheduler_.FinishTaskRun(task);
        return kRunNoVerdict;
    }
}

RunResult TaskExecutor::RunMessage(AgentTaskEntry& task) {
    // The run is finished before the file is read, so a read failure still leaves the run closed.
    scheduler_.FinishTaskRun(task);
    TaskFileForRun file;
    if (!ReadFor(task, file)) return kRunFailed;
    const TaskIdentity identity = IdentityOf(task);
    windows_.PresentMessage(identity, *KindRecord<rec::MessageTaskRecord>(file), file.decode.file.extra);
    Log(identity.Name, kLogStarted, platform_.KindName(rec::KindMessage));
    return kRunSucceeded;
}

bool TaskExecutor::StartBackupWorker() {
    // Without the library file no worker is made; an existing worker is kept, and Start is called
    // on it again.
    if (!platform_.FileExists(BackupLibraryPath())) return false;
    if (!worker_) worker_ = std::make_unique<BackupWorker>(BackupLibraryPath(), backupWindow_, backupDoneMessage_);
    return worker_->Start();
}

void TaskExecutor::SetBackupWindow(HWND window, UINT doneMessage) {
    backupWindow_ = window;
    backupDoneMessage_ = doneMessage;
}

RunResult TaskExecutor::RunBackup(AgentTaskEntry& task) {
    // A busy worker defers the task before its run is finished, so the run stays open.
    if (worker_ && worker_->Busy()) return kRunDeferred;
    scheduler_.FinishTaskRun(task);
    // The worker is started here too when the library came after start-up or the worker
    // ended: a backup is never handed to nobody.
    if (!platform_.FileExists(BackupLibraryPath()) || !StartBackupWorker()) {
        Log(task.Name, kLogNoBackupLibrary);
        return kRunFailed;
    }
    // The block is read now, so an after-run action may remove the file at once.
    TaskFileForRun file;
    if (!ReadFor(task, file)) return kRunFailed;
    worker_->HandOver({task.Name, KindBlock(file)});
    // The worker logs the outcome; the run itself has no verdict yet.
    return kRunFailed;
}

void TaskExecutor::LogFinishedBackups() {
    if (!worker_) return;
    // Reports queued from the library are logged first. The packing kind logs the packing line;
    // any other kind logs the finished line with the backup kind's name.
    for (const BackupReport& report : worker_->TakeReports()) {
        if (report.kind == kReportPacking) {
            Log(report.text, kLogPacking);
        } else {
            Log(report.text, kLogFinished, platform_.KindName(rec::KindBackup));
        }
    }
    for (const BackupOutcome& outcome : worker_->TakeFinished()) {
        int32_t number = 0;
        // An outcome with no log number is passed over, and only the finished number carries the
        // kind's name.
        if (!BackupOutcomeLogNumber(outcome, &number)) continue;
        Log(outcome.taskName, number, number == kLogFinished ? platform_.KindName(rec::KindBackup) : std::string());
    }
}

HMODULE TaskExecutor::LoadCleaner() {
    // Returns null both when loading fails and when the library is already held, so a caller never
    // gets a handle that another run is using.
    if (cleaner_ != nullptr) return nullptr;
    cleaner_ = LoadLibraryA(CleanerPath().c_str());
    return cleaner_;
}

void TaskExecutor::FreeCleaner() {
    if (cleaner_ == nullptr) return;
    FreeLibrary(cleaner_);
    cleaner_ = nullptr;
}

RunResult TaskExecutor::RunCleaner(AgentTaskEntry& task) {
    if (CleanerBusy()) return kRunDeferred;
    scheduler_.FinishTaskRun(task);
    const TaskIdentity identity = IdentityOf(task);
    HMODULE cleaner = LoadCleaner();
    if (cleaner == nullptr) {
        Log(identity.Name, kLogNoCleaner);
        return kRunFailed;
    }
    TaskFileForRun file;
    auto startTask = reinterpret_cast<StartTaskFn>(GetProcAddress(cleaner, "StartTask"));
    // When the file cannot be read or the library has no StartTask export, the library is released
    // at once so the busy flag clears.
    if (!ReadFor(task, file) || startTask == nullptr) {
        FreeCleaner();
        return kRunFailed;
    }
    std::vector<unsigned char> block = KindBlock(file);
    // The cleaner runs its window and message loop here; ticks keep coming meanwhile, and
    // the task list may be reloaded, so `task` is not used past this call.
    const int32_t result = startTask("", block.data(), static_cast<int32_t>(block.size()));
    FreeCleaner();
    // Only a StartTask result of 1 counts as success and is logged as finished.
    if (result != 1) return kRunFailed;
    Log(identity.Name, kLogFinished, platform_.KindName(rec::KindCleaner));
    return kRunSucceeded;
}

RunResult TaskExecutor::RunSwitchOff(AgentTaskEntry& task) {
    scheduler_.FinishTaskRun(task);
    TaskFileForRun file;
    if (!ReadFor(task, file)) return kRunFailed;
    const rec::SwitchOffTaskRecord& record = *KindRecord<rec::SwitchOffTaskRecord>(file);
    LogStarted(task);
    // Action 0 is taken as mode 1. Modes 1 to 4 reach the platform; any other value shuts nothing
    // down, and the run still returns succeeded.
    const uint8_t mode = record.Action == 0 ? 1 : record.Action;
    if (mode >= 1 && mode <= 4) platform_.ShutDown(record.Force != 0, mode);
    return kRunSucceeded;
}

RunResult TaskExecutor::CloseWatchedProgram(AgentTaskEntry& task, const rec::LoadFileTaskRecord& record) {
    // The program is searched for by the file-name part of the record's path, and it is killed by
    // the executable name the search returned.
    const std::string fileName(FileNamePart(FieldText(record.FilePath, sizeof(record.FilePath))));
    FoundProcess found;
    if (processes_.Find(fileName, &found)) {
        const bool closed = processes_.Kill(found.exeName);
        Log(task.Name, closed ? kLogAutoClosed : kLogCannotClose, Quoted(FileNamePart(found.exeName)));
    } else {
        Log(task.Name, kLogProcessNotFound, Quoted(fileName));
    }
    // Undoes the series armed by RunLoadFile: the repeat is stopped, the run flags are cleared,
    // and the auto-close and informational bits are dropped before the run is finished.
    task.RepeatActive = 0;
    task.Run.Flags = 0;
    task.WatchFlags = ResetBit(ResetBit(task.WatchFlags, watch_bit::kAutoClose), watch_bit::kInformational);
    scheduler_.FinishTaskRun(task);
    return kRunWatchedClosed;
}

RunResult TaskExecutor::RunLoadFile(AgentTaskEntry& task) {
    TaskFileForRun file;
    if (!ReadFor(task, file)) {
        scheduler_.FinishTaskRun(task);
        return kRunFailed;
    }
    const rec::LoadFileTaskRecord& record = *KindRecord<rec::LoadFileTaskRecord>(file);
    // A set auto-close bit means this start is the closing start armed by an earlier run.
    if (GetBit(task.WatchFlags, watch_bit::kAutoClose)) return CloseWatchedProgram(task, record);

    const std::string path = FieldText(record.FilePath, sizeof(record.FilePath));
    const std::string fileName(FileNamePart(path));
    // With OnlyIfNotRunning, a program already running is not started again; the run ends with no
    // verdict and a log line.
    if (record.OnlyIfNotRunning && processes_.Find(fileName, nullptr)) {
        scheduler_.FinishTaskRun(task);
        Log(task.Name, kLogAlreadyRunning, Quoted(fileName));
        return kRunNoVerdict;
    }
    LogStarted(task);
    // The shell may pump messages (DDE, an "Open with" dialog), and a tick in there may
    // reload the task list: from here on the task goes by its identity.
    const TaskIdentity identity = IdentityOf(task);
    const int32_t started = platform_.ExecuteFile(path, FieldText(record.Parameters, sizeof(record.Parameters)),
                                                  std::string(FolderPart(path)), ShowCommandFor(record.ShowMode));
    // A result of 32 or less is a failure. The task is then looked up again by identity, because
    // the list may have been reloaded during the call.
    if (started <= 32) {
        Log(identity.Name, kLogStartFailed, StartFailureText(platform_.SystemErrorText(started), path));
        if (AgentTaskEntry* live = tasks_.Find(identity.Id)) scheduler_.FinishTaskRun(*live);
        return kRunNoVerdict;
    }
    FoundProcess found;
    // Every choice of the list (1 to 4, "unchanged" among them) gets its step and its
    // line; a record without a choice leaves the program alone.
    const PriorityChange priority = PriorityChangeFor(record.Priority);
    const bool priorityChosen = record.Priority >= 1 && record.Priority <= 4;
    if (priorityChosen && processes_.Find(fileName, &found)) {
        const bool set = processes_.SetPriority(found.id, priority);
        Log(identity.Name, set ? kLogPrioritySet : kLogPriorityFailed, Quoted(FileNamePart(found.exeName)));
    }
    // Looked up again after the shell call; if the task is gone, nothing is armed or finished.
    AgentTaskEntry* live = tasks_.Find(identity.Id);
    if (record.AutoCloseMinutes > 0 && IsExePath(path) && live != nullptr) {
        // The closing start comes through the repeat fields. Two repeats are armed: the due
        // test ends a series when its count reaches 0 and would mark the task finished
        // before the closing start; the close branch ends the series itself.
        const ClockTime now = platform_.Now();
        live->RepeatActive = 1;
        live->RepeatStarted = 1;
        live->RepeatsLeft = 2;
        // The delay is split into hours and minutes and added to the current time; for example,
        // 135 minutes become 2 hours and 15 minutes.
        AddMinutes(*live, record.AutoCloseMinutes / 60, record.AutoCloseMinutes % 60, now.minute, now.hour);
        live->Run.Flags = ResetBit(ResetBit(live->Run.Flags, run_bit::kAwaitingConfirmation), run_bit::kPending);
        live->WatchFlags = SetBit(SetBit(live->WatchFlags, watch_bit::kAutoClose), watch_bit::kInformational);
        // The run is not finished here, so the task stays armed for its closing start.
        return kRunSucceeded;
    }
    if (live != nullptr) scheduler_.FinishTaskRun(*live);
    return kRunNoVerdict;
}

RunResult TaskExecutor::RunAlarm(AgentTaskEntry& task) {
    scheduler_.FinishTaskRun(task);
    TaskFileForRun file;
    if (!ReadFor(task, file)) return kRunFailed;
    windows_.ShowAlarmWindow(IdentityOf(task), *KindRecord<rec::AlarmTaskRecord>(file));
    LogStarted(task);
    return kRunSucceeded;
}

RunResult TaskExecutor::RunWallpaper(AgentTaskEntry& task) {
    scheduler_.FinishTaskRun(task);
    TaskFileForRun file;
    if (!ReadFor(task, file)) return kRunFailed;
    const rec::WallpaperTaskRecord& record = *KindRecord<rec::WallpaperTaskRecord>(file);
    // A random wallpaper takes the record's folder and its proportional choice; a fixed one takes
    // the file and is never proportional.
    if (record.Random)
        ApplyWallpaperTask(platform_, FieldText(record.Folder, sizeof(record.Folder)), true, record.ProportionalOnly != 0);
    else
        ApplyWallpaperTask(platform_, FieldText(record.File, sizeof(record.File)), false, false);
    LogStarted(task);
    return kRunSucceeded;
}

RunResult TaskExecutor::RunFindProcess(AgentTaskEntry& task) {
    scheduler_.FinishTaskRun(task);
    TaskFileForRun file;
    if (!ReadFor(task, file)) return kRunFailed;
    const rec::FindProcessTaskRecord& record = *KindRecord<rec::FindProcessTaskRecord>(file);
    const std::string name = FieldText(record.ProcessName, sizeof(record.ProcessName));
    // Actions 0 and 1 close the process, 2 and 3 only test whether it is running (succeeded when
    // found), and any other value does nothing.
    switch (record.Action) {
    case 0:
    case 1:
        // Protected names are never killed. A process that is not running is logged and counts as
        // success.
        if (IsProtectedProcessName(name)) return kRunNoVerdict;
        if (!processes_.Find(name, nullptr)) {
            Log(task.Name, kLogProcessNotFound, name);
            return kRunSucceeded;
        }
        if (!processes_.Kill(name)) {
            Log(task.Name, kLogCannotClose, name);
            return kRunNoVerdict;
        }
        // A successful close is logged as a start only when the settings ask for it.
        if (settings_.logNormalStarts) LogStarted(task);
        return kRunNoVerdict;
    case 2:
    case 3:
        return processes_.Find(name, nullptr) ? kRunSucceeded : kRunNoVerdict;
    default:
        return kRunNoVerdict;
    }
}

}  // namespace agent
