// Every export, called with NULL, empty and over-long arguments, answers its failure
// value and never crashes. This caller imports all 66 exports.
#include "control/control.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// 300 characters, longer than MAX_PATH and more than one length byte can count.
const std::string kLong(300, 'q');
// A length-prefixed text whose length byte is 0, which is the empty text.
const unsigned char kEmptyLp[1] = {0};

struct Buffers {
    ctl::Out256 out;
    char list[64];
    // Filling with 'Z' shows afterwards which bytes a call wrote.
    Buffers() { std::memset(list, 'Z', sizeof list); }
};

TEST(BadInput, RegistryWithoutACurrentKey) {
    // Clears any key left current on this thread, so every call below has none.
    ctl_CloseKey();
    ctl::Out256 out;
    // Each name is tried null, empty and over-long. With no current key, every value call must
    // return its failure value and the writes must do nothing.
    for (const char* name : {static_cast<const char*>(nullptr), "", kLong.c_str()}) {
        EXPECT_EQ(ctl_ValueExists(name), 0);
        EXPECT_EQ(ctl_GetValueSize(name), -1);
        ctl_ReadString(out.get(), name);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(ctl_ReadBinary(name, nullptr, 0), 0);
        EXPECT_EQ(ctl_DeleteValue(name), 0);
        ctl_WriteString(name, name);
        ctl_WriteInteger(name, 1);
        ctl_WriteBool(name, 1);
        // A null buffer with a non-zero size.
        ctl_WriteBinary(name, nullptr, 10);
        EXPECT_EQ(ctl_ReadInteger(name), 0);
        EXPECT_EQ(ctl_ReadBool(name), 0);
    }
    ctl_GetValueNames(nullptr, 100);
    EXPECT_EQ(ctl_OpenKey(HKEY_CURRENT_USER, nullptr, ctl::kKeyRead, 0), 0);
    EXPECT_EQ(ctl_CreateKey(HKEY_CURRENT_USER, nullptr), 0);
    EXPECT_EQ(ctl_KeyExists(nullptr), 0);
    EXPECT_EQ(ctl_KeyExists(("Software\\" + kLong).c_str()), 0);
    EXPECT_EQ(ctl_DeleteKey(("Software\\" + kLong).c_str()), 0);
    // A handle value that names no open key.
    EXPECT_EQ(ctl_OpenKey(reinterpret_cast<HKEY>(0x1234), "x", ctl::kKeyRead, 0), 0);
}

TEST(BadInput, FilesAndFolders) {
    Buffers b;
    for (const unsigned char* lp : {static_cast<const unsigned char*>(nullptr), kEmptyLp}) {
        ctl_ExtractFilePath(b.out.get(), lp);
        ctl_ExtractFileName(b.out.get(), lp);
        ctl_ExtractFileExt(b.out.get(), lp);
        ctl_ShortToLongPath(b.out.get(), lp);
        // -1 is the failure answer of the listing calls.
        EXPECT_EQ(ctl_FilesInDir2(lp, b.list, 50), -1);
    }
    for (const char* nt : {static_cast<const char*>(nullptr), "", kLong.c_str()}) {
        EXPECT_EQ(ctl_FileExists(nt), 0);
        EXPECT_EQ(ctl_GetFileSize(nt), -1);
        EXPECT_EQ(ctl_GetLastFileDate(nt), -1);
        EXPECT_EQ(ctl_FileAge(nt), -1);
        ctl_FileAttr(b.out.get(), nt);
        EXPECT_EQ(ctl_FilesInDir(nt, ctl::Lp("tsk").get(), b.list, 50), -1);
        EXPECT_EQ(ctl_GetAllDir(nt, nullptr), 0);
        EXPECT_EQ(ctl_MakeDir(nt), 0);
    }
    // A real folder, but no mask and no list.
    EXPECT_EQ(ctl_FilesInDir("C:\\", nullptr, nullptr, 50), -1);
    ctl_GetDir(0);
}

TEST(BadInput, SystemInformationWithEmptyTexts) {
    Buffers b;
    ctl_CurUserName(b.out.get(), kEmptyLp);
    ctl_CurUserName(b.out.get(), nullptr);
    ctl_GetHddDrives(b.out.get());
    ctl_GetFloppyDrives(b.out.get());
    ctl_GetCDDrives(b.out.get());
    ctl_GetNetDrives(b.out.get());
    ctl_GetProcLevel(b.out.get());
    ctl_GetCPUType(b.out.get());
    // A null result buffer must be tolerated.
    ctl_GetHddDrives(nullptr);
    (void)ctl_GetWinVer();
    (void)ctl_GetProcNum();
    (void)ctl_GetCPUClock();
    (void)ctl_GetPhysMem();
    // The space answers for a null or empty drive text must not be negative.
    EXPECT_GE(ctl_GetFreeSpace(nullptr), 0);
    EXPECT_GE(ctl_GetTotalSpace(kEmptyLp), 0);
    EXPECT_EQ(ctl_GetLocalUserList(nullptr), 0);
    ctl_RestoreWindow(nullptr);
    (void)ctl_isAdmin();
    (void)ctl_GrantShutdownAccess();
    // Imported, but never called from a test: they would lock, switch off, beep,
    // start a program or open a window.
    const void* volatile imported[] = {reinterpret_cast<const void*>(&ctl_LockComputer),
                                       reinterpret_cast<const void*>(&ctl_ShutDown),
                                       reinterpret_cast<const void*>(&ctl_SpeakerBeep),
                                       reinterpret_cast<const void*>(&ctl_ExecuteFile),
                                       reinterpret_cast<const void*>(&ctl_BrowseDialog)};
    for (const void* p : imported) EXPECT_NE(p, nullptr);
}

TEST(BadInput, MessagesWithoutALanguageText) {
    // A result buffer holding "old", to see which calls write the empty text and which
    // leave the buffer as it was.
    auto old = [] {
        ctl::Out256 out;
        std::memcpy(out.bytes, "\x03old", 4);
        return out;
    };
    ctl::Out256 out = old();
    // An unknown message number with an empty language text writes the empty text.
    ctl_GetMessage(out.get(), 999999, 0, kEmptyLp, nullptr);
    EXPECT_EQ(out.str(), "");
    ctl_GetMessage(nullptr, 1, 0, nullptr, nullptr);
    out = old();
    ctl_SearchLngCapt(out.get(), kEmptyLp, 1, nullptr, 0);
    EXPECT_EQ(out.str(), "");
    out = old();
    ctl_GetDayWeek(out.get(), 0, 0, nullptr, nullptr);
    // Invalid day, month and mode requests leave the buffer untouched, unlike the two calls above.
    EXPECT_EQ(out.str(), "old");
    ctl_GetMonth(out.get(), 13, 0, nullptr, nullptr);
    EXPECT_EQ(out.str(), "old");
    ctl_GetNewMode(out.get(), nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(out.str(), "old");
    ctl_LoadLanguage(nullptr, nullptr, 0);
    Buffers b;
    ctl_LoadLanguage(kEmptyLp, b.list, sizeof b.list);
    EXPECT_EQ(b.list[0], '\0');  // no file: the empty text
    // The last byte keeps its 'Z', so the call did not write to the end of the list.
    EXPECT_EQ(b.list[sizeof b.list - 1], 'Z');
}

TEST(BadInput, HelpersWithNullAndEmptyTexts) {
    EXPECT_EQ(ctl_Compare(nullptr, nullptr), 0);
    EXPECT_EQ(ctl_Compare(kEmptyLp, kEmptyLp), 0);
    EXPECT_EQ(ctl_GetNum(nullptr), 0);
    // Pins the answer 5 for a null and an empty text.
    EXPECT_EQ(ctl_WhatLnMore(nullptr, kEmptyLp), 5);
}

}  // namespace
