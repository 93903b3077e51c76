// System-wide hot keys of the agent's window: its own Ctrl+Alt keys, one per task with
// a hot key, one per user item of the tray menu. Each id is a global atom.
#pragma once

#include "agent_state.h"
#include "core/task_entry.h"

#include <string>
#include <vector>

namespace agent::hotkeys {

// Atom names: this prefix + a counter (own keys), + "task" + n, + "tray" + n.
constexpr const char* kAtomPrefix = "BellomironAgentHotKey";

// Option offsets of the own keys, and the order in which they are registered.
constexpr std::size_t kAllHotKeysOff = 550;
constexpr std::size_t kFixedKeyOptionsFirst = 756;  // V R W Y X Z A B C D E F G
constexpr char kFixedKeyOptionOrder[] = "VRWYXZABCDEFG";
constexpr char kFixedKeyRegisterOrder[] = "WYZXGABCDEFVR";

// Whether the own key of that letter is on (and hot keys are not all off).
bool FixedKeyOn(const AgentOptions& options, char letter);

// Registers every own key whose option is on; a key another program holds keeps its id.
void RegisterFixedKeys(HWND window, const AgentOptions& options);
void UnregisterFixedKeys(HWND window);
const std::vector<ATOM>& FixedKeyIds();

// Unregisters the previous load's task keys, then registers one per task with a hot key.
void RegisterTaskKeys(HWND window, const std::vector<AgentTaskEntry>& tasks, const AgentOptions& options);
void UnregisterTaskKeys(HWND window);
const std::vector<ATOM>& TaskKeyIds();

// The key of user item `number` (from 1); 0 when it could not be registered.
ATOM RegisterTrayItemKey(HWND window, int number, unsigned modifiers, unsigned key);
void UnregisterTrayItemKey(HWND window, ATOM id);

}  // namespace agent::hotkeys
