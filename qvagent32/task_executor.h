// Runs one task through the executor of its kind, then its after-run action and the
// tasks chained to it. Everything a test must not really do, or must watch, goes through
// ExecutorPlatform, TaskWindows and ProcessOps.
#pragma once

#include "backup_worker.h"
#include "core/scheduler.h"
#include "core/task_list.h"
#include "process_ops.h"
#include "records/settings_record.h"
#include "records/task_file.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace agent {

// The system as the executors use it.
class ExecutorPlatform {
public:
    virtual ~ExecutorPlatform() = default;
    virtual bool FileExists(const std::string& path) = 0;
    virtual void PlaySoundFile(const std::string& path) = 0;
    // The result of ShellExecute: above 32 when the file was started.
    virtual int32_t ExecuteFile(const std::string& file, const std::string& parameters, const std::string& folder,
                                int32_t showCommand) = 0;
    virtual std::string SystemErrorText(int32_t code) = 0;
    // Mode 1 shut down, 2 reboot, 3 stand by, 4 log off.
    virtual void ShutDown(bool force, uint8_t mode) = 0;
    // A kind's name in the agent's language.
    virtual std::string KindName(int32_t kind) = 0;
    // Sends a link command to the main program, or starts it with `verb`.
    virtual bool NotifyMainProgram(int32_t command, int32_t argument, const char* verb) = 0;
    // Switches a task on or off in memory and in the task index.
    virtual void SetTaskEnabled(const std::string& name, bool enabled) = 0;
    // One event-log line with the task's status.
    virtual void WriteLogLine(const std::string& section, int32_t number, const std::string& extra) = 0;
    virtual ClockTime Now() = 0;
};

// The windows some executors open.
class TaskWindows {
public:
    virtual ~TaskWindows() = default;
    virtual bool RequestWindowOpen() = 0;
    virtual void ShowRequestWindow(const TaskIdentity& task) = 0;
    // Shows the alarm window; an alarm already ringing keeps ringing and only comes up.
    virtual void ShowAlarmWindow(const TaskIdentity& task, const rec::AlarmTaskRecord& alarm) = 0;
    // Shows a message task's text and sends it on through the messenger.
    virtual void PresentMessage(const TaskIdentity& task, const rec::MessageTaskRecord& message,
                                const rec::TaskExtraData& texts) = 0;
};

struct ExecutorSettings {
    std::string installFolder;  // with a trailing backslash
    bool defaultStartSound = false;  // sound\task.wav when a task names no sound
    bool logNormalStarts = false;    // a closed process is logged as a start
};

// The executors' options from the agent's copy of "Settings".
ExecutorSettings ExecutorSettingsFrom(std::string installFolder, const rec::SettingsRecord& settings);

// A task file read for a run: the decoded file and its bytes.
struct TaskFileForRun {
    enum class Status { Loaded, Missing, Unreadable, Damaged } status = Status::Missing;
    rec::TaskFileDecode decode;
    std::vector<unsigned char> bytes;
};
TaskFileForRun ReadTaskFileForRun(const std::string& path);

class TaskExecutor {
public:
    TaskExecutor(TaskList& tasks, Scheduler& scheduler, ExecutorPlatform& platform, TaskWindows& windows,
                 ProcessOps& processes, ExecutorSettings settings);
    ~TaskExecutor();

    // What the tick asks of the executors.
    RunResult RunTask(const TaskIdentity& task);
    bool StartWouldWait(const AgentTaskEntry& task);
    void AfterRunActions(const TaskIdentity& task, bool succeeded);

    // Marks the task of that name to start at the next tick; logs when none has it.
    bool RunTaskNow(const std::string& name);

    // The cleaner library, loaded only while a cleaning run or the interactive cleaner
    // is under way; its handle is the busy flag.
    bool CleanerBusy() const { return cleaner_ != nullptr; }
    HMODULE LoadCleaner();
    void FreeCleaner();

    // The backup worker (none until the backup library is there). `window` gets
    // `doneMessage` when a backup ends or the library reports; the handler calls
    // LogFinishedBackups.
    void SetBackupWindow(HWND window, UINT doneMessage);
    bool StartBackupWorker();
    BackupWorker* Worker() { return worker_.get(); }
    void LogFinishedBackups();

    void SetSettings(ExecutorSettings settings) { settings_ = std::move(settings); }
    const ExecutorSettings& Settings() const { return settings_; }

private:
    RunResult Dispatch(AgentTaskEntry& task);
    void PlayStartSound(AgentTaskEntry& task);
    RunResult RunMessage(AgentTaskEntry& task);
    RunResult RunBackup(AgentTaskEntry& task);
    RunResult RunCleaner(AgentTaskEntry& task);
    RunResult RunSwitchOff(AgentTaskEntry& task);
    RunResult RunLoadFile(AgentTaskEntry& task);
    RunResult CloseWatchedProgram(AgentTaskEntry& task, const rec::LoadFileTaskRecord& record);
    RunResult RunAlarm(AgentTaskEntry& task);
    RunResult RunWallpaper(AgentTaskEntry& task);
    RunResult RunFindProcess(AgentTaskEntry& task);
    // Reads the task's file; a failure is logged (23) and false.
    bool ReadFor(const AgentTaskEntry& task, TaskFileForRun& file);
    void Log(const std::string& section, int32_t number, const std::string& extra = std::string());
    void LogStarted(const AgentTaskEntry& task);
    std::string BackupLibraryPath() const { return settings_.installFolder + "tarnel.dll"; }
    std::string CleanerPath() const { return settings_.installFolder + "dunvcl.dll"; }

    TaskList& tasks_;
    Scheduler& scheduler_;
    ExecutorPlatform& platform_;
    TaskWindows& windows_;
    ProcessOps& processes_;
    ExecutorSettings settings_;
    HMODULE cleaner_ = nullptr;
    HWND backupWindow_ = nullptr;
    UINT backupDoneMessage_ = 0;
    std::unique_ptr<BackupWorker> worker_;
};

// Writes the wallpaper values to the options and asks the main program to apply them.
void ApplyWallpaperTask(ExecutorPlatform& platform, const std::string& path, bool random, bool proportional);

// Moves a file to the Recycle Bin; true when the shell did it.
bool RecycleTaskFile(const std::string& path);

}  // namespace agent
