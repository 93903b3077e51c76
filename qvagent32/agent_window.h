// The agent's hidden main window (class TQVAgent) and its window procedure.
#pragma once

#include "agent_state.h"


namespace agent {

// Registers the class and creates the hidden window; null when that fails.
HWND CreateAgentWindow(AgentState& state);

// Ends the agent: messenger, tray icon, hot keys, the performance switch; never returns.
[[noreturn]] void QuitAgent(AgentState& state);

}  // namespace agent
