// The program itself with the options and wallpaper verbs, in a Wine prefix of its own:
// first options, the options dialog driven from outside, and a wallpaper from the stored
// choice. A stand-in agent window takes the program's commands.
#include "links/links.h"
#include "options/options_ids.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "records/settings_record.h"
#include "records/text_field.h"
#include "wallpaper/picture.h"

#include "testing/real_input.h"
#include "tests/program_run.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test here seeds the registry or a picture file, starts one verb of the program, works its
// windows from outside and then checks what ended up in the registry, on disk and in the desktop
// settings. SetUp points the user's documents folder at a temp folder for this process, deletes a
// stored tree and makes the agent window. That window's procedure appends each link command to
// g_agentCommands, but only while this thread dispatches messages, so the vector is read after a
// wait or after the run has ended. Key paths passed to the helpers start with a backslash, which
// is skipped.
std::vector<std::pair<WPARAM, LPARAM>> g_agentCommands;

// Only link commands are kept, as (wParam, lParam) pairs in order of arrival; every other message
// gets the default handling.
LRESULT CALLBACK AgentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == links::WM_LINKCOMMAND) {
        g_agentCommands.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

using program_run::ProgramRun;
using program_run::WaitServing;
using real_input::Descendant;

std::string ReadValue(const char* key, const char* name) {
    HKEY handle;
    if (RegOpenKeyA(HKEY_CURRENT_USER, key + 1, &handle) != ERROR_SUCCESS) return "<no key>";
    char data[512] = {};
    DWORD size = sizeof data - 1;
    const LONG result = RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? data : "<none>";
}

// Reads at most 4096 bytes. A missing key, a missing value or a larger value (the query then
// fails) all give an empty vector; otherwise the vector is cut to the size the query reported.
std::vector<unsigned char> ReadBinary(const char* key, const char* name) {
    std::vector<unsigned char> data(4096);
    HKEY handle;
    if (RegOpenKeyA(HKEY_CURRENT_USER, key + 1, &handle) != ERROR_SUCCESS) return {};
    DWORD size = static_cast<DWORD>(data.size());
    const LONG result = RegQueryValueExA(handle, name, nullptr, nullptr, data.data(), &size);
    RegCloseKey(handle);
    data.resize(result == ERROR_SUCCESS ? size : 0);
    return data;
}

// Creates the key if it is absent and replaces the value whole, as REG_BINARY of exactly
// data.size() bytes.
void WriteBinary(const char* key, const char* name, const std::vector<unsigned char>& data) {
    HKEY handle;
    RegCreateKeyA(HKEY_CURRENT_USER, key + 1, &handle);
    RegSetValueExA(handle, name, 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(handle);
}

class OptionsRun : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process id in the name keeps test processes that run side by side apart.
        folder_ = std::string(temp) + "pellucor_options_run_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
        // The program's documents folder is the test's: task folder and wallpaper land there.
        HKEY shell;
        RegCreateKeyA(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey + 1, &shell);
        RegSetValueExA(shell, "Personal", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder_.c_str()),
                       static_cast<DWORD>(folder_.size() + 1));
        RegCloseKey(shell);
        // Deleting this tree keeps values that earlier runs left there out of this test.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Corvel Corporation");
        WNDCLASSA agent{};
        agent.lpfnWndProc = AgentProc;
        agent.hInstance = GetModuleHandleA(nullptr);
        // The class and caption come from links, so the program's commands come to this window; it
        // is never shown and has no parent.
        agent.lpszClassName = links::kAgentClass;
        RegisterClassA(&agent);
        agent_ = CreateWindowA(links::kAgentClass, links::kAgentCaption, 0, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        // The vector is global, so each test empties it.
        g_agentCommands.clear();
    }
    void TearDown() override {
        DestroyWindow(agent_);
        // Only the files these tests make are deleted; RemoveDirectoryA fails on a folder that is
        // not empty.
        for (const char* name : {"\\Bellomiron Wallpaper.bmp", "\\picture.bmp"}) DeleteFileA((folder_ + name).c_str());
        RemoveDirectoryA((folder_ + "\\My Task").c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    std::string folder_;
    HWND agent_ = nullptr;
};

// firstconfset has to end without any input. It leaves the settings record, a "Settings216" value
// of 1692 bytes and no "trayitems" value.
TEST_F(OptionsRun, FirstOptionsAreTheFormDefaults) {
    ProgramRun run;
    ASSERT_TRUE(run.Start("firstconfset"));
    ASSERT_TRUE(run.Ended());
    rec::SettingsRecord stored;
    ASSERT_TRUE(rec::LoadSettingsRecord(stored));
    // Stored once, as the form's defaults: the user task folder stays empty (the
    // "Personal" folder's "My Task" is only what the dialog shows for it).
    const rec::SettingsRecord expected = rec::DefaultSettingsRecord();
    EXPECT_EQ(rec::FieldText(stored.UserTaskFolder), "");
    // The byte compare covers every field, reserved bytes included.
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0);
    HKEY messenger;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, rec::reg::kMessengerOptionsKey + 1, &messenger), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(messenger, "Settings216", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 1692u);
    RegCloseKey(messenger);
    EXPECT_EQ(ReadValue(rec::reg::kOptionsKey, "trayitems"), "<none>");
}

// Makes a key of the current user readable only, and gives it back its full access.
class ReadOnlyKey {
public:
    // Replaces the key's DACL with a protected one (P: nothing inherited) that lets everyone only
    // read. The destructor puts in a DACL giving everyone all access, whether or not the lock
    // worked.
    explicit ReadOnlyKey(const char* path) : path_(path) { locked_ = SetAccess("D:P(A;;KR;;;WD)"); }
    ~ReadOnlyKey() { SetAccess("D:P(A;;KA;;;WD)"); }
    bool locked() const { return locked_; }

private:
    // The key must already exist and open with WRITE_DAC. A descriptor that does not convert, or a
    // key that does not open, gives false; the converted descriptor is freed on every path after
    // conversion.
    bool SetAccess(const char* descriptor) {
        PSECURITY_DESCRIPTOR security = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(descriptor, SDDL_REVISION_1, &security, nullptr))
            return false;
        HKEY key;
        bool done = false;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path_ + 1, 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
            done = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security) == ERROR_SUCCESS;
            RegCloseKey(key);
        }
        LocalFree(security);
        return done;
    }
    const char* path_;
    bool locked_ = false;
};

// A save the registry refuses is told, and the dialog stays open with the user's choices.
TEST_F(OptionsRun, OptionsThatCannotBeStoredKeepTheDialogOpenAndSaySo) {
    {
        // The messenger key must exist before its access can be changed, so the first run makes it
        // and ends before the lock.
        ProgramRun first;
        ASSERT_TRUE(first.Start("firstconfset"));
        ASSERT_TRUE(first.Ended());
    }
    ReadOnlyKey locked(rec::reg::kMessengerOptionsKey);
    ASSERT_TRUE(locked.locked());
    ProgramRun run;
    ASSERT_TRUE(run.Start("set_options"));
    HWND dialog = run.FindVisible("TQVOptions");
    ASSERT_NE(dialog, nullptr);
    // Only what the OK click brings counts; earlier runs may still have commands on the way.
    WaitServing(500, [] { return false; });
    g_agentCommands.clear();
    // Posted, not sent: the program answers the click with a modal box, and SendMessageA would not
    // return until that box closed.
    PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    HWND box = run.FindVisible("#32770");
    ASSERT_NE(box, nullptr);
    char text[256] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    EXPECT_STREQ(text, (std::string("The options could not be written to the registry key ") +
                        rec::reg::kMessengerOptionsKey).c_str());
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // After the box is dismissed the options dialog must still be visible, and no options-changed
    // command may have been sent.
    EXPECT_TRUE(WaitServing(5000, [&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindowVisible(dialog));
    const std::pair<WPARAM, LPARAM> optionsChanged{links::CmdOptionsChanged, links::LinkTag};
    EXPECT_EQ(std::count(g_agentCommands.begin(), g_agentCommands.end(), optionsChanged), 0);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

// A click toggles the hints box, so the stored 0 shows it started checked. ListGrid keeps its
// first-run 1 because no control changed it.
TEST_F(OptionsRun, OptionsVerbDialogOkStoresAndTellsTheAgent) {
    ProgramRun run;
    ASSERT_TRUE(run.Start("set_options"));
    HWND dialog = run.FindVisible("TQVOptions");
    ASSERT_NE(dialog, nullptr);
    HWND hints = Descendant(dialog, IDC_OPT_SHOW_HINTS);
    ASSERT_NE(hints, nullptr);
    SendMessageA(hints, BM_CLICK, 0, 0);
    // SendMessageA returns once the program has handled OK, so the run can be waited on at once.
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(run.Ended());
    rec::SettingsRecord stored;
    ASSERT_TRUE(rec::LoadSettingsRecord(stored));
    EXPECT_EQ(stored.ShowHints, 0);
    EXPECT_EQ(stored.ListGrid, 1);
    const std::pair<WPARAM, LPARAM> optionsChanged{links::CmdOptionsChanged, links::LinkTag};
    EXPECT_NE(std::find(g_agentCommands.begin(), g_agentCommands.end(), optionsChanged), g_agentCommands.end());
}

// A 1600 by 1200 picture with every byte 0x40 is written as a bitmap and named in "Wallpaper",
// with "Wallrandom" and "Wallprop" both 0.
TEST_F(OptionsRun, WallpaperVerbSetsTheStoredChoice) {
    wallpaper::Picture picture;
    picture.width = 1600;
    picture.height = 1200;
    picture.bgr.assign(1600u * 1200 * 3, 0x40);
    const std::vector<uint8_t> bytes = wallpaper::EncodeBitmapFile(picture);
    const std::string path = folder_ + "\\picture.bmp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    HKEY options;
    RegCreateKeyA(HKEY_CURRENT_USER, rec::reg::kOptionsKey + 1, &options);
    RegSetValueExA(options, "Wallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    const DWORD off = 0;
    RegSetValueExA(options, "Wallrandom", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegSetValueExA(options, "Wallprop", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(options);

    ProgramRun run;
    // wallpaper1 ends by itself. It leaves its choice in "[lastwallpaper]", the desktop style
    // values and a bitmap copy in the documents folder that SetUp redirected, and the desktop then
    // shows that copy.
    ASSERT_TRUE(run.Start("wallpaper1"));
    ASSERT_TRUE(run.Ended());
    EXPECT_EQ(ReadValue(rec::reg::kOptionsKey, "[lastwallpaper]"), path);
    // WallpaperStyle "2" with TileWallpaper "0" is the desktop's stretched, untiled setting.
    EXPECT_EQ(ReadValue("\\Control Panel\\Desktop", "WallpaperStyle"), "2");
    EXPECT_EQ(ReadValue("\\Control Panel\\Desktop", "TileWallpaper"), "0");
    const std::string bitmap = folder_ + "\\Bellomiron Wallpaper.bmp";
    EXPECT_NE(GetFileAttributesA(bitmap.c_str()), INVALID_FILE_ATTRIBUTES);
    char shown[MAX_PATH] = {};
    SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, shown, 0);
    EXPECT_STREQ(shown, bitmap.c_str());
}

// Options another program stores while the task list is open survive its closing.
TEST_F(OptionsRun, ClosingTheMainWindowKeepsOptionsStoredMeanwhile) {
    // Only this 32-bit field of the messenger blob is changed and checked.
    constexpr std::size_t kMaxUsersOffset = 68;  // in the messenger's "Settings216"
    ProgramRun run;
    ASSERT_TRUE(run.Start("normal"));
    HWND main = run.FindVisible("TQVMain");
    ASSERT_NE(main, nullptr);

    rec::SettingsRecord stored;
    ASSERT_TRUE(rec::LoadSettingsRecord(stored));
    // The first-run value has to be 1, so that a stored 0 after the close can be told apart from
    // it.
    ASSERT_EQ(stored.StartMessenger, 1);
    stored.StartMessenger = 0;  // as the tray's options would store it
    stored.HourlyChime = 1;     // a field no control of the dialog holds
    // This is saved while the main window is open; closing must leave these values and the
    // messenger field as they are now.
    ASSERT_TRUE(rec::SaveSettingsRecord(stored));
    std::vector<unsigned char> messenger = ReadBinary(rec::reg::kMessengerOptionsKey, "Settings216");
    ASSERT_EQ(messenger.size(), 1692u);
    const int32_t maxUsers = 77;  // as the messenger would store it
    std::memcpy(&messenger[kMaxUsersOffset], &maxUsers, sizeof maxUsers);
    WriteBinary(rec::reg::kMessengerOptionsKey, "Settings216", messenger);

    ASSERT_TRUE(real_input::CloseWithAltF4(main));
    ASSERT_TRUE(run.Ended());

    ASSERT_TRUE(rec::LoadSettingsRecord(stored));
    EXPECT_EQ(stored.StartMessenger, 0);
    EXPECT_EQ(stored.HourlyChime, 1);
    messenger = ReadBinary(rec::reg::kMessengerOptionsKey, "Settings216");
    ASSERT_EQ(messenger.size(), 1692u);
    int32_t storedUsers = 0;
    std::memcpy(&storedUsers, &messenger[kMaxUsersOffset], sizeof storedUsers);
    EXPECT_EQ(storedUsers, maxUsers);
    rec::WindowPositionRecord position;
    EXPECT_TRUE(rec::LoadWindowPosition(position));  // the window's own place is kept
}

}  // namespace
