// Wires the shell to the task store, the scheduler, the executors and the event log:
// the scheduler's and the executors' call-outs land here, on the real system.
#include "agent_core_bridge.h"

#include "agent_links.h"
#include "agent_options.h"
#include "records/registry_names.h"
#include "agent_task_store.h"
#include "task_store.h"
#include "agent_ui_hooks.h"
#include "windows/reminder_box.h"
#include "windows/report_window.h"
#include "windows/tools_window.h"
#include "windows/window_kit.h"
#include "core/event_log.h"
#include "event_log_writer.h"
#include "core/scheduler.h"
#include "core/task_list.h"
#include "executor_rules.h"
#include "links/links.h"
#include "messenger_outbox.h"
#include "process_ops.h"
#include "system_platform.h"
#include "task_executor.h"

#include <mmsystem.h>

#include <cstring>
#include <memory>

namespace agent::core {

namespace {

class AgentHost;
class AgentWindows;

// The bridge functions reach every component through this one object. log is built from tasks, so
// tasks must stay declared first. The pointers stay null until Start, which is why most functions
// test scheduler or executor before using them.
struct Core {
    TaskList tasks;
    EventLogWriter log{tasks};
    std::unique_ptr<AgentHost> host;
    std::unique_ptr<AgentWindows> windows;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<SystemExecutorPlatform> platform;
    std::unique_ptr<TaskExecutor> executor;
    std::vector<std::string> unreadable;  // task files to name in one box once idle
};

// A function-local static, built on the first call; every bridge function shares it.
Core& TheCore() {
    static Core core;
    return core;
}

// Fetches the message of that number in English through ctl_GetMessage.
std::string MessageText(std::int32_t number) {
    ctl::Out256 out;
    ctl_GetMessage(out.get(), number, 0, ctl::Lp("english").get(), nullptr);
    return out.str();
}

// SND_ASYNC returns at once, and SND_NOWAIT gives up when the device is busy. Any failure falls
// back to the default beep.
void PlayInstalledSound(const AgentState& state, const char* file) {
    const std::string path = state.installFolder + file;
    if (!PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_NOWAIT | SND_FILENAME)) MessageBeep(0);
}

// Option byte 529 feeds both these settings and the event log's LogNormalStarts below, so the
// executor and the log agree on normal starts.
ExecutorSettings ExecutorSettingsOf(const AgentState& state) {
    ExecutorSettings settings;
    settings.installFolder = state.installFolder;
    settings.defaultStartSound = state.options.Byte(537) != 0;
    settings.logNormalStarts = state.options.Byte(529) != 0;
    return settings;
}

EventLogOptions EventLogOptionsOf(const AgentState& state) {
    EventLogOptions options;
    options.LogNormalStarts = state.options.Byte(529) != 0;
    options.FilterOn = state.options.Byte(546) != 0;
    options.FilterErrors = state.options.Byte(547) != 0;
    options.FilterWarnings = state.options.Byte(548) != 0;
    options.FilterInfo = state.options.Byte(549) != 0;
    return options;
}

// The whole table is replaced. The tray menu and hot keys are rebuilt because they hang on table
// positions (run items use id 50 plus the position).
void ReloadTaskList(AgentState& state) {
    // Without a personal folder there is nothing to load from: the tasks loaded stay.
    if (!TaskFolderSet(state.personalTaskFolder)) return;
    Core& core = TheCore();
    TaskStoreLoad load = LoadTaskList(state);
    core.tasks.Replace(std::move(load.tasks));
    // Appended, not assigned, so names from several reloads pile up until ReportUnreadableTasks
    // shows them in one box.
    for (std::string& name : load.unreadable) core.unreadable.push_back(std::move(name));
    // Skipped tasks leave lines in the event log, not a box.
    for (const TaskLogLine& line : load.skipped) WriteLog(state, line.section, line.number, line.extra);
    ui::RebuildTrayMenu();
    ui::RegisterTaskHotKeys();
}

// One box for the task files a reload could not read, shown once the scheduler idles
// again, so the box does not hold the scheduler in its reload.
void ReportUnreadableTasks(AgentState& state) {
    // The box waits while the scheduler is absent or busy, or while the tray menu is open, and is
    // retried on each Tick or reload request.
    Core& core = TheCore();
    if (core.unreadable.empty() || !core.scheduler || core.scheduler->State() != SchedulerState::Idle ||
        ui::TrayMenuOpen())
        return;
    std::string names;
    // Each name goes on a line of its own after the message text.
    for (const std::string& name : core.unreadable) names += "\r\n" + name;
    // Cleared before the box opens. The box's message loop can still deliver timer ticks, and a
    // re-entrant call then finds the list empty instead of showing the same names again.
    core.unreadable.clear();
    MessageBoxA(state.window, (MessageText(5001) + names).c_str(), "Bellomiron", MB_ICONERROR | MB_OK);
}

// Receives the scheduler's call-outs and passes them on to the executor, the tray and the shell
// state.
class AgentHost : public SchedulerHost {
public:
    explicit AgentHost(AgentState& state) : state_(state) {}
    // A start may open a window with a loop of its own: while the tray menu is open, the
    // task waits until it has closed.
    bool StartWouldWait(const AgentTaskEntry& task) override {
        // The executor exists by the time the scheduler calls in, because Start creates both
        // before any Tick.
        return ui::TrayMenuOpen() || TheCore().executor->StartWouldWait(task);
    }
    RunResult RunTask(const TaskIdentity& task) override { return TheCore().executor->RunTask(task); }
    void AfterRunActions(const TaskIdentity& task, bool succeeded) override {
        TheCore().executor->AfterRunActions(task, succeeded);
    }
    // Both this test and the folder test in ReloadTaskList must pass; otherwise the loaded tasks
    // stay as they are.
    void ReloadTasks() override {
        if (PersonalFolderThere(state_)) ReloadTaskList(state_);
    }
    void PlayHourChime() override { PlayInstalledSound(state_, "sound\\hour.wav"); }
    void ShowTrayIcon(const char* iconName) override { ui::ShowTrayIconFrame(iconName); }
    void ShowUptimeItem() override { ui::ShowUptimeItem(); }
    void ShowTurnOffCountdown(int32_t minutesLeft) override { ui::ShowTurnOffCountdown(minutesLeft); }
    void OpenTurnOffTools(int32_t action, bool show) override { ui::ShowToolsWindow(action, show); }
    // The lock function may be missing, and then the request does nothing.
    void LockComputer() override {
        if (state_.nt.lockComputer != nullptr) state_.nt.lockComputer();
    }
    void ShowRemindersLeft(int32_t left) override { ui::ShowRemindersLeft(left); }
    // reminder.Text means different things by action: box text, a task name to run (looked up in
    // any case), or a file to open.
    void FireReminder(const Reminder& reminder) override {
        switch (reminder.Action) {
        case ReminderAction::MessageBox:
            ui::ShowReminderBox(state_.window, reminder);
            break;
        case ReminderAction::RunTask: TheCore().executor->RunTaskNow(reminder.Text); break;
        case ReminderAction::OpenFile: ctl_ExecuteFile(reminder.Text.c_str(), "", "", SW_SHOWNORMAL); break;
        }
    }
    ClockTime Now() override { return LocalClockTime(); }

private:
    AgentState& state_;
};

// Receives the executor's requests for windows and shows them through the tray UI.
class AgentWindows : public TaskWindows {
public:
    explicit AgentWindows(AgentState& state) : state_(state) {}
    bool RequestWindowOpen() override { return ui::RequestWindowOpen(); }
    void ShowRequestWindow(const TaskIdentity& task) override { ui::ShowRequestWindow(task.Name); }
    void ShowAlarmWindow(const TaskIdentity& task, const rec::AlarmTaskRecord& alarm) override {
        ui::ShowAlarmWindow(task.Name, alarm);
    }
    // texts.first holds the addressees and texts.second the message, each split on carriage
    // returns. Messenger copies go out only when the messenger is available and the addressee text
    // is longer than 3 characters. Each non-empty addressee gets its own block, logged under the
    // task's name if dropped. The message is shown locally unless NetworkOnly is set.
    void PresentMessage(const TaskIdentity& task, const rec::MessageTaskRecord& message,
                        const rec::TaskExtraData& texts) override {
        const std::vector<std::string> lines = ctl::SplitCr(texts.second.c_str());
        if (state_.messengerAvailable && texts.first.size() > 3) {
            for (const std::string& addressee : ctl::SplitCr(texts.first.c_str())) {
                if (!addressee.empty()) SendMessageToMessenger(lines, addressee, task.Name);
            }
        }
        if (message.NetworkOnly == 0) ui::ShowTaskMessage(task.Name, lines);
    }

private:
    AgentState& state_;
};

}  // namespace

// The order follows the constructors. host and windows come first because the scheduler and
// executor keep references to them, the scheduler comes before the executor that takes it, and the
// platform comes before both the executor and the log's kind names. The first task load comes
// last, once everything is wired.
void Start(AgentState& state) {
    Core& core = TheCore();
    core.host = std::make_unique<AgentHost>(state);
    core.windows = std::make_unique<AgentWindows>(state);
    ctl::Out256 user;
    ctl_CurUserName(user.get(), ctl::Lp(state.osFamily).get());
    core.scheduler = std::make_unique<Scheduler>(core.tasks, *core.host, SchedulerOptionsOf(state), user.str());
    ui::WindowContext windows;
    windows.tasks = &core.tasks;
    windows.scheduler = core.scheduler.get();
    windows.now = LocalClockTime;
    windows.logLines = [] { return EventLogLines(); };
    windows.clearLog = [] { TheCore().log.Log().Clear(); };
    // These lambdas capture state by reference, so the AgentState passed here must outlive the
    // core.
    windows.notifyMain = [&state](int32_t command, int32_t argument, const char* verb) {
        NotifyMainProgram(state, command, argument, verb);
    };
    windows.postToMain = [](int32_t command) { PostToMainWindow(command); };
    windows.agentWindow = state.window;
    ui::AttachWindows(windows);
    SetOutboxNotice(state.window, kOutboxNoticeMessage);
    PlatformHooks hooks;
    hooks.writeLogLine = [&state](const std::string& section, int32_t number, const std::string& extra) {
        WriteLog(state, section, number, extra);
    };
    hooks.setTaskEnabled = [&state](const std::string& name, bool enabled) { SetTaskEnabled(state, name, enabled); };
    hooks.notifyMainProgram = [&state](int32_t command, int32_t argument, const char* verb) {
        return NotifyMainProgram(state, command, argument, verb);
    };
    core.platform = std::make_unique<SystemExecutorPlatform>(state.osFamily, state.windowsFolder, hooks);
    core.executor = std::make_unique<TaskExecutor>(core.tasks, *core.scheduler, *core.platform, *core.windows,
                                                   SystemProcessOps(), ExecutorSettingsOf(state));
    core.log.Options() = EventLogOptionsOf(state);
    core.log.KindNames() = LogKindNames{core.platform->KindName(rec::KindCleaner), core.platform->KindName(rec::KindBackup)};
    core.log.onStatusWritten = [] { PostToMainWindow(links::CmdTaskLogChanged); };
    // A notice plays the clock sound only when option byte 545 is nonzero; the log window is
    // refreshed either way.
    core.log.onNotify = [&state](int32_t) {
        if (state.options.Byte(545) != 0) PlayInstalledSound(state, "sound\\clock.wav");
        ui::ReportLogChanged();
    };
    ReloadTaskList(state);
}

// Does nothing before Start.
void StartScheduler(AgentState&) {
    Core& core = TheCore();
    if (core.scheduler) core.scheduler->Start(LocalClockTime());
}

// Start creates the scheduler right before the executor, so this test also guards the executor.
void OnOptionsLoaded(AgentState& state) {
    Core& core = TheCore();
    if (!core.scheduler) return;
    core.scheduler->Options() = SchedulerOptionsOf(state);
    core.executor->SetSettings(ExecutorSettingsOf(state));
    core.log.Options() = EventLogOptionsOf(state);
}

// Performance is copied on every tick rather than only when options load, so a change to
// state.perfomance reaches the scheduler within one tick.
void Tick(AgentState& state) {
    Core& core = TheCore();
    if (!core.scheduler) return;
    core.scheduler->Options().Performance = state.perfomance;
    core.scheduler->Tick(LocalClockTime());
    ReportUnreadableTasks(state);
}

// Only asks for a reload; the scheduler carries it out through AgentHost::ReloadTasks once it
// idles.
void ReloadTasksIfIdle(AgentState& state) {
    Core& core = TheCore();
    if (!core.scheduler) return;
    core.scheduler->RequestReload();
    ReportUnreadableTasks(state);
}

// Refreshes the loaded entries' enabled flags from storage, then the menu that shows them.
void ReadTaskStates(AgentState&) {
    ReadEnabledFlags(TheCore().tasks.Entries());
    ui::RebuildTrayMenu();
}

// Memory is updated even when writing the index fails. The main window is told only after a
// successful write. The menu is rebuilt in every case.
void SetTaskEnabled(AgentState&, const std::string& name, bool enabled) {
    AgentTaskEntry* task = TheCore().tasks.FindByName(name);
    if (task != nullptr) task->Enabled = enabled;
    if (SetEnabledChar(name, enabled)) PostToMainWindow(links::CmdTaskStatesChanged);
    // The task's item shows its state.
    ui::RebuildTrayMenu();
}

void RunTaskNow(AgentState&, const std::string& name) {
    Core& core = TheCore();
    if (core.executor) core.executor->RunTaskNow(name);
}

// Out-of-range positions give an empty name; with three tasks, index 3 or -1 returns "".
std::string TaskNameAt(const AgentState&, int index) {
    const auto& entries = TheCore().tasks.Entries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return {};
    return entries[index].Name;
}

const std::vector<AgentTaskEntry>& TaskEntries() { return TheCore().tasks.Entries(); }

// Before Start these report no countdown and no reminders.
TurnOffCountdown TurnOffState() {
    const Core& core = TheCore();
    return core.scheduler ? core.scheduler->TurnOff() : TurnOffCountdown{};
}

std::int32_t RemindersLeft() {
    const Core& core = TheCore();
    return core.scheduler ? core.scheduler->RemindersLeft() : 0;
}

// Only the seconds of the current time are passed on.
void DelayIconAnimation() {
    Core& core = TheCore();
    if (core.scheduler) core.scheduler->DelayAnimation(LocalClockTime().second);
}

// A task with no modifiers never matches, even for a key of 0. Names are collected first, so the
// loop over the table ends before any task is marked.
void RunTasksWithHotKey(AgentState& state, std::uint8_t modifiers, std::uint8_t key) {
    std::vector<std::string> names;
    for (const AgentTaskEntry& task : TheCore().tasks.Entries()) {
        if (task.HotKeyModifiers != 0 && task.HotKeyModifiers == modifiers && task.HotKeyKey == key)
            names.push_back(task.Name);
    }
    for (const std::string& name : names) RunTaskNow(state, name);
}

// Each line is stamped with the local clock time at the moment of writing.
void WriteLog(AgentState&, const std::string& section, std::int32_t number, const std::string& extra) {
    TheCore().log.Write(section, number, extra, LocalClockTime());
}

const std::vector<std::string>& EventLogLines() { return TheCore().log.Log().Lines(); }

// The window is always set so the executor can post its notices. The worker starts only when the
// backup library file is in the install folder.
void StartBackupWorker(AgentState& state) {
    Core& core = TheCore();
    if (!core.executor) return;
    core.executor->SetBackupWindow(state.window, kBackupDoneMessage);
    if (FileExists(state.installFolder + links::kBackupLibraryFile)) core.executor->StartBackupWorker();
}

void OnBackupDone(AgentState&) {
    Core& core = TheCore();
    if (core.executor) core.executor->LogFinishedBackups();
}

// The worker's end is handled like a finished backup, so results it left are still logged.
void OnWorkerEnded(AgentState& state) { OnBackupDone(state); }

namespace {

// How long CloseOutbox may wait for queued blocks to go out when the agent quits.
constexpr DWORD kOutboxDrainMs = 3000;

// MessengerGone and QueueFull have their own numbers; any other reason is logged as the agent
// quitting. Blocks with no task name, such as phrases, go under the messenger's section.
void LogUndelivered(AgentState& state, const std::vector<UndeliveredBlock>& dropped) {
    for (const UndeliveredBlock& block : dropped) {
        const int32_t number = block.reason == NotDelivered::MessengerGone ? log_number::kNotDeliveredGone
                               : block.reason == NotDelivered::QueueFull   ? log_number::kNotDeliveredQueueFull
                                                                           : log_number::kNotDeliveredAgentQuit;
        WriteLog(state, block.taskName.empty() ? kMessengerSection : block.taskName, number, "");
    }
}

}  // namespace

void OnOutboxNotice(AgentState& state) { LogUndelivered(state, TakeUndelivered()); }

void CloseMessengerOutbox(AgentState& state) { LogUndelivered(state, CloseOutbox(kOutboxDrainMs)); }

// False before Start, when no executor exists.
bool CleanerBusy() { return TheCore().executor && TheCore().executor->CleanerBusy(); }
HMODULE LoadCleaner() { return TheCore().executor ? TheCore().executor->LoadCleaner() : nullptr; }
void FreeCleaner() {
    if (TheCore().executor) TheCore().executor->FreeCleaner();
}

// The core is not torn down; its static lives until the process ends.
void Stop(AgentState&) {}

}  // namespace agent::core
