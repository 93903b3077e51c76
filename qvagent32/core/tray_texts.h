// Texts of the tray menu's items that depend on tasks, keys and counts.
#pragma once

#include <cstdint>
#include <string>

namespace agent {

// The name of a hot key's virtual-key code as the task pages list it ("A", "7", "SPACE",
// "F5", ...); other codes show as their hexadecimal number.
std::string KeyName(uint8_t key);

// "Ctrl", "Alt", "Shift" as set, joined by "+", then "+" and the key's name:
// Ctrl+Alt+K, Ctrl+Shift+K, and "+K" without modifiers.
std::string HotKeyText(uint8_t modifiers, uint8_t key);

// The menu text of one of the agent's own Ctrl+Alt keys.
std::string FixedHotKeyText(char letter);

// The words of a task item, in the menu's language.
struct TaskItemWords {
    std::string enabled;      // "Enabled,"
    std::string disabled;     // "Disabled,"
    std::string daily, weekly, monthly, annually, once, atStartup, noAutoStart;
};

// kind name + " - " + name + TAB + state word + start mode; the "no auto start" mode
// replaces the state word. `hotKeyText` (empty for none) is added after ", HotKey - ".
std::string TaskItemText(const std::string& kindName, const std::string& taskName, bool enabled, uint8_t dateMode,
                         const TaskItemWords& words, const std::string& hotKeyText);

// A phrase list entry "addressee phrase" as a menu text: the first blank becomes a TAB.
std::string PhraseItemText(const std::string& name);

// " (In N min: ShutDown)" and the like while a deferred turn-off runs; empty for a
// preset without a word.
std::string TurnOffSuffix(int32_t minutesLeft, int32_t preset);

}  // namespace agent
