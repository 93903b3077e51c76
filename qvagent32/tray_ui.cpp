// The tray and hot-key entry points that start-up, option loading, the task store, the
// scheduler and the window procedure call, on the agent's state.
#include "agent_core_bridge.h"
#include "agent_ids.h"
#include "agent_ui_hooks.h"
#include "hot_keys.h"
#include "tray_menu.h"

namespace agent::ui {

namespace {

// The shell is first asked for the icon once start-up has loaded the tasks: asking
// waits for the shell's answer, and meanwhile messages sent to the agent's window are
// served, which must not happen before the agent can act on them.
bool g_iconEnabled = false;

void ShowIcon(const AgentState& state) {
    if (!g_iconEnabled) return;
    tray::UpdateIcon(state.window, state.instance, state.options, state.perfomance);
    core::DelayIconAnimation();
}

}  // namespace

void EnableTrayIcon() { g_iconEnabled = true; }

void DestroyTrayMenu() {
    tray::DestroyMenu();
    tray::FreeMenuBitmaps();
}

void RebuildTrayMenu() {
    AgentState& state = Agent();
    DestroyTrayMenu();
    tray::BuildMenu(tray::GatherSources(state));
    ShowIcon(state);
}

void UpdateTrayIcon() { ShowIcon(Agent()); }

void RemoveTrayIcon() { tray::RemoveIcon(Agent().window); }

void RegisterHotKeys() {
    const AgentState& state = Agent();
    hotkeys::UnregisterFixedKeys(state.window);
    hotkeys::RegisterFixedKeys(state.window, state.options);
}

void UnregisterHotKeys() { hotkeys::UnregisterFixedKeys(Agent().window); }

void RegisterTaskHotKeys() {
    const AgentState& state = Agent();
    hotkeys::RegisterTaskKeys(state.window, core::TaskEntries(), state.options);
}

void UnregisterAllHotKeys() {
    HWND window = Agent().window;
    hotkeys::UnregisterFixedKeys(window);
    hotkeys::UnregisterTaskKeys(window);
    tray::ForgetUserItems(window);
}

HMENU TrayMenu() { return tray::Menu(); }

void RefreshUsersOnline() { tray::BuildUsersOnlineMenu(); }

void ShowTrayIconFrame(const char* iconName) {
    const AgentState& state = Agent();
    tray::ShowIconFrame(state.window, state.instance, iconName);
}

void ShowUptimeItem() { tray::SetItemText(tray::item::kUptime, tray::UptimeItemText()); }

void TurnOffCountdownText() { tray::SetItemText(ids::kTools, tray::ToolsItemText(core::TurnOffState())); }

void ShowTurnOffCountdown(int) { TurnOffCountdownText(); }

void ShowRemindersLeft(int left) { tray::SetItemText(ids::kRemind, tray::RemindItemText(Agent().options, left)); }

}  // namespace agent::ui
