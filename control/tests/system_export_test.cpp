// The system exports under Wine. Power actions never happen here: the dry-run variable
// makes the library record the call it would make, and every test that reaches one
// checks that the variable is in place first.
#include "control/control.hpp"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;

// Points CONTROL_POWER_DRYRUN at a file in a temporary folder and reads it back before any test
// body runs; an ASSERT failure here stops the test before a power call could be made for real.
class PowerCalls : public testing::Test {
protected:
    void SetUp() override {
        record_ = temp_ / "power.txt";
        ASSERT_TRUE(SetEnvironmentVariableA("CONTROL_POWER_DRYRUN", record_.c_str()));
        char check[MAX_PATH] = {};
        // GetEnvironmentVariableA returns the length without the terminator, so it must equal the
        // path's size.
        ASSERT_EQ(GetEnvironmentVariableA("CONTROL_POWER_DRYRUN", check, sizeof check), record_.size());
        ASSERT_EQ(record_, check);
    }
    // Removing the variable keeps later tests in the process from recording instead of acting.
    void TearDown() override { SetEnvironmentVariableA("CONTROL_POWER_DRYRUN", nullptr); }

    // The calls recorded since the last look.
    std::string Take() {
        std::string calls = temp_.ReadFile("power.txt");
        // Deleting the record after reading makes each Take see only the calls since the previous
        // one.
        DeleteFileA(record_.c_str());
        return calls;
    }
    std::string ShutDown(int force, unsigned char mode, const char* family) {
        // The family text and the Windows folder are passed as Lp strings, as the export takes
        // them.
        ctl_ShutDown(force, mode, ctl::Lp(family).get(), ctl::Lp("C:\\windows").get());
        return Take();
    }
    static bool SystemCanLock() {
        // Looked up at run time, so the expectation follows whether this system has the function.
        return GetProcAddress(GetModuleHandleA("user32.dll"), "LockWorkStation") != nullptr;
    }

    TempFolder temp_{"ctl-power"};
    std::string record_;
};

TEST_F(PowerCalls, EndingTheSessionCarriesTheModesFlags) {
    // The test runs on the NT platform (Wine reports it), where the privilege comes first.
    struct Case {
        int force;
        unsigned char mode;
        const char* call;
    } cases[] = {
        {1, 1, "ExitWindowsEx 12\r\n"}, {0, 1, "ExitWindowsEx 8\r\n"},
        {1, 2, "ExitWindowsEx 6\r\n"},  {0, 2, "ExitWindowsEx 2\r\n"},
        {1, 4, "ExitWindowsEx 4\r\n"},  {0, 4, "ExitWindowsEx 0\r\n"},
        // Only the low byte of the force argument counts.
        {0x100, 1, "ExitWindowsEx 8\r\n"}, {0x1FF, 2, "ExitWindowsEx 6\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShutDown(c.force, c.mode, "NT5"), c.call) << "mode " << int(c.mode) << " force " << c.force;
    }
}

TEST_F(PowerCalls, StandByByFamily) {
    // The NT families call SetSuspendState with the force flag in the middle position; "9x" calls
    // SetSystemPowerState with suspend 1 and then the force flag.
    EXPECT_EQ(ShutDown(1, 3, "NT5"), "SetSuspendState 0 1 0\r\n");
    EXPECT_EQ(ShutDown(0, 3, "NT"), "SetSuspendState 0 0 0\r\n");
    EXPECT_EQ(ShutDown(1, 3, "9x"), "SetSystemPowerState 1 1\r\n");
    EXPECT_EQ(ShutDown(0, 3, "9x"), "SetSystemPowerState 1 0\r\n");
}

TEST_F(PowerCalls, ScreenSaverMonitorAndLock) {
    const DWORD start = GetTickCount();
    // Mode 5 posts the screen saver command after a wait of at least 800 ms; mode 7 sends the
    // monitor command with parameter 2.
    EXPECT_EQ(ShutDown(0, 5, "NT5"), "SendMessage WM_SYSCOMMAND 0xF140 0\r\n");
    EXPECT_GE(GetTickCount() - start, 800u);
    EXPECT_EQ(ShutDown(1, 7, "NT5"), "SendMessage WM_SYSCOMMAND 0xF170 2\r\n");
    // Wine has no LockWorkStation, so nothing happens there.
    const std::string lock = SystemCanLock() ? "LockWorkStation\r\n" : "";
    EXPECT_EQ(ShutDown(0, 6, "NT5"), lock);
    ctl_LockComputer();
    EXPECT_EQ(Take(), lock);
}

TEST_F(PowerCalls, OtherModesDoNothing) {
    for (unsigned char mode : {0, 8, 255}) {
        // Modes 0, 8 and 255 record nothing, and the export returns 0 for them.
        EXPECT_EQ(ctl_ShutDown(1, mode, ctl::Lp("NT5").get(), ctl::Lp("C:\\windows").get()), 0);
        EXPECT_EQ(Take(), "") << int(mode);
    }
    // The result is 0 even for a mode that did record an action, so callers cannot tell success
    // from it.
    EXPECT_EQ(ctl_ShutDown(1, 1, ctl::Lp("NT5").get(), ctl::Lp("C:\\windows").get()), 0);  // never true
    Take();
}

// Every library and function named in control.dll's import table, as "dll!function".
std::vector<std::string> ImportsOfControl() {
    std::vector<std::string> imports;
    // Walks the import directory of the already loaded control.dll as a 32-bit image; if the DLL
    // is not loaded the list is empty and the test below fails on that.
    auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleA("control.dll"));
    if (base == nullptr) return imports;
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name != 0; ++d) {
        std::string dll = reinterpret_cast<const char*>(base + d->Name);
        // DLL names are lowercased so the checks below match regardless of the case in the table.
        for (char& c : dll) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + d->OriginalFirstThunk);
        for (; thunk->u1.AddressOfData != 0; ++thunk) {
            // Imports by ordinal have no name and are skipped.
            if (thunk->u1.Ordinal & IMAGE_ORDINAL_FLAG32) continue;
            auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + thunk->u1.AddressOfData);
            imports.push_back(dll + "!" + reinterpret_cast<const char*>(byName->Name));
        }
    }
    return imports;
}

TEST(SystemExports, FunctionsOlderSystemsLackAreNotImported) {
    const std::vector<std::string> imports = ImportsOfControl();
    ASSERT_FALSE(imports.empty());
    for (const std::string& entry : imports) {
        // Neither these DLLs nor any of the listed functions may be named in the import table.
        EXPECT_EQ(entry.find("netapi32"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("powrprof"), std::string::npos) << entry;
        for (const char* late : {"!LockWorkStation", "!GetDiskFreeSpaceExA", "!GetUserNameW", "!SetSuspendState"}) {
            EXPECT_EQ(entry.find(late), std::string::npos) << entry;
        }
    }
}

TEST(SystemExports, ShutdownPrivilegeIsGrantedUnderWine) {
    // 1 means the shutdown privilege was really granted, not just requested.
    EXPECT_EQ(ctl_GrantShutdownAccess(), 1);
}

TEST(SystemExports, UserNameAndLocalUsers) {
    char own[300] = {};
    DWORD size = sizeof own;
    ASSERT_TRUE(GetUserNameA(own, &size));
    ctl::Out256 out;
    ctl_CurUserName(out.get(), ctl::Lp("NT5").get());
    EXPECT_EQ(out.str(), own);
    // For the "9x" and "Me" families the user name is left empty.
    for (const char* family : {"9x", "Me"}) {
        ctl_CurUserName(out.get(), ctl::Lp(family).get());
        EXPECT_EQ(out.str(), "") << family;
    }

    std::vector<char> list(10000, 'Z');
    ASSERT_EQ(ctl_GetLocalUserList(list.data()), 1);
    const std::string text = list.data();
    ASSERT_FALSE(text.empty());
    // The list is CR-terminated names and stays within 9989 characters of the 10000-byte buffer,
    // and it must include the current user.
    EXPECT_EQ(text.back(), '\r');
    EXPECT_LE(text.size(), 9989u);
    const auto users = ctl::SplitCr(list.data());
    EXPECT_NE(std::find(users.begin(), users.end(), std::string(own)), users.end()) << text;

    (void)ctl_isAdmin();  // Wine cannot say; it must only answer
}

TEST(SystemExports, SpeakerBeepSurvivesOnTheNtFamily) {
    // Port access would end this process with a privileged-instruction fault.
    const DWORD start = GetTickCount();
    ctl_SpeakerBeep(1000, 30);
    ctl_SpeakerBeep(0, 30);
    // Two 30 ms calls must take at least 40 ms, showing the export waits for the duration and
    // returns normally.
    EXPECT_GE(GetTickCount() - start, 40u);  // the tick count moves in steps of about 16 ms
}

bool IsDriveList(const std::string& letters) {
    // A valid list is upper-case letters in ascending order with none repeated; an empty string
    // passes.
    return std::is_sorted(letters.begin(), letters.end()) &&
           std::adjacent_find(letters.begin(), letters.end()) == letters.end() &&
           std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

TEST(SystemExports, DriveListsAreOrderedLettersOfOneTypeEach) {
    std::string all;
    for (auto list : {ctl_GetHddDrives, ctl_GetFloppyDrives, ctl_GetCDDrives, ctl_GetNetDrives}) {
        ctl::Out256 out;
        list(out.get());
        EXPECT_TRUE(IsDriveList(out.str())) << out.str();
        all += out.str();
    }
    ctl::Out256 fixed;
    ctl_GetHddDrives(fixed.get());
    EXPECT_NE(fixed.str().find('C'), std::string::npos);
    // Joined and sorted, the four lists must still hold no repeated letter, so no drive appears
    // under two types.
    std::sort(all.begin(), all.end());
    EXPECT_TRUE(IsDriveList(all)) << "a drive listed twice: " << all;
}

TEST(SystemExports, VersionProcessorAndMemoryFigures) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExA(&version));
    const int code = ctl_GetWinVer();
    if (version.dwMajorVersion == 5 && version.dwMinorVersion == 1) {
        // Windows 5.1 gives 13 and version 6 or later gives 0; other systems are not checked here.
        EXPECT_EQ(code, 13);
    } else if (version.dwMajorVersion >= 6) {
        EXPECT_EQ(code, 0);
    }
    EXPECT_GE(ctl_GetProcNum(), 1);

    ctl::Out256 level;
    ctl_GetProcLevel(level.get());
    const std::vector<std::string> levels = {"",          "80386", "80486", "Pentium/Amd",
                                             "Pentium II/AMD K6-II(III) or better"};
    EXPECT_NE(std::find(levels.begin(), levels.end(), level.str()), levels.end()) << level.str();

    EXPECT_GT(ctl_GetPhysMem(), 0);
    // The figure is whole megabytes, expected between 1 and 4096 on this system.
    EXPECT_LE(ctl_GetPhysMem(), 4096);
}

TEST(SystemExports, ProcessorFiguresLeaveTheCallersKeyOpen) {
    const std::string scratch =
        "Software\\ctl-test-cpu-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
    ASSERT_EQ(ctl_OpenKey(HKEY_CURRENT_USER, scratch.c_str(), ctl::kKeyAllAccess, 1), 1);
    // Both processor queries read the registry, yet the caller's current key must stay current and
    // open afterwards.
    EXPECT_GE(ctl_GetCPUClock(), 0);
    ctl::Out256 type;
    ctl_GetCPUType(type.get());
    EXPECT_NE(type.str().find(", "), std::string::npos) << type.str();
    // The caller's key is still current and open.
    ctl_WriteString("after", "still mine");
    ctl::Out256 back;
    ctl_ReadString(back.get(), "after");
    EXPECT_EQ(back.str(), "still mine");
    ctl_CloseKey();
    ctl_SetCurrentKey(HKEY_CURRENT_USER);
    // Deleted by an absolute path from the root after closing, as the registry fixture does.
    EXPECT_EQ(ctl_DeleteKey(("\\" + scratch).c_str()), 1);
    ctl_CloseKey();
}

TEST(SystemExports, DiskSpace) {
    const auto root = ctl::Lp("C:\\");
    const int64_t free = ctl_GetFreeSpace(root.get());
    const int64_t total = ctl_GetTotalSpace(root.get());
    EXPECT_GT(free, 0);
    EXPECT_GT(total, 0);
    EXPECT_LE(free, total);
    // An empty root and a volume that does not exist both give 0 rather than an error.
    EXPECT_EQ(ctl_GetTotalSpace(ctl::Lp("").get()), 0);
    EXPECT_EQ(ctl_GetFreeSpace(ctl::Lp("\\\\?\\no-such-volume\\").get()), 0);
}

LRESULT CALLBACK PlainWindow(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(window, message, w, l);
}

TEST(SystemExports, RestoreWindowBringsItToTheForeground) {
    WNDCLASSA cls = {};
    cls.lpfnWndProc = PlainWindow;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "CtlRestoreTest";
    RegisterClassA(&cls);
    // Not shown: without a window manager each shown window takes two seconds to destroy.
    HWND first = CreateWindowA("CtlRestoreTest", "first", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               cls.hInstance, nullptr);
    HWND second = CreateWindowA("CtlRestoreTest", "second", WS_OVERLAPPEDWINDOW, 50, 50, 200, 100, nullptr, nullptr,
                                cls.hInstance, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SetForegroundWindow(second);
    // The second window is foreground first, so the check below shows RestoreWindow moved the
    // focus to the first.
    ctl_RestoreWindow(first);
    EXPECT_EQ(GetForegroundWindow(), first);
    DestroyWindow(first);
    DestroyWindow(second);
}

}  // namespace
