/*
 * Builds the first-run "Settings" record, reads its range-checked numbers out of raw images,
 * copies record values into images, and converts "trayitems" values and tray hot-key column texts
 * to and from their packed or displayed forms. SettingsNumberAt falls back on
 * DefaultSettingsRecord, through one static copy made on first need, whenever a stored number lies
 * outside its span. ParseTrayItems and EncodeTrayItems mirror each other over packed records of
 * kTrayItemRecordSize bytes.
 */
#include "records/settings_record.h"

#include "records/text_field.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace rec {

namespace {
// The system window colour as a reference: high bit set, low byte = colour index 5.
constexpr int32_t kSystemWindowColour = INT32_MIN + 5;

// A text that fills the whole field loses its last character; a shorter text already has its NUL
// earlier and is unchanged.
template <std::size_t N>
void Terminate(char (&field)[N]) {
    field[N - 1] = '\0';
}
}  // namespace

// Every field not set here keeps the zero of its member initializer, so those flags start off and
// those texts start empty.
SettingsRecord DefaultSettingsRecord() {
    SettingsRecord r;
    r.ShowDateTime = 1;
    r.ShowHints = 1;
    r.AnimateTrayIcon = 1;
    r.ShowSplash = 1;
    r.ListGrid = 1;
    r.SaveWindowLayout = 1;
    r.TaskIntervalOn = 1;
    r.RequestAutoRun = 1;
    r.RequestDefaultOk = 1;
    r.TrayDoubleClickOn = 1;
    r.RequestSound = 1;
    r.RequestOnTop = 1;
    r.ReportAutoClose = 1;
    r.ReportSoundOnEvent = 1;
    r.StartMessenger = 1;
    r.AutoLockMinutes = 30;
    r.TaskIntervalSeconds = 5;
    r.MainWindowColour = kSystemWindowColour;
    r.ListFontSize = 8;
    r.SortOrder = 0;
    r.MaxTasks = 50;
    r.RequestSeconds = 60;
    r.ReportCloseMinutes = 3;
    SetFieldText(r.LanguageName, "English");
    std::fill(std::begin(r.HotKeyEnables), std::end(r.HotKeyEnables), uint8_t{1});
    // In SettingsTrayMenu order, so TrayShowPlugins, TrayShowMessages and TrayShowPhrases start
    // off and the other seven start on.
    const uint8_t tray[10] = {1, 1, 1, 1, 0, 1, 0, 0, 1, 1};
    std::copy(std::begin(tray), std::end(tray), r.TrayMenuFlags);
    return r;
}

// The caller must supply at least offset + 4 bytes; memcpy allows an unaligned offset. Example: a
// stored MaxTasks of 20 is below its 50..500 span and reads as 50, while SortOrder has no span and
// a stored 7 is returned as 7.
int32_t SettingsNumberAt(const void* image, std::size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, static_cast<const unsigned char*>(image) + offset, sizeof value);
    for (const SettingsNumberSpan& span : kSettingsNumberSpans) {
        if (span.offset != offset) continue;
        if (value < span.low || value > span.high) {
            // Built once, on the first out-of-range read, and reused after that; the span's offset
            // indexes it like the image.
            static const SettingsRecord firstRun = DefaultSettingsRecord();
            std::memcpy(&value, reinterpret_cast<const unsigned char*>(&firstRun) + offset, sizeof value);
        }
        break;
    }
    return value;
}

// Example: a 1000-byte value over a 1060-byte image replaces the first 1000 bytes and keeps the
// last 60.
void ApplyRecordValue(void* image, std::size_t imageSize, const void* value, std::size_t valueSize) {
    if (image == nullptr || value == nullptr) return;
    std::memcpy(image, value, std::min(imageSize, valueSize));
}

void TerminateTexts(SettingsRecord& record) {
    Terminate(record.ArchiverPath);
    Terminate(record.UserTaskFolder);
    Terminate(record.LanguageName);
    Terminate(record.OtherProgramPath);
}

std::vector<TrayItemRecord> ParseTrayItems(const void* value, std::size_t size) {
    std::vector<TrayItemRecord> items;
    // A size of 0 passes the check and gives no items; 626 bytes give two items, while 600 bytes
    // give none.
    if (value == nullptr || size % kTrayItemRecordSize != 0) return items;
    const auto* bytes = static_cast<const unsigned char*>(value);
    items.resize(size / kTrayItemRecordSize);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::memcpy(&items[i], bytes + i * kTrayItemRecordSize, kTrayItemRecordSize);
        // Modifiers and Key are taken as stored, without any check.
        Terminate(items[i].Caption);
        Terminate(items[i].Path);
    }
    return items;
}

std::vector<unsigned char> EncodeTrayItems(const std::vector<TrayItemRecord>& items) {
    std::vector<unsigned char> bytes(items.size() * kTrayItemRecordSize);
    // Skipped when empty, because data() of an empty vector may be null.
    if (!items.empty()) std::memcpy(bytes.data(), items.data(), bytes.size());
    return bytes;
}

std::string TrayHotKeyText(uint8_t modifiers, std::string_view keyText) {
    // Only the low three bits count. Example: modifiers 3 with key text "A" give "Ctrl Alt + A".
    if ((modifiers & 7) == 0) return " ";
    std::string text;
    if (modifiers & 2) text += "Ctrl ";
    if (modifiers & 1) text += "Alt ";
    if (modifiers & 4) text += "Shift ";
    text += "+ ";
    text += keyText;
    return text;
}

TrayHotKey TrayHotKeyFromText(std::string_view text) {
    // Texts of three characters or fewer, such as " " or "+ A", give no hot key, which also keeps
    // back() from being called on an empty text. Example: "Ctrl Alt + A" gives modifiers 3 and key
    // 'A'.
    if (text.size() <= 3) return {0, 0};
    uint8_t modifiers = 0;
    if (text.find("Ctrl") != std::string_view::npos) modifiers |= 2;
    if (text.find("Alt") != std::string_view::npos) modifiers |= 1;
    if (text.find("Shift") != std::string_view::npos) modifiers |= 4;
    return {modifiers, static_cast<uint8_t>(text.back())};
}

}  // namespace rec
