// The registry wrapper on a scratch key of the test prefix.
#include "control/control.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// Each test gets a fresh key under HKEY_CURRENT_USER\Software named by process id and tick count,
// so concurrent or leftover runs do not share values; TearDown deletes the whole key afterwards.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        scratch_ = "Software\\ctl-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(GetTickCount());
        // ctl_CreateKey reports success as 1; the test stops here if the scratch key cannot be
        // made.
        ASSERT_EQ(ctl_CreateKey(HKEY_CURRENT_USER, scratch_.c_str()), 1);
    }
    void TearDown() override {
        // The order matters: close whatever key the test left current, make the root current, then
        // delete the scratch key by an absolute path (leading backslash) so it resolves from the
        // root and not from a stale current key.
        ctl_CloseKey();
        ctl_SetCurrentKey(HKEY_CURRENT_USER);
        ctl_DeleteKey(("\\" + scratch_).c_str());
        ctl_CloseKey();
    }
    std::string Sub(const std::string& name) const { return scratch_ + "\\" + name; }
    bool OpenScratch(const std::string& sub = "") {
        const std::string path = sub.empty() ? scratch_ : Sub(sub);
        // A can-create value of 1 makes the key if it is missing, so a test may open a deep path
        // without creating its parents first.
        return ctl_OpenKey(HKEY_CURRENT_USER, path.c_str(), ctl::kKeyAllAccess, 1) != 0;
    }
    // Checks existence through Win32 directly, bypassing the wrapper and its current key.
    static bool RawKeyExists(const std::string& path) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    static std::string ReadString(const char* name) {
        ctl::Out256 out;
        // Filling with 0xCC means an empty result can only come from the call writing a
        // terminator, not from a buffer that happened to be zero.
        std::memset(out.bytes, 0xCC, sizeof out.bytes);
        ctl_ReadString(out.get(), name);
        return out.str();
    }

    std::string scratch_;
};

TEST_F(RegistryTest, OpenCreatesOnlyWhenAskedAndPathsLoseOneLeadingBackslash) {
    // With can-create 0 an absent key is not opened, and the raw check below confirms it was not
    // made either.
    EXPECT_EQ(ctl_OpenKey(HKEY_CURRENT_USER, Sub("absent").c_str(), ctl::kKeyRead, 0), 0);
    EXPECT_FALSE(RawKeyExists(Sub("absent")));
    EXPECT_EQ(ctl_OpenKey(HKEY_CURRENT_USER, ("\\" + Sub("made")).c_str(), ctl::kKeyAllAccess, 1), 1);
    ctl_CloseKey();
    EXPECT_TRUE(RawKeyExists(Sub("made")));
    // can-create counts only when its low byte is exactly 1
    EXPECT_EQ(ctl_OpenKey(HKEY_CURRENT_USER, Sub("other").c_str(), ctl::kKeyAllAccess, 0x101), 1);
    ctl_CloseKey();
    // A low byte of 2 is not 1, so nothing is created and the open fails.
    EXPECT_EQ(ctl_OpenKey(HKEY_CURRENT_USER, Sub("other2").c_str(), ctl::kKeyAllAccess, 2), 0);
}

TEST_F(RegistryTest, EmptyPathOrBackslashOpensTheRootItself) {
    for (const char* path : {"", "\\"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(ctl_OpenKey(HKEY_CURRENT_USER, path, ctl::kKeyAllAccess, 1), 1);
        // With the root current, the scratch path resolves relative to it and is found.
        EXPECT_EQ(ctl_KeyExists(scratch_.c_str()), 1);  // relative to the current key, the root
        ctl_CloseKey();
    }
    // The root stays usable after the wrapper closed it as its current key.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, scratch_.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, FailedOpenLeavesThePreviousKeyCurrentAndUsable) {
    ASSERT_TRUE(OpenScratch());
    EXPECT_EQ(ctl_OpenKey(HKEY_CURRENT_USER, Sub("absent").c_str(), ctl::kKeyRead, 0), 0);
    // The failed open above did not replace the current key, so this write still lands in the
    // scratch key, as the reopen below confirms.
    ctl_WriteString("still", "here");
    EXPECT_EQ(ReadString("still"), "here");
    ctl_CloseKey();
    ASSERT_TRUE(OpenScratch());
    EXPECT_EQ(ReadString("still"), "here");
}

TEST_F(RegistryTest, ValuesRoundTripByKind) {
    ASSERT_TRUE(OpenScratch());
    ctl_WriteString("text", "hello");
    ctl_WriteString("empty", "");
    ctl_WriteInteger("number", -5);
    // 0x301 keeps only 0x01, which is why both ReadInteger and ReadBool of "flag" give 1.
    ctl_WriteBool("flag", 0x301);  // only the low byte is stored
    const unsigned char blob[5] = {1, 2, 0, 4, 5};
    ctl_WriteBinary("blob", blob, sizeof blob);

    EXPECT_EQ(ReadString("text"), "hello");
    // The size counts the terminating zero: "hello" gives 6 and "" gives 1; a missing value gives
    // -1.
    EXPECT_EQ(ctl_GetValueSize("text"), 6);
    EXPECT_EQ(ReadString("empty"), "");
    EXPECT_EQ(ctl_GetValueSize("empty"), 1);
    EXPECT_EQ(ReadString("missing"), "");
    EXPECT_EQ(ctl_GetValueSize("missing"), -1);
    EXPECT_EQ(ctl_ValueExists("missing"), 0);
    EXPECT_EQ(ctl_ValueExists("empty"), 1);
    EXPECT_EQ(ctl_ReadInteger("number"), -5);
    EXPECT_EQ(ctl_ReadInteger("flag"), 1);
    EXPECT_EQ(ctl_ReadBool("flag"), 1);
    // ReadBool is 1 for any non-zero integer, here -5.
    EXPECT_EQ(ctl_ReadBool("number"), 1);

    // Reads the stored types through Win32 to prove the wrapper writes a DWORD for a bool and
    // REG_BINARY of exactly the given length.
    DWORD type = 0, data = 0, size = sizeof data;
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, scratch_.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "flag", nullptr, &type, reinterpret_cast<BYTE*>(&data), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    size = 0;
    RegQueryValueExA(key, "blob", nullptr, &type, nullptr, &size);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 5u);
    RegCloseKey(key);

    // A binary value read as a string takes every byte as a character.
    const std::string asText = ReadString("blob");
    // The embedded zero byte is kept, so the string read uses the value's size rather than
    // stopping at the first zero.
    EXPECT_EQ(asText, std::string("\x01\x02\x00\x04\x05", 5));

    // Deleting reports 1 once and 0 when the value is already gone.
    EXPECT_EQ(ctl_DeleteValue("text"), 1);
    EXPECT_EQ(ctl_ValueExists("text"), 0);
    EXPECT_EQ(ctl_DeleteValue("text"), 0);
}

TEST_F(RegistryTest, LongValuesAreReadWhole) {
    ASSERT_TRUE(OpenScratch());
    ctl_WriteString("long", std::string(300, 'L').c_str());
    // Out256 holds 255 characters plus the terminator, so a 300-character value is cut to 255
    // rather than failing.
    EXPECT_EQ(ReadString("long"), std::string(255, 'L'));

    std::string big(600, '\0');
    big[0] = 0x78;
    big[1] = 0x56;
    big[2] = 0x34;
    big[3] = 0x12;
    ctl_WriteBinary("big", big.data(), static_cast<int32_t>(big.size()));
    // ReadInteger takes the first four bytes in little-endian order: 78 56 34 12 gives 0x12345678,
    // even though the value is 600 bytes long.
    EXPECT_EQ(ctl_ReadInteger("big"), 0x12345678);
}

TEST_F(RegistryTest, ReadBinaryCopiesOnlyWhatFits) {
    ASSERT_TRUE(OpenScratch());
    const unsigned char data[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    ctl_WriteBinary("data", data, sizeof data);
    ctl_WriteString("text", "abc");

    unsigned char small[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    // The value's size (8) is returned but nothing is copied when the buffer is smaller, so the
    // 0xAA bytes stay.
    EXPECT_EQ(ctl_ReadBinary("data", small, sizeof small), 8);
    for (unsigned char b : small) EXPECT_EQ(b, 0xAA);

    unsigned char exact[8] = {};
    EXPECT_EQ(ctl_ReadBinary("data", exact, sizeof exact), 8);
    EXPECT_EQ(std::memcmp(exact, data, 8), 0);

    unsigned char text[16];
    std::memset(text, 0xAA, sizeof text);
    // A string value reports its size with terminator (4) but is not copied, even into a large
    // enough buffer.
    EXPECT_EQ(ctl_ReadBinary("text", text, sizeof text), 4);
    EXPECT_EQ(text[0], 0xAA);
    EXPECT_EQ(ctl_ReadBinary("missing", text, sizeof text), 0);

    // The RegKey class opens the key itself; ReadBinaryExact succeeds only when the buffer length
    // equals the value's size, 8 here.
    ctl::RegKey key(HKEY_CURRENT_USER, scratch_.c_str(), true);
    unsigned char wrongSize[7];
    EXPECT_FALSE(key.ReadBinaryExact("data", wrongSize, sizeof wrongSize));
    unsigned char rightSize[8] = {};
    EXPECT_TRUE(key.ReadBinaryExact("data", rightSize, sizeof rightSize));
}

TEST_F(RegistryTest, ValueNamesAsCrListWithTheCap) {
    ASSERT_TRUE(OpenScratch());
    for (const char* name : {"alpha", "beta", "gamma"}) ctl_WriteString(name, "");

    char list[100];
    std::memset(list, 'Z', sizeof list);
    // Each name ends with CR; with a maximum of 90 all three names fit, 17 characters in all.
    ctl_GetValueNames(list, 90);
    std::string text(list);
    EXPECT_EQ(ctl::SplitCr(list).size(), 3u);
    for (const char* name : {"alpha\r", "beta\r", "gamma\r"}) EXPECT_NE(text.find(name), std::string::npos);

    // With a maximum of 11 the list may hold 10 characters: any first item fits, no second one.
    std::memset(list, 'Z', sizeof list);
    ctl_GetValueNames(list, 11);
    const auto items = ctl::SplitCr(list);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_LE(std::strlen(list), 10u);
    // The maximum counts the terminator: 10 characters plus a zero at most, so the byte at offset
    // 11 is still the fill.
    EXPECT_EQ(list[11], 'Z');  // nothing written past the maximum

    ctl_CloseKey();
    std::memset(list, 'Z', sizeof list);
    ctl_GetValueNames(list, 90);  // no current key: buffer untouched
    EXPECT_EQ(list[0], 'Z');
}

TEST_F(RegistryTest, DeleteKeyRemovesAWholeTree) {
    ASSERT_TRUE(OpenScratch("tree\\a\\b\\c"));
    ctl_WriteString("v", "1");
    ctl_CloseKey();
    ASSERT_TRUE(OpenScratch("tree\\a2"));
    ctl_CloseKey();

    // With the root current, the path Sub("tree") is relative to it and reaches the scratch
    // subtree.
    ctl_SetCurrentKey(HKEY_CURRENT_USER);
    // The whole tree goes, including the value at depth three and the sibling a2, while the
    // scratch key itself remains; a second delete reports 0.
    EXPECT_EQ(ctl_DeleteKey(Sub("tree").c_str()), 1);
    EXPECT_FALSE(RawKeyExists(Sub("tree")));
    EXPECT_TRUE(RawKeyExists(scratch_));
    EXPECT_EQ(ctl_DeleteKey(Sub("tree").c_str()), 0);
}

TEST_F(RegistryTest, AbsolutePathsIgnoreTheCurrentKeyAndRelativeOnesUseIt) {
    ASSERT_TRUE(OpenScratch("inner\\child"));
    ctl_CloseKey();
    ASSERT_TRUE(OpenScratch());  // current: the scratch key
    EXPECT_EQ(ctl_KeyExists("inner\\child"), 1);
    // A leading backslash resolves from HKEY_CURRENT_USER here, whatever key is current; without
    // it the same path is looked up below the scratch key and is not found.
    EXPECT_EQ(ctl_KeyExists(("\\" + Sub("inner")).c_str()), 1);
    EXPECT_EQ(ctl_KeyExists(Sub("inner").c_str()), 0);  // relative: below the scratch key

    EXPECT_EQ(ctl_DeleteKey(("\\" + Sub("inner")).c_str()), 1);
    EXPECT_FALSE(RawKeyExists(Sub("inner")));
    // The current key is still the scratch key.
    ctl_WriteString("after", "x");
    EXPECT_EQ(ReadString("after"), "x");
}

TEST_F(RegistryTest, DeleteKeyRefusesAnEmptyPath) {
    ASSERT_TRUE(OpenScratch("keep"));
    ctl_CloseKey();
    ASSERT_TRUE(OpenScratch());
    // Empty, a lone backslash and a null path are all refused, so a delete never resolves to the
    // current key or the root itself.
    EXPECT_EQ(ctl_DeleteKey(""), 0);
    EXPECT_EQ(ctl_DeleteKey("\\"), 0);
    EXPECT_EQ(ctl_DeleteKey(nullptr), 0);
    EXPECT_TRUE(RawKeyExists(Sub("keep")));
    ctl_CloseKey();
    EXPECT_EQ(ctl_DeleteKey(""), 0);
    EXPECT_TRUE(RawKeyExists(Sub("keep")));
}

TEST_F(RegistryTest, EachThreadHasItsOwnCurrentKey) {
    ASSERT_TRUE(OpenScratch("x"));  // this thread: key x
    // Manual-reset events order the two threads: the other thread opens y before this thread
    // writes, and writes only after this thread has written; the 5000 ms waits keep a hang from
    // stalling the run forever.
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE proceed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const std::string y = Sub("y");
    std::thread other([&] {
        ctl_OpenKey(HKEY_CURRENT_USER, y.c_str(), ctl::kKeyAllAccess, 1);
        SetEvent(opened);
        WaitForSingleObject(proceed, 5000);
        ctl_WriteString("who", "y");
        ctl_CloseKey();
    });
    WaitForSingleObject(opened, 5000);
    ctl_WriteString("who", "x");  // lands in x although the other thread opened y meanwhile
    SetEvent(proceed);
    other.join();
    // Each thread wrote "who" to its own current key, so the value in x is "x" and the one in y is
    // "y".
    EXPECT_EQ(ReadString("who"), "x");
    ctl_CloseKey();
    ASSERT_TRUE(OpenScratch("y"));
    EXPECT_EQ(ReadString("who"), "y");
    CloseHandle(opened);
    CloseHandle(proceed);
}

}  // namespace
