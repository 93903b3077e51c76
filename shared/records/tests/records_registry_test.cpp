// Option records and registry lists through control's wrapper, on a key of the test's own.
#include "records/records_registry.h"
#include "records/text_field.h"

#include "control/control.hpp"

#include <gtest/gtest.h>
#include <sddl.h>

#include <algorithm>
#include <cstring>

namespace {

// Each test works under a key of its own below HKEY_CURRENT_USER, named from the process id, the
// tick count and the test name, so concurrent or repeated runs do not share values.
class RecordsRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // The key text begins with a backslash. The rec:: and ctl_ calls take it as it is, while
        // the raw Win32 calls in WriteRaw, RawSize and setAccess skip that first character with
        // c_str() + 1.
        key_ = "\\Software\\records-test-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(GetTickCount()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        // The list key is a subkey of the test key, so one cleanup reaches both.
        list_ = key_ + "\\List";
    }
    void TearDown() override {
        // The wrapper is pointed at HKEY_CURRENT_USER before the delete, because the key text is
        // relative to it.
        ctl_SetCurrentKey(HKEY_CURRENT_USER);
        ctl_DeleteKey(key_.c_str());
        ctl_CloseKey();
    }
    // WriteRaw plants a value of any registry type and size, bypassing the rec:: writers so the
    // readers can be fed data those writers would never produce. The key is created if needed, and
    // the result of the set call is not checked.
    void WriteRaw(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str() + 1, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    // RawSize passes null for type and data to ask only for the stored size. It returns -2 when
    // the key cannot be opened and -1 when the value is missing.
    LONG RawSize(const char* name) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str() + 1, 0, KEY_READ, &key) != ERROR_SUCCESS) return -2;
        DWORD size = 0;
        const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size);
        RegCloseKey(key);
        return result == ERROR_SUCCESS ? static_cast<LONG>(size) : -1;
    }

    std::string key_;
    std::string list_;
};

TEST_F(RecordsRegistryTest, SettingsRoundTripAndReadRule) {
    rec::SettingsRecord image = rec::DefaultSettingsRecord();
    // The value does not exist yet, so the load fails and the image keeps its defaults, MaxTasks
    // 50 among them.
    EXPECT_FALSE(rec::LoadSettingsRecord(image, key_.c_str()));  // missing: image untouched
    EXPECT_EQ(image.MaxTasks, 50);

    rec::SettingsRecord saved = rec::DefaultSettingsRecord();
    saved.HourlyChime = 1;
    rec::SetFieldText(saved.LanguageName, "Deutsch");
    ASSERT_TRUE(rec::SaveSettingsRecord(saved, key_.c_str()));
    // A saved SettingsRecord is stored as exactly 1060 bytes.
    EXPECT_EQ(RawSize(rec::reg::kSettingsValue), 1060);
    rec::SettingsRecord loaded;
    ASSERT_TRUE(rec::LoadSettingsRecord(loaded, key_.c_str()));
    // Comparing the loaded and saved records with memcmp also compares any padding bytes.
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0);

    // Shorter: no record, the image stays whole. Longer: cut to the record.
    const rec::SettingsRecord defaults = rec::DefaultSettingsRecord();
    rec::SettingsRecord kept = defaults;
    // 1059 is one byte short of a record, so it tests the boundary that 10 and 600 do not reach.
    for (DWORD size : {10u, 600u, 1059u}) {
        std::vector<unsigned char> shorter(size, 0);
        WriteRaw(rec::reg::kSettingsValue, REG_BINARY, shorter.data(), size);
        EXPECT_FALSE(rec::LoadSettingsRecord(kept, key_.c_str())) << size;
        EXPECT_EQ(std::memcmp(&kept, &defaults, sizeof kept), 0) << size;
    }
    // 1061 bytes of 0x01 load as their first 1060 bytes, so StorageKind reads 1. LanguageName's
    // last byte, index 119, still reads 0 even though the stored byte there was 1.
    std::vector<unsigned char> longer(1061, 1);
    WriteRaw(rec::reg::kSettingsValue, REG_BINARY, longer.data(), 1061);
    ASSERT_TRUE(rec::LoadSettingsRecord(kept, key_.c_str()));
    EXPECT_EQ(kept.StorageKind, 1);
    EXPECT_EQ(kept.LanguageName[119], 0);  // texts always end inside their field
}

TEST_F(RecordsRegistryTest, ValueOfAnotherKindLeavesTheImage) {
    const std::string text(1100, 'x');  // a text as long as a record is still none
    const DWORD number = 1;
    const rec::SettingsRecord defaults = rec::DefaultSettingsRecord();
    rec::SettingsRecord image = defaults;
    // The text is 1101 bytes with its NUL, more than a record, but the REG_SZ type alone makes it
    // no record. The REG_DWORD is refused the same way.
    WriteRaw(rec::reg::kSettingsValue, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    EXPECT_FALSE(rec::LoadSettingsRecord(image, key_.c_str()));
    WriteRaw(rec::reg::kSettingsValue, REG_DWORD, &number, sizeof number);
    EXPECT_FALSE(rec::LoadSettingsRecord(image, key_.c_str()));
    EXPECT_EQ(std::memcmp(&image, &defaults, sizeof image), 0);
    // A whole record's bytes of no kind, of several texts or of a kind the wrapper does
    // not know are no record either; a list layout likewise.
    const std::vector<unsigned char> record(1060, 0x01);
    // Each type is written as both the settings value and a 120-byte position value, so both
    // loaders are checked against it.
    for (const DWORD type : {static_cast<DWORD>(REG_NONE), static_cast<DWORD>(REG_MULTI_SZ), 11ul}) {
        WriteRaw(rec::reg::kSettingsValue, type, record.data(), 1060);
        EXPECT_FALSE(rec::LoadSettingsRecord(image, key_.c_str())) << "type " << type;
        EXPECT_EQ(std::memcmp(&image, &defaults, sizeof image), 0) << "type " << type;
        WriteRaw(rec::reg::kPositionValue, type, record.data(), 120);
        rec::WindowPositionRecord position;
        EXPECT_FALSE(rec::LoadWindowPosition(position, key_.c_str())) << "type " << type;
    }

    // An all-0xFF binary value is real data, not an untouched buffer.
    std::vector<unsigned char> ones(1060, 0xFF);
    WriteRaw(rec::reg::kSettingsValue, REG_BINARY, ones.data(), 1060);
    // With MaxTasks at every byte 0xFF, it reads back as -1, which shows the load used the stored
    // bytes.
    ASSERT_TRUE(rec::LoadSettingsRecord(image, key_.c_str()));
    EXPECT_EQ(image.MaxTasks, -1);
}

TEST_F(RecordsRegistryTest, TrayItemsRoundTripWrongSizeIgnoredEmptyDeletes) {
    // With nothing stored, the tray list is simply empty.
    EXPECT_TRUE(rec::LoadTrayItems(key_.c_str()).empty());
    rec::TrayItemRecord item;
    rec::SetFieldText(item.Caption, "Calc");
    rec::SetFieldText(item.Path, "C:\\Windows\\calc.exe");
    item.Modifiers = 3;
    item.Key = 'C';
    ASSERT_TRUE(rec::SaveTrayItems({item, item, item}, key_.c_str()));
    // Three items take 939 bytes, 313 bytes each.
    EXPECT_EQ(RawSize(rec::reg::kTrayItemsValue), 939);
    const auto items = rec::LoadTrayItems(key_.c_str());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(rec::FieldText(items[2].Caption), "Calc");
    EXPECT_EQ(items[2].Key, 'C');

    // 314 bytes are not a whole number of 313-byte items, so the whole value is ignored rather
    // than read as one item plus a stray byte.
    std::vector<unsigned char> odd(314, 0);
    WriteRaw(rec::reg::kTrayItemsValue, REG_BINARY, odd.data(), 314);
    EXPECT_TRUE(rec::LoadTrayItems(key_.c_str()).empty());

    // Saving an empty tray list succeeds and removes the value, so RawSize reports it missing.
    ASSERT_TRUE(rec::SaveTrayItems({}, key_.c_str()));
    EXPECT_EQ(RawSize(rec::reg::kTrayItemsValue), -1);
}

// A list layout shorter than its record would give the columns its zeros: it is none.
TEST_F(RecordsRegistryTest, AShortPositionIsNone) {
    for (const DWORD size : {0ul, 16ul, 60ul, 119ul}) {
        // The buffer has one byte more than is written, so data() points at real memory even when
        // the size is 0.
        std::vector<unsigned char> shorter(size + 1, 0);
        WriteRaw(rec::reg::kPositionValue, REG_BINARY, shorter.data(), size);
        rec::WindowPositionRecord position;
        // 77 is a marker: a failed load must leave the caller's record as it was.
        position.ColumnWidths[0] = 77;
        EXPECT_FALSE(rec::LoadWindowPosition(position, key_.c_str())) << size;
        EXPECT_EQ(position.ColumnWidths[0], 77) << size;
    }
}

// Bytes 8 and 60 lie in reserved areas, Reserved8[0] and Reserved48[12]. A load, change and save
// must write them back as loaded.
TEST_F(RecordsRegistryTest, PositionKeepsReservedBytesAcrossAnUpdate) {
    std::vector<unsigned char> earlier(120, 0);
    earlier[8] = 0xAB;
    earlier[60] = 0xCD;
    WriteRaw(rec::reg::kPositionValue, REG_BINARY, earlier.data(), 120);
    rec::WindowPositionRecord position;
    ASSERT_TRUE(rec::LoadWindowPosition(position, key_.c_str()));
    position.Width = 640;
    position.Maximized = 1;
    ASSERT_TRUE(rec::SaveWindowPosition(position, key_.c_str()));
    rec::WindowPositionRecord again;
    ASSERT_TRUE(rec::LoadWindowPosition(again, key_.c_str()));
    EXPECT_EQ(again.Width, 640);
    EXPECT_EQ(again.Reserved8[0], 0xAB);
    EXPECT_EQ(again.Reserved48[12], 0xCD);
    EXPECT_EQ(again.Maximized, 1);
}

TEST_F(RecordsRegistryTest, ListsKeepEveryEntry) {
    // A list key that does not exist gives nullopt, which is not the same result as an empty list.
    EXPECT_FALSE(rec::LoadRegistryList(list_.c_str()).has_value());
    // Far more than fits the wrapper's usual 5000- or 10000-byte list buffers.
    std::vector<std::string> many;
    // Each entry is 40 to 42 characters, so 400 of them come to roughly 16,500 bytes, well past
    // 10000.
    for (int i = 0; i < 400; ++i) many.push_back("C:\\Some rather long folder name number " + std::to_string(i));
    ASSERT_TRUE(rec::ReplaceRegistryList(list_.c_str(), many));
    auto loaded = rec::LoadRegistryList(list_.c_str());
    ASSERT_TRUE(loaded.has_value());
    // Lists come back in no promised order, so both sides are sorted before the comparison.
    std::sort(loaded->begin(), loaded->end());
    std::sort(many.begin(), many.end());
    EXPECT_EQ(*loaded, many);

    // The 300-character entry is not kept while "one" is. Adding "two" and a second "one" then
    // leaves two entries, so an add does not duplicate a name already present.
    ASSERT_TRUE(rec::ReplaceRegistryList(list_.c_str(), {"one", std::string(300, 'x')}));
    EXPECT_EQ(*rec::LoadRegistryList(list_.c_str()), std::vector<std::string>{"one"});
    ASSERT_TRUE(rec::AddToRegistryList(list_.c_str(), {"two", "one"}));
    loaded = rec::LoadRegistryList(list_.c_str());
    std::sort(loaded->begin(), loaded->end());
    EXPECT_EQ(*loaded, (std::vector<std::string>{"one", "two"}));

    // Replacing with an empty list leaves no list at all, and the load reports nullopt.
    ASSERT_TRUE(rec::ReplaceRegistryList(list_.c_str(), {}));
    EXPECT_FALSE(rec::LoadRegistryList(list_.c_str()).has_value());
}

// A rewrite stopped after any of its changes (an ended process, a full registry) leaves
// the old list or the new one whole, never a part of each.
TEST_F(RecordsRegistryTest, AnInterruptedListRewriteKeepsTheOldOrTheNewListWhole) {
    // "SendTo" and "sendto" differ only in case. The two lists also share "C:\\Private", so a
    // half-done rewrite would mix entries from both lists.
    const std::vector<std::string> before = {"System Volume Information", "SendTo", "C:\\Private", "D:\\Keys"};
    const std::vector<std::string> after = {"sendto", "C:\\Private", "E:\\New one", "F:\\New two"};
    // holds lower-cases both lists with LowerCodePage and checks that every wanted name is
    // present, so an entry whose case alone changed still counts.
    auto holds = [](std::vector<std::string> list, std::vector<std::string> wanted) {
        for (std::vector<std::string>* names : {&list, &wanted}) {
            for (std::string& name : *names) name = rec::LowerCodePage(name);
        }
        return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& name) {
            return std::find(list.begin(), list.end(), name) != list.end();
        });
    };
    // Each round restores the old list, then replaces it with a callback that returns true on its
    // first stopAfter - 1 calls and false after that. Each round stops the replace one step later,
    // until a round completes with whole true.
    for (int stopAfter = 1;; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        ASSERT_TRUE(rec::ReplaceRegistryList(list_.c_str(), {}));
        ASSERT_TRUE(rec::ReplaceRegistryList(list_.c_str(), before));
        int steps = 0;
        const bool whole = rec::ReplaceRegistryList(list_.c_str(), after, [&] { return ++steps < stopAfter; });
        const std::vector<std::string> stored = rec::LoadRegistryList(list_.c_str()).value_or(std::vector<std::string>());
        EXPECT_TRUE(holds(stored, before) || holds(stored, after));
        if (whole) {
            // Not stopped: exactly the new list, the entry whose case alone changed kept.
            EXPECT_EQ(stored.size(), after.size());
            EXPECT_TRUE(holds(stored, after));
            break;
        }
        // This bounds the loop: a replace that is still stopped after 19 stop points fails the
        // test instead of looping for ever.
        ASSERT_LT(stopAfter, 20);
    }
}

// A key the registry will not let us write is a failed save, not a silent one.
TEST_F(RecordsRegistryTest, SavesToAKeyThatCannotBeWrittenFail) {
    // Values are written first, so there is something that the refused writes must leave intact.
    ASSERT_TRUE(rec::SaveTrayItems({rec::TrayItemRecord()}, key_.c_str()));
    ASSERT_TRUE(rec::ReplaceRegistryList(list_.c_str(), {"kept"}));
    // setAccess opens the key with WRITE_DAC only and replaces its DACL with one built from an
    // SDDL string.
    auto setAccess = [](const std::string& path, const char* descriptor) {
        PSECURITY_DESCRIPTOR security = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(descriptor, SDDL_REVISION_1, &security, nullptr));
        HKEY key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str() + 1, 0, WRITE_DAC, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security), ERROR_SUCCESS);
        RegCloseKey(key);
        LocalFree(security);
    };
    // This protected DACL grants Everyone key read access only, so every write under both keys
    // must fail.
    for (const std::string& path : {key_, list_}) setAccess(path, "D:P(A;;KR;;;WD)");
    EXPECT_FALSE(rec::SaveSettingsRecord(rec::DefaultSettingsRecord(), key_.c_str()));
    EXPECT_FALSE(rec::SaveTrayItems({}, key_.c_str()));
    EXPECT_FALSE(rec::ReplaceRegistryList(list_.c_str(), {"new"}));
    EXPECT_FALSE(rec::AddToRegistryList(list_.c_str(), {"new"}));
    // Full key access is restored so that the checks below and TearDown can reach the keys. The
    // values stored before must have survived the refused saves.
    for (const std::string& path : {key_, list_}) setAccess(path, "D:P(A;;KA;;;WD)");
    EXPECT_EQ(rec::LoadTrayItems(key_.c_str()).size(), 1u);
    EXPECT_EQ(*rec::LoadRegistryList(list_.c_str()), std::vector<std::string>{"kept"});
}

TEST(TaskIndexName, LowerCasedByTheCodePage) {
    // Names are lower-cased for use as value names, and an empty name stays empty.
    EXPECT_EQ(rec::TaskIndexValueName("Nightly Backup"), "nightly backup");
    EXPECT_EQ(rec::TaskIndexValueName(""), "");
}

// The native builds' rule is the system's in the code page the tests run in, byte by byte.
TEST(TaskIndexName, CodePage1252RuleIsTheSystems) {
    // The test runs only under code page 1252. For every nonzero byte it compares the fixed 1252
    // rule with LowerCodePage, which follows the running system.
    if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP();
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(rec::LowerCodePage1252(one), rec::LowerCodePage(one)) << "byte " << byte;
    }
}

}  // namespace
