// The agent's hidden main window (class TQVAgent) and its window procedure.
#pragma once

#include "agent_state.h"

#include <string>
#include <vector>

namespace agent {

// Registers the class and creates the hidden window; null when that fails.
HWND CreateAgentWindow(AgentState& state);

// Ends the agent: messenger, tray icon, hot keys, the performance switch; never returns.
[[noreturn]] void QuitAgent(AgentState& state);

// The user items of the tray menu ("trayitems"), as the menu and hot keys use them.
struct TrayItem {
    std::string caption;
    std::string path;
    std::uint8_t modifiers = 0;
    std::uint8_t key = 0;
};
std::vector<TrayItem> LoadTrayItems();

}  // namespace agent
