// Wires the shell to the task store, the scheduler, the executors and the event log.
#include "agent_core_bridge.h"

#include "process_ops.h"

namespace agent::core {

// These entry points do nothing, and TaskNameAt gives an empty name for every index.
void Start(AgentState&) {}
void Tick(AgentState&) {}
void ReloadTasksIfIdle(AgentState&) {}
void ReadTaskStates(AgentState&) {}
void RunTaskNow(AgentState&, const std::string&) {}
std::string TaskNameAt(const AgentState&, int) { return {}; }
void RunTasksWithHotKey(AgentState&, std::uint8_t, std::uint8_t) {}
void WriteLog(AgentState&, const std::string&, std::int32_t, const std::string&) {}
void StartBackupWorker(AgentState&) {}
void OnWorkerEnded(AgentState&) {}
void OnBackupReport(AgentState&, std::intptr_t) {}
// found receives the match, but only whether one exists is returned.
bool FindProcessByName(const std::string& exeName) {
    FoundProcess found;
    return SystemProcessOps().Find(exeName, &found);
}
// Returns Kill's result as given.
bool KillProcessByName(const std::string& exeName) { return SystemProcessOps().Kill(exeName); }
void Stop(AgentState&) {}

}  // namespace agent::core
