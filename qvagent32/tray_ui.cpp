// The tray and hot-key entry points that start-up, option loading, the task store, the
// scheduler and the window procedure call, on the agent's state.
#include "agent_core_bridge.h"
#include "agent_ids.h"
#include "agent_ui_hooks.h"
#include "hot_keys.h"
#include "tray_menu.h"

#include <functional>
#include <vector>

namespace agent::ui {

namespace {

// The shell is first asked for the icon once start-up has loaded the tasks: asking
// waits for the shell's answer, and meanwhile messages sent to the agent's window are
// served, which must not happen before the agent can act on them.
bool g_iconEnabled = false;

bool g_menuOpen = false;
std::vector<std::function<void()>> g_afterMenu;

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

void TrackTrayMenu() {
    const AgentState& state = Agent();
    if (g_menuOpen || tray::Menu() == nullptr) return;
    // A notification-area menu closes on Escape and on a click elsewhere only while its
    // owner is the foreground window; the message after it lets the next one open alike.
    SetForegroundWindow(state.window);
    POINT cursor = {};
    GetCursorPos(&cursor);
    // Wine may leave another program in the foreground all the same, and typed keys go
    // there: while the menu is open, Escape reaches the agent as a hot key wherever the
    // foreground is, and is handed on to the menu (agent_window.cpp).
    const bool escapeHeld = RegisterHotKey(state.window, ids::kMenuEscapeHotKey, 0, VK_ESCAPE) != 0;
    g_menuOpen = true;
    TrackPopupMenu(tray::Menu(), TPM_LEFTBUTTON, cursor.x, cursor.y, 0, state.window, nullptr);
    g_menuOpen = false;
    if (escapeHeld) UnregisterHotKey(state.window, ids::kMenuEscapeHotKey);
    PostMessageA(state.window, WM_NULL, 0, 0);
    std::vector<std::function<void()>> waiting;
    waiting.swap(g_afterMenu);
    for (const std::function<void()>& action : waiting) action();
}

bool TrayMenuOpen() { return g_menuOpen; }

void AfterTrayMenu(std::function<void()> action) {
    if (g_menuOpen) {
        g_afterMenu.push_back(std::move(action));
    } else {
        action();
    }
}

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
