// The agent's options: operating-system family, task folders, the options record,
// the install folder and the shutdown policy.
#pragma once

#include "agent_state.h"
#include "core/scheduler.h"

namespace agent {

// Sets the family text ("9x" or "NT"), the major version and the NT-only functions.
void DetectOSFamily(AgentState& state);

// The options record the agent uses when "Settings" does not exist yet.
AgentOptions FirstRunOptions();

// What the scheduler's tick reads of the options.
SchedulerOptions SchedulerOptionsOf(const AgentState& state);

// (Re)loads folders, the options record, the install folder and the policy.
void LoadAgentOptions(AgentState& state);

// Adds a trailing backslash unless the text is empty or has one.
std::string WithBackslash(std::string folder);

bool FolderExists(const std::string& folder);
bool FileExists(const std::string& path);

// Folder of this program's file, with a trailing backslash.
std::string OwnFolder();

}  // namespace agent
