// What the shell (start-up, window procedure, links) asks of the task store, the
// scheduler, the executors and the event log. One place wires them together.
#pragma once

#include "agent_state.h"
#include "core/scheduler.h"
#include "core/task_entry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace agent::core {

// Start-up: the scheduler and the first task load.
void Start(AgentState& state);
// Start-up, once the tray icon is shown: the scheduler's start values (the icon's first
// animation begins at once).
void StartScheduler(AgentState& state);
// Called by the 100 ms timer.
void Tick(AgentState& state);
// After the options were (re)loaded.
void OnOptionsLoaded(AgentState& state);

// CmdReloadTasks: reloads tasks, hot keys and tray menu, only while the scheduler idles.
void ReloadTasksIfIdle(AgentState& state);
void ReadTaskStates(AgentState& state);
// Switches a task on or off in memory and in the task index; tells the main window.
void SetTaskEnabled(AgentState& state, const std::string& name, bool enabled);
// Marks the task of that name (any case) to run now; logs when none has it.
void RunTaskNow(AgentState& state, const std::string& name);
// Name of the task at 0-based table position, empty when there is none.
std::string TaskNameAt(const AgentState& state, int index);
// The loaded tasks in table order (empty before the first load).
const std::vector<AgentTaskEntry>& TaskEntries();
// The deferred turn-off and the reminders still to come, for the tray menu's texts.
TurnOffCountdown TurnOffState();
std::int32_t RemindersLeft();
// The icon animation begins again five seconds from now.
void DelayIconAnimation();
// Runs every task whose hot key is this combination.
void RunTasksWithHotKey(AgentState& state, std::uint8_t modifiers, std::uint8_t key);

// The section of the messenger's lines in the event log.
constexpr const char* kMessengerSection = "Fernwhit";

// One event-log line (and the task's status when the section names a task).
void WriteLog(AgentState& state, const std::string& section, std::int32_t number, const std::string& extra);

// The event log's lines, oldest first.
const std::vector<std::string>& EventLogLines();

// Backup worker: started at start-up when the library exists. It posts
// kBackupDoneMessage to the agent's window after each task.
constexpr unsigned kBackupDoneMessage = 0x8000 + 1;  // WM_APP+1
void StartBackupWorker(AgentState& state);
void OnBackupDone(AgentState& state);
void OnWorkerEnded(AgentState& state);

// The messenger's outbox posts kOutboxNoticeMessage to the agent's window when it dropped
// a block; each drop is logged under its task (or the messenger's section for a phrase).
constexpr unsigned kOutboxNoticeMessage = 0x8000 + 2;  // WM_APP+2
void OnOutboxNotice(AgentState& state);
// Quitting: the outbox gets a moment to go out; what is left is logged.
void CloseMessengerOutbox(AgentState& state);

// The cleaner library, shared by cleaning tasks and the interactive cleaner; while it is
// loaded the cleaner counts as busy.
bool CleanerBusy();
HMODULE LoadCleaner();
void FreeCleaner();

// Called when the agent quits.
void Stop(AgentState& state);

}  // namespace agent::core
