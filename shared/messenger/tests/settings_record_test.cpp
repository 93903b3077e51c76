// The messenger's options record: its first-run image byte for byte, the stored font
// size, and stored values of the wrong length.
#include "messenger/messenger_constants.h"
#include "messenger/settings_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace messenger {
namespace {

void PutI32(SettingsImage& image, std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The first-run record built by hand from the field table.
SettingsImage ExpectedFirstRunImage() {
    SettingsImage image{};
    for (int flag : {0, 2, 3, 5, 6, 11, 13, 14, 15, 17, 22, 29, 30, 35, 36, 37}) image[flag] = 1;
    PutI32(image, 68, 0);        // MaxUsers
    PutI32(image, 72, -13);      // FontSize, memory form
    PutI32(image, 76, 255);      // NameColour
    PutI32(image, 80, 0);        // TextColour
    PutI32(image, 84, 4531068);  // HeadingColour
    PutI32(image, 88, 60);       // InactiveTimeout
    PutI32(image, 92, 0);        // WindowHeight
    PutI32(image, 96, 0);        // WindowWidth
    PutI32(image, 100, -1);      // WindowLeft
    PutI32(image, 104, -1);      // WindowTop
    std::memcpy(image.data() + 1140, "Arial", 5);
    return image;
}

TEST(MessengerSettingsRecord, FirstRunImageMatchesTheFieldTableByteForByte) {
    const SettingsImage actual = RawImage(FirstRunSettings());
    const SettingsImage expected = ExpectedFirstRunImage();
    for (std::size_t i = 0; i < kSettingsRecordSize; ++i) EXPECT_EQ(actual[i], expected[i]) << "offset " << i;
    // Spot checks by name, so a field moved inside the struct shows here too.
    const MessengerSettingsRecord r = FirstRunSettings();
    EXPECT_EQ(r.HeadingColour, 4531068);
    EXPECT_EQ(r.HeadingColour & 0xFF, 124);  // red
    EXPECT_EQ(FieldText(r.FontFace), kDefaultFontFace);
    EXPECT_EQ(r.TreeInfoMode, 0);
}

TEST(MessengerSettingsRecord, FontSizeConvertsBothWaysAndPassesOtherValuesThrough) {
    struct Case {
        int32_t stored;
        int32_t height;
    };
    for (const Case c : {Case{10, -11}, Case{11, -13}, Case{12, -16}}) {
        EXPECT_EQ(FontHeightFromStored(c.stored), c.height);
        EXPECT_EQ(FontSizeToStored(c.height), c.stored);
    }
    for (int32_t other : {7, 0, 13, -12, -17, 9}) {
        EXPECT_EQ(FontHeightFromStored(other), other);
        EXPECT_EQ(FontSizeToStored(other), other);
    }
    // The first-run -13 is stored as 11 at the next save and read back as -13.
    EXPECT_EQ(FontHeightFromStored(FontSizeToStored(FirstRunSettings().FontSize)), -13);
}

TEST(MessengerSettingsRecord, StoredImageHasTheStoredFontSizeAndNoPasswords) {
    MessengerSettingsRecord r = FirstRunSettings();
    r.FontSize = -16;
    SetFieldText(r.NamePassword, "secret");
    SetFieldText(r.LocalPassword, "secret2");
    const SettingsImage image = StoredImage(r);
    EXPECT_EQ(image[72], 12);
    for (std::size_t i = 1611; i < 1692; ++i) EXPECT_EQ(image[i], 0) << "offset " << i;
    EXPECT_EQ(r.FontSize, -16);  // the record in use keeps the font height
}

TEST(MessengerSettingsRecord, StoredValuesOfAnyLengthLoadOverTheFirstRunValues) {
    const SettingsImage defaults = RawImage(FirstRunSettings());
    struct Case {
        std::size_t size;
        const char* what;
    };
    for (const Case c : {Case{0, "empty"}, Case{100, "short"}, Case{1691, "one short"}, Case{1692, "exact"},
                         Case{2500, "long"}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> stored(c.size, 0x22);
        const SettingsImage loaded = RawImage(SettingsFromStored(stored.data(), stored.size()));
        for (std::size_t i = 0; i < kSettingsRecordSize; ++i) {
            uint8_t expected = i < c.size ? 0x22 : defaults[i];
            if (i >= 1611) expected = 0;  // passwords are never kept
            ASSERT_EQ(loaded[i], expected) << "offset " << i;
        }
    }
    // A stored font size of 12 becomes the font height -16 in memory.
    SettingsImage image = StoredImage(FirstRunSettings());
    image[72] = 12;
    EXPECT_EQ(SettingsFromStored(image.data(), image.size()).FontSize, -16);
    EXPECT_EQ(SettingsFromStored(nullptr, 50).FontSize, -13);
}

TEST(MessengerSettingsRecord, FixedTextFieldsNeverReadOrWritePastTheirEnd) {
    MessengerSettingsRecord r = FirstRunSettings();
    std::memset(r.AcceptFrom, '9', sizeof r.AcceptFrom);  // no NUL at all
    EXPECT_EQ(FieldText(r.AcceptFrom), std::string(11, '9'));
    SetFieldText(r.AcceptFrom, "0123456789ABCDEF");
    EXPECT_EQ(FieldText(r.AcceptFrom), "0123456789");
    EXPECT_EQ(r.AcceptUntil[0], 0);
    SetFieldText(r.UserName, "Ann");
    EXPECT_EQ(FieldText(r.UserName), "Ann");
    EXPECT_EQ(r.UserName[3], 0);
    EXPECT_EQ(r.UserName[99], 0);
}

TEST(MessengerSettingsRecord, SenderStatusPrefersBusyOverRedirect) {
    struct Case {
        uint8_t busy, redirect;
        uint8_t status;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 10}, Case{0, 1, 11}, Case{1, 1, 10}}) {
        MessengerSettingsRecord r = FirstRunSettings();
        r.BusyMode = c.busy;
        r.RedirectMode = c.redirect;
        EXPECT_EQ(SenderStatusOf(r), c.status);
    }
}

TEST(MessengerConstants, SharedNamesAreTheTextsEveryProgramUses) {
    EXPECT_STREQ(kAllUsersWord, "all");
    EXPECT_EQ(std::strlen(kHostNamePrefix), 2u);
    EXPECT_EQ(kDefaultPort, 19505);
    EXPECT_STREQ(kOptionsKey, "\\Software\\Corvel Corporation\\Fernwhit\\Options");
}

}  // namespace
}  // namespace messenger
