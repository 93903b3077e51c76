// The option records: the first-run image of "Settings", the read rule, tray items and
// their hot-key texts, the window position record.
#include "records/settings_record.h"
#include "records/text_field.h"

#include "golden_bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds the expected first-run record purely by offset: single flag bytes set to 1, int32 values
// from 588 to 608 and at 628 and 632, "English" at 636, thirteen 1s from 756 and ten tray flags
// from 776. The 50 at 608 and the value at 596 are the MaxTasks and MainWindowColour values
// checked by name below.
golden::Image DefaultSettingsImage() {
    golden::Image g(1060);
    for (std::size_t offset : {522, 523, 524, 531, 532, 533, 534, 538, 539, 540, 541, 542, 543, 545, 553}) g.u8(offset, 1);
    g.i32(588, 30).i32(592, 5).i32(596, static_cast<int32_t>(0x80000005u)).i32(600, 8).i32(604, 0).i32(608, 50);
    g.i32(628, 60).i32(632, 3).text(636, "English");
    for (std::size_t i = 0; i < 13; ++i) g.u8(756 + i, 1);
    const unsigned tray[10] = {1, 1, 1, 1, 0, 1, 0, 0, 1, 1};
    for (std::size_t i = 0; i < 10; ++i) g.u8(776 + i, tray[i]);
    return g;
}

// BytesOf copies an object's raw bytes, so a comparison with a golden image covers padding as well
// as fields.
std::vector<unsigned char> BytesOf(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

TEST(SettingsRecordDefaults, FirstRunImageByteForByte) {
    const rec::SettingsRecord defaults = rec::DefaultSettingsRecord();
    EXPECT_EQ(BytesOf(&defaults, sizeof defaults), DefaultSettingsImage().bytes);
    EXPECT_EQ(defaults.MaxTasks, 50);
    EXPECT_EQ(static_cast<uint32_t>(defaults.MainWindowColour), 0x80000005u);
    EXPECT_EQ(defaults.HotKeyEnables[rec::HotKeyLock], 1);
    EXPECT_EQ(defaults.TrayMenuFlags[rec::TrayShowPlugins], 0);
}

TEST(RecordReadRule, LongerValueIsCutShorterKeepsTheTail) {
    rec::SettingsRecord image = rec::DefaultSettingsRecord();
    std::vector<unsigned char> shorter(600, 0);
    // ApplyRecordValue copies only as many bytes as the shorter of the two. Here the 600 zeros
    // overwrite the record's first 600 bytes and leave the rest at its defaults.
    rec::ApplyRecordValue(&image, sizeof image, shorter.data(), shorter.size());
    EXPECT_EQ(image.ShowDateTime, 0);        // inside the value
    EXPECT_EQ(image.ReportCloseMinutes, 3);  // beyond it: kept

    std::vector<unsigned char> longer(1061, 7);
    // 1061 bytes of 7 fill all 1060 bytes of the record, and the extra byte is dropped.
    rec::ApplyRecordValue(&image, sizeof image, longer.data(), longer.size());
    EXPECT_EQ(image.StorageKind, 7);
    EXPECT_EQ(image.Reserved1058[1], 7);
}

TEST(SettingsRecordTexts, MissingNulIsCutAtTheFieldEnd) {
    rec::SettingsRecord image;
    std::memset(image.LanguageName, 'L', sizeof image.LanguageName);
    std::memset(image.UserTaskFolder, 'U', sizeof image.UserTaskFolder);
    // TerminateTexts puts a NUL in each text field's last byte. LanguageName, 120 bytes wide,
    // keeps 119 characters, and UserTaskFolder, 261 bytes wide, keeps 260.
    rec::TerminateTexts(image);
    EXPECT_EQ(rec::FieldText(image.LanguageName), std::string(119, 'L'));
    EXPECT_EQ(rec::FieldText(image.UserTaskFolder), std::string(260, 'U'));
}

TEST(TrayItems, WholeRecordsOnly) {
    rec::TrayItemRecord item;
    rec::SetFieldText(item.Caption, "Editor");
    rec::SetFieldText(item.Path, "C:\\Windows\\notepad.exe");
    // "Ctrl Shift + F5" stores modifiers 6 (Ctrl 2 | Shift 4) and key '5', as the golden bytes at
    // 311 and 312 show.
    item.Modifiers = rec::TrayHotKeyFromText("Ctrl Shift + F5").modifiers;
    item.Key = rec::TrayHotKeyFromText("Ctrl Shift + F5").key;
    const std::vector<unsigned char> bytes = rec::EncodeTrayItems({item, item});
    ASSERT_EQ(bytes.size(), 626u);
    // One 313-byte item: Caption from 0, Path from 50 up to 310, the modifier byte at 311 and the
    // key at 312.
    golden::Image one(313);
    one.text(0, "Editor").text(50, "C:\\Windows\\notepad.exe").u8(311, 6).u8(312, '5');
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 313), one.bytes);

    const auto items = rec::ParseTrayItems(bytes.data(), bytes.size());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(rec::FieldText(items[1].Path), "C:\\Windows\\notepad.exe");
    // Only whole multiples of 313 parse: 626 bytes give two items, while 314, 312 and 0 bytes give
    // none.
    EXPECT_TRUE(rec::ParseTrayItems(bytes.data(), 314).empty());
    EXPECT_TRUE(rec::ParseTrayItems(bytes.data(), 312).empty());
    EXPECT_TRUE(rec::ParseTrayItems(bytes.data(), 0).empty());

    // 313 bytes of 'c' still give one item, with its texts cut to 49 and 260 characters inside
    // their fields.
    std::vector<unsigned char> unterminated(313, 'c');
    const auto cut = rec::ParseTrayItems(unterminated.data(), unterminated.size());
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(rec::FieldText(cut[0].Caption), std::string(49, 'c'));
    EXPECT_EQ(rec::FieldText(cut[0].Path), std::string(260, 'c'));
}

TEST(TrayItems, HotKeyTexts) {
    struct Case {
        uint8_t modifiers;
        const char* key;
        const char* text;
        uint8_t storedKey;
    };
    // From these cases, bit 1 is Alt, 2 is Ctrl and 4 is Shift. The stored key is the text's last
    // character, so F5 is stored as '5'. With no modifiers the text is a single space, which
    // parses back to key 0 and modifiers 0.
    const Case cases[] = {
        {0, "A", " ", 0},
        {2 | 1, "A", "Ctrl Alt + A", 'A'},
        {2 | 4, "F5", "Ctrl Shift + F5", '5'},
        {1 | 2 | 4, "Z", "Ctrl Alt Shift + Z", 'Z'},
        {4, "9", "Shift + 9", '9'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rec::TrayHotKeyText(c.modifiers, c.key), c.text);
        const rec::TrayHotKey back = rec::TrayHotKeyFromText(c.text);
        EXPECT_EQ(back.modifiers, c.storedKey == 0 ? 0 : c.modifiers);
        EXPECT_EQ(back.key, c.storedKey);
    }
    EXPECT_EQ(rec::TrayHotKeyFromText("+ A").key, 0);  // under 4 characters
}

TEST(WindowPosition, LayoutAndColumnOrder) {
    rec::WindowPositionRecord position;
    position.Width = 800;
    position.Height = 600;
    // Slot i gets 100 + kPositionColumnOrder[i]. The golden widths are 100, 102, 104, 105, 106,
    // 107, 103, 101, so the order table must read 0, 2, 4, 5, 6, 7, 3, 1.
    for (int slot = 0; slot < 8; ++slot) position.ColumnWidths[slot] = 100 + rec::kPositionColumnOrder[slot];
    position.Maximized = 1;
    golden::Image g(120);
    // Width is at 0 and Height at 4, the eight column widths are int32s from 16, and Maximized is
    // at 116.
    g.i32(0, 800).i32(4, 600);
    const int32_t widths[8] = {100, 102, 104, 105, 106, 107, 103, 101};
    for (int slot = 0; slot < 8; ++slot) g.i32(16 + 4 * slot, widths[slot]);
    g.u8(116, 1);
    EXPECT_EQ(BytesOf(&position, sizeof position), g.bytes);
}

}  // namespace
