// What the options dialog's controls hold, as plain data, and how it maps to and from
// the stored records ("Settings", "trayitems", "Settings216"). Platform-free: the
// dialog reads its controls into an OptionsState and writes one back into them.
#pragma once

#include "messenger/settings_record.h"
#include "records/settings_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace options {

constexpr int kHotKeyRows = 13;
constexpr int kTrayMenuBoxes = 10;
constexpr int kPolicyEntries = 5;  // the fifth ("delete tasks") is never stored

// One row of the user-item list: the texts of its three columns.
struct TrayItemRow {
    std::string caption;
    std::string path;
    std::string hotKey;  // " " without modifiers, else "Ctrl Alt + A"
};

// The controls of the messenger's groups.
struct MessengerFields {
    // General
    bool showSentMessages = false, closeAfterSend = false, clearAfterSend = false, waitForReply = false;
    bool autoSaveOutbox = false, autoSaveInbox = false;
    bool joinLeaveSound = false, showSystemMessages = false, restoreOnSystemMessage = false, messageSound = false;
    // User info
    std::string userName;
    int32_t nameColour = 0, textColour = 0, headingColour = 0;
    int fontSizePos = -1;  // 0 small, 1 normal, 2 big; -1 nothing chosen
    std::string busyAnswer;
    bool sameColourForAll = false;
    std::string fontLabel;  // "Font Face: " + face
    // Security: the password edits are never filled from nor written to the record.
    bool protectNameInNetwork = false, protectNameLocally = false, checkedUsersOnly = false;
    int passwordRequestPos = 0;
    // Display
    bool headingTime = false, headingDate = false, headingWhom = false;
    bool localIpAccessible = true;  // shown inverted: HideOwnAddress 0
    bool stayOnTop = false;          // "On top", else "Normal"
    // Network
    bool answerPresence = false, periodicSearch = false, refuseAllCalls = false;
    bool acceptWindowOn = false;
    std::string acceptFrom, acceptUntil;
    bool maxUsersOn = false;
    int32_t maxUsers = 0, inactiveTimeout = 0;
    // Block users
    bool noLocalNameInList = false;
    // Sound
    std::string soundJoin, soundLeave, soundMessage;
};

struct OptionsState {
    // General
    bool trayDoubleClickOn = true;
    int trayDoubleClickTarget = 0;
    std::string otherProgramPath;
    bool writeConfigAtStartup = false, askLoadAgent = false, forbidAgentClose = false;
    bool autoWallpaper = false, updateReminder = false, startMessenger = true;
    bool startWithWindows = true;  // the Run value
    bool storageFile = false;      // "File" instead of "Registry"
    // Display
    bool showSplash = true, listGrid = true, showDateTime = true, showHints = true;
    bool saveWindowLayout = true, animateTrayIcon = true, hideTrayIcon = false;
    std::string language = "English";
    int32_t colour = 0;
    std::string fontSizeText = "8";
    // Tray menu
    std::array<bool, kTrayMenuBoxes> trayMenu{};
    // Add
    std::vector<TrayItemRow> trayItems;
    // Hot keys: no rows until the first load.
    std::vector<bool> hotKeyRows;
    bool disableHotKeys = false;
    // Task options
    int sortPos = 0;
    std::string maxTasksText = "50";
    int sendViaPos = 0;
    std::string userTaskFolder, commonTaskFolder;
    bool taskIntervalOn = true;
    int32_t taskIntervalSeconds = 5;
    bool showReportOnRun = false, soundAfterRun = false;
    // Request
    bool requestAutoRun = true, requestDefaultOk = true;
    int32_t requestSeconds = 60;
    bool requestSound = true;
    int requestSoundDevicePos = 0;
    bool requestOnTop = true;
    // Backup
    std::string archiverPath;
    // Reports
    bool reportAutoClose = true;
    std::string reportMinutesText = "3";
    bool reportOpenOnEvent = false, reportSoundOnEvent = true;
    bool eventFilterOn = false, filterErrors = false, filterWarnings = false, filterOk = false;
    // Security
    bool autoLockOn = false;
    int32_t autoLockMinutes = 30;
    bool adminManagement = false;
    std::array<bool, kPolicyEntries> policy{};
    // Fernwhit groups
    MessengerFields messenger;
};

// The dialog as the form creates it: its controls give the first-run records.
OptionsState FormDefaults();

// The most tasks the list shows: the span of the most-tasks list's entries.
constexpr int32_t kMaxTasksLow = rec::kMaxTasksSpan.low;
constexpr int32_t kMaxTasksHigh = rec::kMaxTasksSpan.high;
// The task limit a stored most-tasks text gives, kept within that span; a text that is
// no whole number keeps the previous limit.
int32_t TaskLimitOf(std::string_view text, int32_t previous);

// Whole-number texts of the size lists, as Delphi's StrToInt takes them: optional
// blanks, an optional sign, decimal digits, in range of 32 bits.
bool ParseWholeNumber(std::string_view text, int32_t& value);

// Part of the load: "Settings" into the controls. Lock minutes and interval seconds
// come over only when above 0, the language text only when longer than one character.
void ApplySettings(const rec::SettingsRecord& record, OptionsState& state);

// Part of the save: the controls into the stored image; fields without a control keep
// their value. False, with `badText` set and the image untouched, when a size text is
// not a whole number.
bool StoreSettings(const OptionsState& state, rec::SettingsRecord& image, std::string& badText);

// User items, both ways. Rows become records in list order; the key is the hot-key
// text's last character, as the agent reads it.
std::vector<TrayItemRow> RowsFromTrayItems(const std::vector<rec::TrayItemRecord>& items);
std::vector<rec::TrayItemRecord> TrayItemsFromRows(const std::vector<TrayItemRow>& rows);

// Messenger groups, on the record in its in-memory form (font height, no passwords).
void ApplyMessengerSettings(const messenger::MessengerSettingsRecord& record, MessengerFields& fields);
void StoreMessengerSettings(const MessengerFields& fields, messenger::MessengerSettingsRecord& record);
std::string FontLabelText(std::string_view face);

// The case-sensitive substring test of the dialog; false for an empty text or a part
// longer than the text.
bool Compare(std::string_view text, std::string_view part);

// The tree on the left: node position (pre-order, parents counted) -> group shown.
enum class Group {
    General, Display, TrayMenu, AddItem, HotKeys, TaskOptions, Request, Backup, Reports, Security, Plugins,
    MessengerGeneral, MessengerUserInfo, MessengerSecurity, MessengerProtected, MessengerDisplay, MessengerSound,
    MessengerCustomSound, MessengerNetwork, MessengerPhrases, MessengerBlock,
    Count
};
constexpr int kGroupCount = static_cast<int>(Group::Count);

struct TreeNode {
    const char* text;
    int level;  // 0 branch, 1 leaf under the last branch, 2 under the last level-1 node
    Group group;
};
constexpr int kTreeNodes = 23;
extern const TreeNode kTree[kTreeNodes];
// Caption of each group box, by Group.
extern const char* const kGroupCaptions[kGroupCount];
// Out-of-range nodes show nothing: -1.
int GroupOfNode(int node);

// Captions of the 13 rows of the hot-key list, with the keys they stand for.
struct HotKeyRowText {
    const char* caption;
    const char* keys;
};
extern const HotKeyRowText kHotKeyRowTexts[kHotKeyRows];

// The key list of the user items, in list order.
extern const std::vector<std::string> kItemKeyNames;

// The hot-key text of the "Add / Change" row from the three boxes and the key text.
std::string ItemHotKeyText(bool ctrl, bool alt, bool shift, std::string_view keyText);
// What "Edit" puts back into the boxes and the key list from a row's hot-key text.
struct ItemHotKeyBoxes {
    bool ctrl = false, alt = false, shift = false;
    std::string keyText;  // empty: the key list is left as it is
};
ItemHotKeyBoxes BoxesFromItemHotKey(std::string_view text);

}  // namespace options
