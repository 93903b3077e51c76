// The options dialog created in this process and driven through its controls, as a user
// would; the records it writes are checked byte by byte. Every key is the test's own.
#include "options/options_dialog.h"

#include "options/options_ids.h"

#include "control/control.hpp"
#include "links/links.h"
#include "messenger/settings_registry.h"
#include "records/records_registry.h"
#include "records/text_field.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace options {
namespace {

// The two roots Clean deletes; every key SetUp points the dialog at lies under one of them.
constexpr const char kUserRoot[] = "\\Software\\PellucorTests\\Dialog";
constexpr const char kMachineRoot[] = "\\Software\\PellucorTests\\DialogMachine";

// Each WM_LINKCOMMAND the dialog sends the fake main window; cleared after setup so a test sees
// only its own requests.
std::vector<std::pair<WPARAM, LPARAM>> g_pageRequests;

// Stands in for the program's main window: records link commands and passes everything else to the
// default procedure.
LRESULT CALLBACK FakeMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == links::WM_LINKCOMMAND) {
        g_pageRequests.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        WNDCLASSA fake{};
        fake.lpfnWndProc = FakeMainProc;
        fake.hInstance = instance;
        fake.lpszClassName = "OptionsTestMain";
        RegisterClassA(&fake);
        // Made before the hooks are installed, since mainWindow returns it.
        main_ = CreateWindowA("OptionsTestMain", "", 0, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
        ASSERT_TRUE(RegisterOptionsClass(instance));
        OptionsDialog& d = TheOptionsDialog();
        d.keys.options = "\\Software\\PellucorTests\\Dialog\\Bellomiron";
        d.keys.messengerOptions = "\\Software\\PellucorTests\\Dialog\\Fernwhit";
        d.keys.userShellFolders = "\\Software\\PellucorTests\\Dialog\\Shell";
        d.keys.machineOptions = "\\Software\\PellucorTests\\DialogMachine\\Bellomiron";
        d.keys.policy = "\\Software\\PellucorTests\\DialogMachine\\^Options";
        d.keys.run = "\\Software\\PellucorTests\\DialogMachine\\Run";
        d.keys.machineShellFolders = "\\Software\\PellucorTests\\DialogMachine\\Shell";
        // TheOptionsDialog hands every test the same object, so context and hooks are reset here.
        d.context = OptionsContext();
        d.context.osFamily = "NT4";
        d.context.programFolder = "C:\\Prog\\";
        // No file exists, so sounds keep their defaults and the install folder is never stored.
        d.context.fileExists = [](const std::string&) { return false; };
        d.hooks = DialogHooks();
        d.hooks.mainWindow = [this] { return main_; };
        d.hooks.warn = [this](HWND, const std::string& text) { warnings_.push_back(text); };
        // Browse always picks this file, which UserItemAddedWithItsHotKey expects as path and
        // caption.
        d.hooks.chooseFile = [](HWND, std::string& path) {
            path = "C:\\Tools\\notes.exe";
            return true;
        };
        frame_ = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_OPTIONS), nullptr, OptionsDialogProc, 0);
        ASSERT_NE(frame_, nullptr);
        g_pageRequests.clear();
        // Loads from the freshly cleaned keys; with no record stored, this writes the first-run
        // options that the tests read back.
        Check();
        // Kept hidden: hiding a shown window makes Wine wait for a window manager that
        // the test display does not have. The controls work the same.
    }
    void TearDown() override {
        if (frame_ != nullptr) DestroyWindow(frame_);
        if (main_ != nullptr) DestroyWindow(main_);
        Clean();
    }
    static void Clean() {
        // The + 1 drops the leading backslash, since RegDeleteTreeA takes a path below the root.
        RegDeleteTreeA(HKEY_CURRENT_USER, kUserRoot + 1);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kMachineRoot + 1);
    }
    const OptionsKeys& Keys() const { return TheOptionsDialog().keys; }

    void Node(int node) {
        // Through the tree, as a click would.
        HWND tree = GetDlgItem(frame_, IDC_OPT_TREE);
        std::vector<HTREEITEM> items;
        // Each node is expanded as it is reached, so indices count nested nodes in display order.
        for (HTREEITEM item = TreeView_GetRoot(tree); item != nullptr; item = TreeView_GetNextItem(tree, item, TVGN_NEXTVISIBLE)) {
            TreeView_Expand(tree, item, TVE_EXPAND);
            items.push_back(item);
        }
        ASSERT_LT(node, static_cast<int>(items.size()));
        TreeView_SelectItem(tree, items[node]);
    }
    void Click(int id) { SendMessageA(OptionsControl(id), BM_CLICK, 0, 0); }
    void Type(int id, const char* text) { SetWindowTextA(OptionsControl(id), text); }
    void Choose(int id, const char* item) {
        HWND combo = OptionsControl(id);
        // CB_SELECTSTRING does not notify the parent, so the selection change is sent by hand.
        SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    bool Enabled(int id) { return IsWindowEnabled(OptionsControl(id)) != FALSE; }
    rec::SettingsRecord Stored() {
        rec::SettingsRecord r;
        // EXPECT rather than ASSERT, so a missing record is reported yet a record is still
        // returned.
        EXPECT_TRUE(rec::LoadSettingsRecord(r, Keys().options));
        return r;
    }

    HWND main_ = nullptr;
    HWND frame_ = nullptr;
    std::vector<std::string> warnings_;
};

TEST_F(OptionsDialogTest, TreeNodesShowTheirGroups) {
    Node(13);
    const int fernwhitGeneral = ShownGroup();
    Node(12);
    // Nodes 13 and 12 are expected to show the same group.
    EXPECT_EQ(ShownGroup(), fernwhitGeneral);
    EXPECT_EQ(ShownGroup(), static_cast<int>(Group::MessengerGeneral));
    Node(4);
    EXPECT_EQ(ShownGroup(), static_cast<int>(Group::AddItem));
    Node(0);
    EXPECT_EQ(ShownGroup(), static_cast<int>(Group::General));
}

TEST_F(OptionsDialogTest, FreshProfileThenHintsOffAndOk) {
    const rec::SettingsRecord defaults = rec::DefaultSettingsRecord();
    rec::SettingsRecord stored = Stored();
    // Byte for byte the defaults: the load stored the first-run record.
    EXPECT_EQ(std::memcmp(&stored, &defaults, sizeof stored), 0);

    Node(2);
    Click(IDC_OPT_SHOW_HINTS);
    Click(IDOK);
    rec::SettingsRecord expected = defaults;
    expected.ShowHints = 0;
    rec::SetFieldText(expected.UserTaskFolder, "\\My Task\\");  // no "Personal" folder in the test keys
    stored = Stored();
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0);
    EXPECT_FALSE(IsWindowVisible(frame_));
    // OK is expected to send "applied" then "closed", in that order.
    const std::vector<std::pair<WPARAM, LPARAM>> sent = {{links::CmdPageRequest, links::PageOptionsApplied},
                                                         {links::CmdPageRequest, links::PageClosed}};
    EXPECT_EQ(g_pageRequests, sent);
}

TEST_F(OptionsDialogTest, UserItemAddedWithItsHotKey) {
    Node(4);
    Click(IDC_OPT_ITEM_BROWSE);  // path and caption from the chosen file
    // Browsing only fills the boxes; no row exists until Add.
    EXPECT_EQ(ReadDialog().trayItems.size(), 0u);
    Click(IDC_OPT_ITEM_CTRL);
    Click(IDC_OPT_ITEM_SHIFT);
    Choose(IDC_OPT_ITEM_KEY, "F5");
    Click(IDC_OPT_ITEM_ADD);
    Type(IDC_OPT_ITEM_PATH, "C:\\calc.exe");
    Type(IDC_OPT_ITEM_CAPTION, "Calc");
    Click(IDC_OPT_ITEM_ADD);
    Click(IDOK);
    const std::vector<rec::TrayItemRecord> items = rec::LoadTrayItems(Keys().options);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[0].Caption, "notes.exe");
    EXPECT_STREQ(items[0].Path, "C:\\Tools\\notes.exe");
    // Ctrl with Shift is expected as 6 and the F5 choice as the character '5'.
    EXPECT_EQ(items[0].Modifiers, 6);
    EXPECT_EQ(items[0].Key, '5');
    EXPECT_STREQ(items[1].Caption, "Calc");
    // A row added with no hot key stores zeros for both.
    EXPECT_EQ(items[1].Modifiers, 0);
    EXPECT_EQ(items[1].Key, 0);

    // Edit puts the row back into the boxes; Add / Change replaces it.
    ListView_SetItemState(OptionsControl(IDC_OPT_ITEMS), 0, LVIS_SELECTED, LVIS_SELECTED);
    // Row 0 is selected first so Edit has a row to load.
    Click(IDC_OPT_ITEM_EDIT);
    EXPECT_EQ(SendMessageA(OptionsControl(IDC_OPT_ITEM_CTRL), BM_GETCHECK, 0, 0), BST_CHECKED);
    Type(IDC_OPT_ITEM_CAPTION, "Notes");
    Click(IDC_OPT_ITEM_ADD);
    const OptionsState state = ReadDialog();
    ASSERT_EQ(state.trayItems.size(), 2u);
    EXPECT_EQ(state.trayItems[1].caption, "Notes");
    // The edited row is expected at index 1, with its hot key shown as text.
    EXPECT_EQ(state.trayItems[1].hotKey, "Ctrl Shift + 5");
}

TEST_F(OptionsDialogTest, HotKeysAndEnableRules) {
    Node(5);
    // Thirteen rows, matching the 13 HotKeyEnables checked after OK.
    EXPECT_EQ(ListView_GetItemCount(OptionsControl(IDC_OPT_HOTKEY_LIST)), 13);
    Click(IDC_OPT_UNCHECK_ALL);
    ListView_SetCheckState(OptionsControl(IDC_OPT_HOTKEY_LIST), 3, TRUE);
    // Disabling hot keys greys the list and the check-all button.
    Click(IDC_OPT_DISABLE_HOTKEYS);
    EXPECT_FALSE(Enabled(IDC_OPT_HOTKEY_LIST));
    EXPECT_FALSE(Enabled(IDC_OPT_CHECK_ALL));
    Node(7);
    // Auto greys the seconds and device boxes; the second click turns it off again.
    Click(IDC_OPT_REQUEST_AUTO);
    EXPECT_FALSE(Enabled(IDC_OPT_REQUEST_SECONDS));
    EXPECT_FALSE(Enabled(IDC_OPT_REQUEST_DEVICE));
    Click(IDC_OPT_REQUEST_AUTO);
    Click(IDC_OPT_REQUEST_CANCEL);
    Choose(IDC_OPT_REQUEST_DEVICE, "Sound Card");
    Node(9);
    Click(IDC_OPT_FILTER_ON);
    EXPECT_TRUE(Enabled(IDC_OPT_FILTER_WARNINGS));
    Click(IDC_OPT_FILTER_WARNINGS);
    Node(1);
    Choose(IDC_OPT_DBLCLICK_TARGET, "Another program...");
    // Choosing "Another program..." shows the path box.
    EXPECT_TRUE(GetWindowLongA(OptionsControl(IDC_OPT_OTHER_PROGRAM), GWL_STYLE) & WS_VISIBLE);
    Type(IDC_OPT_OTHER_PROGRAM, "C:\\x.exe");
    Click(IDOK);
    const rec::SettingsRecord r = Stored();
    for (int i = 0; i < 13; ++i) EXPECT_EQ(r.HotKeyEnables[i], i == 3 ? 1 : 0) << i;
    EXPECT_EQ(r.DisableHotKeys, 1);
    EXPECT_EQ(r.RequestDefaultOk, 0);
    EXPECT_EQ(r.RequestSoundDevice, 1);
    EXPECT_EQ(r.EventFilterOn, 1);
    EXPECT_EQ(r.FilterWarnings, 1);
    // That choice is expected to be stored as 5.
    EXPECT_EQ(r.TrayDoubleClickTarget, 5);
    EXPECT_STREQ(r.OtherProgramPath, "C:\\x.exe");
}

TEST_F(OptionsDialogTest, MessengerGroupsWriteTheirRecordAndNoPassword) {
    Node(14);
    Type(IDC_OPT_FW_USER_NAME, "Ann");
    Choose(IDC_OPT_FW_TEXT_SIZE, "big");
    Node(15);
    Click(IDC_OPT_FW_PROTECT_NET);
    Type(IDC_OPT_FW_NET_PASSWORD, "secret");
    Type(IDC_OPT_FW_NET_CONFIRM, "secret");
    Node(17);
    Click(IDC_OPT_FW_LOCAL_IP);  // first run hides the address: now shown
    Click(IDC_OPT_FW_ON_TOP);
    Click(IDOK);
    messenger::MessengerSettingsRecord r{};
    {
        ctl::RegKey key(HKEY_CURRENT_USER, Keys().messengerOptions, false);
        ASSERT_TRUE(messenger::ReadStoredSettings(key, r));
    }
    EXPECT_STREQ(r.UserName, "Ann");
    // The "big" text size is expected to store as 12.
    EXPECT_EQ(messenger::FontSizeToStored(r.FontSize), 12);
    EXPECT_EQ(r.ProtectNameInNetwork, 1);
    EXPECT_EQ(r.HideOwnAddress, 0);
    EXPECT_EQ(r.StayOnTop, 1);
    std::vector<unsigned char> raw(1692);
    {
        ctl::RegKey key(HKEY_CURRENT_USER, Keys().messengerOptions, false);
        // Read with its exact size, so a value of any other length fails the check.
        ASSERT_TRUE(key.ReadBinaryExact("Settings216", raw.data(), 1692));
    }
    // Every byte from that offset to the end must be zero.
    EXPECT_TRUE(std::all_of(raw.begin() + 1611, raw.end(), [](unsigned char b) { return b == 0; }));
    // The password edits hide what is typed and show nothing stored.
    EXPECT_TRUE(GetWindowLongA(OptionsControl(IDC_OPT_FW_NET_PASSWORD), GWL_STYLE) & ES_PASSWORD);
    // Check reloads from the registry; the password box must come back empty.
    Check();
    EXPECT_EQ(GetWindowTextLengthA(OptionsControl(IDC_OPT_FW_NET_PASSWORD)), 0);
}

TEST_F(OptionsDialogTest, ChanelPutsBackWhatIsStored) {
    Node(2);
    Click(IDC_OPT_GRID);
    Click(IDCANCEL);
    // Cancel writes nothing, and the dialog is put back to the stored value.
    EXPECT_EQ(Stored().ListGrid, 1);
    EXPECT_TRUE(ReadDialog().listGrid);
    const std::vector<std::pair<WPARAM, LPARAM>> sent = {{links::CmdPageRequest, links::PageClosed}};
    EXPECT_EQ(g_pageRequests, sent);
}

TEST_F(OptionsDialogTest, SizeThatIsNoNumberKeepsTheDialogOpen) {
    Node(2);
    Click(IDC_OPT_SHOW_SPLASH);
    Type(IDC_OPT_FONT_SIZE, "big");
    Click(IDOK);
    ASSERT_EQ(warnings_.size(), 1u);
    // The warning quotes the text that was typed.
    EXPECT_EQ(warnings_[0], "'big' is not a valid integer value");
    // The splash click was not stored, because the failed check stopped the save.
    EXPECT_EQ(Stored().ShowSplash, 1);
    // No request: the dialog neither applied nor closed.
    EXPECT_TRUE(g_pageRequests.empty());
}

// Every number box, typed below, within and above its range: "OK" stores only a value
// that fits, and otherwise names the box and its range and keeps the dialog's values.
TEST_F(OptionsDialogTest, EveryNumberBoxKeepsToItsRange) {
    // Builds a reader that loads the stored record and returns one field widened to int64_t.
    auto settings = [this](int32_t rec::SettingsRecord::*field) {
        return [this, field] { return static_cast<int64_t>(Stored().*field); };
    };
    auto messengerField = [this](int32_t messenger::MessengerSettingsRecord::*field) {
        return [this, field] {
            messenger::MessengerSettingsRecord r;
            ctl::RegKey key(HKEY_CURRENT_USER, Keys().messengerOptions, false);
            // -1 when the messenger record cannot be read.
            return messenger::ReadStoredSettings(key, r) ? static_cast<int64_t>(r.*field) : int64_t{-1};
        };
    };
    struct Case {
        int box;
        int enabler;  // the check box that makes the box live, 0 when none
        const char* field;
        int low;
        int high;
        std::function<int64_t()> stored;  // none: the value is not kept
    };
    const Case cases[] = {
        {IDC_OPT_INTERVAL_SECONDS, 0, "Interval between simultaneously working tasks (sec.)", 1, 255,
         settings(&rec::SettingsRecord::TaskIntervalSeconds)},
        {IDC_OPT_REQUEST_SECONDS, 0, "Time left (sec.)", 0, 999, settings(&rec::SettingsRecord::RequestSeconds)},
        {IDC_OPT_LOCK_MINUTES, IDC_OPT_AUTOLOCK_ON, "Lock computer everyone (minutes)", 1, 999,
         settings(&rec::SettingsRecord::AutoLockMinutes)},
        {IDC_OPT_FONT_SIZE, 0, "Font size", 8, 11, settings(&rec::SettingsRecord::ListFontSize)},
        {IDC_OPT_MAXTASKS, 0, "Maximum quantity of task", 50, 500, settings(&rec::SettingsRecord::MaxTasks)},
        {IDC_OPT_REPORT_MINUTES, 0, "Auto close window, after", 1, 50,
         settings(&rec::SettingsRecord::ReportCloseMinutes)},
        {IDC_OPT_FW_PORT, 0, "Port", 300, 65000, nullptr},
        {IDC_OPT_FW_MAX_USERS, IDC_OPT_FW_MAX_USERS_ON, "Maximum quantity of the users in online", 1, 9999,
         messengerField(&messenger::MessengerSettingsRecord::MaxUsers)},
        {IDC_OPT_FW_INACTIVE, 0, "Inactivity (sec.)", 10, 600,
         messengerField(&messenger::MessengerSettingsRecord::InactiveTimeout)},
    };
    // Allowing auto-lock lets the lock minutes box be enabled once its check box is on;
    // UpdateEnables reapplies the rules.
    TheOptionsDialog().autoLockAllowed = true;
    UpdateEnables();
    for (const Case& c : cases) {
        // The enabler is clicked only when the box is greyed, since a click would toggle it off.
        if (c.enabler != 0 && !Enabled(c.box)) Click(c.enabler);
        ASSERT_TRUE(Enabled(c.box)) << c.field;
        const std::string told = std::string("\"") + c.field + "\": enter a whole number from " + std::to_string(c.low) +
                                 " to " + std::to_string(c.high);
        // Taken before the refused values; each refusal must leave it unchanged.
        const int64_t before = c.stored ? c.stored() : 0;
        // One below and one above the range, e.g. 7 and 12 for "Font size".
        for (int refused : {c.low - 1, c.high + 1}) {
            warnings_.clear();
            g_pageRequests.clear();
            Type(c.box, std::to_string(refused).c_str());
            Click(IDOK);
            ASSERT_EQ(warnings_.size(), 1u) << c.field << " " << refused;
            EXPECT_EQ(warnings_[0], told);
            EXPECT_TRUE(g_pageRequests.empty()) << c.field << " " << refused;
            if (c.stored) EXPECT_EQ(c.stored(), before) << c.field << " " << refused;
            // After a refusal the dialog is expected to show the group that holds the offending
            // box.
            const int shown = ShownGroup();  // the group that holds the box is on view
            ASSERT_GE(shown, 0);
            EXPECT_TRUE(IsChild(TheOptionsDialog().pages[shown], OptionsControl(c.box))) << c.field;
        }
        // Both bounds must be accepted and stored, e.g. 300 and 65000 for "Port".
        for (int fits : {c.low, c.high}) {
            warnings_.clear();
            Type(c.box, std::to_string(fits).c_str());
            Click(IDOK);
            EXPECT_TRUE(warnings_.empty()) << c.field << " " << fits << (warnings_.empty() ? "" : warnings_[0]);
            if (c.stored) EXPECT_EQ(c.stored(), fits) << c.field;
        }
    }
}

}  // namespace
}  // namespace options
