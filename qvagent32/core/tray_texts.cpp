/*
 * Builds the tray menu's item texts: hot-key names, task lines with their start mode, phrase
 * entries and the turn-off countdown. HotKeyText relies on KeyName, and its result is what
 * TaskItemText takes as hotKeyText.
 */
#include "core/tray_texts.h"

#include <cstdio>

namespace agent {

namespace {

constexpr uint8_t kModAlt = 1;
constexpr uint8_t kModCtrl = 2;
constexpr uint8_t kModShift = 4;

struct NamedKey {
    uint8_t code;
    const char* name;
};

// Keys of the task page's list that are not a digit, a letter or a function key.
constexpr NamedKey kNamedKeys[] = {
    {32, "SPACE"}, {13, "ENTER"}, {27, "ESC"}, {46, "DEL"}, {45, "INS"},
    {36, "HOME"},  {35, "END"},   {33, "PGUP"}, {34, "PGDN"},
};

}  // namespace

std::string KeyName(uint8_t key) {
    // Digit and capital-letter codes equal their characters, so they name themselves.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    // Codes 112 to 123 are F1 to F12, so 116 gives "F5".
    if (key >= 112 && key <= 123) return "F" + std::to_string(key - 111);
    for (const NamedKey& named : kNamedKeys) {
        if (named.code == key) return named.name;
    }
    // Any other code shows as hex; 9, for example, gives "0x09". Eight bytes hold the four
    // characters and the terminator.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", key);
    return hex;
}

std::string HotKeyText(uint8_t modifiers, uint8_t key) {
    std::string text;
    const auto add = [&text](const char* word) {
        if (!text.empty()) text += '+';
        text += word;
    };
    // The order is always Ctrl, Alt, Shift, whatever bits are set. Modifiers 5 with key K give
    // "Alt+Shift+K".
    if (modifiers & kModCtrl) add("Ctrl");
    if (modifiers & kModAlt) add("Alt");
    if (modifiers & kModShift) add("Shift");
    return text + "+" + KeyName(key);
}

std::string FixedHotKeyText(char letter) { return std::string("Ctrl+Alt+") + letter; }

std::string TaskItemText(const std::string& kindName, const std::string& taskName, bool enabled, uint8_t dateMode,
                         const TaskItemWords& words, const std::string& hotKeyText) {
    std::string text = kindName + " - " + taskName + "\t" + (enabled ? words.enabled : words.disabled);
    // Modes 0, 1 and any number outside 2 to 7 read as daily.
    switch (dateMode) {
    case 2: text += words.weekly; break;
    case 3: text += words.monthly; break;
    case 4: text += words.annually; break;
    case 5: text += words.once; break;
    case 6: text += words.atStartup; break;
    case 7:
        // The mode word takes the place of the state word (nine characters cut, the
        // TAB kept); a text too short for that keeps its state word alone.
        if (text.size() >= 11) {
            text.resize(text.size() - 9);
            if (text.back() != '\t') text += '\t';
            text += words.noAutoStart;
        }
        break;
    default: text += words.daily; break;
    }
    if (!hotKeyText.empty()) text += ", HotKey - " + hotKeyText;
    return text;
}

std::string PhraseItemText(const std::string& name) {
    std::string text = name;
    const std::size_t blank = text.find(' ');
    // Only the first blank changes: "Bob see you" gives "Bob\tsee you". A name without a blank is
    // returned as it is.
    if (blank != std::string::npos) text[blank] = '\t';
    return text;
}

std::string TurnOffSuffix(int32_t minutesLeft, int32_t preset) {
    const char* word = nullptr;
    switch (preset) {
    case 1: word = "ShutDown"; break;
    case 2: word = "Reboot"; break;
    case 3: word = "Stand by"; break;
    case 4: word = "Log Off"; break;
    case 5: word = "Lock"; break;
    default: return {};
    }
    // Preset 2 with 15 minutes gives " (In 15 min: Reboot)".
    return " (In " + std::to_string(minutesLeft) + " min: " + word + ")";
}

}  // namespace agent
