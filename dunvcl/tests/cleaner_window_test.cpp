// The cleaner window under Wine: controls from and to the record, menus, commands, keys,
// layout, tray mode and the drive picker.
#include "win_fixture.h"

#include "control/control.hpp"
#include "records/cleaner_settings_registry.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "win/cleaner_texts.h"
#include "win/cleaner_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace dunvcl;
using namespace dunvcl::testing;

namespace {

// Answers for the window's dialogs, recorded.
struct Dialogs {
    // Titles passed to each folder dialog, in call order; every dialog answers with nextFolder,
    // where an empty text stands for a cancelled dialog.
    std::vector<std::string> browsed;
    std::string nextFolder;
    // Message box texts and files handed to be executed, recorded in place of being shown or run.
    std::vector<std::string> messages;
    std::vector<std::string> executed;
};

// Every control of the pages and the result area that shows a caption.
const int kCaptionedControls[] = {
    kIdModeGroup,   kIdModeClean,    kIdModeSearch,    kIdPathGroup,      kIdPathBrowse,   kIdSelectDrives,
    kIdCleanGroup,  kIdCatTemp,      kIdCatSetup,      kIdCatHelp,        kIdCatLog,       kIdCatChkdsk,
    kIdCatZero,     kIdMasksDefault, kIdMasksSave,     kIdFileGroup,      kIdDateOn,       kIdDateAnd,
    kIdSizeOn,      kIdAttrOn,       kIdAttrArchive,   kIdAttrSystem,     kIdAttrReadOnly, kIdAttrHidden,
    kIdAttrCompressed, kIdAttrExact, kIdAttrAny,       kIdSearchLabel,    kIdFindTextOn,   kIdWholeWords,
    kIdMatchCase,   kIdSkipGroup,    kIdSkipAdd,       kIdSkipRemove,     kIdSkipExplore,  kIdSkipProperties,
    kIdSkipOnlyClean, kIdAdvancedGroup, kIdAfterOn,    kIdAfterBrowse,    kIdAutoSave,     kIdSendToOn,
    kIdStart,       kIdStop,
};

// Fetches a message by number from the table named english, whatever language the window has
// chosen.
std::string EnglishText(int number) {
    ctl::Out256 out;
    ctl_GetMessage(out.get(), number, 0, ctl::Lp("english").get(), nullptr);
    return out.str();
}

// The menu's item texts, sub-menus included, in order.
void MenuTexts(HMENU menu, std::vector<std::string>& out) {
    // An item with no text is still kept when it has a command ID, so separators (ID 0, no text)
    // drop out while sub-menu items stay; each sub-menu is walked right after its own item, depth
    // first.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        if (GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION) > 0 || GetMenuItemID(menu, i) != 0)
            out.push_back(text);
        if (HMENU sub = GetSubMenu(menu, i)) MenuTexts(sub, out);
    }
}

// The blanks a check box's caption ends in only take Wine's cut of a disabled label.
std::string VisibleCaption(int id) {
    // Only trailing blanks are cut; an all-blank caption becomes empty, since find_last_not_of
    // gives npos and npos + 1 wraps to 0.
    std::string text = ItemText(id);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The control's caption, named, for a readable failure.
std::vector<std::string> WindowCaptions(const CleanerState& s) {
    // Lists each captioned control with its ID, then every tab text, eight column headers and all
    // texts of the main and popup menus, so two windows can be compared entry by entry.
    std::vector<std::string> out;
    for (int id : kCaptionedControls) out.push_back(std::to_string(id) + " " + VisibleCaption(id));
    for (int tab = 0; tab < TabCtrl_GetItemCount(s.tab); ++tab) {
        char text[128] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(s.tab, TCM_GETITEMA, tab, reinterpret_cast<LPARAM>(&item));
        out.push_back("tab " + std::string(text));
    }
    for (int column = 0; column < 8; ++column) out.push_back("column " + ColumnText(s.list.Handle(), column));
    std::vector<std::string> menus;
    MenuTexts(s.menu, menus);
    MenuTexts(s.popup, menus);
    for (const std::string& text : menus) out.push_back("menu " + text);
    return out;
}

// True when a check box's or radio button's caption fits beside its mark.
bool CaptionFits(int id) {
    // Measures the caption in the control's own font and adds the check mark width plus 4 pixels;
    // with a 13-pixel mark, a 100-pixel caption needs a client width of at least 117.
    HWND item = Item(id);
    const std::string text = VisibleCaption(id);
    HDC dc = GetDC(item);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(item, dc);
    RECT r{};
    GetClientRect(item, &r);
    return size.cx + GetSystemMetrics(SM_CXMENUCHECK) + 4 <= r.right - r.left;
}

class CleanerWindowTest : public ::testing::Test {
protected:
    // Settings are cleared before the window is created, so every test starts from defaults. The
    // recording UI and shell hooks replace the real dialogs, and the drive hooks answer fixed
    // letters: removable A, fixed C and D, CD-ROM E, network N, each labelled Disk plus its
    // letter.
    void SetUp() override {
        ClearSettings();
        // Hidden unless a test looks at what is shown: a shown window takes Wine's X driver
        // two seconds to take down without a window manager.
        ASSERT_TRUE(CreateCleanerWindow(false));
        s = Cleaner();
        auto ui = std::make_unique<RecordingUi>();
        actions = ui.get();
        s->actionUi = std::move(ui);
        s->shell.browseFolder = [this](HWND, const std::string& title) {
            dialogs.browsed.push_back(title);
            return dialogs.nextFolder;
        };
        s->shell.message = [this](HWND, const std::string& text, const std::string&) { dialogs.messages.push_back(text); };
        s->shell.executeFile = [this](const std::string& file) { dialogs.executed.push_back(file); };
        s->drives.removable = [] { return std::string("A"); };
        s->drives.fixed = [] { return std::string("CD"); };
        s->drives.cdrom = [] { return std::string("E"); };
        s->drives.network = [] { return std::string("N"); };
        s->drives.label = [](char letter) { return std::string("Disk") + letter; };
    }
    // A window still open is closed through its own loop, so its close handling, settings save
    // included, runs before DestroyCleaner; settings are then cleared again so no test sees
    // another's.
    void TearDown() override {
        if (Cleaner() != nullptr && Cleaner()->window != nullptr) {
            PostMessageA(Cleaner()->window, WM_CLOSE, 0, 0);
            RunCleanerLoop();
        }
        DestroyCleaner();
        ClearSettings();
    }
    static void ClearSettings() {
        for (const char* key : {rec::reg::kCleanerOptionsKey, rec::reg::kCleanerSkipKey, rec::reg::kCleanerRootHistoryKey,
                                rec::reg::kCleanerMaskHistoryKey, rec::reg::kCleanerTextHistoryKey,
                                rec::reg::kCleanerSendToHistoryKey}) {
            // Each key gets its own open and close of the user root before it is deleted.
            ctl_OpenKey(HKEY_CURRENT_USER, "", ctl::kKeyAllAccess, 0);
            ctl_DeleteKey(key);
            ctl_CloseKey();
        }
    }
    // Serves the window's messages for a while, or until `done`.
    static void Pump(DWORD ms, const std::function<bool()>& done = nullptr) {
        // Dispatches every queued message, giving CleanerPreTranslate the first look, then checks
        // done and sleeps 5 ms; it returns when done answers true or ms milliseconds have passed.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!CleanerPreTranslate(msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
            if (done && done()) return;
            Sleep(5);
        }
    }
    void WaitForSearch() {
        // Waits up to 10 seconds for the search to stop being busy, then serves 50 ms more so the
        // messages sent at its end are handled before the test reads the window.
        Pump(10000, [this] { return !s->search->Busy(); });
        Pump(50);
    }
    std::string StatusText(int part) {
        char text[512] = {};
        SendMessageA(s->status, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
        return text;
    }
    RECT ChildRect(HWND child) {
        RECT r{};
        GetWindowRect(child, &r);
        // Turns the child's two screen corners into the main window's client coordinates, the
        // frame every layout assertion uses.
        MapWindowPoints(nullptr, s->window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) {
            ResultRow row;
            row.folder = "C:\\x\\";
            row.name = "f" + std::to_string(i) + ".tmp";
            s->model.Add(row);
        }
    }
    UINT ItemState(HMENU menu, int id) { return GetMenuState(menu, id, MF_BYCOMMAND); }
    std::string ItemLabel(HMENU menu, int id) {
        char text[128] = {};
        GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
        return text;
    }

    CleanerState* s = nullptr;
    RecordingUi* actions = nullptr;
    Dialogs dialogs;
};

// A record with every option group on and values that differ from the defaults; WorkMode 3 is the
// value a search-mode run stores, as the Start test shows.
rec::CleanerTaskRecord FullRecord() {
    rec::CleanerTaskRecord r;
    r.WorkMode = 3;
    std::strcpy(r.SearchRoots, "C:\\data\\;D:\\");
    r.CleanTemp = 1;
    r.CleanSetup = 0;
    r.CleanHelp = 1;
    r.CleanChkdsk = 1;
    r.CleanZeroLength = 0;
    r.CleanLog = 1;
    std::strcpy(r.FileMasks, "*.txt|*.doc");
    std::strcpy(r.SearchText, "needle");
    r.FindText = 1;
    r.MatchCase = 1;
    r.WholeWords = 1;
    r.DateFilterOn = 1;
    r.DateFromMonth = 3;
    r.DateFromDay = 4;
    r.DateFromYear = 2001;
    r.DateToMonth = 12;
    r.DateToDay = 25;
    r.DateToYear = 2020;
    r.DateKind = 2;
    r.SizeCompare = 2;
    r.SizeValue = 640;
    r.SizeUnit = 1;
    r.AttrFilterOn = 1;
    r.AttrExact = 1;
    r.AttrHidden = 1;
    r.AttrSystem = 1;
    r.AutoSaveResult = 1;
    r.AfterActionOn = 1;
    r.AfterAction = rec::AfterMoveToFolder;
    std::strcpy(r.AfterFolder, "C:\\target\\");
    return r;
}

}  // namespace

// Dates show as month.day.year with two-digit fields, DateKind 2 becomes list item 1, and the size
// combos take their stored numbers directly. The final memcmp compares the whole record, so
// RecordFromControls must rebuild it byte for byte.
TEST_F(CleanerWindowTest, ControlsFilledFromTheRecordAndBuiltBackByStart) {
    const rec::CleanerTaskRecord r = FullRecord();
    FillControlsFromRecord(r);
    EXPECT_TRUE(Checked(kIdModeSearch));
    EXPECT_FALSE(Checked(kIdModeClean));
    EXPECT_EQ(ItemText(kIdPathCombo), "C:\\data\\;D:\\");
    EXPECT_TRUE(Checked(kIdCatTemp));
    EXPECT_FALSE(Checked(kIdCatSetup));
    EXPECT_TRUE(Checked(kIdCatLog));
    EXPECT_FALSE(Checked(kIdCatZero));
    EXPECT_EQ(ItemText(kIdMasksCombo), "*.txt|*.doc");
    EXPECT_EQ(ItemText(kIdTextCombo), "needle");
    EXPECT_EQ(ItemText(kIdDateFrom), "03.04.2001");
    EXPECT_EQ(ItemText(kIdDateTo), "12.25.2020");
    EXPECT_EQ(ComboSelection(kIdDateKind), 1);
    EXPECT_EQ(ComboSelection(kIdSizeCompare), 2);
    EXPECT_EQ(ComboSelection(kIdSizeUnit), 1);
    EXPECT_EQ(ItemText(kIdSizeEdit), "640");
    EXPECT_TRUE(Checked(kIdAttrExact));
    EXPECT_FALSE(Checked(kIdAttrAny));
    EXPECT_TRUE(Checked(kIdAttrHidden));
    EXPECT_FALSE(Checked(kIdAttrArchive));
    EXPECT_EQ(ComboSelection(kIdAfterAction), 2);  // Move
    EXPECT_EQ(ComboSelection(kIdAfterTarget), 0);  // Specified folder
    EXPECT_EQ(ListItems(kIdAfterTarget, false).size(), 2u);
    EXPECT_EQ(ItemText(kIdAfterFolder), "C:\\target\\");
    UpdateEnabledControls();
    EXPECT_TRUE(IsWindowEnabled(Item(kIdTextCombo)));
    EXPECT_TRUE(IsWindowEnabled(Item(kIdAfterTarget)));

    const rec::CleanerTaskRecord back = RecordFromControls();
    rec::CleanerTaskRecord expected = r;
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0);
}

// The second fill carries only the mode and an after-action outside the table: every filter group
// goes off, while the action combos keep the choices of the first fill.
TEST_F(CleanerWindowTest, GroupsWhoseFlagIsOffAreUncheckedAndBadInputTurnsFiltersOff) {
    FillControlsFromRecord(FullRecord());
    rec::CleanerTaskRecord off;
    off.WorkMode = 1;
    off.AfterActionOn = 1;
    off.AfterAction = 150;  // outside the table: the combos stay
    FillControlsFromRecord(off);
    EXPECT_TRUE(Checked(kIdModeClean));
    EXPECT_FALSE(Checked(kIdDateOn));
    EXPECT_FALSE(Checked(kIdSizeOn));
    EXPECT_FALSE(Checked(kIdAttrOn));
    EXPECT_FALSE(Checked(kIdFindTextOn));
    EXPECT_EQ(ComboSelection(kIdAfterAction), 2);
    EXPECT_EQ(ComboSelection(kIdAfterTarget), 0);
    UpdateEnabledControls();
    EXPECT_FALSE(IsWindowEnabled(Item(kIdDateFrom)));
    EXPECT_FALSE(IsWindowEnabled(Item(kIdSizeEdit)));

    SetChecked(kIdDateOn, true);
    SetChecked(kIdSizeOn, true);
    // Each row gives the date and size texts and the expected DateFilterOn and SizeValue. A date
    // needs two-digit fields and a real day, so 1.2.2003 and February 30 both turn the date filter
    // off with a zero year; a size that is not a number, or is empty, becomes 0, and 0 itself
    // leaves the date on.
    struct Case {
        const char* from;
        const char* size;
        uint8_t dateOn;
        int32_t sizeValue;
    } cases[] = {
        {"01.02.2003", "12", 1, 12}, {"1.2.2003", "12", 0, 12}, {"02.30.2003", "x1", 0, 0},
        {"ab.cd.efgh", "", 0, 0},    {"01.02.2003", "0", 1, 0},
    };
    for (const Case& c : cases) {
        SetItemText(kIdDateFrom, c.from);
        SetItemText(kIdDateTo, "01.01.2030");
        SetItemText(kIdSizeEdit, c.size);
        const rec::CleanerTaskRecord r = RecordFromControls();
        EXPECT_EQ(r.DateFilterOn, c.dateOn) << c.from;
        EXPECT_EQ(r.SizeValue, c.sizeValue) << c.size;
        if (!c.dateOn) EXPECT_EQ(r.DateFromYear, 0);
        EXPECT_EQ(r.StartHidden, 0);
        EXPECT_EQ(r.CloseWhenDone, 0);
    }
    // The path is read with at most 255 characters.
    SetItemText(kIdPathCombo, std::string(300, 'p'));
    EXPECT_EQ(std::strlen(RecordFromControls().SearchRoots), 255u);
}

// Start pressed in clean mode while the search page is shown switches the run to search mode; only
// b.txt is found, so the mask *.TXT matches its lower-case name.
TEST_F(CleanerWindowTest, StartSearchesFromTheControlsAndOnTheSearchPageInFileMode) {
    TempTree t;
    t.File("root\\a.tmp");
    t.File("root\\b.txt");
    SetItemText(kIdPathCombo, t.Path("root"));
    SetItemText(kIdMasksCombo, "*.TXT");
    SetChecked(kIdModeClean, true);
    SetChecked(kIdModeSearch, false);
    ShowPage(3);
    RunCommand(kCmdStart);
    WaitForSearch();
    EXPECT_TRUE(Checked(kIdModeSearch));
    EXPECT_EQ(s->record.WorkMode, 3);
    ASSERT_EQ(s->model.Size(), 1u);
    EXPECT_EQ(s->model.At(0)->name, "b.txt");
    // A normal end shows text 62 in status part 3.
    EXPECT_EQ(StatusText(3), LocalText(62));
    EXPECT_EQ(ItemText(kIdStart), LocalText(1031));
    // The texts searched for go into the histories.
    EXPECT_EQ(ListItems(kIdMasksCombo, false), std::vector<std::string>{"*.TXT"});
    EXPECT_EQ(ListItems(kIdPathCombo, false), std::vector<std::string>{t.Path("root")});
    // The skip list goes along as CR text.
    std::string skipText;
    for (const std::string& entry : ListItems(kIdSkipList, true)) skipText += entry + "\r";
    // The three default skip entries, each followed by a CR, the last one included.
    EXPECT_EQ(ListItems(kIdSkipList, true).size(), 3u);
    EXPECT_EQ(s->skipFolderText, skipText);
}

// 800 empty folders keep the walk busy long enough for the button click to land while it walks.
// The click pauses, the next Start resumes, and the one after pauses again, each changing the
// button's caption.
TEST_F(CleanerWindowTest, StartPausesAndResumesAndStopInterrupts) {
    TempTree t;
    for (int i = 0; i < 800; ++i) t.Folder("root\\f" + std::to_string(i));
    SetItemText(kIdPathCombo, t.Path("root"));
    RunCommand(kCmdStart);
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdStart, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdStart)));
    ASSERT_TRUE(s->search->Walking()) << "the walk ended before it could be paused";
    EXPECT_EQ(ItemText(kIdStart), LocalText(1055));
    EXPECT_TRUE(ItemLabel(s->actionMenu, kCmdStart).rfind(LocalText(1055), 0) == 0);
    Pump(150);
    EXPECT_TRUE(s->search->Walking());  // paused, not ended
    RunCommand(kCmdStart);
    EXPECT_EQ(ItemText(kIdStart), LocalText(1054));
    RunCommand(kCmdStart);  // paused again, so Stop comes before the end
    ASSERT_TRUE(s->search->Walking());
    // While it runs, nothing may remove rows under it.
    AddRows(1);
    s->model.SelectAll();
    HMENU del = GetSubMenu(s->actionMenu, 5);
    InitMenuPopup(del);
    EXPECT_TRUE(ItemState(del, kCmdDeleteFromList) & MF_GRAYED);
    RunCommand(kCmdStop);
    WaitForSearch();
    // Stop ends with text 67 in the status, not the text 62 of a walk that finished.
    EXPECT_EQ(StatusText(3), LocalText(67));
    // The end gives the button "Start" and the menu item "Start search" back.
    EXPECT_EQ(ItemText(kIdStart), LocalText(1010));
    EXPECT_EQ(ItemLabel(s->actionMenu, kCmdStart), LocalText(1011) + "\tEnter");
}

TEST_F(CleanerWindowTest, MenuItemsFollowTheSelection) {
    // The main menu's third sub-menu and the popup's eighth; with no rows, every command on rows
    // is greyed.
    HMENU view = GetSubMenu(s->menu, 2);
    HMENU del = GetSubMenu(s->popup, 7);
    InitMenuPopup(view);
    InitMenuPopup(del);
    EXPECT_TRUE(ItemState(view, kCmdOpen) & MF_GRAYED);
    EXPECT_TRUE(ItemState(del, kCmdDeleteFromDisk) & MF_GRAYED);
    EXPECT_EQ(ItemLabel(view, kCmdOpen), "Open file\tCtrl+Enter");
    EXPECT_EQ(ItemLabel(view, kCmdShowOptions), LocalText(1029) + "\tF10");
    // Three rows selected through the command enable the view commands and deleting to the bin.
    AddRows(3);
    RunCommand(kCmdSelectAll);
    EXPECT_EQ(SendMessageA(s->list.Handle(), LVM_GETSELECTEDCOUNT, 0, 0), 3);
    InitMenuPopup(view);
    InitMenuPopup(del);
    for (int id : {kCmdOpen, kCmdEdit, kCmdExplore, kCmdProperties, kCmdOpenWith}) {
        EXPECT_FALSE(ItemState(view, id) & MF_GRAYED) << id;
    }
    EXPECT_FALSE(ItemState(del, kCmdDeleteToBin) & MF_GRAYED);
    EXPECT_EQ(ItemLabel(del, kCmdDeleteFromList), "From list\tCtrl+Del");
    EXPECT_TRUE(ItemState(view, kCmdViewFile) & MF_GRAYED);  // created grey, never enabled
}

TEST_F(CleanerWindowTest, CommandsOnRowsAndFolders) {
    // With Yes, delete-from-list asks and then drops row 1, leaving two rows.
    AddRows(3);
    s->model.Select(1, true);
    actions->answer = Answer::Yes;
    RunCommand(kCmdDeleteFromList);  // asks, then removes the row from the list only
    EXPECT_EQ(s->model.Size(), 2u);
    RunCommand(kCmdPopupSelectAll);
    actions->answer = Answer::No;  // the first selected row only
    RunCommand(kCmdEdit);
    EXPECT_EQ(actions->shell, std::vector<std::string>{"edit C:\\x\\f0.tmp"});
    actions->shell.clear();
    // The temp folder differs between systems, so only the explore verb at the start of the one
    // shell call is checked.
    RunCommand(kCmdExploreTemp);
    ASSERT_EQ(actions->shell.size(), 1u);
    EXPECT_EQ(actions->shell[0].rfind("explore ", 0), 0u);
    // A cancelled folder dialog moves nothing.
    dialogs.nextFolder = "";
    RunCommand(kCmdMoveToFolder);
    // Move asks for a folder under title 51; the empty answer leaves both rows in place.
    EXPECT_EQ(dialogs.browsed, std::vector<std::string>{LocalText(51)});
    EXPECT_EQ(s->model.Size(), 2u);
    // About shows one message, and Help executes a path that names the help file.
    RunCommand(kCmdAbout);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    RunCommand(kCmdHelp);
    ASSERT_EQ(dialogs.executed.size(), 1u);
    EXPECT_NE(dialogs.executed[0].find("dunvesta.hlp"), std::string::npos);
    RunCommand(kCmdModeSearch);
    EXPECT_TRUE(Checked(kIdModeSearch));
    RunCommand(kCmdModeClean);
    EXPECT_TRUE(Checked(kIdModeClean));
}

// The frame's extra width and height are added so the client area is exactly 800 by 600. With
// options shown the list runs from 257 down to 573 (600 - 284 high is 316), leaving 27 pixels for
// the status bar; with options hidden it starts at 92 and, 481 high, still ends at 573.
TEST_F(CleanerWindowTest, LayoutOptionsToggleAndMinimumSize) {
    ShowWindow(s->window, SW_SHOW);
    RECT frame{};
    GetWindowRect(s->window, &frame);
    RECT client{};
    GetClientRect(s->window, &client);
    const int extraW = (frame.right - frame.left) - client.right, extraH = (frame.bottom - frame.top) - client.bottom;
    SetWindowPos(s->window, nullptr, 0, 0, 800 + extraW, 600 + extraH, SWP_NOMOVE | SWP_NOZORDER);
    RECT list = ChildRect(s->list.Handle());
    EXPECT_EQ(list.left, 6);
    EXPECT_EQ(list.top, 257);
    EXPECT_EQ(list.right - list.left, 790);
    EXPECT_EQ(list.bottom - list.top, 600 - 284);
    RECT start = ChildRect(Item(kIdStart));
    EXPECT_EQ(start.left, 800 - 84);
    EXPECT_EQ(start.top, 230);
    RunCommand(kCmdShowOptions);
    EXPECT_FALSE(IsWindowVisible(s->tab));
    EXPECT_FALSE(IsWindowVisible(Item(kIdPathCombo)));
    list = ChildRect(s->list.Handle());
    EXPECT_EQ(list.top, 92);
    EXPECT_EQ(list.bottom - list.top, 600 - 119);
    EXPECT_EQ(ChildRect(Item(kIdStop)).top, 65);
    RunCommand(kCmdShowOptions);
    EXPECT_TRUE(IsWindowVisible(s->tab));
    EXPECT_EQ(ChildRect(s->list.Handle()).top, 257);

    // The window refuses to be tracked smaller than 550 by 350.
    MINMAXINFO info{};
    SendMessageA(s->window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 550);
    EXPECT_EQ(info.ptMinTrackSize.y, 350);
}

TEST_F(CleanerWindowTest, TabsShowOnePageAtATime) {
    ShowWindow(s->window, SW_SHOW);
    // Page 2 holds the date filter; the mode controls and the skip list belong to other pages and
    // stay hidden.
    ShowPage(2);
    EXPECT_TRUE(IsWindowVisible(Item(kIdDateOn)));
    EXPECT_FALSE(IsWindowVisible(Item(kIdModeClean)));
    EXPECT_FALSE(IsWindowVisible(Item(kIdSkipList)));
    ShowPage(5);
    EXPECT_TRUE(IsWindowVisible(Item(kIdAfterOn)));
    EXPECT_FALSE(IsWindowVisible(Item(kIdAfterBrowse)));  // Delete: no folder to browse for
    // Choosing action item 1 and sending its change notice refills the target list with texts 1045
    // and 1047 and shows Browse; the browsed folder lands in the folder edit.
    SetChecked(kIdAfterOn, true);
    SetComboSelection(kIdAfterAction, 1);
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdAfterAction, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(kIdAfterAction)));
    EXPECT_EQ(ListItems(kIdAfterTarget, false), (std::vector<std::string>{LocalText(1045), LocalText(1047)}));
    EXPECT_TRUE(IsWindowVisible(Item(kIdAfterBrowse)));
    dialogs.nextFolder = "C:\\chosen";
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdAfterBrowse, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdAfterBrowse)));
    EXPECT_EQ(ItemText(kIdAfterFolder), "C:\\chosen");
}

// Enter addressed to another program's window must pass untouched and start no search.
TEST_F(CleanerWindowTest, KeysReachOnlyTheCleanersOwnWindows) {
    AddRows(2);
    HWND foreign = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    MSG enter{foreign, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_FALSE(CleanerPreTranslate(enter));
    EXPECT_FALSE(s->search->Busy());
    DestroyWindow(foreign);
    // F10 in the cleaner's own list hides the options.
    MSG f10{s->list.Handle(), WM_KEYDOWN, VK_F10, 0, 0, {}};
    EXPECT_TRUE(CleanerPreTranslate(f10));
    Pump(50);
    EXPECT_FALSE(s->optionsShown);
}

TEST_F(CleanerWindowTest, MasksOfACategorySavedAndSetBackToDefault) {
    // Clicking the Setup category shows its stored masks; Save writes the edited masks into that
    // category's setting, and Default writes the default masks back and shows them again.
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdCatSetup, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdCatSetup)));
    EXPECT_EQ(ItemText(kIdMasksEdit, 998), "mscreate.*|*.dir|*.___");
    SetItemText(kIdMasksEdit, "*.zz1|*.zz2");
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdMasksSave, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdMasksSave)));
    EXPECT_EQ(rec::LoadJunkMasks(rec::MaskSetup), "*.zz1|*.zz2");
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdMasksDefault, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdMasksDefault)));
    EXPECT_EQ(rec::LoadJunkMasks(rec::MaskSetup), "mscreate.*|*.dir|*.___");
    EXPECT_EQ(ItemText(kIdMasksEdit, 998), "mscreate.*|*.dir|*.___");
}

// Background hides the window and puts the icon up; a second Background only changes the icon. A
// mouse move over the icon does nothing, while a left button press shows the window and removes
// the icon.
TEST_F(CleanerWindowTest, TrayModeHidesAndTheIconBringsTheWindowBack) {
    ShowWindow(s->window, SW_SHOW);
    RunCommand(kCmdBackground);
    EXPECT_FALSE(IsWindowVisible(s->window));
    EXPECT_TRUE(s->trayIcon);
    RunCommand(kCmdBackground);  // already there: only changed
    EXPECT_TRUE(s->trayIcon);
    SendMessageA(s->window, kMsgTrayCallback, 1, WM_MOUSEMOVE);
    EXPECT_FALSE(IsWindowVisible(s->window));
    SendMessageA(s->window, kMsgTrayCallback, 1, WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowVisible(s->window));
    EXPECT_FALSE(s->trayIcon);
}

// A shell that takes no icon: the window is not hidden out of the user's reach and no
// icon is thought to be there.
TEST_F(CleanerWindowTest, TheTrayFlagFollowsWhatTheShellAnswered) {
    // The hook records each notify call and refuses all of them. Background tries NIM_ADD and then
    // NIM_MODIFY; with both refused the window stays visible, and trayIcon stays false after a
    // later icon update too.
    std::vector<DWORD> calls;
    s->shell.notifyIcon = [&calls](DWORD message, NOTIFYICONDATAA&) {
        calls.push_back(message);
        return false;
    };
    ShowWindow(s->window, SW_SHOW);
    RunCommand(kCmdBackground);
    EXPECT_EQ(calls, (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
    EXPECT_FALSE(s->trayIcon);
    EXPECT_TRUE(IsWindowVisible(s->window));
    UpdateTrayIcon(kIconEnded, "ended");
    EXPECT_FALSE(s->trayIcon);
    // Taken by the second call, with an icon.
    s->shell.notifyIcon = [](DWORD message, NOTIFYICONDATAA& data) { return message == NIM_MODIFY && data.hIcon != nullptr; };
    UpdateTrayIcon(kIconEnded, "ended");
    EXPECT_TRUE(s->trayIcon);
    EXPECT_EQ(s->trayIconId, kIconEnded);
}

// A row selected while the search still inserts rows above it stays the selected row, and
// Copy copies it.
TEST_F(CleanerWindowTest, ASelectionFollowsItsRowWhenRowsComeInAboveIt) {
    TempTree t;
    // Each file holds its own name as content. b1.tmp goes to group 0 and a.log to group 1; after
    // a.log is selected, b2.tmp joins group 0 at its head, moving a.log from index 1 to index 2.
    for (const char* name : {"b1.tmp", "a.log", "b2.tmp"}) t.File(std::string("root\\") + name, name);
    t.Folder("target");
    const std::string root = t.Path("root\\");
    s->model.Reset({root});
    const auto add = [&](const char* name, int group) {
        ResultRow row;
        row.folder = root;
        row.name = name;
        s->model.Add(row, group);
    };
    add("b1.tmp", 0);
    add("a.log", 1);
    s->list.Flush();
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageA(s->list.Handle(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
    add("b2.tmp", 0);  // a newer file of the first group: it comes in at the group's head
    Pump(300);
    ASSERT_EQ(s->model.At(2)->name, "a.log");
    // Both the model and the list control must report a.log, now at index 2, as the selection.
    EXPECT_EQ(s->model.SelectedPaths(), std::vector<std::string>{root + "a.log"});
    EXPECT_EQ(SendMessageA(s->list.Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
    dialogs.nextFolder = t.Path("target");
    // Copy to folder must copy only a.log, the selected row, not whatever now sits at its old
    // index.
    RunCommand(kCmdCopyToFolder);
    Manifest copied = Snapshot(t.Path("target\\"));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied.begin()->first, "a.log");
}

// While the picker is open the main window is disabled. Its rows are A, C, D, E and N, and only
// the fixed drives C and D are ticked, given that C is not the host's root; state image 2 marks a
// tick.
TEST_F(CleanerWindowTest, DrivePickerTicksFixedDrivesAndSetsTheRoots) {
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdSelectDrives, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdSelectDrives)));
    ASSERT_NE(s->picker, nullptr);
    EXPECT_FALSE(IsWindowEnabled(s->window));
    HWND list = GetDlgItem(s->picker, kIdPickerList);
    ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 5);
    const std::vector<bool> ticked{false, true, true, false, false};
    ASSERT_FALSE(s->drives.hostRoot && s->drives.hostRoot('C'));
    for (int row = 0; row < 5; ++row) {
        const UINT state = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
        EXPECT_EQ(state == INDEXTOSTATEIMAGEMASK(2), ticked[row]) << row;
    }
    char text[64] = {};
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
    // A row reads as the drive's label, then the letter and colon in parentheses.
    EXPECT_EQ(std::string(text), "DiskC (C:)");
    SendMessageA(s->picker, WM_COMMAND, kIdPickerOk, 0);
    Pump(100, [this] { return s->picker == nullptr; });
    EXPECT_EQ(s->picker, nullptr);
    EXPECT_TRUE(IsWindowEnabled(s->window));
    // OK writes each ticked drive's root followed by a semicolon and enables the main window
    // again.
    EXPECT_EQ(ItemText(kIdPathCombo), "C:\\;D:\\;");

    // Every tick removed: an empty root text, which the search refuses.
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdSelectDrives, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdSelectDrives)));
    list = GetDlgItem(s->picker, kIdPickerList);
    LVITEMA clear{};
    clear.stateMask = LVIS_STATEIMAGEMASK;
    clear.state = INDEXTOSTATEIMAGEMASK(1);
    // Index -1 sets state image 1, an empty box, on every row at once.
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    SendMessageA(s->picker, WM_COMMAND, kIdPickerOk, 0);
    Pump(100, [this] { return s->picker == nullptr; });
    EXPECT_EQ(ItemText(kIdPathCombo), "");
    RunCommand(kCmdStart);
    WaitForSearch();
    // Status text 63: the empty root text is refused and no walk takes place.
    EXPECT_EQ(StatusText(3), LocalText(63));

    // Cancel leaves the roots alone.
    SetItemText(kIdPathCombo, "C:\\keep");
    // Cancel closes the picker and enables the main window without writing the roots.
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdSelectDrives, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdSelectDrives)));
    SendMessageA(s->picker, WM_COMMAND, kIdPickerCancel, 0);
    Pump(100, [this] { return s->picker == nullptr; });
    EXPECT_EQ(ItemText(kIdPathCombo), "C:\\keep");
    EXPECT_TRUE(IsWindowEnabled(s->window));
}

TEST_F(CleanerWindowTest, SettingsLoadedWithTheirDefaultsAndSavedAtClose) {
    // With cleared settings the skip list holds three default entries in no fixed order, hence the
    // sort, and the date and size fields show their defaults.
    std::vector<std::string> skip = ListItems(kIdSkipList, true);
    std::sort(skip.begin(), skip.end());
    EXPECT_EQ(skip, (std::vector<std::string>{"SendTo", "System Volume Information", "System32"}));
    EXPECT_EQ(ItemText(kIdDateFrom), "12.31.1999");
    EXPECT_EQ(ItemText(kIdSizeEdit), "1");
    SetChecked(kIdModeClean, false);
    SetChecked(kIdModeSearch, true);
    SendMessageA(Item(kIdSkipList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("C:\\mine"));
    SendMessageA(Item(kIdTextCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("hello"));
    SetComboSelection(kIdSizeUnit, 2);
    // Closing saves the mode, size unit, date, the default width 650 and first column width 50,
    // the skip list now holding four entries, and the text history with hello.
    PostMessageA(s->window, WM_CLOSE, 0, 0);
    RunCleanerLoop();
    DestroyCleaner();
    const rec::CleanerOptions o = rec::LoadCleanerOptions();
    EXPECT_EQ(o.WorkMode, 3);
    EXPECT_EQ(o.SizeUnitItem, 2);
    EXPECT_EQ(o.DateFrom, std::string("12.31.1999"));
    EXPECT_EQ(o.Width, 650);
    EXPECT_EQ(o.ColumnWidths[0], 50);
    EXPECT_EQ(rec::LoadSkipFolders().size(), 4u);
    EXPECT_EQ(rec::LoadRegistryList(rec::reg::kCleanerTextHistoryKey).value_or(std::vector<std::string>{}),
              std::vector<std::string>{"hello"});
    // And the next window shows them.
    ASSERT_TRUE(CreateCleanerWindow(false));
    s = Cleaner();
    EXPECT_TRUE(Checked(kIdModeSearch));
    EXPECT_EQ(ComboSelection(kIdSizeUnit), 2);
    EXPECT_EQ(ListItems(kIdSkipList, true).size(), 4u);
}

// The walk is paused so it can never end by itself; closing must still end it inside 1.5 seconds,
// clear the window handle and save the settings with search mode stored as 3.
TEST_F(CleanerWindowTest, ClosingDuringASearchEndsItAtOnceAndStillSaves) {
    TempTree t;
    for (int i = 0; i < 800; ++i) t.Folder("root\\f" + std::to_string(i));
    SetItemText(kIdPathCombo, t.Path("root"));
    SetChecked(kIdModeClean, false);
    SetChecked(kIdModeSearch, true);
    RunCommand(kCmdStart);
    RunCommand(kCmdStart);  // paused: it would never end by itself
    const DWORD start = GetTickCount();
    PostMessageA(s->window, WM_CLOSE, 0, 0);
    RunCleanerLoop();
    EXPECT_LT(GetTickCount() - start, 1500u);
    EXPECT_EQ(Cleaner()->window, nullptr);
    DestroyCleaner();
    EXPECT_EQ(rec::LoadCleanerOptions().WorkMode, 3);
}


// Background puts the idle icon up first; a task search started under the searching icon must end
// with kIconEnded, one found file and Completed as the task's end state.
TEST_F(CleanerWindowTest, ASearchEndingWhileHiddenChangesTheTrayIcon) {
    TempTree t;
    t.File("root\\a.tmp");
    RunCommand(kCmdBackground);
    EXPECT_EQ(s->trayIconId, kIconIdle);
    rec::CleanerTaskRecord r;
    r.WorkMode = 1;
    std::strcpy(r.SearchRoots, t.Path("root").c_str());
    r.CleanTemp = 1;
    UpdateTrayIcon(kIconSearching, "searching");
    ASSERT_TRUE(StartTaskSearch(r, ""));
    WaitForSearch();
    EXPECT_EQ(s->trayIconId, kIconEnded);
    EXPECT_EQ(s->model.Size(), 1u);
    EXPECT_EQ(s->taskEnd, SearchState::Completed);
}

TEST_F(CleanerWindowTest, ACloseAskedForDuringADialogWaitsForItsEnd) {
    // The close is posted from inside the browse hook; the window must still exist while the
    // dialog runs, the picked folder makes a fourth skip entry, and the deferred close is carried
    // out by the next loop.
    bool openDuringDialog = false;
    s->shell.browseFolder = [&](HWND window, const std::string&) {
        // The search's close request arrives while the dialog's own loop runs.
        PostMessageA(window, WM_CLOSE, 0, 0);
        Pump(50);
        openDuringDialog = IsWindow(window) && Cleaner()->window != nullptr;
        return std::string("C:\\picked");
    };
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdSkipAdd, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdSkipAdd)));
    EXPECT_TRUE(openDuringDialog);
    EXPECT_EQ(ListItems(kIdSkipList, true).size(), 4u);
    RunCleanerLoop();  // the deferred close follows
    EXPECT_EQ(Cleaner()->window, nullptr);
}

TEST_F(CleanerWindowTest, TheHostsQuitClosesTheWindowAndIsHandedBack) {
    // A quit from the host closes the window and saves as any close does, and its WM_QUIT, exit
    // code 7, is left in the queue exactly once for the host's own loop.
    PostQuitMessage(7);
    RunCleanerLoop();
    EXPECT_EQ(Cleaner()->window, nullptr);
    EXPECT_EQ(rec::LoadCleanerOptions().WorkMode, 1);  // saved as at any close
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(CleanerWindowTest, TrapsInsideTheRootUnderEveryCommandOnTheRows) {
    // Each command gets a fresh trap tree whose search finds four rows, or five when a device node
    // could be made, and whose status names skipped entries. After the command the traps must
    // match their snapshot and link.tmp must remain; plain.tmp goes only for commands that move or
    // delete from disk, and every command but delete-from-list keeps link.tmp's row.
    const int commands[] = {kCmdDeleteFromDisk, kCmdDeleteToBin, kCmdDeleteFromList, kCmdMoveToFolder,
                            kCmdMoveToTemp,     kCmdCopyToFolder, kCmdCopyToTemp};
    for (const int command : commands) {
        SCOPED_TRACE(command);
        TrapTree traps;
        ASSERT_TRUE(traps.made);
        const TempTree& t = traps.tree;
        SetItemText(kIdPathCombo, t.Path("root"));
        RunCommand(kCmdStart);
        WaitForSearch();
        // The plain file, the file link, the FIFO, the device node and the stuck file.
        ASSERT_EQ(s->model.Size(), traps.device ? 5u : 4u);
        EXPECT_NE(StatusText(3).find(kSkippedNamesText), std::string::npos) << StatusText(3);
        RunCommand(kCmdPopupSelectAll);
        actions->answer = Answer::Yes;
        dialogs.nextFolder = t.Path("target");
        RunCommand(command);
        EXPECT_EQ(SnapshotTraps(t), traps.before);
        EXPECT_TRUE(Exists(t.Path("root\\link.tmp")));
        const bool removes = command != kCmdDeleteFromList && command != kCmdCopyToFolder && command != kCmdCopyToTemp;
        EXPECT_EQ(Exists(t.Path("root\\plain.tmp")), !removes);
        if (command != kCmdDeleteFromList) {
            // The link's row stays and the status says why.
            bool linkRow = false;
            for (std::size_t i = 0; i < s->model.Size(); ++i) linkRow = linkRow || s->model.At(i)->name == "link.tmp";
            EXPECT_TRUE(linkRow);
        }
        // Files sent to the bin are emptied from the test trash so the next round starts with an
        // empty trash.
        if (command == kCmdDeleteToBin) EmptyTestTrash();
    }
}

namespace {

// Answers the action's question only after the user has pressed Start meanwhile.
struct PressStartWhileAsked : RecordingUi {
    std::function<void()> duringQuestion;
    // Runs the hook while the action's question is open, before handing back the recorded answer.
    Answer Ask(int message, bool withCancel) override {
        if (duringQuestion) duringQuestion();
        return RecordingUi::Ask(message, withCancel);
    }
};

}  // namespace

// Two rows are found, then delete-from-disk asks its question; inside it a Start click is posted
// and served. The click must start no search and leave both rows selected, and the No answer keeps
// a.tmp on disk.
TEST_F(CleanerWindowTest, StartIsRefusedWhileAnActionWaitsInItsDialog) {
    TempTree t;
    t.File("root\\a.tmp");
    t.File("root\\b.tmp");
    SetItemText(kIdPathCombo, t.Path("root"));
    RunCommand(kCmdStart);
    WaitForSearch();
    ASSERT_EQ(s->model.Size(), 2u);
    auto ui = std::make_unique<PressStartWhileAsked>();
    PressStartWhileAsked* asking = ui.get();
    s->actionUi = std::move(ui);
    bool startedMeanwhile = true;
    std::size_t rowsMeanwhile = 0;
    asking->duringQuestion = [&] {
        // The question's own loop serves the window meanwhile; the user clicks Start.
        PostMessageA(Item(kIdStart), BM_CLICK, 0, 0);
        Pump(200);
        // A search started meanwhile would have emptied the list and found the rows anew.
        startedMeanwhile = s->search->Busy();
        rowsMeanwhile = s->model.SelectedPaths().size();
    };
    asking->answer = Answer::No;
    RunCommand(kCmdPopupSelectAll);
    RunCommand(kCmdDeleteFromDisk);
    EXPECT_FALSE(startedMeanwhile);
    EXPECT_EQ(rowsMeanwhile, 2u);
    EXPECT_TRUE(Exists(t.Path("root\\a.tmp")));
    // Once the question is answered, Start works again.
    asking->duringQuestion = nullptr;
    RunCommand(kCmdStart);
    // Right after Start the search is either still busy or already done with the same two rows.
    EXPECT_TRUE(s->search->Busy() || s->model.Size() == 2u);
    WaitForSearch();
    EXPECT_EQ(s->model.Size(), 2u);
}

// Five device-named files are made through the host shell. The text search must pass over them
// without reading, finish within 10 seconds, find only hit.txt, and report five skipped names
// after text 62 in the status.
TEST_F(CleanerWindowTest, DeviceNamedFilesAreNeverOpenedByTheTextSearch) {
    TempTree t;
    t.File("root\\hit.txt", "a needle here");
    ASSERT_TRUE(HostShell(t, "cd '" + HostPath(t.Path("root")) + "'\n"
                             "printf needle > com1.txt && printf needle > AUX.log && printf needle > lpt2.txt && "
                             "printf needle > nul && printf needle > CON.tmp.txt"));
    rec::CleanerTaskRecord r;
    r.WorkMode = rec::CleanerModeSearch;
    std::strcpy(r.SearchRoots, t.Path("root").c_str());
    std::strcpy(r.FileMasks, "*.*");
    r.FindText = 1;
    std::strcpy(r.SearchText, "needle");
    const DWORD start = GetTickCount();
    ASSERT_TRUE(StartTaskSearch(r, ""));
    Pump(20000, [this] { return !s->search->Busy(); });
    EXPECT_FALSE(s->search->Busy());
    EXPECT_LT(GetTickCount() - start, 10000u);
    Pump(50);
    ASSERT_EQ(s->model.Size(), 1u);
    EXPECT_EQ(s->model.At(0)->name, "hit.txt");
    EXPECT_EQ(StatusText(3), LocalText(62) + "; 5" + kSkippedNamesText);
    // Stop ends a search that reads at once.
    ASSERT_TRUE(StartTaskSearch(r, ""));
    RunCommand(kCmdStop);
    Pump(5000, [this] { return !s->search->Busy(); });
    EXPECT_FALSE(s->search->Busy());
}

// At the 550 by 350 minimum the list still shows at least two rows, and the tab, Start button,
// list and status bar stack top to bottom without overlap.
TEST_F(CleanerWindowTest, AtTheSmallestSizeTheListStillShowsRows) {
    ShowWindow(s->window, SW_SHOW);
    SetWindowPos(s->window, nullptr, 0, 0, 550, 350, SWP_NOMOVE | SWP_NOZORDER);
    RECT frame{};
    GetWindowRect(s->window, &frame);
    ASSERT_EQ(frame.bottom - frame.top, 350);
    AddRows(20);
    Pump(300);
    EXPECT_GE(SendMessageA(s->list.Handle(), LVM_GETCOUNTPERPAGE, 0, 0), 2);
    // Nothing of the option area is lost: the tab and the Start button stay whole above
    // the list.
    RECT client{};
    GetClientRect(s->window, &client);
    const RECT tab = ChildRect(s->tab), start = ChildRect(Item(kIdStart)), list = ChildRect(s->list.Handle());
    EXPECT_GE(tab.top, 0);
    EXPECT_LE(tab.bottom, start.top);
    EXPECT_LE(start.bottom, list.top);
    EXPECT_LE(list.bottom, ChildRect(s->status).top);
    // At the default size the banner is back.
    SetWindowPos(s->window, nullptr, 0, 0, 650, 500, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(s->window, kIdBanner)));
    EXPECT_EQ(ChildRect(s->tab).top, 60);
}

TEST_F(CleanerWindowTest, OpenWindowShowsTheFirstCategorysMasksAndEveryKeyText) {
    // The edit shows the first category's masks on open, and each menu item carries its key after
    // a tab.
    EXPECT_EQ(ItemText(kIdMasksEdit, 998), "*.tmp|*.bak|*.old|*.~*|*.*~|~*.*");
    HMENU view = GetSubMenu(s->menu, 2);
    HMENU help = GetSubMenu(s->menu, 5);
    EXPECT_EQ(ItemLabel(view, kCmdViewFile), LocalText(1023) + "\tF3");
    EXPECT_EQ(ItemLabel(GetSubMenu(s->menu, 1), kCmdFindDuplicates), LocalText(1020) + "\tCtrl+F3");
    EXPECT_EQ(ItemLabel(help, kCmdHelp), LocalText(1017) + "\tF1");
    EXPECT_EQ(ItemLabel(s->popup, kCmdPopupView), LocalText(1023) + "\tF3");
    HMENU move = GetSubMenu(s->actionMenu, 7);
    EXPECT_EQ(ItemLabel(move, kCmdMoveToBackup), LocalText(1046) + "\tAlt+B");
    // F1 asks for the help file.
    MSG f1{s->list.Handle(), WM_KEYDOWN, VK_F1, 0, 0, {}};
    // F1 sent to the list is taken and executes the help file once.
    EXPECT_TRUE(CleanerPreTranslate(f1));
    Pump(50);
    EXPECT_EQ(dialogs.executed.size(), 1u);
}

TEST_F(CleanerWindowTest, TheHostsRootDriveIsNotTickedByDefault) {
    // This system's own answer: under Wine one drive is the host's "/".
    const DriveSource system = SystemDriveSource();
    bool someHostRoot = false;
    for (char letter = 'A'; letter <= 'Z'; ++letter) someHostRoot = someHostRoot || system.hostRoot(letter);
    EXPECT_FALSE(system.hostRoot('C'));
    if (GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name") != nullptr) {
        EXPECT_TRUE(someHostRoot);
    }
    // With D reported as the host's root, only C stays ticked, so OK writes C:\; alone.
    s->drives.hostRoot = [](char letter) { return letter == 'D'; };
    SendMessageA(s->window, WM_COMMAND, MAKEWPARAM(kIdSelectDrives, BN_CLICKED), reinterpret_cast<LPARAM>(Item(kIdSelectDrives)));
    SendMessageA(s->picker, WM_COMMAND, kIdPickerOk, 0);
    Pump(100, [this] { return s->picker == nullptr; });
    EXPECT_EQ(ItemText(kIdPathCombo), "C:\\;");
}

TEST_F(CleanerWindowTest, LanguageAndDataFolderComeFromTheProductSettings) {
    TempTree t;
    const std::vector<std::string> english = WindowCaptions(*s);
    // Every check box and radio button caption must fit beside its mark at the default layout.
    for (int id : kCaptionedControls) {
        const LONG type = GetWindowLongA(Item(id), GWL_STYLE) & BS_TYPEMASK;
        char kind[16] = {};
        GetClassNameA(Item(id), kind, sizeof kind);
        if (lstrcmpiA(kind, "Button") == 0 && (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON)) {
            EXPECT_TRUE(CaptionFits(id)) << ItemText(id);
        }
    }
    PostMessageA(s->window, WM_CLOSE, 0, 0);
    RunCleanerLoop();
    DestroyCleaner();
    const std::string data = t.Path("data\\cleaner");
    {
        // The language and install folder are written to the product's settings, then a new window
        // is opened under them.
        ctl::RegKey product(HKEY_CURRENT_USER, rec::reg::kOptionsKey, true);
        product.WriteString(rec::reg::kLanguageValue, "german");
        product.WriteString(rec::reg::kInstallDirValue, data);
    }
    ASSERT_TRUE(CreateCleanerWindow(false));
    s = Cleaner();
    EXPECT_EQ(s->language, "german");
    // The window creates the data folder it was given and keeps the german language, yet every
    // caption, tab, column and menu text equals the English ones.
    EXPECT_TRUE(Exists(data));
    // The language gives the cleaner no text: its captions come from the English table.
    EXPECT_EQ(ItemText(kIdStart), EnglishText(1031));
    EXPECT_EQ(ItemText(kIdStart), "Start");
    const std::vector<std::string> german = WindowCaptions(*s);
    ASSERT_EQ(german.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(german[i], english[i]);
        EXPECT_NE(german[i].back(), ' ') << german[i];  // no caption empty
    }
    {
        ctl::RegKey product(HKEY_CURRENT_USER, rec::reg::kOptionsKey, true);
        // With both values removed, the next window falls back to english.
        product.DeleteValue(rec::reg::kLanguageValue);
        product.DeleteValue(rec::reg::kInstallDirValue);
    }
    PostMessageA(s->window, WM_CLOSE, 0, 0);
    RunCleanerLoop();
    DestroyCleaner();
    ASSERT_TRUE(CreateCleanerWindow(false));
    s = Cleaner();
    EXPECT_EQ(s->language, "english");
}
