// The option records of the product key: "Settings", "trayitems" and "Position".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rec {

// "Settings": the options of the whole suite (1060 bytes). Booleans are bytes 0 or 1.
struct SettingsRecord {
    char ArchiverPath[261] = {};
    char UserTaskFolder[261] = {};  // empty: "Personal" shell folder + "\My Task\"
    uint8_t ShowDateTime = 0;
    uint8_t ShowHints = 0;
    uint8_t AnimateTrayIcon = 0;
    uint8_t HideTrayIcon = 0;
    uint8_t ForbidAgentClose = 0;
    uint8_t WriteConfigAtStartup = 0;
    uint8_t AskLoadAgent = 0;
    uint8_t ShowReportOnRun = 0;
    uint8_t UpdateReminder = 0;
    uint8_t ShowSplash = 0;
    uint8_t ListGrid = 0;
    uint8_t SaveWindowLayout = 0;
    uint8_t TaskIntervalOn = 0;
    uint8_t AutoLockOn = 0;
    uint8_t AutoWallpaper = 0;
    uint8_t SoundAfterRun = 0;
    uint8_t RequestAutoRun = 0;
    uint8_t RequestDefaultOk = 0;
    uint8_t TrayDoubleClickOn = 0;
    uint8_t RequestSound = 0;
    uint8_t RequestOnTop = 0;
    uint8_t ReportAutoClose = 0;
    uint8_t ReportOpenOnEvent = 0;
    uint8_t ReportSoundOnEvent = 0;
    uint8_t EventFilterOn = 0;
    uint8_t FilterErrors = 0;
    uint8_t FilterWarnings = 0;
    uint8_t FilterOk = 0;
    uint8_t DisableHotKeys = 0;
    uint8_t HourlyChime = 0;
    uint8_t Reserved552 = 0;
    uint8_t StartMessenger = 0;
    uint8_t Reserved554[34] = {};
    int32_t AutoLockMinutes = 0;
    int32_t TaskIntervalSeconds = 0;
    int32_t MainWindowColour = 0;  // a colour, or a system-colour reference (high bit set)
    int32_t ListFontSize = 0;
    int32_t SortOrder = 0;  // 0 type, 1 date, 2 name
    int32_t MaxTasks = 0;
    int32_t Reserved612 = 0;
    int32_t SendVia = 0;
    int32_t TrayDoubleClickTarget = 0;
    int32_t RequestSoundDevice = 0;
    int32_t RequestSeconds = 0;
    int32_t ReportCloseMinutes = 0;
    char LanguageName[120] = {};
    // Ctrl+Alt + V reports, R remind, W messenger, Y wallpaper, X cleaner, Z main program,
    // A stand by, B restart, C shut down, D log off, E monitor off, F screen saver, G lock.
    uint8_t HotKeyEnables[13] = {};
    uint8_t Reserved769[7] = {};
    uint8_t TrayMenuFlags[10] = {};
    uint8_t UptimeInTray = 0;
    uint8_t Reserved787[9] = {};
    char OtherProgramPath[261] = {};
    uint8_t StorageKind = 0;
    uint8_t Reserved1058[2] = {};
};

constexpr std::size_t kSettingsRecordSize = 1060;
static_assert(sizeof(SettingsRecord) == kSettingsRecordSize);
static_assert(std::has_unique_object_representations_v<SettingsRecord>, "no padding bytes");
static_assert(offsetof(SettingsRecord, UserTaskFolder) == 261);
static_assert(offsetof(SettingsRecord, ShowDateTime) == 522);
static_assert(offsetof(SettingsRecord, ShowReportOnRun) == 529);
static_assert(offsetof(SettingsRecord, ShowSplash) == 531);
static_assert(offsetof(SettingsRecord, TaskIntervalOn) == 534);
static_assert(offsetof(SettingsRecord, AutoLockOn) == 535);
static_assert(offsetof(SettingsRecord, RequestAutoRun) == 538);
static_assert(offsetof(SettingsRecord, TrayDoubleClickOn) == 540);
static_assert(offsetof(SettingsRecord, ReportAutoClose) == 543);
static_assert(offsetof(SettingsRecord, ReportOpenOnEvent) == 544);
static_assert(offsetof(SettingsRecord, ReportSoundOnEvent) == 545);
static_assert(offsetof(SettingsRecord, EventFilterOn) == 546);
static_assert(offsetof(SettingsRecord, FilterErrors) == 547);
static_assert(offsetof(SettingsRecord, FilterWarnings) == 548);
static_assert(offsetof(SettingsRecord, FilterOk) == 549);
static_assert(offsetof(SettingsRecord, DisableHotKeys) == 550);
static_assert(offsetof(SettingsRecord, HourlyChime) == 551);
static_assert(offsetof(SettingsRecord, StartMessenger) == 553);
static_assert(offsetof(SettingsRecord, AutoLockMinutes) == 588);
static_assert(offsetof(SettingsRecord, TaskIntervalSeconds) == 592);
static_assert(offsetof(SettingsRecord, MainWindowColour) == 596);
static_assert(offsetof(SettingsRecord, ListFontSize) == 600);
static_assert(offsetof(SettingsRecord, SortOrder) == 604);
static_assert(offsetof(SettingsRecord, MaxTasks) == 608);
static_assert(offsetof(SettingsRecord, SendVia) == 616);
static_assert(offsetof(SettingsRecord, TrayDoubleClickTarget) == 620);
static_assert(offsetof(SettingsRecord, RequestSoundDevice) == 624);
static_assert(offsetof(SettingsRecord, RequestSeconds) == 628);
static_assert(offsetof(SettingsRecord, ReportCloseMinutes) == 632);
static_assert(offsetof(SettingsRecord, LanguageName) == 636);
static_assert(offsetof(SettingsRecord, HotKeyEnables) == 756);
static_assert(offsetof(SettingsRecord, TrayMenuFlags) == 776);
static_assert(offsetof(SettingsRecord, UptimeInTray) == 786);
static_assert(offsetof(SettingsRecord, OtherProgramPath) == 796);
static_assert(offsetof(SettingsRecord, StorageKind) == 1057);

// `HotKeyEnables` positions.
enum SettingsHotKey {
    HotKeyReports, HotKeyRemind, HotKeyMessenger, HotKeyWallpaper, HotKeyCleaner, HotKeyMainProgram, HotKeyStandBy,
    HotKeyRestart, HotKeyShutDown, HotKeyLogOff, HotKeyMonitorOff, HotKeyScreenSaver, HotKeyLock,
};
// `TrayMenuFlags` positions.
enum SettingsTrayMenu {
    TrayShowWallpaper, TrayShowCleaner, TrayShowMessenger, TrayShowOnlineUsers, TrayShowPlugins, TrayShowReports,
    TrayShowMessages, TrayShowPhrases, TrayShowRemind, TrayShowBasicItems,
};

// The record as the options dialog first writes it, from its controls as created.
SettingsRecord DefaultSettingsRecord();

// The span of a number of "Settings": its spin's range or its list's entries in the
// options dialog.
struct SettingsNumberSpan {
    std::size_t offset;
    int32_t low;
    int32_t high;
};
inline constexpr SettingsNumberSpan kAutoLockMinutesSpan{offsetof(SettingsRecord, AutoLockMinutes), 1, 999};
inline constexpr SettingsNumberSpan kTaskIntervalSecondsSpan{offsetof(SettingsRecord, TaskIntervalSeconds), 1, 255};
inline constexpr SettingsNumberSpan kListFontSizeSpan{offsetof(SettingsRecord, ListFontSize), 8, 11};
inline constexpr SettingsNumberSpan kMaxTasksSpan{offsetof(SettingsRecord, MaxTasks), 50, 500};
inline constexpr SettingsNumberSpan kTrayDoubleClickTargetSpan{offsetof(SettingsRecord, TrayDoubleClickTarget), 0, 5};
inline constexpr SettingsNumberSpan kRequestSecondsSpan{offsetof(SettingsRecord, RequestSeconds), 0, 999};
inline constexpr SettingsNumberSpan kReportCloseMinutesSpan{offsetof(SettingsRecord, ReportCloseMinutes), 1, 50};
inline constexpr SettingsNumberSpan kSettingsNumberSpans[] = {
    kAutoLockMinutesSpan,       kTaskIntervalSecondsSpan, kListFontSizeSpan,       kMaxTasksSpan,
    kTrayDoubleClickTargetSpan, kRequestSecondsSpan,      kReportCloseMinutesSpan,
};

// The 32-bit number at `offset` of a "Settings" image of kSettingsRecordSize bytes. A
// number outside its span reads as its first-run value; one without a span as stored.
int32_t SettingsNumberAt(const void* image, std::size_t offset);

// The read rule of every record value: at most the record's size is copied; a shorter
// value leaves the rest of the image as it was.
void ApplyRecordValue(void* image, std::size_t imageSize, const void* value, std::size_t valueSize);

// Text fields that arrive without their NUL are cut at their last byte, so readers
// may take them as C texts.
void TerminateTexts(SettingsRecord& record);

// "trayitems": one record per user item of the tray menu.
struct TrayItemRecord {
    char Caption[50] = {};
    char Path[261] = {};
    uint8_t Modifiers = 0;  // Alt 1, Ctrl 2, Shift 4; 0 = no hot key
    uint8_t Key = 0;        // the key character; 0 = none
};
constexpr std::size_t kTrayItemRecordSize = 313;
static_assert(sizeof(TrayItemRecord) == kTrayItemRecordSize);
static_assert(std::has_unique_object_representations_v<TrayItemRecord>);
static_assert(offsetof(TrayItemRecord, Path) == 50);
static_assert(offsetof(TrayItemRecord, Modifiers) == 311);
static_assert(offsetof(TrayItemRecord, Key) == 312);

// The items of a "trayitems" value. A size that is not a whole number of records means
// the value is ignored (no items). Texts without a NUL are cut at their last byte.
std::vector<TrayItemRecord> ParseTrayItems(const void* value, std::size_t size);
std::vector<unsigned char> EncodeTrayItems(const std::vector<TrayItemRecord>& items);

// The hot-key column of the options dialog's item list: " " without modifiers, else
// "Ctrl ", "Alt ", "Shift " as set, then "+ " and the key text ("Ctrl Alt + A").
std::string TrayHotKeyText(uint8_t modifiers, std::string_view keyText);
struct TrayHotKey {
    uint8_t modifiers;
    uint8_t key;
};
// Back from that text: modifiers by the words it contains, key = its last character
// (so "F5" is kept as '5'); a text under 4 characters gives no hot key.
TrayHotKey TrayHotKeyFromText(std::string_view text);

// "Position": the main window's size, list columns and state (120 bytes). Reserved
// bytes keep what the value held before.
struct WindowPositionRecord {
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t Reserved8[8] = {};
    int32_t ColumnWidths[8] = {};  // list columns 0, 2, 4, 5, 6, 7, 3, 1 in this order
    uint8_t Reserved48[68] = {};
    uint8_t Maximized = 0;
    uint8_t Reserved117[3] = {};
};
constexpr std::size_t kWindowPositionRecordSize = 120;
static_assert(sizeof(WindowPositionRecord) == kWindowPositionRecordSize);
static_assert(std::has_unique_object_representations_v<WindowPositionRecord>);
static_assert(offsetof(WindowPositionRecord, Height) == 4);
static_assert(offsetof(WindowPositionRecord, ColumnWidths) == 16);
static_assert(offsetof(WindowPositionRecord, Maximized) == 116);

// The list column stored in each slot of `ColumnWidths`.
constexpr int kPositionColumnOrder[8] = {0, 2, 4, 5, 6, 7, 3, 1};

}  // namespace rec
