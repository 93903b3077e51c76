/*
 * Unit tests of the options conversions, with no registry and no windows. FormDefaults gives the
 * dialog's starting state, ApplySettings fills a state from a settings record, and StoreSettings
 * writes a state into a record the caller passes in, changing only the fields a control holds.
 * When a number text does not parse, StoreSettings returns false and leaves the record as it was.
 * The same two-way checks cover tray item rows, hot key texts and the messenger record, along with
 * the tree's node-to-group map and Compare.
 */
#include "options/options_state.h"

#include "records/text_field.h"

#include <gtest/gtest.h>

#include <cstring>

namespace options {
namespace {

// Compares every byte, reserved fields too, so a byte that a conversion changed by accident shows
// up.
bool SameBytes(const rec::SettingsRecord& a, const rec::SettingsRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(OptionsSettings, FormDefaultsStoreTheFirstRunRecordByteForByte) {
    rec::SettingsRecord image;  // nothing stored yet: zeros
    std::string bad;
    ASSERT_TRUE(StoreSettings(FormDefaults(), image, bad));
    EXPECT_TRUE(SameBytes(image, rec::DefaultSettingsRecord()));
    for (uint8_t enabled : image.HotKeyEnables) EXPECT_EQ(enabled, 1);  // no rows yet: all on
}

// The image starts as the stored record, so after the save it may differ only in ShowHints. The
// chime, the uptime and the reserved bytes have no control and must come through unchanged.
TEST(OptionsSettings, LoadThenSaveKeepsFieldsWithoutAControl) {
    rec::SettingsRecord stored = rec::DefaultSettingsRecord();
    stored.HourlyChime = 1;
    stored.UptimeInTray = 1;
    stored.Reserved554[3] = 0x5A;
    stored.Reserved612 = 5555;
    OptionsState state = FormDefaults();
    ApplySettings(stored, state);
    state.showHints = false;
    rec::SettingsRecord image = stored;
    std::string bad;
    ASSERT_TRUE(StoreSettings(state, image, bad));
    rec::SettingsRecord expected = stored;
    expected.ShowHints = 0;
    EXPECT_TRUE(SameBytes(image, expected));
}

// Each control here is set away from its first-run value. The round trip at the end then shows
// that ApplySettings undoes StoreSettings for every one of them.
TEST(OptionsSettings, EveryControlReachesItsField) {
    OptionsState s = FormDefaults();
    ApplySettings(rec::DefaultSettingsRecord(), s);
    s.archiverPath = "C:\\rar\\rar.exe";
    s.userTaskFolder = "D:\\tasks\\";
    s.otherProgramPath = "C:\\x.exe";
    s.language = "russian";
    s.fontSizeText = "10";
    s.maxTasksText = "200";
    s.reportMinutesText = "20";
    s.sortPos = 2;
    s.sendViaPos = 1;
    s.trayDoubleClickTarget = 5;
    s.requestSoundDevicePos = 2;
    s.requestSeconds = 999;
    s.requestDefaultOk = false;
    s.autoLockOn = true;
    s.autoLockMinutes = 12;
    s.taskIntervalSeconds = 255;
    s.colour = 0x00FF00;
    s.storageFile = true;
    // Only row 4 is cleared, so HotKeyEnables[4] becomes 0 while [5] stays 1.
    s.hotKeyRows[4] = false;
    s.trayMenu[4] = true;
    s.filterWarnings = true;
    rec::SettingsRecord r;
    std::string bad;
    ASSERT_TRUE(StoreSettings(s, r, bad));
    EXPECT_EQ(rec::FieldText(r.ArchiverPath), "C:\\rar\\rar.exe");
    EXPECT_EQ(rec::FieldText(r.UserTaskFolder), "D:\\tasks\\");
    EXPECT_EQ(rec::FieldText(r.OtherProgramPath), "C:\\x.exe");
    EXPECT_EQ(rec::FieldText(r.LanguageName), "russian");
    EXPECT_EQ(r.ListFontSize, 10);
    EXPECT_EQ(r.MaxTasks, 200);
    EXPECT_EQ(r.ReportCloseMinutes, 20);
    EXPECT_EQ(r.SortOrder, 2);
    EXPECT_EQ(r.SendVia, 1);
    EXPECT_EQ(r.TrayDoubleClickTarget, 5);
    EXPECT_EQ(r.RequestSoundDevice, 2);
    EXPECT_EQ(r.RequestSeconds, 999);
    EXPECT_EQ(r.RequestDefaultOk, 0);
    EXPECT_EQ(r.AutoLockOn, 1);
    EXPECT_EQ(r.AutoLockMinutes, 12);
    EXPECT_EQ(r.TaskIntervalSeconds, 255);
    EXPECT_EQ(r.MainWindowColour, 0x00FF00);
    EXPECT_EQ(r.StorageKind, 1);
    EXPECT_EQ(r.HotKeyEnables[4], 0);
    EXPECT_EQ(r.HotKeyEnables[5], 1);
    EXPECT_EQ(r.TrayMenuFlags[4], 1);
    EXPECT_EQ(r.FilterWarnings, 1);

    OptionsState back = FormDefaults();
    ApplySettings(r, back);
    rec::SettingsRecord again;
    ASSERT_TRUE(StoreSettings(back, again, bad));
    EXPECT_TRUE(SameBytes(r, again));
}

// Every number outside its span reads as its first-run value, as the agent reads it, so
// both programs act on the same options (the same task limit among them).
TEST(OptionsSettings, NumbersOutsideTheirSpanReadAsFirstRunValuesAndAShortLanguageIsKept) {
    // The state is preset to other values, so the checks show first-run values replacing both the
    // stored and the preset ones: AutoLockMinutes 0 gives 30, -3 seconds gives 5, font 12 gives
    // "8", 1000 tasks give "50", target 6 gives 0, 1000 seconds give 60 and 51 minutes give "3".
    // The one-letter language leaves "german" as it was.
    rec::SettingsRecord r = rec::DefaultSettingsRecord();
    r.AutoLockMinutes = 0;
    r.TaskIntervalSeconds = -3;
    r.ListFontSize = 12;
    r.MaxTasks = 1000;
    r.TrayDoubleClickTarget = 6;
    r.RequestSeconds = 1000;
    r.ReportCloseMinutes = 51;
    rec::SetFieldText(r.LanguageName, "x");
    OptionsState s = FormDefaults();
    s.autoLockMinutes = 77;
    s.taskIntervalSeconds = 9;
    s.language = "german";
    ApplySettings(r, s);
    EXPECT_EQ(s.autoLockMinutes, 30);
    EXPECT_EQ(s.taskIntervalSeconds, 5);
    EXPECT_EQ(s.fontSizeText, "8");
    EXPECT_EQ(s.maxTasksText, "50");
    EXPECT_EQ(s.trayDoubleClickTarget, 0);
    EXPECT_EQ(s.requestSeconds, 60);
    EXPECT_EQ(s.reportMinutesText, "3");
    EXPECT_EQ(s.language, "german");
    // The ends of each span are kept.
    r.MaxTasks = 500;
    // 500 tasks and 0 seconds are read as they are.
    r.RequestSeconds = 0;
    ApplySettings(r, s);
    EXPECT_EQ(s.maxTasksText, "500");
    EXPECT_EQ(s.requestSeconds, 0);
}

TEST(OptionsSettings, ASizeTextThatIsNoWholeNumberStopsTheSave) {
    // Unary plus turns each captureless lambda into a function pointer, so the braced list has one
    // element type. The texts fail on a trailing letter, on having no digits, and on going past
    // the 32-bit range.
    for (auto set : {+[](OptionsState& s) { s.fontSizeText = "9a"; }, +[](OptionsState& s) { s.maxTasksText = ""; },
                     +[](OptionsState& s) { s.reportMinutesText = "99999999999"; }}) {
        OptionsState s = FormDefaults();
        set(s);
        // showHints is changed too, so a save that went through only in part would show in the
        // image.
        s.showHints = false;
        rec::SettingsRecord image = rec::DefaultSettingsRecord();
        std::string bad = "?";
        EXPECT_FALSE(StoreSettings(s, image, bad));
        EXPECT_TRUE(SameBytes(image, rec::DefaultSettingsRecord()));
    }
    // Leading spaces and a sign are accepted; a trailing space, or a sign with no digits, is not.
    int32_t v = 0;
    EXPECT_TRUE(ParseWholeNumber(" -12", v));
    EXPECT_EQ(v, -12);
    EXPECT_TRUE(ParseWholeNumber("+500", v));
    EXPECT_EQ(v, 500);
    EXPECT_FALSE(ParseWholeNumber("5 ", v));
    EXPECT_FALSE(ParseWholeNumber("-", v));
}

TEST(OptionsTrayItems, RowsAndRecordsBothWays) {
    // In these cases Modifiers uses Alt 1, Ctrl 2 and Shift 4, so "Ctrl Alt" gives 3 and "Ctrl
    // Shift" gives 6. Key is the last character, so "F5" stores '5' and "SPACE" stores 'E'. A lone
    // space gives 0 for both.
    struct Case {
        const char* hotKey;
        uint8_t modifiers;
        uint8_t key;
    } cases[] = {
        {" ", 0, 0},
        {"Ctrl Alt + A", 3, 'A'},
        {"Ctrl Shift + F5", 6, '5'},  // the stored layout keeps the last character
        {"Shift + 9", 4, '9'},
        {"Alt + SPACE", 1, 'E'},
    };
    for (const Case& c : cases) {
        const auto items = TrayItemsFromRows({{"Notes", "C:\\notes.exe", c.hotKey}});
        ASSERT_EQ(items.size(), 1u);
        EXPECT_STREQ(items[0].Caption, "Notes");
        EXPECT_STREQ(items[0].Path, "C:\\notes.exe");
        EXPECT_EQ(items[0].Modifiers, c.modifiers) << c.hotKey;
        EXPECT_EQ(items[0].Key, c.key) << c.hotKey;
    }
    rec::TrayItemRecord item;
    rec::SetFieldText(item.Caption, "Calc");
    item.Modifiers = 7;
    item.Key = 'Q';
    // Modifiers 7 read back as all three names in the order Ctrl, Alt, Shift; a zeroed record
    // gives " ".
    const auto rows = RowsFromTrayItems({item});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].hotKey, "Ctrl Alt Shift + Q");
    EXPECT_EQ(RowsFromTrayItems({rec::TrayItemRecord{}})[0].hotKey, " ");
}

TEST(OptionsTrayItems, AddAndEditTexts) {
    // With no box checked the text is " " whatever the key. Parsing keeps only the last character
    // as the key text.
    EXPECT_EQ(ItemHotKeyText(false, false, false, "A"), " ");
    EXPECT_EQ(ItemHotKeyText(true, false, true, "F5"), "Ctrl Shift + F5");
    const ItemHotKeyBoxes boxes = BoxesFromItemHotKey("Ctrl Shift + F5");
    EXPECT_TRUE(boxes.ctrl);
    EXPECT_FALSE(boxes.alt);
    EXPECT_TRUE(boxes.shift);
    EXPECT_EQ(boxes.keyText, "5");
    const ItemHotKeyBoxes none = BoxesFromItemHotKey(" ");
    EXPECT_FALSE(none.ctrl || none.alt || none.shift);
    EXPECT_EQ(none.keyText, "");
    EXPECT_EQ(kItemKeyNames.size(), 10u + 26 + 9 + 12);
}

TEST(OptionsMessenger, FirstRunRecordComesBackFromTheFormDefaults) {
    const OptionsState s = FormDefaults();
    messenger::MessengerSettingsRecord r = messenger::FirstRunSettings();
    StoreMessengerSettings(s.messenger, r);
    EXPECT_EQ(messenger::StoredImage(r), messenger::StoredImage(messenger::FirstRunSettings()));
}

TEST(OptionsMessenger, InvertedAddressSizesFaceAndPasswords) {
    // HideOwnAddress is inverted into localIpAccessible, and a stored size of -16 selects list
    // position 2.
    messenger::MessengerSettingsRecord r = messenger::FirstRunSettings();
    r.HideOwnAddress = 0;
    r.FontSize = -16;
    messenger::SetFieldText(r.FontFace, "X");
    r.reserved1592[3] = 0x42;  // bytes of no control stay
    MessengerFields f;
    ApplyMessengerSettings(r, f);
    EXPECT_TRUE(f.localIpAccessible);
    EXPECT_EQ(f.fontSizePos, 2);
    EXPECT_EQ(f.fontLabel, "Font Face: MS Sans Serif");

    // Going back, position 0 stores the size FontSizeToStored reads as 10, and the label loses its
    // prefix. The 200-letter name is cut to the field less its terminator, and the password is
    // cleared.
    f.localIpAccessible = false;
    f.fontSizePos = 0;
    f.fontLabel = "Font Face: Courier New";
    f.userName = std::string(200, 'u');
    messenger::SetFieldText(r.NamePassword, "secret");
    StoreMessengerSettings(f, r);
    EXPECT_EQ(r.HideOwnAddress, 1);
    EXPECT_EQ(messenger::FontSizeToStored(r.FontSize), 10);
    EXPECT_EQ(messenger::FieldText(r.FontFace), "Courier New");
    EXPECT_EQ(messenger::FieldText(r.UserName).size(), sizeof r.UserName - 1);
    EXPECT_EQ(r.NamePassword[0], 0);  // never stored
    EXPECT_EQ(r.reserved1592[3], 0x42);

    f.fontSizePos = -1;  // nothing chosen leaves the size
    r.FontSize = 77;
    StoreMessengerSettings(f, r);
    EXPECT_EQ(r.FontSize, 77);
    MessengerFields g;
    g.fontSizePos = 1;
    ApplyMessengerSettings(r, g);  // an unknown size leaves the list
    EXPECT_EQ(g.fontSizePos, 1);
}

TEST(OptionsTree, NodesSelectTheirGroups) {
    // Nodes 0 and 1 share a group, as do 12 and 13; 23 and -1 give -1.
    EXPECT_EQ(GroupOfNode(0), GroupOfNode(1));
    EXPECT_EQ(GroupOfNode(12), GroupOfNode(13));
    EXPECT_EQ(GroupOfNode(4), static_cast<int>(Group::AddItem));
    EXPECT_EQ(GroupOfNode(22), static_cast<int>(Group::MessengerBlock));
    EXPECT_EQ(GroupOfNode(23), -1);
    EXPECT_EQ(GroupOfNode(-1), -1);
    EXPECT_STREQ(kGroupCaptions[GroupOfNode(16)], "Fernwhit - List of the protected users (Network or Internet)");
    // Every group but the two shared ones has one node of its own.
    int uses[kGroupCount] = {};
    for (const TreeNode& node : kTree) ++uses[static_cast<int>(node.group)];
    // The count is only checked to be at least one, so the shared groups may have any number of
    // nodes.
    for (int g = 0; g < kGroupCount; ++g) EXPECT_GE(uses[g], 1) << g;
}

TEST(OptionsCompare, SubstringCases) {
    // A case-sensitive substring test. "Alt" is found in "Ctrl Alt + A" and in itself, and "Ctrl"
    // is not found in "ctrl + A". A needle longer than the text fails, and two empty strings give
    // false.
    EXPECT_TRUE(Compare("Ctrl Alt + A", "Alt"));
    EXPECT_FALSE(Compare("ctrl + A", "Ctrl"));
    EXPECT_FALSE(Compare("", ""));
    EXPECT_FALSE(Compare("Al", "Alt"));
    EXPECT_TRUE(Compare("Alt", "Alt"));
}

}  // namespace
}  // namespace options
