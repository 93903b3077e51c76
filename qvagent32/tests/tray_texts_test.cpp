/*
 * Tests the text builders behind the tray menu: hot-key labels built from a modifier bit set and a
 * key code, task items made from a name, a state and a start mode, phrase items split into two tab
 * columns, and the shutdown timer suffix. Every check compares exact strings, so blanks, commas
 * and tabs must match.
 */
#include "core/tray_texts.h"

#include <gtest/gtest.h>

using namespace agent;

TEST(TrayTexts, HotKeyTextNamesModifiersAndKey) {
    // The cases show 1 as Alt, 2 as Ctrl and 4 as Shift, always printed in Ctrl, Alt, Shift order;
    // with no bits set the label still starts with "+", and codes 112 to 123 print as F1 to F12.
    struct Case { uint8_t modifiers; uint8_t key; const char* text; };
    const Case cases[] = {
        {3, 'K', "Ctrl+Alt+K"},  {6, 'K', "Ctrl+Shift+K"}, {0, 'K', "+K"},        {1, '7', "Alt+7"},
        {7, 'A', "Ctrl+Alt+Shift+A"}, {4, 112, "Shift+F1"}, {2, 123, "Ctrl+F12"}, {3, 13, "Ctrl+Alt+ENTER"},
        {3, 27, "Ctrl+Alt+ESC"}, {3, 32, "Ctrl+Alt+SPACE"}, {3, 34, "Ctrl+Alt+PGDN"}, {3, 45, "Ctrl+Alt+INS"},
        {3, 200, "Ctrl+Alt+0xC8"},  // a code no page offers is shown, not printed as a character
    };
    // Both values are streamed as int, because a uint8_t would print as a character in the failure
    // message.
    for (const Case& c : cases) EXPECT_EQ(HotKeyText(c.modifiers, c.key), c.text) << int(c.modifiers) << " " << int(c.key);
    EXPECT_EQ(FixedHotKeyText('V'), "Ctrl+Alt+V");
}

TEST(TrayTexts, TaskItemByStateAndStartMode) {
    // The word table is a parameter; the cases show modes 0, 1 and 9 falling back to Daily and
    // mode 7 dropping the state word.
    TaskItemWords w{"Enabled,", "Disabled,", "Daily", "Weekly", "Monthly", "Annually", "Once", "At Startup", "No auto start"};
    struct Case { bool enabled; uint8_t mode; const char* hotKey; const char* text; };
    const Case cases[] = {
        {true, 0, "", "Message - Hello\tEnabled,Daily"},
        {true, 1, "", "Message - Hello\tEnabled,Daily"},
        {false, 2, "", "Message - Hello\tDisabled,Weekly"},
        {true, 3, "", "Message - Hello\tEnabled,Monthly"},
        {true, 4, "", "Message - Hello\tEnabled,Annually"},
        {true, 5, "", "Message - Hello\tEnabled,Once"},
        {true, 6, "", "Message - Hello\tEnabled,At Startup"},
        {true, 7, "", "Message - Hello\tNo auto start"},
        {false, 7, "", "Message - Hello\tNo auto start"},
        {true, 9, "Ctrl+Alt+K", "Message - Hello\tEnabled,Daily, HotKey - Ctrl+Alt+K"},
        {false, 7, "+K", "Message - Hello\tNo auto start, HotKey - +K"},
    };
    // Each item is the name, " - ", the text, a tab and then the words; a non-empty hot key adds
    // ", HotKey - " and the label.
    for (const Case& c : cases)
        EXPECT_EQ(TaskItemText("Message", "Hello", c.enabled, c.mode, w, c.hotKey), c.text) << int(c.mode);
    // Too short to give up the state word (short words of another table): it stays and
    // no mode word follows.
    TaskItemWords shortWords = w;
    shortWords.enabled = "On,";
    EXPECT_EQ(TaskItemText("", "x", true, 7, shortWords, ""), " - x\tOn,");
}

TEST(TrayTexts, PhraseItemsSplitAtTheFirstBlank) {
    // Only the first blank splits, so the later blanks stay in the second column.
    EXPECT_EQ(PhraseItemText("bob Good morning to you"), "bob\tGood morning to you");
    EXPECT_EQ(PhraseItemText("lonely"), "lonely");  // no addressee part: the item sends nothing
}

TEST(TrayTexts, TurnOffSuffixPerPreset) {
    // The first argument is minutes and the second a preset from 1 to 5; preset 0 gives an empty
    // suffix.
    EXPECT_EQ(TurnOffSuffix(5, 1), " (In 5 min: ShutDown)");
    EXPECT_EQ(TurnOffSuffix(12, 2), " (In 12 min: Reboot)");
    EXPECT_EQ(TurnOffSuffix(1, 3), " (In 1 min: Stand by)");
    EXPECT_EQ(TurnOffSuffix(30, 4), " (In 30 min: Log Off)");
    EXPECT_EQ(TurnOffSuffix(2, 5), " (In 2 min: Lock)");
    EXPECT_EQ(TurnOffSuffix(2, 0), "");
}
