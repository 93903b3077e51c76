/*
 * Converts between the options dialog's plain-data state and the stored settings, tray-item and
 * messenger records, and holds the constant tables the dialog builds its tree, group captions,
 * hot-key rows and key list from. Loading runs the Apply and RowsFrom functions, which fill an
 * OptionsState from records. Saving runs StoreSettings, TrayItemsFromRows and
 * StoreMessengerSettings, which write the state back. StoreSettings writes into an existing image,
 * so fields with no control keep their stored bytes. It is also the only step here that can
 * refuse, when one of its three size texts is not a whole number.
 */
#include "options/options_state.h"

#include "records/text_field.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace options {

namespace {

constexpr char kFontLabelPrefix[] = "Font Face: ";
// sizeof counts the terminating NUL, so the length is 11, the characters of "Font Face: ".
// StoreMessengerSettings cuts this many characters off the label to get the face back.
constexpr std::size_t kFontLabelPrefixLength = sizeof kFontLabelPrefix - 1;
constexpr char kDefaultFontLabelFace[] = "MS Sans Serif";

// Any nonzero stored byte reads as checked, and U always writes 0 or 1, so a stored 2 comes back
// as 1 after a save.
bool B(uint8_t v) { return v != 0; }
uint8_t U(bool v) { return v ? 1 : 0; }

}  // namespace

// The order is pre-order and is the node index GroupOfNode takes. Each level-0 branch shows the
// same group as its first child, so clicking "Bellomiron" or "Fernwhit CPI" opens General or
// MessengerGeneral.
const TreeNode kTree[kTreeNodes] = {
    {"Bellomiron", 0, Group::General},
    {"General", 1, Group::General},
    {"Display", 1, Group::Display},
    {"Tray menu", 1, Group::TrayMenu},
    {"Add", 2, Group::AddItem},
    {"Hot keys", 1, Group::HotKeys},
    {"Task options", 1, Group::TaskOptions},
    {"Request", 1, Group::Request},
    {"Backup", 1, Group::Backup},
    {"Reports", 1, Group::Reports},
    {"Security", 1, Group::Security},
    {"Plugins", 1, Group::Plugins},
    {"Fernwhit CPI", 0, Group::MessengerGeneral},
    {"General", 1, Group::MessengerGeneral},
    {"User Info", 1, Group::MessengerUserInfo},
    {"Security", 1, Group::MessengerSecurity},
    {"Protected", 2, Group::MessengerProtected},
    {"Display", 1, Group::MessengerDisplay},
    {"Sound", 1, Group::MessengerSound},
    {"Custom", 2, Group::MessengerCustomSound},
    {"Network", 1, Group::MessengerNetwork},
    {"Phrases", 1, Group::MessengerPhrases},
    {"Block users", 1, Group::MessengerBlock},
};

// Indexed by the Group enum value, so the order must follow the enum exactly: entry 11 is the
// first Fernwhit caption because MessengerGeneral is 11.
const char* const kGroupCaptions[kGroupCount] = {
    "Bellomiron - General",
    "Bellomiron - Display",
    "Bellomiron - Tray menu",
    "Bellomiron - Add/Change Menu Item",
    "Bellomiron - Hot keys",
    "Bellomiron - Task options",
    "Request Window",
    "Task - Save Copies",
    "Reports Window",
    "Security",
    "Plugins",
    "Fernwhit - General",
    "Fernwhit - User info",
    "Fernwhit - Security",
    "Fernwhit - List of the protected users (Network or Internet)",
    "Fernwhit - Display",
    "Fernwhit - Sound",
    "Fernwhit - Custom Sound",
    "Fernwhit - Network",
    "Fernwhit - Phrase",
    "Fernwhit - Block users / IP",
};

// The row index is the index into the record's HotKeyEnables and into OptionsState::hotKeyRows.
const HotKeyRowText kHotKeyRowTexts[kHotKeyRows] = {
    {"Enable Reports Hot key", "Ctrl+Alt+V"},
    {"Enable Remind Hot key", "Ctrl+Alt+R"},
    {"Enable Fernwhit Hot key", "Ctrl+Alt+W"},
    {"Enable Change Wallpaper Hot key", "Ctrl+Alt+Y"},
    {"Enable Dunvesta Hot key", "Ctrl+Alt+X"},
    {"Enable Bellomiron Hot key", "Ctrl+Alt+Z"},
    {"Enable Stand by Hot key", "Ctrl+Alt+A"},
    {"Enable Restart Hot key", "Ctrl+Alt+B"},
    {"Enable Shutdown Hot key", "Ctrl+Alt+C"},
    {"Enable Log Off Hot key", "Ctrl+Alt+D"},
    {"Enable Turn off Monitor Hot key", "Ctrl+Alt+E"},
    {"Enable Screen Saver Hot key", "Ctrl+Alt+F"},
    {"Enable Lock Computer Hot key", "Ctrl+Alt+G"},
};

// Built once at static initialisation: 10 digits, 26 letters, 9 named keys and F1 to F12, 57
// entries in all, in that list order.
const std::vector<std::string> kItemKeyNames = [] {
    std::vector<std::string> names;
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (const char* name : {"SPACE", "ENTER", "ESC", "DEL", "INS", "HOME", "END", "PGUP", "PGDN"}) names.emplace_back(name);
    for (int f = 1; f <= 12; ++f) names.push_back("F" + std::to_string(f));
    return names;
}();

// For example, node 12 ("Fernwhit CPI") gives 11 (MessengerGeneral), and node 23 or -1 gives -1.
int GroupOfNode(int node) {
    if (node < 0 || node >= kTreeNodes) return -1;
    return static_cast<int>(kTree[node].group);
}

// The size test only returns early. An empty part with a non-empty text still matches, because
// find of an empty view returns 0.
bool Compare(std::string_view text, std::string_view part) {
    if (text.empty() || part.size() > text.size()) return false;
    return text.find(part) != std::string_view::npos;
}

// For example, "abc" returns previous unchanged, while a parsed "-3" is raised to kMaxTasksLow and
// a value above the list's span is lowered to kMaxTasksHigh.
int32_t TaskLimitOf(std::string_view text, int32_t previous) {
    int32_t value = 0;
    if (!ParseWholeNumber(text, value)) return previous;
    return std::clamp(value, kMaxTasksLow, kMaxTasksHigh);
}

// Only leading blanks are skipped; a trailing blank or any other non-digit fails the whole text. A
// lone sign or an all-blank text fails at the emptiness check after the sign.
bool ParseWholeNumber(std::string_view text, int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        n = n * 10 + (text[i] - '0');
        // The running value may reach INT32_MAX + 1 so that "-2147483648" passes. The early exit
        // stops the int64 from overflowing on long digit strings.
        if (n > int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) n = -n;
    // This catches "2147483648", which the loop lets through for the negative case, and rejects it
    // when no minus sign came before it.
    if (n < INT32_MIN || n > INT32_MAX) return false;
    value = static_cast<int32_t>(n);
    return true;
}

OptionsState FormDefaults() {
    OptionsState state;
    ApplySettings(rec::DefaultSettingsRecord(), state);
    // ApplySettings fills all 13 hot-key rows, so they are cleared again to keep the "no rows
    // until the first load" state. StoreSettings then writes every row as enabled.
    state.hotKeyRows.clear();
    ApplyMessengerSettings(messenger::FirstRunSettings(), state.messenger);
    return state;
}

void ApplySettings(const rec::SettingsRecord& r, OptionsState& s) {
    s.archiverPath = rec::FieldText(r.ArchiverPath);
    s.showDateTime = B(r.ShowDateTime);
    s.showHints = B(r.ShowHints);
    s.animateTrayIcon = B(r.AnimateTrayIcon);
    s.hideTrayIcon = B(r.HideTrayIcon);
    s.forbidAgentClose = B(r.ForbidAgentClose);
    s.writeConfigAtStartup = B(r.WriteConfigAtStartup);
    s.askLoadAgent = B(r.AskLoadAgent);
    s.showReportOnRun = B(r.ShowReportOnRun);
    s.updateReminder = B(r.UpdateReminder);
    s.showSplash = B(r.ShowSplash);
    s.listGrid = B(r.ListGrid);
    s.saveWindowLayout = B(r.SaveWindowLayout);
    s.taskIntervalOn = B(r.TaskIntervalOn);
    s.autoLockOn = B(r.AutoLockOn);
    s.autoWallpaper = B(r.AutoWallpaper);
    s.soundAfterRun = B(r.SoundAfterRun);
    s.requestAutoRun = B(r.RequestAutoRun);
    s.trayDoubleClickOn = B(r.TrayDoubleClickOn);
    s.requestSound = B(r.RequestSound);
    s.requestOnTop = B(r.RequestOnTop);
    s.reportAutoClose = B(r.ReportAutoClose);
    s.reportOpenOnEvent = B(r.ReportOpenOnEvent);
    s.reportSoundOnEvent = B(r.ReportSoundOnEvent);
    s.eventFilterOn = B(r.EventFilterOn);
    s.filterErrors = B(r.FilterErrors);
    s.filterWarnings = B(r.FilterWarnings);
    s.filterOk = B(r.FilterOk);
    s.disableHotKeys = B(r.DisableHotKeys);
    s.startMessenger = B(r.StartMessenger);
    // Numbers outside their span read as their first-run values, as the agent reads them.
    const auto number = [&r](const rec::SettingsNumberSpan& span) { return rec::SettingsNumberAt(&r, span.offset); };
    s.autoLockMinutes = number(rec::kAutoLockMinutesSpan);
    s.taskIntervalSeconds = number(rec::kTaskIntervalSecondsSpan);
    const std::string language = rec::FieldText(r.LanguageName);
    // A stored language of zero or one character leaves the current language, "English" by
    // default.
    if (language.size() > 1) s.language = language;
    s.colour = r.MainWindowColour;
    // The three size values go over as text because the dialog shows them in editable lists;
    // StoreSettings parses them back.
    s.fontSizeText = std::to_string(number(rec::kListFontSizeSpan));
    s.maxTasksText = std::to_string(number(rec::kMaxTasksSpan));
    s.reportMinutesText = std::to_string(number(rec::kReportCloseMinutesSpan));
    s.sortPos = r.SortOrder;
    s.sendViaPos = r.SendVia;
    s.trayDoubleClickTarget = number(rec::kTrayDoubleClickTargetSpan);
    s.requestSoundDevicePos = r.RequestSoundDevice;
    s.requestSeconds = number(rec::kRequestSecondsSpan);
    s.userTaskFolder = rec::FieldText(r.UserTaskFolder);
    s.otherProgramPath = rec::FieldText(r.OtherProgramPath);
    s.requestDefaultOk = B(r.RequestDefaultOk);
    s.storageFile = r.StorageKind != 0;
    for (int i = 0; i < kTrayMenuBoxes; ++i) s.trayMenu[i] = B(r.TrayMenuFlags[i]);
    s.hotKeyRows.assign(kHotKeyRows, false);
    // assign first sizes the vector to exactly 13, so rows left over from an earlier state cannot
    // survive.
    for (int i = 0; i < kHotKeyRows; ++i) s.hotKeyRows[i] = B(r.HotKeyEnables[i]);
}

bool StoreSettings(const OptionsState& s, rec::SettingsRecord& image, std::string& badText) {
    int32_t fontSize = 0, maxTasks = 0, reportMinutes = 0;
    // All three texts are parsed before anything is written, which is what keeps the image
    // untouched on failure. For example, fontSizeText "8a" sets badText to "8a" and returns false
    // with r unchanged.
    for (auto [text, value] : {std::pair{&s.fontSizeText, &fontSize}, std::pair{&s.maxTasksText, &maxTasks},
                               std::pair{&s.reportMinutesText, &reportMinutes}}) {
        if (!ParseWholeNumber(*text, *value)) {
            badText = *text;
            return false;
        }
    }
    // Every assignment below goes straight into the caller's image. Record fields not named here
    // keep what the caller loaded.
    rec::SettingsRecord& r = image;
    rec::SetFieldTextCut(r.ArchiverPath, s.archiverPath);
    rec::SetFieldTextCut(r.UserTaskFolder, s.userTaskFolder);
    r.ShowDateTime = U(s.showDateTime);
    r.ShowHints = U(s.showHints);
    r.AnimateTrayIcon = U(s.animateTrayIcon);
    r.HideTrayIcon = U(s.hideTrayIcon);
    r.ForbidAgentClose = U(s.forbidAgentClose);
    r.WriteConfigAtStartup = U(s.writeConfigAtStartup);
    r.AskLoadAgent = U(s.askLoadAgent);
    r.ShowReportOnRun = U(s.showReportOnRun);
    r.UpdateReminder = U(s.updateReminder);
    r.ShowSplash = U(s.showSplash);
    r.ListGrid = U(s.listGrid);
    r.SaveWindowLayout = U(s.saveWindowLayout);
    r.TaskIntervalOn = U(s.taskIntervalOn);
    r.AutoLockOn = U(s.autoLockOn);
    r.AutoWallpaper = U(s.autoWallpaper);
    r.SoundAfterRun = U(s.soundAfterRun);
    r.RequestAutoRun = U(s.requestAutoRun);
    r.RequestDefaultOk = U(s.requestDefaultOk);
    r.TrayDoubleClickOn = U(s.trayDoubleClickOn);
    r.RequestSound = U(s.requestSound);
    r.RequestOnTop = U(s.requestOnTop);
    r.ReportAutoClose = U(s.reportAutoClose);
    r.ReportOpenOnEvent = U(s.reportOpenOnEvent);
    r.ReportSoundOnEvent = U(s.reportSoundOnEvent);
    r.EventFilterOn = U(s.eventFilterOn);
    r.FilterErrors = U(s.filterErrors);
    r.FilterWarnings = U(s.filterWarnings);
    r.FilterOk = U(s.filterOk);
    r.DisableHotKeys = U(s.disableHotKeys);
    r.StartMessenger = U(s.startMessenger);
    r.AutoLockMinutes = s.autoLockMinutes;
    r.TaskIntervalSeconds = s.taskIntervalSeconds;
    r.MainWindowColour = s.colour;
    r.ListFontSize = fontSize;
    r.SortOrder = s.sortPos;
    r.MaxTasks = maxTasks;
    r.SendVia = s.sendViaPos;
    r.TrayDoubleClickTarget = s.trayDoubleClickTarget;
    r.RequestSoundDevice = s.requestSoundDevicePos;
    r.RequestSeconds = s.requestSeconds;
    r.ReportCloseMinutes = reportMinutes;
    rec::SetFieldTextCut(r.LanguageName, s.language);
    for (int i = 0; i < kHotKeyRows; ++i) {
        // An empty vector, as FormDefaults leaves it, enables all rows. A shorter vector writes 0
        // for the missing rows: with 5 entries, rows 5 to 12 become 0.
        r.HotKeyEnables[i] = s.hotKeyRows.empty() ? 1 : U(i < static_cast<int>(s.hotKeyRows.size()) && s.hotKeyRows[i]);
    }
    for (int i = 0; i < kTrayMenuBoxes; ++i) r.TrayMenuFlags[i] = U(s.trayMenu[i]);
    rec::SetFieldTextCut(r.OtherProgramPath, s.otherProgramPath);
    r.StorageKind = U(s.storageFile);
    return true;
}

std::vector<TrayItemRow> RowsFromTrayItems(const std::vector<rec::TrayItemRecord>& items) {
    std::vector<TrayItemRow> rows;
    for (const rec::TrayItemRecord& item : items) {
        // A key byte of 0 becomes an empty key text rather than a NUL character.
        std::string key = item.Key != 0 ? std::string(1, static_cast<char>(item.Key)) : std::string();
        rows.push_back({rec::FieldText(item.Caption), rec::FieldText(item.Path), rec::TrayHotKeyText(item.Modifiers, key)});
    }
    return rows;
}

// Rows keep their list order. Caption and path are cut to the record's field sizes by
// SetFieldTextCut.
std::vector<rec::TrayItemRecord> TrayItemsFromRows(const std::vector<TrayItemRow>& rows) {
    std::vector<rec::TrayItemRecord> items;
    for (const TrayItemRow& row : rows) {
        rec::TrayItemRecord item;
        rec::SetFieldTextCut(item.Caption, row.caption);
        rec::SetFieldTextCut(item.Path, row.path);
        const rec::TrayHotKey hotKey = rec::TrayHotKeyFromText(row.hotKey);
        item.Modifiers = hotKey.modifiers;
        item.Key = hotKey.key;
        items.push_back(item);
    }
    return items;
}

std::string ItemHotKeyText(bool ctrl, bool alt, bool shift, std::string_view keyText) {
    // The modifier bits are Alt 1, Ctrl 2 and Shift 4, so Ctrl with Alt gives 3 and all three give
    // 7.
    const uint8_t modifiers = U(alt) | (ctrl ? 2 : 0) | (shift ? 4 : 0);
    return rec::TrayHotKeyText(modifiers, keyText);
}

ItemHotKeyBoxes BoxesFromItemHotKey(std::string_view text) {
    ItemHotKeyBoxes boxes;
    // Texts shorter than four characters, such as the single blank of a row without modifiers,
    // leave every box off and keyText empty. The key list then stays as it is.
    if (text.size() < 4) return boxes;
    // Compare is case-sensitive, so only the exact spellings "Ctrl", "Alt" and "Shift" check a
    // box.
    boxes.ctrl = Compare(text, "Ctrl");
    boxes.alt = Compare(text, "Alt");
    boxes.shift = Compare(text, "Shift");
    // Only the final character is taken: "Ctrl Alt + A" gives ctrl and alt on and key text "A".
    boxes.keyText = std::string(1, text.back());
    return boxes;
}

std::string FontLabelText(std::string_view face) {
    // A face of zero or one character is shown as the default face, for example "" gives "Font
    // Face: MS Sans Serif".
    return std::string(kFontLabelPrefix) + std::string(face.size() < 2 ? std::string_view(kDefaultFontLabelFace) : face);
}

void ApplyMessengerSettings(const messenger::MessengerSettingsRecord& r, MessengerFields& f) {
    f.showSentMessages = B(r.ShowSentMessages);
    f.closeAfterSend = B(r.CloseAfterSend);
    f.clearAfterSend = B(r.ClearAfterSend);
    f.waitForReply = B(r.WaitForReply);
    f.autoSaveOutbox = B(r.AutoSaveOutbox);
    f.autoSaveInbox = B(r.AutoSaveInbox);
    f.joinLeaveSound = B(r.JoinLeaveSound);
    f.showSystemMessages = B(r.ShowSystemMessages);
    f.restoreOnSystemMessage = B(r.RestoreOnSystemMessage);
    f.messageSound = B(r.MessageSound);
    f.userName = messenger::FieldText(r.UserName);
    f.nameColour = r.NameColour;
    f.textColour = r.TextColour;
    f.headingColour = r.HeadingColour;
    // The stored sizes 10, 11 and 12 map to positions 0, 1 and 2. Any other size leaves
    // fontSizePos as it was, -1 in a fresh state.
    switch (messenger::FontSizeToStored(r.FontSize)) {
    case 10: f.fontSizePos = 0; break;
    case 11: f.fontSizePos = 1; break;
    case 12: f.fontSizePos = 2; break;
    default: break;  // the list keeps its choice
    }
    f.busyAnswer = messenger::FieldText(r.BusyAnswer);
    f.sameColourForAll = B(r.SameColourForAll);
    f.fontLabel = FontLabelText(messenger::FieldText(r.FontFace));
    f.protectNameInNetwork = B(r.ProtectNameInNetwork);
    f.protectNameLocally = B(r.ProtectNameLocally);
    f.checkedUsersOnly = B(r.CheckedUsersOnly);
    // A stored mode above 2 has no list entry and shows as position 0.
    f.passwordRequestPos = r.PasswordRequestMode <= 2 ? r.PasswordRequestMode : 0;
    f.headingTime = B(r.HeadingTime);
    f.headingDate = B(r.HeadingDate);
    f.headingWhom = B(r.HeadingWhom);
    // The box is the inverse of the stored flag, so HideOwnAddress 0 shows as checked.
    f.localIpAccessible = r.HideOwnAddress == 0;
    f.stayOnTop = B(r.StayOnTop);
    f.answerPresence = B(r.AnswerPresence);
    f.periodicSearch = B(r.PeriodicSearch);
    f.refuseAllCalls = B(r.RefuseAllCalls);
    f.acceptWindowOn = B(r.AcceptWindowOn);
    f.acceptFrom = messenger::FieldText(r.AcceptFrom);
    f.acceptUntil = messenger::FieldText(r.AcceptUntil);
    f.maxUsersOn = B(r.MaxUsersOn);
    f.maxUsers = r.MaxUsers;
    f.inactiveTimeout = r.InactiveTimeout;
    f.noLocalNameInList = B(r.NoLocalNameInList);
}

void StoreMessengerSettings(const MessengerFields& f, messenger::MessengerSettingsRecord& r) {
    r.ShowSentMessages = U(f.showSentMessages);
    r.CloseAfterSend = U(f.closeAfterSend);
    r.ClearAfterSend = U(f.clearAfterSend);
    r.WaitForReply = U(f.waitForReply);
    r.AutoSaveOutbox = U(f.autoSaveOutbox);
    r.AutoSaveInbox = U(f.autoSaveInbox);
    r.JoinLeaveSound = U(f.joinLeaveSound);
    r.ShowSystemMessages = U(f.showSystemMessages);
    r.RestoreOnSystemMessage = U(f.restoreOnSystemMessage);
    r.MessageSound = U(f.messageSound);
    messenger::SetFieldText(r.UserName, f.userName);
    r.NameColour = f.nameColour;
    r.TextColour = f.textColour;
    r.HeadingColour = f.headingColour;
    // Position -1 (nothing chosen) leaves the record's font height untouched; position 1 stores
    // the height for size 11.
    if (f.fontSizePos >= 0 && f.fontSizePos <= 2) r.FontSize = messenger::FontHeightFromStored(10 + f.fontSizePos);
    messenger::SetFieldText(r.BusyAnswer, f.busyAnswer);
    r.SameColourForAll = U(f.sameColourForAll);
    // A label no longer than the prefix leaves the stored face as it was, rather than writing an
    // empty face.
    if (f.fontLabel.size() > kFontLabelPrefixLength) {
        messenger::SetFieldText(r.FontFace, std::string_view(f.fontLabel).substr(kFontLabelPrefixLength));
    }
    r.ProtectNameInNetwork = U(f.protectNameInNetwork);
    r.ProtectNameLocally = U(f.protectNameLocally);
    r.CheckedUsersOnly = U(f.checkedUsersOnly);
    // The clamp keeps the byte in 0..2, the range ApplyMessengerSettings accepts, so an
    // out-of-range position stores as 0 or 2.
    r.PasswordRequestMode = static_cast<uint8_t>(std::clamp(f.passwordRequestPos, 0, 2));
    // Runs on every save, keeping the record in the password-free in-memory form; the password
    // edits are never written from here.
    messenger::ForgetPasswords(r);
    r.HeadingTime = U(f.headingTime);
    r.HeadingDate = U(f.headingDate);
    r.HeadingWhom = U(f.headingWhom);
    // Inverse of the box, matching ApplyMessengerSettings: a checked box stores 0.
    r.HideOwnAddress = U(!f.localIpAccessible);
    r.StayOnTop = U(f.stayOnTop);
    r.AnswerPresence = U(f.answerPresence);
    r.PeriodicSearch = U(f.periodicSearch);
    r.RefuseAllCalls = U(f.refuseAllCalls);
    r.AcceptWindowOn = U(f.acceptWindowOn);
    messenger::SetFieldText(r.AcceptFrom, f.acceptFrom);
    messenger::SetFieldText(r.AcceptUntil, f.acceptUntil);
    r.MaxUsersOn = U(f.maxUsersOn);
    r.MaxUsers = f.maxUsers;
    r.InactiveTimeout = f.inactiveTimeout;
    r.NoLocalNameInList = U(f.noLocalNameInList);
}

}  // namespace options
