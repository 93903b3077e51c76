// The options' load and save on keys of the test's own, under HKEY_CURRENT_USER and, for
// the machine-wide values, HKEY_LOCAL_MACHINE of the test session.
#include "options/options_store.h"

#include "control/control.hpp"
#include "messenger/settings_registry.h"
#include "records/records_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace options {
namespace {

// Runs the options load and save against keys under two test roots, one in each hive; Clean
// deletes both before and after every test. OptionsKeys points each key that CheckOptions,
// SaveOptions, ReadPolicy and RegisterFileType use below those roots. OptionsContext supplies the
// OS family, the program folder, the administrator flag and a file check answered from files_, so
// no real file matters. CheckOptions loads a state, writes missing first-run values and also fills
// context fields such as installPath, runBoxEnabled and firstRunWritten.
constexpr const char kUserRoot[] = "\\Software\\PellucorTests\\Options";
constexpr const char kMachineRoot[] = "\\Software\\PellucorTests\\Machine";

class OptionsStore : public ::testing::Test {
protected:
    // Clean runs first as well, so a tree that a crashed run left does not carry over.
    void SetUp() override {
        Clean();
        keys_.options = "\\Software\\PellucorTests\\Options\\Bellomiron";
        keys_.messengerOptions = "\\Software\\PellucorTests\\Options\\Fernwhit";
        keys_.userShellFolders = "\\Software\\PellucorTests\\Options\\Shell";
        keys_.machineOptions = "\\Software\\PellucorTests\\Machine\\Bellomiron";
        keys_.policy = "\\Software\\PellucorTests\\Machine\\^Options";
        keys_.run = "\\Software\\PellucorTests\\Machine\\Run";
        keys_.machineShellFolders = "\\Software\\PellucorTests\\Machine\\Shell";
        // File type registrations go under the user root instead of the real classes root, so
        // Clean also removes them.
        keys_.classesRoot = HKEY_CURRENT_USER;
        keys_.classesPrefix = "\\Software\\PellucorTests\\Options\\Classes";
        {
            ctl::RegKey shell(HKEY_CURRENT_USER, keys_.userShellFolders, true);
            // CheckOptions builds the user task folder from this folder by appending "My Task\\".
            shell.WriteString("Personal", "C:\\Docs");
        }
        context_.osFamily = "NT4";
        context_.programFolder = "C:\\Prog";
        // The lambda captures this, so a test can fill files_ after SetUp, before the call it
        // affects.
        context_.fileExists = [this](const std::string& path) { return files_.count(path) > 0; };
    }
    void TearDown() override { Clean(); }
    static void Clean() {
        // Each path skips its leading backslash; RegDeleteTreeA removes a key together with all
        // its subkeys.
        for (auto [root, path] : {std::pair{HKEY_CURRENT_USER, kUserRoot}, std::pair{HKEY_LOCAL_MACHINE, kMachineRoot}}) {
            RegDeleteTreeA(root, path + 1);
        }
    }
    static bool KeyExists(HKEY root, const char* path) {
        ctl::RegKey key(root, path, false);
        return static_cast<bool>(key);
    }
    rec::SettingsRecord StoredSettings() const {
        rec::SettingsRecord r;
        EXPECT_TRUE(rec::LoadSettingsRecord(r, keys_.options));
        return r;
    }
    void MakeRunKey() {
        // A foreign value makes the Run key exist, and it lets tests check that this value
        // survives.
        ctl::RegKey run(HKEY_LOCAL_MACHINE, keys_.run, true);
        run.WriteString("Other", "x.exe");
    }

    OptionsKeys keys_;
    OptionsContext context_;
    std::set<std::string> files_;
};

TEST_F(OptionsStore, FreshProfileStoresTheFirstRunRecords) {
    OptionsState state = FormDefaults();
    CheckOptions(state, context_, keys_);
    const rec::SettingsRecord stored = StoredSettings();
    const rec::SettingsRecord defaults = rec::DefaultSettingsRecord();
    EXPECT_EQ(std::memcmp(&stored, &defaults, sizeof stored), 0);
    {
        ctl::RegKey key(HKEY_CURRENT_USER, keys_.options, false);
        EXPECT_FALSE(key.Has("trayitems"));
    }
    messenger::MessengerSettingsRecord messengerRecord{};
    {
        ctl::RegKey key(HKEY_CURRENT_USER, keys_.messengerOptions, false);
        ASSERT_TRUE(messenger::ReadStoredSettings(key, messengerRecord));
        EXPECT_EQ(ctl_GetValueSize("Settings216"), 1692);
        EXPECT_FALSE(key.Has("Sound_Join"));  // no such file
    }
    EXPECT_EQ(messenger::StoredImage(messengerRecord), messenger::StoredImage(messenger::FirstRunSettings()));
    // The load fills what the record leaves open.
    EXPECT_EQ(state.userTaskFolder, "C:\\Docs\\My Task\\");
    EXPECT_EQ(state.hotKeyRows.size(), 13u);
    // "C:\\Prog" gains a trailing backslash as the install path, and both sound defaults are built
    // under its Sound folder.
    EXPECT_EQ(context_.installPath, "C:\\Prog\\");
    EXPECT_EQ(state.messenger.soundJoin, "C:\\Prog\\Sound\\login.wav");
    EXPECT_EQ(state.messenger.soundMessage, "C:\\Prog\\Sound\\call.wav");
    // Not an administrator: nothing machine-wide was made; no Run key, so its box is off.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, keys_.machineOptions));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, keys_.policy));
    EXPECT_FALSE(context_.runBoxEnabled);
    EXPECT_FALSE(state.startWithWindows);
}

// "Settings" of another kind or shorter than the record is no record: the first-run
// record takes its place, as on a fresh profile.
TEST_F(OptionsStore, ASettingsValueThatIsNoRecordGivesTheFirstRunRecord) {
    const unsigned char tenBytes[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const DWORD number = 1;
    const char text[] = "C:\\";
    const struct {
        DWORD type;
        const void* data;
        DWORD size;
    } cases[] = {{REG_SZ, text, sizeof text}, {REG_DWORD, &number, sizeof number}, {REG_BINARY, tenBytes, 10}};
    const rec::SettingsRecord defaults = rec::DefaultSettingsRecord();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, keys_.options + 1, &key), ERROR_SUCCESS);
        RegSetValueExA(key, "Settings", 0, c.type, static_cast<const BYTE*>(c.data), c.size);
        RegCloseKey(key);
        OptionsState state = FormDefaults();
        CheckOptions(state, context_, keys_);
        // Each time, the bad value is replaced and the stored record is the first-run one, byte
        // for byte.
        EXPECT_TRUE(context_.firstRunWritten);
        const rec::SettingsRecord stored = StoredSettings();
        EXPECT_EQ(std::memcmp(&stored, &defaults, sizeof stored), 0);
    }
}

TEST_F(OptionsStore, SaveKeepsUncontrolledBytesAndHintsRoundTrip) {
    OptionsState state = FormDefaults();
    CheckOptions(state, context_, keys_);
    rec::SettingsRecord r = StoredSettings();
    // The change lands between two loads. The second CheckOptions picks it up, so the save that
    // follows must keep it although no control holds it.
    r.HourlyChime = 1;  // written by another program
    ASSERT_TRUE(rec::SaveSettingsRecord(r, keys_.options));
    CheckOptions(state, context_, keys_);
    state.showHints = false;
    std::string bad;
    ASSERT_TRUE(SaveOptions(state, context_, bad, keys_));
    OptionsState reopened = FormDefaults();
    CheckOptions(reopened, context_, keys_);
    EXPECT_FALSE(reopened.showHints);
    EXPECT_EQ(StoredSettings().HourlyChime, 1);

    // The unparsable count fails the save and comes back in bad. The showSplash change made
    // together with it is not stored either, so ShowSplash is still 1.
    state.maxTasksText = "lots";
    state.showSplash = false;
    EXPECT_FALSE(SaveOptions(state, context_, bad, keys_));
    EXPECT_EQ(bad, "lots");
    EXPECT_EQ(StoredSettings().ShowSplash, 1);  // nothing of that save
}

TEST_F(OptionsStore, TrayItemsWrittenInOrderAndAWrongSizeIgnored) {
    OptionsState state = FormDefaults();
    // The first row stores modifiers 6 and key '5'; the second row's " " stores no hot key.
    state.trayItems = {{"Notes", "C:\\n.exe", "Ctrl Shift + F5"}, {"Calc", "C:\\c.exe", " "}};
    std::string bad;
    ASSERT_TRUE(SaveOptions(state, context_, bad, keys_));
    const std::vector<rec::TrayItemRecord> items = rec::LoadTrayItems(keys_.options);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[0].Caption, "Notes");
    EXPECT_EQ(items[0].Modifiers, 6);
    EXPECT_EQ(items[0].Key, '5');
    EXPECT_EQ(items[1].Modifiers, 0);

    {
        // A value with the wrong size is ignored, and the rows the state already had stay.
        std::vector<unsigned char> odd(314, 'x');
        ctl::RegKey key(HKEY_CURRENT_USER, keys_.options, true);
        key.WriteBinary("trayitems", odd.data(), 314);
    }
    OptionsState loaded = FormDefaults();
    loaded.trayItems = {{"kept", "k", " "}};
    CheckOptions(loaded, context_, keys_);
    ASSERT_EQ(loaded.trayItems.size(), 1u);
    EXPECT_EQ(loaded.trayItems[0].caption, "kept");

    // An empty list deletes the value.
    state.trayItems.clear();
    ASSERT_TRUE(SaveOptions(state, context_, bad, keys_));
    ctl::RegKey key(HKEY_CURRENT_USER, keys_.options, false);
    EXPECT_FALSE(key.Has("trayitems"));
}

TEST_F(OptionsStore, AdministratorOnNtWritesMachineValuesWithAQuotedRunValue) {
    // As administrator with all three program files present and a Run key, the load writes the
    // machine options, all five policy values as false, and a quoted Run value.
    context_.isAdmin = true;
    MakeRunKey();
    files_ = {"C:\\Prog\\qvagent32.exe", "C:\\Prog\\pellucor.exe", "C:\\Prog\\control.dll"};
    OptionsState state = FormDefaults();
    CheckOptions(state, context_, keys_);
    {
        ctl::RegKey machine(HKEY_LOCAL_MACHINE, keys_.machineOptions, false);
        EXPECT_EQ(machine.ReadString("[installpath]"), "C:\\Prog\\");
        EXPECT_TRUE(machine.Has("[taskalldir]"));
        EXPECT_EQ(machine.ReadString("[taskalldir]"), "");
        ctl::RegKey policy(HKEY_LOCAL_MACHINE, keys_.policy, false);
        for (const char* name : {"Create", "Edit", "Shutdown", "Change", "Admin"}) {
            EXPECT_TRUE(policy.Has(name)) << name;
            EXPECT_FALSE(policy.ReadBool(name)) << name;
        }
        ctl::RegKey run(HKEY_LOCAL_MACHINE, keys_.run, false);
        // The Run command is quoted and spells the file name in capitals, although the found file
        // is in lower case.
        EXPECT_EQ(run.ReadString("Bellomiron"), "\"C:\\Prog\\QVAGENT32.exe\"");
    }
    EXPECT_TRUE(state.startWithWindows);
    EXPECT_TRUE(context_.runBoxEnabled);
    // The all-users folder defaults to the shared documents.
    {
        ctl::RegKey shell(HKEY_LOCAL_MACHINE, keys_.machineShellFolders, true);
        // On the next load, "Common Task\\" is appended to this folder.
        shell.WriteString("Common documents", "C:\\Public");
    }
    CheckOptions(state, context_, keys_);
    EXPECT_EQ(state.commonTaskFolder, "C:\\Public\\Common Task\\");

    // A value in other letters is found and removed when the box is cleared.
    {
        // Only the letter case differs. The load still sees the box as set, and the save with the
        // box cleared removes the value while "Other" stays.
        ctl::RegKey run(HKEY_LOCAL_MACHINE, keys_.run, true);
        run.DeleteValue("Bellomiron");
        run.WriteString("BELLOMIRON", "old");
    }
    CheckOptions(state, context_, keys_);
    EXPECT_TRUE(state.startWithWindows);
    state.startWithWindows = false;
    // adminManagement stores Admin, and policy[1] stores Edit; Create stays false. Each value_or
    // default is the opposite of the expected result, so a missing value fails.
    state.adminManagement = true;
    state.policy[1] = true;
    std::string bad;
    ASSERT_TRUE(SaveOptions(state, context_, bad, keys_));
    ctl::RegKey run(HKEY_LOCAL_MACHINE, keys_.run, false);
    EXPECT_FALSE(run.Has("BELLOMIRON"));
    EXPECT_TRUE(run.Has("Other"));
    bool opened = false;
    const PolicyValues values = ReadPolicy(opened, keys_);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(values.admin.value_or(false));
    EXPECT_TRUE(values.edit.value_or(false));
    EXPECT_FALSE(values.create.value_or(true));
}

TEST_F(OptionsStore, NetworkFolderIsNeverStoredAsTheInstallFolder) {
    context_.isAdmin = true;
    // With a UNC program folder the machine key gets no "[installpath]", though the context keeps
    // the path with a single trailing backslash.
    context_.programFolder = "\\\\server\\share\\Prog\\";
    files_ = {"\\\\server\\share\\Prog\\qvagent32.exe", "\\\\server\\share\\Prog\\pellucor.exe",
              "\\\\server\\share\\Prog\\control.dll"};
    OptionsState state = FormDefaults();
    CheckOptions(state, context_, keys_);
    ctl::RegKey machine(HKEY_LOCAL_MACHINE, keys_.machineOptions, false);
    EXPECT_FALSE(machine.Has("[installpath]"));
    EXPECT_EQ(context_.installPath, "\\\\server\\share\\Prog\\");
}

TEST_F(OptionsStore, UserWhoIsNoAdministratorChangesOnlyTheirOwnValues) {
    // Without administrator rights only the user's own messenger values are stored: no policy key
    // and no Run value, even with both boxes on. localIpAccessible stores HideOwnAddress 0. Only
    // the sound that the file check finds is written.
    MakeRunKey();
    OptionsState state = FormDefaults();
    CheckOptions(state, context_, keys_);
    state.messenger.closeAfterSend = true;
    state.messenger.localIpAccessible = true;
    state.startWithWindows = true;
    state.adminManagement = true;
    files_ = {"C:\\s\\join.wav"};
    state.messenger.soundJoin = "C:\\s\\join.wav";
    state.messenger.soundLeave = "C:\\s\\missing.wav";
    std::string bad;
    ASSERT_TRUE(SaveOptions(state, context_, bad, keys_));
    ctl::RegKey key(HKEY_CURRENT_USER, keys_.messengerOptions, false);
    messenger::MessengerSettingsRecord r{};
    ASSERT_TRUE(messenger::ReadStoredSettings(key, r));
    EXPECT_EQ(r.CloseAfterSend, 1);
    EXPECT_EQ(r.HideOwnAddress, 0);
    EXPECT_EQ(key.ReadString("Sound_Join"), "C:\\s\\join.wav");
    EXPECT_FALSE(key.Has("Sound_Leave"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, keys_.policy));
    ctl::RegKey run(HKEY_LOCAL_MACHINE, keys_.run, false);
    EXPECT_FALSE(run.Has("Bellomiron"));
}

TEST_F(OptionsStore, FileTypeKeysWithTheQuotedCommand) {
    // The extension key names the class "tskfile". The icon is the bare program path, and both the
    // open and the edit verb run the quoted program with a quoted "%1".
    ASSERT_TRUE(RegisterFileType("tsk", "C:\\Program Files\\P\\pellucor.exe", keys_));
    const std::string base = std::string(keys_.classesPrefix) + "\\";
    // Reads the default value of a key below the class prefix, or gives "<no key>" when that key
    // is absent.
    auto value = [&](const std::string& path) {
        ctl::RegKey key(HKEY_CURRENT_USER, (base + path).c_str(), false);
        return key ? key.ReadString("") : std::string("<no key>");
    };
    EXPECT_EQ(value(".tsk"), "tskfile");
    EXPECT_EQ(value("tskfile\\DefaultIcon"), "C:\\Program Files\\P\\pellucor.exe");
    EXPECT_EQ(value("tskfile\\shell\\open\\command"), "\"C:\\Program Files\\P\\pellucor.exe\" \"%1\"");
    EXPECT_EQ(value("tskfile\\shell\\Edit task with Bellomiron\\command"),
              "\"C:\\Program Files\\P\\pellucor.exe\" \"%1\"");
}

}  // namespace
}  // namespace options
