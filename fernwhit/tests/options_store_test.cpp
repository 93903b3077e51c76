// The messenger's options, address book and block list in the registry of the test
// prefix, under a scratch key of this test run.
#include "control/control.hpp"
#include "messenger/settings_registry.h"
#include "options/name_lists.h"
#include "options/options_store.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fernwhit {
namespace {

using messenger::FieldText;
using messenger::FirstRunSettings;
using messenger::SetFieldText;

// Each test gets its own root, named from the process id and tick count, so concurrent or repeated
// runs do not share values. keys_ holds the three subkey paths that the store functions take.
// addresses_ and blocked_ receive the lists that Load fills.
class OptionsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = "\\Software\\fw-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
        keys_.options = root_ + "\\Options";
        keys_.addressBook = root_ + "\\IP_List";
        keys_.blockList = root_ + "\\Block";
    }
    void TearDown() override { ctl_DeleteKey(root_.c_str()); }

    // Opens the options key read-only; the value calls take no key of their own and run while it
    // is open. A missing value gives size 0 and an empty vector.
    std::vector<uint8_t> StoredBytes() const {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys_.options.c_str(), false);
        const int32_t size = ctl_GetValueSize(messenger::kSettingsValue);
        std::vector<uint8_t> bytes(size > 0 ? size : 0);
        if (size > 0) ctl_ReadBinary(messenger::kSettingsValue, bytes.data(), size);
        return bytes;
    }
    // Opens the key for writing, so a test can plant a record of any length, longer or shorter
    // than 1692 bytes.
    void StoreBytes(const std::vector<uint8_t>& bytes) const {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys_.options.c_str(), true);
        key.WriteBinary(messenger::kSettingsValue, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    std::vector<std::string> KeyNames(const std::string& path) const {
        const ctl::RegKey key(HKEY_CURRENT_USER, path.c_str(), false);
        // A missing key yields no names instead of failing.
        if (!key) return {};
        return AllValueNames(key);
    }
    // Registry value names compare without case and come back in no set order, so lists are
    // lowercased and sorted before comparing.
    static std::vector<std::string> SortedLower(std::vector<std::string> names) {
        for (auto& n : names) std::transform(n.begin(), n.end(), n.begin(), ::tolower);
        std::sort(names.begin(), names.end());
        return names;
    }
    void Load(MessengerOptions& options) {
        // The 1024 x 768 screen matches the window-place cases, so a first run centres the window
        // at 312, 209.
        LoadAddressBook(keys_, options, addresses_, blocked_, 1024, 768);
    }

    std::string root_;
    MessengerKeys keys_;
    std::vector<std::string> addresses_;
    std::vector<std::string> blocked_;
};

// With nothing stored, Load writes the first-run image at once, FontSize -13 included. Saving then
// writes 11 at offset 72, while the in-memory height stays -13, and reloading that 11 gives -13
// again. The place is written as little-endian ints, so only the low bytes of height 350 at offset
// 92 and left 312 at offset 100 are checked.
TEST_F(OptionsStoreTest, FirstRunWritesTheDefaultRecordAtOnceAndTheNextSaveStoresFontSize11) {
    MessengerOptions options;
    Load(options);
    const auto firstRun = messenger::RawImage(FirstRunSettings());
    EXPECT_EQ(StoredBytes(), std::vector<uint8_t>(firstRun.begin(), firstRun.end()));  // FontSize -13 as it is
    EXPECT_EQ(options.settings.FontSize, -13);
    EXPECT_EQ(options.place.width, 400);
    EXPECT_EQ(options.place.left, 312);
    EXPECT_EQ(addresses_, std::vector<std::string>{"all"});
    EXPECT_TRUE(blocked_.empty());
    EXPECT_TRUE(options.soundJoin.empty() && options.soundLeave.empty() && options.soundMessage.empty());

    ASSERT_TRUE(SaveMessengerOptions(keys_, options));
    const auto stored = StoredBytes();
    ASSERT_EQ(stored.size(), 1692u);
    EXPECT_EQ(stored[72], 11);
    EXPECT_EQ(options.settings.FontSize, -13);  // the font in use keeps its height
    // The window place went into the record: 400 x 350 at 312, 209.
    EXPECT_EQ(stored[92], 350 & 0xFF);
    EXPECT_EQ(stored[100], 312 & 0xFF);

    MessengerOptions again;
    Load(again);
    EXPECT_EQ(again.settings.FontSize, -13);
}

// Offset 72 holds 12 for a height of -16, yet the reloaded record equals the saved one byte for
// byte, so -16 comes back. The 800-character busy answer comes back as 770, the field's capacity.
// The place 640 x 480 at 20, 30 fits the screen and is kept.
TEST_F(OptionsStoreTest, SaveAndLoadKeepEveryFieldAndWriteExactly1692Bytes) {
    MessengerOptions options;
    Load(options);
    auto& s = options.settings;
    s.BusyMode = 1;
    s.ShowUsersTree = 0;
    s.MaxUsers = 77;
    s.FontSize = -16;
    s.TextColour = 0x123456;
    s.TreeInfoMode = 5;
    SetFieldText(s.UserName, "Ann");
    SetFieldText(s.BusyAnswer, std::string(800, 'b'));
    SetFieldText(s.RedirectTarget, "10.0.0.7");
    options.place = WindowPlace{20, 30, 640, 480};
    ASSERT_TRUE(SaveMessengerOptions(keys_, options));
    const auto stored = StoredBytes();
    ASSERT_EQ(stored.size(), 1692u);
    EXPECT_EQ(stored[72], 12);

    MessengerOptions loaded;
    Load(loaded);
    auto expected = messenger::RawImage(options.settings);
    EXPECT_EQ(messenger::RawImage(loaded.settings), expected);
    EXPECT_EQ(FieldText(loaded.settings.BusyAnswer), std::string(770, 'b'));
    EXPECT_EQ(loaded.place.left, 20);
    EXPECT_EQ(loaded.place.height, 480);
}

// A stored value overlays the defaults only for the bytes it has. Here bytes 0 to 99 zero
// ClearAfterSend, MaxUsers and WindowWidth, while WindowLeft and FontFace keep their first-run
// values.
TEST_F(OptionsStoreTest, StoredValuesOfTheWrongLengthLoadOverTheDefaults) {
    // 100 bytes: flags and nothing from offset 100 on.
    StoreBytes(std::vector<uint8_t>(100, 0));
    MessengerOptions shortValue;
    Load(shortValue);
    EXPECT_EQ(shortValue.settings.ClearAfterSend, 0);
    EXPECT_EQ(shortValue.settings.MaxUsers, 0);
    EXPECT_EQ(shortValue.settings.WindowWidth, 0);  // offset 96, inside the stored 100 bytes
    EXPECT_EQ(shortValue.settings.WindowLeft, -1);  // offset 100: the default
    EXPECT_EQ(FieldText(shortValue.settings.FontFace), "Arial");
    EXPECT_EQ(StoredBytes().size(), 100u);  // loading rewrites nothing

    // Only the first 1692 bytes count: 'Z' at 1440 becomes UserName's first character, and 'X' at
    // 1692 is ignored. The zero byte at 72 loads as a FontSize of 0.
    std::vector<uint8_t> longValue(3000, 0);
    longValue[1440] = 'Z';
    longValue[1692] = 'X';
    StoreBytes(longValue);
    MessengerOptions loaded;
    Load(loaded);
    EXPECT_EQ(FieldText(loaded.settings.UserName), "Z");
    EXPECT_EQ(loaded.settings.FontSize, 0);

    // Not binary at all: the defaults.
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys_.options.c_str(), true);
        key.WriteString(messenger::kSettingsValue, "not a record");
    }
    MessengerOptions text;
    Load(text);
    EXPECT_EQ(messenger::RawImage(text.settings), messenger::RawImage(FirstRunSettings()));
}

// The passwords go into storage directly. After load and save, every byte from offset 1611 to the
// end of the 1692-byte record must be zero.
TEST_F(OptionsStoreTest, PasswordsStoredByTheDialogAreNeitherKeptNorWrittenBack) {
    auto record = FirstRunSettings();
    SetFieldText(record.NamePassword, "hunter2");
    SetFieldText(record.LocalPassword, "hunter3");
    const auto raw = messenger::RawImage(record);
    StoreBytes(std::vector<uint8_t>(raw.begin(), raw.end()));
    MessengerOptions options;
    Load(options);
    EXPECT_EQ(FieldText(options.settings.NamePassword), "");
    ASSERT_TRUE(SaveMessengerOptions(keys_, options));
    const auto stored = StoredBytes();
    EXPECT_TRUE(std::all_of(stored.begin() + 1611, stored.end(), [](uint8_t b) { return b == 0; }));
}

// Sound paths are separate string values in the options key, and an absent one loads as empty. The
// record carries an invalid accept window, so load switches it off only in memory, and byte 18
// keeps its stored 1 until the next save.
TEST_F(OptionsStoreTest, SoundsAndTheAcceptWindowAreReadWithTheRecord) {
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys_.options.c_str(), true);
        key.WriteString(messenger::kSoundJoinValue, "C:\\sounds\\in.wav");
        key.WriteString(messenger::kSoundMessageValue, "C:\\sounds\\msg.wav");
        auto record = FirstRunSettings();
        record.AcceptWindowOn = 1;
        SetFieldText(record.AcceptFrom, "9.30");
        SetFieldText(record.AcceptUntil, "11.05");
        messenger::WriteStoredSettings(key, record);
    }
    MessengerOptions options;
    Load(options);
    EXPECT_EQ(options.soundJoin, "C:\\sounds\\in.wav");
    EXPECT_EQ(options.soundLeave, "");
    EXPECT_EQ(options.soundMessage, "C:\\sounds\\msg.wav");
    EXPECT_EQ(options.settings.AcceptWindowOn, 0);  // malformed: off in memory
    EXPECT_EQ(StoredBytes()[18], 1);                // and stored only with the next save
    ASSERT_TRUE(SaveMessengerOptions(keys_, options));
    EXPECT_EQ(StoredBytes()[18], 0);
}

TEST_F(OptionsStoreTest, AddressBookLoadsEachAddressOnceAndKeepsOnlyAddressesAtExit) {
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys_.addressBook.c_str(), true);
        for (const char* name : {"192.168.0.5", "192.168.0.5 ", "ALL"}) key.WriteInteger(name, 1);
    }
    MessengerOptions options;
    Load(options);
    EXPECT_EQ(addresses_, (std::vector<std::string>{"all", "192.168.0.5", "192.168.0.5 "}));

    // The name with a trailing blank is no address any more, nor is "bob".
    addresses_.push_back("bob");
    addresses_.push_back("\\\\pc-2");
    SaveAddressBook(keys_, options.settings, addresses_, "10.0.0.7");
    EXPECT_EQ(SortedLower(KeyNames(keys_.addressBook)), SortedLower({"192.168.0.5", "\\\\pc-2", "10.0.0.7"}));
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys_.addressBook.c_str(), false);
        EXPECT_EQ(key.ReadInteger("10.0.0.7"), 1);
    }
    // Names gone from the list are gone from the key too.
    addresses_ = {"all", "10.0.0.8"};
    SaveAddressBook(keys_, options.settings, addresses_, "ab");
    EXPECT_EQ(KeyNames(keys_.addressBook), std::vector<std::string>{"10.0.0.8"});

    options.settings.SaveAddresses = 0;
    SaveAddressBook(keys_, options.settings, addresses_, "10.0.0.9");
    EXPECT_EQ(ctl_KeyExists(keys_.addressBook.c_str()), 0);
}

// After every block and unblock, the list and the key hold the same names ignoring case. "ANN" and
// "ann" are not added after "Ann". Removing a middle entry rereads the list from the key, so order
// is compared only after sorting, and an unknown name changes nothing.
TEST_F(OptionsStoreTest, BlockingAndUnblockingKeepTheListEqualToTheKey) {
    LoadBlockList(keys_, blocked_);
    EXPECT_TRUE(blocked_.empty());
    const auto listMatchesKey = [&] { return SortedLower(blocked_) == SortedLower(KeyNames(keys_.blockList)); };

    for (const char* name : {"Ann", "ANN", "Bob", "Cy", "Dee", "ann"}) {
        BlockUser(keys_, blocked_, name);
        ASSERT_TRUE(listMatchesKey()) << name;
    }
    EXPECT_EQ(blocked_, (std::vector<std::string>{"Ann", "Bob", "Cy", "Dee"}));

    UnblockUser(keys_, blocked_, "bob");  // from the middle: the list is read again
    EXPECT_TRUE(listMatchesKey());
    UnblockUser(keys_, blocked_, "DEE");  // the last entry
    EXPECT_TRUE(listMatchesKey());
    UnblockUser(keys_, blocked_, "nobody");
    EXPECT_TRUE(listMatchesKey());
    EXPECT_EQ(SortedLower(blocked_), SortedLower({"Ann", "Cy"}));

    std::vector<std::string> reloaded;
    LoadBlockList(keys_, reloaded);
    EXPECT_EQ(SortedLower(reloaded), SortedLower(blocked_));
}

// The 3000 names of 14 to 17 characters come to 49890 characters before any separators, so the
// load must read every name rather than one fixed-size block.
TEST_F(OptionsStoreTest, ALongBlockListLoadsWhole) {
    // Far more than the 9990 characters one list call used to return.
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, keys_.blockList.c_str(), true);
        for (int i = 0; i < 3000; ++i) key.WriteBool(("blocked-user-" + std::to_string(i)).c_str(), true);
    }
    LoadBlockList(keys_, blocked_);
    EXPECT_EQ(blocked_.size(), 3000u);
}

}  // namespace
}  // namespace fernwhit
