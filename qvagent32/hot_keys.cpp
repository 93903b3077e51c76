/*
 * Registers the agent's hot keys under ids that are global atoms, each group's ids kept in a
 * function-local list so its Unregister call releases exactly those. Own keys are Ctrl+Alt with a
 * letter switched on by an option byte; task keys use each task's stored modifiers and key; tray
 * keys are registered singly and their id returned to the caller. The byte at kAllHotKeysOff turns
 * own and task keys off together.
 */
#include "hot_keys.h"

#include <cstring>

namespace agent::hotkeys {

namespace {

constexpr UINT kCtrlAlt = MOD_CONTROL | MOD_ALT;

std::vector<ATOM>& FixedIds() {
    static std::vector<ATOM> ids;
    return ids;
}

std::vector<ATOM>& TaskIds() {
    static std::vector<ATOM> ids;
    return ids;
}

ATOM AtomOf(const std::string& suffix) { return GlobalAddAtomA((std::string(kAtomPrefix) + suffix).c_str()); }

}  // namespace

bool FixedKeyOn(const AgentOptions& options, char letter) {
    if (options.Byte(kAllHotKeysOff) != 0) return false;
    const char* position = std::strchr(kFixedKeyOptionOrder, letter);
    // strchr also finds the terminating '\0', so without this check a '\0' letter would read the
    // byte after the thirteen options; 'R' sits at position 1 and reads byte 757.
    if (position == nullptr || letter == '\0') return false;
    return options.Byte(kFixedKeyOptionsFirst + static_cast<std::size_t>(position - kFixedKeyOptionOrder)) != 0;
}

void RegisterFixedKeys(HWND window, const AgentOptions& options) {
    if (options.Byte(kAllHotKeysOff) != 0) return;
    int counter = 0;
    for (const char* letter = kFixedKeyRegisterOrder; *letter != '\0'; ++letter) {
        if (!FixedKeyOn(options, *letter)) continue;
        // The counter rises only for keys that are on, and the id is kept whatever RegisterHotKey
        // returns.
        const ATOM id = AtomOf(std::to_string(++counter));
        FixedIds().push_back(id);
        RegisterHotKey(window, id, kCtrlAlt, static_cast<UINT>(*letter));
    }
}

void UnregisterFixedKeys(HWND window) {
    for (ATOM id : FixedIds()) UnregisterHotKey(window, id);
    FixedIds().clear();
}

const std::vector<ATOM>& FixedKeyIds() { return FixedIds(); }

void RegisterTaskKeys(HWND window, const std::vector<AgentTaskEntry>& tasks, const AgentOptions& options) {
    UnregisterTaskKeys(window);
    if (options.Byte(kAllHotKeysOff) != 0) return;
    int counter = 0;
    for (const AgentTaskEntry& task : tasks) {
        if (task.HotKeyModifiers == 0) continue;
        // Numbering counts only tasks with modifiers, from 0: modifiers 0, 2, 0, 1 give "task0"
        // and "task1".
        const ATOM id = AtomOf("task" + std::to_string(counter++));
        TaskIds().push_back(id);
        RegisterHotKey(window, id, task.HotKeyModifiers, task.HotKeyKey);
    }
}

void UnregisterTaskKeys(HWND window) {
    for (ATOM id : TaskIds()) UnregisterHotKey(window, id);
    TaskIds().clear();
}

const std::vector<ATOM>& TaskKeyIds() { return TaskIds(); }

ATOM RegisterTrayItemKey(HWND window, int number, unsigned modifiers, unsigned key) {
    const ATOM id = AtomOf("tray" + std::to_string(number));
    // A failed atom or registration both give 0, which UnregisterTrayItemKey ignores.
    if (id == 0 || !RegisterHotKey(window, id, modifiers, key)) return 0;
    return id;
}

void UnregisterTrayItemKey(HWND window, ATOM id) {
    if (id != 0) UnregisterHotKey(window, id);
}

}  // namespace agent::hotkeys
