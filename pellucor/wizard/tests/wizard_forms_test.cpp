// The wizard's forms under Wine, driven through their controls: the chooser, the
// schedule page and its calendar, the kind pages, and a finished wizard written by the
// program's own link hub and task writer into a temporary task folder.
#include "wizard/wizard_forms.h"

#include "app_state.h"
#include "forms.h"
#include "link_hub.h"
#include "links/links.h"
#include "records/registry_names.h"
#include "resource.h"
#include "task_commands.h"
#include "task_table.h"
#include "testing/registry_text.h"
#include "records/task_file.h"
#include "records/text_field.h"
#include "control/control.hpp"
#include "ui.h"
#include "wallpaper/tests/jpeg_fixtures.h"
#include "wizard_ids.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The dialog template the main form is created from at suite setup.
constexpr int kTestMainTemplate = 3990;

// Lets tests check which page requests reached the main window, in order or with Sent.
std::vector<std::pair<int, int>> g_commands;  // WM_LINKCOMMAND (wParam, lParam) the main window got
// Message-box texts in the order shown, filled by the messageBox hook installed in SetUpTestSuite.
std::vector<std::string> g_boxes;             // texts of the message boxes shown
// The answer the messageBox hook returns. SetUp resets it to IDOK, so a test that answers IDNO
// affects only itself.
int g_boxAnswer = IDOK;
// The path the fileDialog hook returns, as if the user had picked it.
std::string g_fileAnswer;
// The folder the browseFolder hook returns.
std::string g_folderAnswer;
// A temporary folder set as both the personal and the install folder, so finished tasks are
// written there as Name.tsk.
std::string g_taskFolder;

// Records each link command, then passes it to pell::OnLinkCommand so the program's own hub acts
// on it, for example by opening the next page or writing the task. DWLP_MSGRESULT 0 with TRUE
// marks the message handled. Every other message returns FALSE and gets default dialog handling.
INT_PTR CALLBACK FakeMainProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == links::WM_LINKCOMMAND) {
        g_commands.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
        pell::OnLinkCommand(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        SetWindowLongPtrA(pell::Form(pell::FormId::Main), DWLP_MSGRESULT, 0);
        return TRUE;
    }
    return FALSE;
}

// Delivers anything handlers have posted, so its effects are in place before the asserts. Tests
// call it after clicks that move between pages.
void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A folder under the temp directory, named with the process id. CreateDirectoryA fails harmlessly
// when the folder already exists, so repeated calls reuse it. The trailing backslash lets callers
// append file names directly.
std::string TempFolder(const char* name) {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    std::string folder = std::string(base) + name + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Binary mode, so CRLF in the bytes is written unchanged.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Reads the whole file; a file that cannot be opened gives an empty vector, which the ASSERTs on
// size catch.
std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HWND FormOf(pell::FormId id) { return pell::Form(id); }
// The schedule page's tab pages, indexed by the wiz::Tab constants.
HWND DatePage(int tab) { return wizard::GetForms().datePages[tab]; }

// Sends BN_CLICKED straight to the dialog without touching a button's check state. Use it for push
// buttons; check boxes and radio buttons need Toggle.
void Click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A check box or radio button clicked by the user: its state flips, then its handler runs.
void Toggle(HWND dialog, int id) {
    SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
}

void SetItemText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

// LB_SETCURSEL sends no notification, so LBN_SELCHANGE is sent by hand to run the page's handler
// as a user's pick would.
void ChooseStartTask(int position) {
    HWND days = DatePage(wiz::TabDays);
    SendDlgItemMessageA(days, IDC_STARTTASK_LIST, LB_SETCURSEL, position, 0);
    SendMessageA(days, WM_COMMAND, MAKEWPARAM(IDC_STARTTASK_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(days, IDC_STARTTASK_LIST)));
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

// True if the command with that argument was recorded at any point, whatever the order.
bool Sent(int command, int argument) {
    for (const auto& sent : g_commands) {
        if (sent.first == command && sent.second == argument) return true;
    }
    return false;
}

// The forms are created once for the whole suite. SetUp hides them and resets the app before each
// test, because the state is shared across tests.
class WizardForms : public testing::Test {
protected:
    // The list view, tab, up-down and date control classes must be registered before the forms are
    // created from their templates. The UI hooks replace every dialog and shell call, so tests run
    // without user input. execute always reports 33.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                                            ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&classes);
        ASSERT_TRUE(pell::CreateForm(pell::FormId::Main, {"TQVMain", kTestMainTemplate, FakeMainProc}));
        ASSERT_TRUE(wizard::CreateWizardForms());
        pell::UiPort& ui = pell::Ui();
        ui.messageBox = [](HWND, const std::string& text, UINT) {
            g_boxes.push_back(text);
            return g_boxAnswer;
        };
        ui.fileDialog = [](HWND, const std::string&, bool, const std::string&) { return g_fileAnswer; };
        ui.browseFolder = [](HWND, const std::string&) { return g_folderAnswer; };
        ui.shellOpen = [](HWND, const std::string&, const std::string&) {};
        ui.execute = [](const std::string&, const std::string&, const std::string&) { return 33; };
        g_taskFolder = TempFolder("wizard-tasks");
        pell::App& app = pell::TheApp();
        app.options.personalFolder = g_taskFolder;
        app.options.installFolder = g_taskFolder;
        // The default family for the suite; the owner test changes it and restores it at its end.
        app.options.osFamily = "NT5";
    }

    // Every wizard form starts hidden, so visibility asserts see only what the test itself opened.
    // Edit and command modes and the preset are cleared. The pages are reset with two existing
    // names, which makes the default name NewTask1.
    void SetUp() override {
        for (HWND form : {wizard::GetForms().newTask, wizard::GetForms().date, wizard::GetForms().dates,
                          wizard::GetForms().message, wizard::GetForms().copies, wizard::GetForms().copiesAdv,
                          wizard::GetForms().clear, wizard::GetForms().switchOff, wizard::GetForms().load,
                          wizard::GetForms().clock, wizard::GetForms().wallpaper, wizard::GetForms().findProcess,
                          wizard::GetForms().drives}) {
            ShowWindow(form, SW_HIDE);
        }
        pell::App& app = pell::TheApp();
        app.tasks.clear();
        app.editMode = false;
        app.editPath.clear();
        app.commandMode = false;
        app.wizardPreset = 0;
        Reset({"Alpha", "Beta"});
        g_commands.clear();
        g_boxes.clear();
        g_boxAnswer = IDOK;
    }

    // Fixes today as 12 Dec 2026 and now as 23:40:05. The byte-exact message test relies on these
    // values for its start date, its end date (13 Dec, from DefaultEndDate) and its exact time.
    static void Reset(const std::vector<std::string>& names) {
        wizard::PrepareInput input;
        input.today = {12, 12, 2026};
        input.now = {23, 40, 5};
        input.taskNames = names;
        wizard::ResetPages(input);
    }

    // The chooser's "Next >>" with a kind chosen (-1: none).
    static void ChooseKind(int position) {
        HWND chooser = wizard::GetForms().newTask;
        ShowWindow(chooser, SW_SHOW);
        HWND list = GetDlgItem(chooser, IDC_KIND_LIST);
        // No item is selected when position is -1, which tests the "nothing chosen" path.
        if (position >= 0) ListView_SetItemState(list, position, LVIS_SELECTED, LVIS_SELECTED);
        Click(chooser, IDC_WIZ_NEXT);
        Pump();
    }
};

// Each form exists with its window class and starts hidden. The chooser's image list has seven
// images, one for each chooser position 0 to 6, and each kind icon loads from the module's
// resources. ApplyLanguage then sets the captions checked below.
TEST_F(WizardForms, EveryFormExistsWithItsClass) {
    const std::pair<pell::FormId, const char*> forms[] = {
        {pell::FormId::NewTask, "TQVNewTask"},       {pell::FormId::Date, "TQVDate"},
        {pell::FormId::MessageTask, "TQVMessageTask"}, {pell::FormId::CopiesTask, "TQVCopiesTask"},
        {pell::FormId::ClearTask, "TQVClearTask"},   {pell::FormId::SwitchTask, "TQVSwitchTask"},
        {pell::FormId::LoadTask, "TQVLoadTask"},     {pell::FormId::ClockTask, "TQVClockTask"},
        {pell::FormId::WallpaperTask, "TQVWallpaperTask"}, {pell::FormId::FindPrTask, "TQVFindPrTask"},
        {pell::FormId::Dates, "TQVDates"},           {pell::FormId::CopiesAdv, "TQVCopiesAdv"},
        {pell::FormId::Drives, "TQVDrives"},
    };
    for (const auto& [id, className] : forms) {
        HWND form = FormOf(id);
        ASSERT_NE(form, nullptr) << className;
        char name[64] = {};
        GetClassNameA(form, name, sizeof name);
        EXPECT_STREQ(name, className);
        EXPECT_FALSE(IsWindowVisible(form)) << className;
    }
    // The chooser shows the program's own picture of each kind.
    HIMAGELIST kinds = ListView_GetImageList(GetDlgItem(FormOf(pell::FormId::NewTask), IDC_KIND_LIST), LVSIL_NORMAL);
    EXPECT_EQ(ImageList_GetImageCount(kinds), 7);
    for (int i = 0; i < 7; ++i) {
        HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_KIND_FIRST + i), IMAGE_ICON, 32, 32, 0);
        EXPECT_NE(icon, nullptr) << i;
        if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
    }
    // The language's captions reach every control they name.
    wizard::ApplyLanguage();
    EXPECT_EQ(pell::WindowText(GetDlgItem(DatePage(wiz::TabDays), IDC_WEEKDAY_FIRST)), "Mo");
    EXPECT_EQ(pell::WindowText(GetDlgItem(FormOf(pell::FormId::MessageTask), IDC_RCPT_GROUP)),
              "Resend to Fernwhit User(s)");
    EXPECT_EQ(pell::WindowText(GetDlgItem(FormOf(pell::FormId::ClockTask), IDC_WIZ_NEXT)), "Finish");
}

// With nothing chosen, the wizard kind is 1 and the chooser hands over to the schedule page. It
// first reports the chooser closed, then the schedule page opened. The default name comes from
// DefaultTaskName over Alpha and Beta.
TEST_F(WizardForms, ChooserGivesTheKindAndHandsOverToTheSchedulePage) {
    ChooseKind(-1);
    EXPECT_EQ(wizard::State().wizardKind, 1);  // nothing chosen: a reminder
    EXPECT_TRUE(IsWindowVisible(FormOf(pell::FormId::Date)));
    EXPECT_FALSE(IsWindowVisible(FormOf(pell::FormId::NewTask)));
    ASSERT_GE(g_commands.size(), 2u);
    EXPECT_EQ(g_commands[0], std::make_pair(int(links::CmdPageRequest), int(links::PageClosed)));
    EXPECT_EQ(g_commands[1], std::make_pair(int(links::CmdPageRequest), int(links::PageOpened)));
    EXPECT_EQ(wizard::TaskName(), "NewTask1");

    struct Case {
        int position, wizardKind;
        bool ask, time;
    };
    // Reset({}) before each case clears the names. Only position 3, which is wizard kind 4, ticks
    // "ask before run". Position 5, the alarm, keeps its time controls off before and after a
    // start-task change.
    for (const Case& c : {Case{3, 4, true, true}, Case{4, 6, false, true}, Case{5, 7, false, false},
                          Case{6, 8, false, true}}) {
        Reset({});
        ChooseKind(c.position);
        EXPECT_EQ(wizard::State().wizardKind, c.wizardKind);
        EXPECT_EQ(IsDlgButtonChecked(DatePage(wiz::TabConditions), IDC_ASK) == BST_CHECKED, c.ask) << c.position;
        EXPECT_EQ(Enabled(DatePage(wiz::TabTime), IDC_TIME_EXACT), c.time) << c.position;
        // The alarm clock keeps its time tab off whatever "Start task" says.
        ChooseStartTask(0);
        EXPECT_EQ(Enabled(DatePage(wiz::TabTime), IDC_TIME_EXACT), c.time) << c.position;
    }
}

// Runs the DayControlsFor rules through the real controls for kind 1, starting by week. In monthly
// by week, weekdays and months are live, but the days list stays off until "Define day of month"
// is chosen.
TEST_F(WizardForms, StartTaskDrivesTheDayControls) {
    ChooseKind(0);
    HWND days = DatePage(wiz::TabDays);
    HWND time = DatePage(wiz::TabTime);
    struct Case {
        int position;
        bool weekdays, daysOfMonth, months, time;
    };
    // Starts 5 and 6 turn off both the time choice and the repeat box, and every start up to 4
    // keeps them on.
    for (const Case& c : {Case{0, false, false, false, true}, Case{1, true, false, false, true},
                          Case{2, true, false, true, true}, Case{3, false, false, false, true},
                          Case{4, false, false, false, true}, Case{5, false, false, false, false},
                          Case{6, false, false, false, false}}) {
        ChooseStartTask(c.position);
        EXPECT_EQ(Enabled(days, IDC_WEEKDAY_FIRST), c.weekdays) << c.position;
        EXPECT_EQ(Enabled(days, IDC_DAYS_LIST), c.daysOfMonth) << c.position;
        EXPECT_EQ(Enabled(days, IDC_MONTHS_LIST), c.months) << c.position;
        EXPECT_EQ(Enabled(time, IDC_TIME_EXACT), c.time) << c.position;
        EXPECT_EQ(Enabled(time, IDC_REPEAT_ON), c.time) << c.position;
    }
    ChooseStartTask(1);
    EXPECT_EQ(pell::WindowText(GetDlgItem(days, IDC_EVERY_UNIT)), "Week(s)");
    ChooseStartTask(2);
    Toggle(days, IDC_BY_MONTHDAY);  // "Define day of month"
    EXPECT_TRUE(Enabled(days, IDC_DAYS_LIST));
    EXPECT_FALSE(Enabled(days, IDC_WEEKDAY_FIRST));
    EXPECT_FALSE(Enabled(days, IDC_WEEK_OF_MONTH));

    // Only the chosen time's spins are live; the repeat spins follow their box.
    ChooseStartTask(0);
    // Choosing "in the period" enables its end spins and disables the exact ones. The end hour
    // shows 1 because Reset's clock 23:40 wraps to 1:40. The repeat spins stay off until their box
    // is ticked.
    Toggle(time, IDC_TIME_PERIOD);
    EXPECT_TRUE(Enabled(time, IDC_UNTIL_HOUR));
    EXPECT_FALSE(Enabled(time, IDC_EXACT_HOUR));
    EXPECT_EQ(GetDlgItemInt(time, IDC_UNTIL_HOUR, nullptr, FALSE), 1u);  // 23:40 -> 1:40
    EXPECT_FALSE(Enabled(time, IDC_REPEAT_HOURS));
    Toggle(time, IDC_REPEAT_ON);
    EXPECT_TRUE(Enabled(time, IDC_REPEAT_HOURS));
}

// Ctrl and Alt start ticked. Unticking Ctrl leaves Alt as the only modifier, so unticking Alt is
// refused, as ModifiersAfterClick requires.
TEST_F(WizardForms, HotKeyModifiersNeverAllOffAndNameTakesNoBadKeys) {
    ChooseKind(0);
    HWND events = DatePage(wiz::TabEvents);
    Toggle(events, IDC_HOTKEY_ON);
    EXPECT_TRUE(Enabled(events, IDC_HOTKEY_KEY));
    Toggle(events, IDC_HOTKEY_CTRL);  // Ctrl off, Alt still on
    EXPECT_NE(IsDlgButtonChecked(events, IDC_HOTKEY_CTRL), BST_CHECKED);
    Toggle(events, IDC_HOTKEY_ALT);  // the last one stays on
    EXPECT_EQ(IsDlgButtonChecked(events, IDC_HOTKEY_ALT), BST_CHECKED);

    HWND name = GetDlgItem(DatePage(wiz::TabMain), IDC_NAME);
    SetWindowTextA(name, "");
    // Characters typed as WM_CHAR go through the name filter: '*' and '/' are dropped, while the
    // space and letters stay.
    for (char c : std::string("a*b/ c")) SendMessageA(name, WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(pell::WindowText(name), "ab c");
}

// Each fault is put right before the next is set up, so every Next meets exactly one failing
// check. A duplicate name in other letters shows its message and keeps the page open; no tab is
// asserted, because that check chooses none. The later faults each switch to their own tab.
TEST_F(WizardForms, ScheduleChecksShowTheirMessageAndTab) {
    ChooseKind(0);
    HWND date = FormOf(pell::FormId::Date);
    HWND tabs = GetDlgItem(date, IDC_WIZ_TABS);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "alpha");  // another task's name in other letters
    Click(date, IDC_WIZ_NEXT);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes.back(), pell::Text(5016));
    EXPECT_TRUE(IsWindowVisible(date));

    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "Weekly");
    ChooseStartTask(1);
    Toggle(DatePage(wiz::TabDays), IDC_WEEKDAY_FIRST);  // "Mo" off: no weekday left
    Click(date, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextNoDayOfWeek));
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), wiz::TabDays);

    // Ticks another weekday box, so the weekly check passes and the repeat fault is the next to
    // surface.
    Toggle(DatePage(wiz::TabDays), IDC_WEEKDAY_FIRST + 4);
    HWND time = DatePage(wiz::TabTime);
    Toggle(time, IDC_REPEAT_ON);
    SetDlgItemInt(time, IDC_REPEAT_HOURS, 0, FALSE);
    SetDlgItemInt(time, IDC_REPEAT_MINUTES, 0, FALSE);
    Click(date, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextZeroRepeatInterval));
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), wiz::TabTime);

    SetDlgItemInt(time, IDC_REPEAT_MINUTES, 30, FALSE);
    Toggle(DatePage(wiz::TabAddition), IDC_CHAIN_ON);
    Click(date, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextNoChainedTask));
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), wiz::TabAddition);

    // Ticks the second chain entry, which leaves the chain check with a chosen task. Next then
    // passes with no new box and moves on to the message-task page.
    ListView_SetCheckState(GetDlgItem(DatePage(wiz::TabAddition), IDC_CHAIN_LIST), 1, TRUE);
    const std::size_t boxes = g_boxes.size();
    Click(date, IDC_WIZ_NEXT);
    Pump();
    EXPECT_EQ(g_boxes.size(), boxes);
    EXPECT_FALSE(IsWindowVisible(date));
    EXPECT_TRUE(IsWindowVisible(FormOf(pell::FormId::MessageTask)));
    EXPECT_TRUE(Sent(links::CmdPageRequest, links::PageOpened));
}

// "Change" opens the calendar form. OK stores the picked date, reports "date picked" and "closed",
// writes the date in DateText's form and returns to the schedule page. MCM_SETCURSEL stands in for
// a click on 7 March 2027.
TEST_F(WizardForms, DatePickerSetsTheChosenDateAndEscClosesAPage) {
    ChooseKind(0);
    HWND main = DatePage(wiz::TabMain);
    Click(main, IDC_START_CHANGE);
    HWND picker = FormOf(pell::FormId::Dates);
    ASSERT_TRUE(IsWindowVisible(picker));
    SYSTEMTIME day = {};
    day.wYear = 2027;
    day.wMonth = 3;
    day.wDay = 7;
    SendDlgItemMessageA(picker, IDC_CALENDAR, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
    g_commands.clear();
    Click(picker, IDOK);
    EXPECT_FALSE(IsWindowVisible(picker));
    EXPECT_TRUE(Sent(links::CmdPageRequest, links::PageDatePicked));
    EXPECT_TRUE(Sent(links::CmdPageRequest, links::PageClosed));
    EXPECT_TRUE(wizard::State().startDate == (wiz::Date{7, 3, 2027}));
    EXPECT_EQ(pell::WindowText(GetDlgItem(main, IDC_START_TEXT)), "7 March, 2027 Year");
    EXPECT_TRUE(IsWindowVisible(FormOf(pell::FormId::Date)));

    // The end date's "Change" follows "Include".
    EXPECT_FALSE(Enabled(main, IDC_END_CHANGE));
    Toggle(main, IDC_END_ON);
    EXPECT_TRUE(Enabled(main, IDC_END_CHANGE));

    g_commands.clear();
    // IDCANCEL is what the dialog manager sends for Esc. The schedule page hides and reports
    // itself closed.
    SendMessageA(FormOf(pell::FormId::Date), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(FormOf(pell::FormId::Date)));
    EXPECT_TRUE(Sent(links::CmdPageRequest, links::PageClosed));
}

// The message task from the chooser to its file, written by the program's task writer.
TEST_F(WizardForms, FinishedMessageTaskIsWrittenAsTheRecordsEncodeIt) {
    ChooseKind(0);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "Lunch");
    SetItemText(DatePage(wiz::TabComments), IDC_COMMENTS, "first\r\nsecond");
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    HWND page = FormOf(pell::FormId::MessageTask);
    ASSERT_TRUE(IsWindowVisible(page));

    // A message of only spaces and line breaks counts as no text.
    SetItemText(page, IDC_MSG_TEXT, "  \r\n ");
    SetItemText(page, IDC_RCPT_BOX, "bob");
    Click(page, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextNoMessageText));
    // The recipient typed into the box is already in the list after the refused Next, so it
    // survives the refusal.
    EXPECT_EQ(SendDlgItemMessageA(page, IDC_RCPT_LIST, LB_GETCOUNT, 0, 0), 1);  // "bob" kept

    SetItemText(page, IDC_MSG_TEXT, "Time for lunch\r\nNow");
    Click(page, IDC_WIZ_NEXT);
    Pump();
    const std::string path = g_taskFolder + "Lunch.tsk";
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(IsWindowVisible(page));
    EXPECT_TRUE(Sent(links::CmdPageRequest, links::PageFinish));

    // The file as the format lays it out, byte by byte; only the moment of writing and
    // the user's name come from the file itself.
    ASSERT_EQ(bytes.size(), 4792u + 12 + 4 + 19);
    std::vector<unsigned char> expected(bytes.size(), 0);
    auto put = [&](std::size_t offset, const std::string& text) { std::memcpy(&expected[offset], text.data(), text.size()); };
    auto put32 = [&](std::size_t offset, int32_t value) {
        for (int i = 0; i < 4; ++i) expected[offset + i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
    };
    put(0, "Bellomiron");
    put32(12, 150010);
    put32(16, 1);                                                       // Kind: message
    // Bytes 20 to 34 hold the creation moment, so they are taken from the file rather than
    // predicted.
    std::copy(bytes.begin() + 20, bytes.begin() + 35, expected.begin() + 20);  // created day, month, hour, time
    put32(36, 12), put32(40, 12), put32(44, 2026);                      // start: today
    // The end is DefaultEndDate of 12 Dec, which is 13 Dec, stored with "Include" off.
    put32(52, 13), put32(56, 12), put32(60, 2026);                      // end: the next day, not included
    expected[64] = 1;                                                   // "Every day"
    put32(68, 1);                                                       // every 1 day
    expected[72] = 1;                                                   // "Mo"
    std::fill(expected.begin() + 79, expected.begin() + 91, 1);         // all twelve months
    expected[122] = 1;                                                  // a time applies
    // Exact time from Reset's clock, seconds included, which only the exact time keeps.
    expected[136] = 1, expected[137] = 23, expected[138] = 40, expected[139] = 5;  // "Specify time" 23:40:05
    // The owner is read as a NUL-terminated name at 149. It is the logged-on user, which the test
    // cannot know in advance.
    const std::string owner(reinterpret_cast<const char*>(&bytes[149]));
    EXPECT_FALSE(owner.empty()) << "the current user owns the task";
    put(149, owner);
    put(2768, "first\rsecond\r");                                     // comments
    expected[4770] = '0';                                               // hot key "0", not on
    expected[4788] = 1, expected[4789] = 1;                             // the two battery boxes
    put32(4792, 19);                                                    // message length
    put32(4796, 4);                                                     // recipients length
    // Recipients come first, then the message, with each line ending in CR; the message's CRLF has
    // become CR.
    put(4804, "bob\rTime for lunch\rNow\r");
    // ASSERT stops at the first differing byte and reports its offset.
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], expected[i]) << "at offset " << i;
    DeleteFileA(path.c_str());
}

// Every other kind page through its controls, then the file read back into the pages
// (the editor) gives the same bytes again.
TEST_F(WizardForms, KindPagesCheckTheirFieldsAndRoundTripThroughTheEditor) {
    const std::string folder = TempFolder("wizard-files");
    WriteFile(folder + "run.bat", "@echo off\r\n");
    WriteFile(folder + "tool.exe", "MZ");

    // Load page: a missing file is refused; a batch file with "High" asks first.
    ChooseKind(4);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "Loader");
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    HWND load = FormOf(pell::FormId::LoadTask);
    ASSERT_TRUE(IsWindowVisible(load));
    SetItemText(load, IDC_LD_FILE, folder + "missing.exe");
    Click(load, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextNoLoadFile));
    SetItemText(load, IDC_LD_FILE, folder + "run.bat");
    // The second priority button. With a batch file this raises a question, and answering IDNO
    // cancels Finish, so no PageFinish is sent.
    Toggle(load, IDC_LD_PRIORITY_FIRST + 1);
    g_boxAnswer = IDNO;
    g_commands.clear();
    Click(load, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextPriorityNotExe));
    EXPECT_FALSE(Sent(links::CmdPageRequest, links::PageFinish));
    SetItemText(load, IDC_LD_FILE, folder + "tool.exe");
    // Ticking auto close enables the minutes box, which keeps its default of 30, stored below.
    Toggle(load, IDC_LD_AUTOCLOSE);
    EXPECT_TRUE(Enabled(load, IDC_LD_MINUTES));
    const std::size_t boxes = g_boxes.size();
    Click(load, IDC_WIZ_NEXT);
    Pump();
    EXPECT_EQ(g_boxes.size(), boxes);
    const std::vector<unsigned char> bytes = ReadFileBytes(g_taskFolder + "Loader.tsk");
    // The load record takes 524 bytes after the shared 4792.
    ASSERT_EQ(bytes.size(), 4792u + 524);
    const rec::TaskFileDecode decoded = rec::DecodeTaskFile(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.ok());
    const auto& record = std::get<rec::LoadFileTaskRecord>(decoded.file.kind);
    EXPECT_EQ(rec::FieldText(record.FilePath), folder + "tool.exe");
    // The second priority button is stored as 2.
    EXPECT_EQ(record.Priority, 2);
    EXPECT_EQ(record.AutoCloseMinutes, 30);

    // The editor fills the pages from the file; collecting them again gives the same task.
    pell::TheApp().editMode = true;
    // In edit mode loadTask fills every page from the decoded file, and collectTask gathers them
    // back into a draft.
    ASSERT_TRUE(pell::TheApp().wizardArea.loadTask("Loader", decoded.file));
    pell::TaskDraft draft;
    ASSERT_TRUE(pell::TheApp().wizardArea.collectTask('F', draft));
    EXPECT_EQ(draft.name, "Loader");
    // The creation moment is copied from the file so it is the only part left out of the byte
    // comparison.
    draft.file.main.CreatedDay = decoded.file.main.CreatedDay;
    draft.file.main.CreatedMonth = decoded.file.main.CreatedMonth;
    draft.file.main.CreatedHour = decoded.file.main.CreatedHour;
    std::memcpy(draft.file.main.CreatedTime, decoded.file.main.CreatedTime, 3);
    EXPECT_EQ(rec::EncodeTaskFile(draft.file), bytes);
    DeleteFileA((g_taskFolder + "Loader.tsk").c_str());
}

// Editing a task and changing only the case of a letter outside ASCII renames it: the
// user is asked nothing about the task itself, the file carries the new name and the
// task keeps its index value.
TEST_F(WizardForms, ACaseOnlyRenameKeepsTheTask) {
    const std::string folder = TempFolder("wizard-files");
    WriteFile(folder + "tool.exe", "MZ");
    const std::string upper = "\xDC" "bung";  // Übung
    const std::string lower = "\xFC" "bung";
    HWND load = FormOf(pell::FormId::LoadTask);
    ChooseKind(4);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, upper);
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    SetItemText(load, IDC_LD_FILE, folder + "tool.exe");
    Click(load, IDC_WIZ_NEXT);
    Pump();
    ASSERT_TRUE(Exists(g_taskFolder + upper + ".tsk"));
    {
        ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
        index.WriteString(lower.c_str(), "0\rRan at 09:05");
    }

    pell::LoadAllTask();
    // EditTask opens the pages for the task loaded by LoadAllTask, making its name the one
    // NameTaken excludes.
    ASSERT_TRUE(pell::EditTask(upper));
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, lower);
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    ASSERT_TRUE(IsWindowVisible(load));
    g_boxes.clear();
    Click(load, IDC_WIZ_NEXT);
    Pump();
    // No message box may appear: a case-only change of the task's own name is not a duplicate.
    EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    WIN32_FIND_DATAA found = {};
    // FindFirstFileA reports the name as stored on disk, so the next check sees which case was
    // actually written.
    HANDLE search = FindFirstFileA((g_taskFolder + lower + ".tsk").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "the task is gone";
    FindClose(search);
    EXPECT_EQ(std::string(found.cFileName), lower + ".tsk");
    EXPECT_EQ(testing_support::RegistryText(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey + 1, lower.c_str()),
              "0\rRan at 09:05");
    DeleteFileA((g_taskFolder + lower + ".tsk").c_str());
}

// Checks the backup page's rules. The source is required, but the target need not exist yet.
// "Rewrite newer" clears "rewrite". Compression enables the password and disables Advanced. The
// password check applies only while compressing: the mismatch set here no longer stops Finish once
// compression is off again.
TEST_F(WizardForms, BackupPageChecksAndScansItsSource) {
    const std::string source = TempFolder("wizard-source");
    CreateDirectoryA((source + "sub").c_str(), nullptr);
    WriteFile(source + "A.TXT", "a");
    WriteFile(source + "b.txt", "b");
    WriteFile(source + "sub\\c.doc", "c");

    ChooseKind(1);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "Copies");
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    HWND page = FormOf(pell::FormId::CopiesTask);
    ASSERT_TRUE(IsWindowVisible(page));
    Click(page, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextNoBackupFolder));

    SetItemText(page, IDC_BK_SOURCE, source);
    SetItemText(page, IDC_BK_TARGET, source + "not-yet");
    Toggle(page, IDC_BK_REWRITE_NEWER);
    EXPECT_NE(IsDlgButtonChecked(page, IDC_BK_REWRITE), BST_CHECKED);
    Toggle(page, IDC_BK_COMPRESS);
    EXPECT_TRUE(Enabled(page, IDC_BK_WITH_PASSWORD));
    EXPECT_FALSE(Enabled(page, IDC_BK_ADVANCED));  // packing only
    Toggle(page, IDC_BK_WITH_PASSWORD);
    SetItemText(page, IDC_BK_PASSWORD, "abc");
    SetItemText(page, IDC_BK_CONFIRM, "abcd");
    Click(page, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextPasswordMismatch));

    Toggle(page, IDC_BK_COMPRESS);
    EXPECT_TRUE(Enabled(page, IDC_BK_ADVANCED));
    Click(page, IDC_BK_ADVANCED);
    Pump();
    HWND advanced = FormOf(pell::FormId::CopiesAdv);
    ASSERT_TRUE(IsWindowVisible(advanced));
    const wiz::BackupAdvancedPage rows = wizard::ReadKindPages().backupAdvanced;
    EXPECT_EQ(rows.folders, std::vector<std::string>{"sub"});
    // The scan keeps extensions as spelled, so ".TXT" and ".txt" are two types beside the
    // subfolder's ".doc".
    ASSERT_EQ(rows.types.size(), 3u);  // .TXT and .txt are two types
    EXPECT_NE(std::find(rows.types.begin(), rows.types.end(), ".TXT"), rows.types.end());
    EXPECT_NE(std::find(rows.types.begin(), rows.types.end(), ".txt"), rows.types.end());
    EXPECT_FALSE(Enabled(advanced, IDC_ADV_FOLDERS));  // "All folders and expansions"

    g_commands.clear();
    Click(advanced, IDC_WIZ_BACK);
    Pump();
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_FALSE(IsWindowVisible(advanced));
    Click(page, IDC_WIZ_NEXT);
    Pump();
    const std::vector<unsigned char> bytes = ReadFileBytes(g_taskFolder + "Copies.tsk");
    // The backup record takes 808 bytes after the shared 4792. With compression off, Archiver is
    // 0.
    ASSERT_EQ(bytes.size(), 4792u + 808);
    const rec::TaskFileDecode decoded = rec::DecodeTaskFile(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.ok());
    const auto& record = std::get<rec::BackupTaskRecord>(decoded.file.kind);
    EXPECT_EQ(record.OverwriteNewerOnly, 1);
    EXPECT_EQ(record.Overwrite, 0);
    EXPECT_EQ(record.Archiver, 0);
    EXPECT_EQ(record.FilterMode, rec::BackupFilterAll);
    DeleteFileA((g_taskFolder + "Copies.tsk").c_str());
}

// The forms are shown directly here, without the chooser. "Update" lists running processes: the
// test program itself must appear, and the two system processes named must never appear. Next with
// no process chosen shows TextAllocateProcess.
TEST_F(WizardForms, FindProcessAndWallpaperPages) {
    HWND find = FormOf(pell::FormId::FindPrTask);
    Click(find, IDC_FP_UPDATE);
    bool self = false;
    const int count = static_cast<int>(SendDlgItemMessageA(find, IDC_FP_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char name[MAX_PATH] = {};
        SendDlgItemMessageA(find, IDC_FP_LIST, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        self = self || lower == "pellucor_wizard_forms_tests.exe";
        EXPECT_NE(lower, "explorer.exe");
        EXPECT_NE(lower, "services.exe");
    }
    EXPECT_TRUE(self);
    ShowWindow(find, SW_SHOW);
    Click(find, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextAllocateProcess));

    // "Set now" stores the picture with all three values and asks the main window to apply it.
    const std::string pictures = TempFolder("wizard-pictures");
    WriteFile(pictures + "one.bmp", "BM");
    HWND wallpaper = FormOf(pell::FormId::WallpaperTask);
    ShowWindow(wallpaper, SW_SHOW);
    Click(wallpaper, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextNoPicture));
    g_folderAnswer = pictures;
    Click(wallpaper, IDC_WP_BROWSE);
    ASSERT_EQ(SendDlgItemMessageA(wallpaper, IDC_WP_FILES, LB_GETCOUNT, 0, 0), 1);
    EXPECT_FALSE(Enabled(wallpaper, IDC_WP_SET_NOW));
    SendDlgItemMessageA(wallpaper, IDC_WP_FILES, LB_SETCURSEL, 0, 0);
    SendMessageA(wallpaper, WM_COMMAND, MAKEWPARAM(IDC_WP_FILES, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(wallpaper, IDC_WP_FILES)));
    EXPECT_TRUE(Enabled(wallpaper, IDC_WP_SET_NOW));
    g_commands.clear();
    Click(wallpaper, IDC_WP_SET_NOW);
    EXPECT_TRUE(Sent(links::CmdApplyWallpaper, 0));
    ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, false);
    EXPECT_EQ(options.ReadString("Wallpaper"), pictures + "one.bmp");
    EXPECT_TRUE(options.Has("Wallrandom"));
    EXPECT_TRUE(options.Has("Wallprop"));
}

// The preview draws a JPEG picture (decoded by the wallpaper module) into its frame.
TEST_F(WizardForms, WallpaperPreviewDrawsAJpegPicture) {
    const std::string pictures = TempFolder("wizard-preview");
    const std::vector<unsigned char> jpeg = wallpaper::test::MakeJpeg(200, 100);
    WriteFile(pictures + "two.jpg", std::string(jpeg.begin(), jpeg.end()));
    HWND page = FormOf(pell::FormId::WallpaperTask);
    g_folderAnswer = pictures;
    Click(page, IDC_WP_BROWSE);
    SendDlgItemMessageA(page, IDC_WP_FILES, LB_SETCURSEL, 0, 0);

    HWND frame = GetDlgItem(page, IDC_WP_PREVIEW);
    RECT area;
    GetClientRect(frame, &area);
    HDC screen = GetDC(frame);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, area.right, area.bottom);
    HGDIOBJ old = SelectObject(memory, canvas);
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_STATIC;
    draw.CtlID = IDC_WP_PREVIEW;
    draw.hwndItem = frame;
    draw.hDC = memory;
    draw.rcItem = area;
    SendMessageA(page, WM_DRAWITEM, IDC_WP_PREVIEW, reinterpret_cast<LPARAM>(&draw));
    const COLORREF middle = GetPixel(memory, area.right / 4, area.bottom / 2);
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(frame, screen);
    EXPECT_NE(middle, GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(middle, CLR_INVALID);
}

// The exact text of the out-of-range message, for example "\"Every\": enter a whole number from 1
// to 9999".
std::string RangeText(const char* field, int low, int high) {
    return "\"" + std::string(field) + "\": enter a whole number from " + std::to_string(low) + " to " +
           std::to_string(high);
}

// Every number box of the schedule page, typed below, above and at the top of its range:
// "Next >>" names the box and its range and shows its tab; a value that fits is stored.
TEST_F(WizardForms, ScheduleNumbersKeepToTheirRanges) {
    ChooseKind(0);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "Ranges");
    HWND date = FormOf(pell::FormId::Date);
    HWND tabs = GetDlgItem(date, IDC_WIZ_TABS);
    struct Case {
        int tab;
        int box;
        int low;
        int high;
        const char* field;
        int choose;  // the choice or box that makes the box live, 0 when it is already
    };
    const Case cases[] = {
        {wiz::TabDays, IDC_EVERY_N, 1, 9999, "Every", 0},
        {wiz::TabTime, IDC_EXACT_HOUR, 0, 23, "Specify time: hours", 0},
        {wiz::TabTime, IDC_EXACT_MINUTE, 0, 59, "Specify time: minute", 0},
        {wiz::TabTime, IDC_EXACT_SECOND, 0, 59, "Specify time: second", 0},
        {wiz::TabTime, IDC_AFTER_HOUR, 0, 23, "After: hours", IDC_TIME_AFTER},
        {wiz::TabTime, IDC_AFTER_MINUTE, 0, 59, "After: minute", 0},
        {wiz::TabTime, IDC_FROM_HOUR, 0, 23, "In the period: hours", IDC_TIME_PERIOD},
        {wiz::TabTime, IDC_FROM_MINUTE, 0, 59, "In the period: minute", 0},
        {wiz::TabTime, IDC_UNTIL_HOUR, 0, 23, "Up to: hours", 0},
        {wiz::TabTime, IDC_UNTIL_MINUTE, 0, 59, "Up to: minute", 0},
        {wiz::TabTime, IDC_REPEAT_HOURS, 0, 23, "After start, run every: hours", IDC_REPEAT_ON},
        {wiz::TabTime, IDC_REPEAT_MINUTES, 0, 59, "After start, run every: minutes", 0},
        {wiz::TabTime, IDC_REPEAT_TIMES, 1, 9999, "times", 0},
    };
    for (const Case& c : cases) {
        HWND page = DatePage(c.tab);
        // Toggle runs once for each group: "after", "in the period" and repeat. The period,
        // toggled last, becomes the time mode stored below.
        if (c.choose != 0) Toggle(page, c.choose);
        ASSERT_TRUE(Enabled(page, c.box)) << c.field;
        for (int refused : {c.low - 1, c.high + 1}) {
            TabCtrl_SetCurSel(tabs, wiz::TabMain);
            g_boxes.clear();
            // Passing TRUE makes the box show -1 as a signed number for the low refusals.
            SetDlgItemInt(page, c.box, static_cast<UINT>(refused), TRUE);
            Click(date, IDC_WIZ_NEXT);
            Pump();
            ASSERT_EQ(g_boxes.size(), 1u) << c.field << " " << refused;
            EXPECT_EQ(g_boxes[0], RangeText(c.field, c.low, c.high));
            EXPECT_EQ(TabCtrl_GetCurSel(tabs), c.tab) << c.field;
            ASSERT_TRUE(IsWindowVisible(date)) << c.field << " " << refused;
        }
        SetDlgItemInt(page, c.box, static_cast<UINT>(c.high), TRUE);
    }
    g_boxes.clear();
    Click(date, IDC_WIZ_NEXT);
    Pump();
    EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0]);
    HWND message = FormOf(pell::FormId::MessageTask);
    ASSERT_TRUE(IsWindowVisible(message));
    SetItemText(message, IDC_MSG_TEXT, "ranges");
    Click(message, IDC_WIZ_NEXT);
    Pump();
    const std::vector<unsigned char> bytes = ReadFileBytes(g_taskFolder + "Ranges.tsk");
    const rec::TaskFileDecode decoded = rec::DecodeTaskFile(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.ok());
    const rec::TaskMainPacket& main = decoded.file.main;
    EXPECT_EQ(main.EveryN, 9999);
    EXPECT_EQ(main.TimeMode, rec::TimeInPeriod);
    EXPECT_EQ(main.TimeHour, 23);
    EXPECT_EQ(main.TimeMinute, 59);
    EXPECT_EQ(main.EndHour, 23);
    EXPECT_EQ(main.EndMinute, 59);
    EXPECT_EQ(main.RepeatHours, 23);
    EXPECT_EQ(main.RepeatMinutes, 59);
    EXPECT_EQ(main.RepeatTimes, 9999);
    DeleteFileA((g_taskFolder + "Ranges.tsk").c_str());
}

// Finish keeps the page open and says which field does not fit, and its limit.
TEST_F(WizardForms, FinishNamesAFieldThatDoesNotFit) {
    const std::string folder = TempFolder("wizard-long");
    WriteFile(folder + "tool.exe", "MZ");
    ChooseKind(4);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "Long");
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    HWND load = FormOf(pell::FormId::LoadTask);
    ASSERT_TRUE(IsWindowVisible(load));
    SetItemText(load, IDC_LD_FILE, folder + "tool.exe");
    SetItemText(load, IDC_LD_PARAMS, std::string(300, 'p'));
    Click(load, IDC_WIZ_NEXT);
    Pump();
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_EQ(g_boxes.back(), "\"Parameters\": the text is too long, at most 256 characters fit");
    EXPECT_TRUE(IsWindowVisible(load));
    EXPECT_FALSE(Exists(g_taskFolder + "Long.tsk"));

    SetItemText(load, IDC_LD_PARAMS, std::string(256, 'p'));
    Toggle(load, IDC_LD_AUTOCLOSE);
    for (int minutes : {0, 1000}) {
        SetDlgItemInt(load, IDC_LD_MINUTES, static_cast<UINT>(minutes), TRUE);
        Click(load, IDC_WIZ_NEXT);
        Pump();
        EXPECT_EQ(g_boxes.back(), RangeText("auto close (*.exe,scr), after", 1, 999));
        EXPECT_FALSE(Exists(g_taskFolder + "Long.tsk"));
    }
    SetDlgItemInt(load, IDC_LD_MINUTES, 999, TRUE);
    const std::size_t boxes = g_boxes.size();
    Click(load, IDC_WIZ_NEXT);
    Pump();
    EXPECT_EQ(g_boxes.size(), boxes);
    EXPECT_TRUE(Exists(g_taskFolder + "Long.tsk"));
    DeleteFileA((g_taskFolder + "Long.tsk").c_str());
}

// A backup of only one folder with a one-letter name: the file could not keep that list,
// so Finish says so instead of writing a task that would copy everything.
TEST_F(WizardForms, OneLetterBackupFolderIsToldAtFinish) {
    const std::string source = TempFolder("wizard-letter");
    CreateDirectoryA((source + "a").c_str(), nullptr);
    WriteFile(source + "a\\x.txt", "x");
    ChooseKind(1);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "Letter");
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    HWND page = FormOf(pell::FormId::CopiesTask);
    ASSERT_TRUE(IsWindowVisible(page));
    SetItemText(page, IDC_BK_SOURCE, source);
    SetItemText(page, IDC_BK_TARGET, source + "copy");
    Click(page, IDC_BK_ADVANCED);
    Pump();
    HWND advanced = FormOf(pell::FormId::CopiesAdv);
    ASSERT_TRUE(IsWindowVisible(advanced));
    ASSERT_EQ(wizard::ReadKindPages().backupAdvanced.folders, std::vector<std::string>{"a"});
    SendDlgItemMessageA(advanced, IDC_ADV_FILTER, CB_SETCURSEL, 1, 0);  // "Specified only "
    SendMessageA(advanced, WM_COMMAND, MAKEWPARAM(IDC_ADV_FILTER, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(advanced, IDC_ADV_FILTER)));
    Click(advanced, IDC_WIZ_BACK);
    Pump();
    ASSERT_TRUE(IsWindowVisible(page));
    g_boxes.clear();
    Click(page, IDC_WIZ_NEXT);
    Pump();
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], pell::Text(wiz::TextOneLetterFolder));
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_FALSE(Exists(g_taskFolder + "Letter.tsk"));
}

// "Task is accessible for" offers what the user may choose, and the task follows it.
TEST_F(WizardForms, OwnerChoicesFollowTheUsersRights) {
    pell::ProgramOptions& options = pell::TheApp().options;
    HWND conditions = DatePage(wiz::TabConditions);
    struct Case {
        const char* family;
        bool admin;
        bool currentLive, allLive, allChosen;
    };
    for (const Case& c : {Case{"NT5", true, true, true, false}, Case{"NT5", false, true, false, false},
                          Case{"9x", false, false, true, true}}) {
        options.osFamily = c.family;
        options.isAdmin = c.admin;
        Reset({});
        EXPECT_EQ(Enabled(conditions, IDC_OWNER_CURRENT), c.currentLive) << c.family << c.admin;
        EXPECT_EQ(Enabled(conditions, IDC_OWNER_ALL), c.allLive) << c.family << c.admin;
        EXPECT_EQ(IsDlgButtonChecked(conditions, IDC_OWNER_ALL) == BST_CHECKED, c.allChosen) << c.family << c.admin;
        // Whatever the buttons say, a task of a user who is no administrator stays his own.
        SendDlgItemMessageA(conditions, IDC_OWNER_ALL, BM_SETCHECK, BST_CHECKED, 0);
        SendDlgItemMessageA(conditions, IDC_OWNER_CURRENT, BM_SETCHECK, BST_UNCHECKED, 0);
        ChooseKind(3);
        pell::TaskDraft draft;
        ASSERT_TRUE(pell::TheApp().wizardArea.collectTask('D', draft));
        const std::string owner = rec::FieldText(draft.file.main.Owner);
        if (std::string(c.family) == "9x") {
            EXPECT_EQ(owner, "all");
        } else {
            EXPECT_EQ(draft.allUsers, c.admin);
            EXPECT_EQ(owner.empty(), c.admin);
        }
    }
    options.osFamily = "NT5";
    options.isAdmin = true;
}

// The recipient box lists the users online once, under one "All", when the messenger's
// block is there, and keeps its entries when it is not.
TEST_F(WizardForms, RecipientBoxFromTheMessengersUsersBlock) {
    HWND message = FormOf(pell::FormId::MessageTask);
    auto entries = [&] {
        std::vector<std::string> items;
        const int count = static_cast<int>(SendDlgItemMessageA(message, IDC_RCPT_BOX, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            SendDlgItemMessageA(message, IDC_RCPT_BOX, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    };
    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(links::UsersOnlineBlock),
                                      links::kUsersOnlineBlockName);
    ASSERT_NE(block, nullptr);
    auto* users = static_cast<links::UsersOnlineBlock*>(MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(users, nullptr);
    // Nine bytes copy the eight characters and the terminating NUL; the 13 below does the same for
    // three names.
    std::memcpy(users->names, "bob\reve\r", 9);
    users->count = 2;
    pell::TheApp().wizardArea.resetPages(false);
    EXPECT_EQ(entries(), (std::vector<std::string>{"All", "bob", "eve"}));

    // A user who came online meanwhile is there when the options dialog refills the box.
    std::memcpy(users->names, "bob\reve\rsam\r", 13);
    users->count = 3;
    pell::TheApp().wizardArea.fillUserMenu();
    EXPECT_EQ(entries(), (std::vector<std::string>{"All", "bob", "eve", "sam"}));

    // Closing the only handle removes the named mapping. The later refills find no block, and the
    // box keeps its last entries.
    UnmapViewOfFile(users);
    CloseHandle(block);
    pell::TheApp().wizardArea.resetPages(false);
    pell::TheApp().wizardArea.fillUserMenu();
    EXPECT_EQ(entries(), (std::vector<std::string>{"All", "bob", "eve", "sam"}));
}

// The sound list comes from the stored sounds; a finished schedule page adds its entries
// to them, never removing one, and leaves out text typed into the box.
TEST_F(WizardForms, SoundListLoadsAndSavesItsEntries) {
    // The key path from its second character on, as RegDeleteTreeA takes it, so the list starts
    // from only the two values written next.
    RegDeleteTreeA(HKEY_CURRENT_USER, rec::reg::kSoundKey + 1);
    const std::string folder = TempFolder("wizard-sounds");
    WriteFile(folder + "a.wav", "RIFF");
    WriteFile(folder + "b.wav", "RIFF");
    {
        ctl::RegKey sounds(HKEY_CURRENT_USER, rec::reg::kSoundKey, true);
        sounds.WriteString((folder + "a.wav").c_str(), " ");
        sounds.WriteString((folder + "old.wav").c_str(), " ");
    }
    Reset({});
    ChooseKind(0);
    HWND conditions = DatePage(wiz::TabConditions);
    EXPECT_EQ(SendDlgItemMessageA(conditions, IDC_SOUND_LIST, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessageA(conditions, IDC_SOUND_LIST, CB_GETCURSEL, 0, 0), 0);
    g_fileAnswer = folder + "b.wav";
    Toggle(conditions, IDC_SOUND_ON);
    Click(conditions, IDC_SOUND_BROWSE);
    Pump();
    EXPECT_EQ(pell::WindowText(GetDlgItem(conditions, IDC_SOUND_LIST)), folder + "b.wav");
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    ASSERT_TRUE(IsWindowVisible(FormOf(pell::FormId::MessageTask)));
    ctl::RegKey sounds(HKEY_CURRENT_USER, rec::reg::kSoundKey, false);
    std::vector<std::string> names = sounds.ValueNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{folder + "a.wav", folder + "b.wav", folder + "old.wav"}));
    EXPECT_EQ(sounds.ReadString((folder + "b.wav").c_str()), " ");

    // Text typed into the box that is no entry of the list is not kept.
    WriteFile(folder + "typed.wav", "RIFF");
    Reset({});
    ChooseKind(0);
    Toggle(conditions, IDC_SOUND_ON);
    SetDlgItemTextA(conditions, IDC_SOUND_LIST, (folder + "typed.wav").c_str());
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    ASSERT_TRUE(IsWindowVisible(FormOf(pell::FormId::MessageTask)));
    names = ctl::RegKey(HKEY_CURRENT_USER, rec::reg::kSoundKey, false).ValueNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{folder + "a.wav", folder + "b.wav", folder + "old.wav"}));
}

// The kinds no other test writes, each from its page to the disk.
TEST_F(WizardForms, CleaningSwitchOffAlarmWallpaperAndFindProcessTasksReachTheDisk) {
    const std::string pictures = TempFolder("wizard-kinds");
    WriteFile(pictures + "one.bmp", "BM");
    auto toKindPage = [&](int chooserPosition, int wizardKind, const char* name) {
        if (chooserPosition >= 0) {
            ChooseKind(chooserPosition);
        } else {
            wizard::ShowSchedulePage(wizardKind, true);
        }
        SetItemText(DatePage(wiz::TabMain), IDC_NAME, name);
        Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
        Pump();
        HWND page = wizard::KindPageWindow(wizardKind);
        EXPECT_TRUE(IsWindowVisible(page)) << name;
        return page;
    };
    auto finish = [&](HWND page, const char* name) {
        g_boxes.clear();
        Click(page, IDC_WIZ_NEXT);
        Pump();
        EXPECT_TRUE(g_boxes.empty()) << name << ": " << (g_boxes.empty() ? "" : g_boxes[0]);
        const std::string path = g_taskFolder + name + ".tsk";
        const std::vector<unsigned char> bytes = ReadFileBytes(path);
        DeleteFileA(path.c_str());
        return rec::DecodeTaskFile(bytes.data(), bytes.size());
    };

    // Chooser position 2 is wizard kind 3, the cleaner, which defaults to clean mode.
    HWND clear = toKindPage(2, 3, "Clean");
    rec::TaskFileDecode task = finish(clear, "Clean");
    ASSERT_TRUE(task.ok());
    EXPECT_EQ(task.file.main.Kind, rec::KindCleaner);
    EXPECT_EQ(std::get<rec::CleanerTaskRecord>(task.file.kind).WorkMode, rec::CleanerModeClean);

    // Position 3 ticks "ask before run", as the chooser test shows. The second action button is
    // stored as 2.
    HWND off = toKindPage(3, 4, "Off");
    Toggle(off, IDC_SW_SHUTDOWN + 1);  // "Reboot"
    Toggle(off, IDC_SW_FORCE);
    task = finish(off, "Off");
    ASSERT_TRUE(task.ok());
    EXPECT_EQ(task.file.main.AskBeforeRun, 1);
    EXPECT_EQ(std::get<rec::SwitchOffTaskRecord>(task.file.kind).Action, 2);
    EXPECT_EQ(std::get<rec::SwitchOffTaskRecord>(task.file.kind).Force, 1);

    // The alarm's boxes sit at offsets from IDC_AL_BEGIN_FIRST: 0 for the begin hour, 2 for the
    // begin minute and 11 for the end second. Each out-of-range value names its field and range,
    // then is set to 7. The begin hour also reaches the main TimeHour, while TimeOn stays 0 for
    // the alarm.
    HWND clock = toKindPage(5, 7, "Wake");
    for (const auto& [offset, value, field, high] :
         {std::tuple{0, 24, "Begin: hours", 23}, std::tuple{2, 60, "Begin: minute", 59},
          std::tuple{11, 60, "End: second", 59}}) {
        g_boxes.clear();
        SetDlgItemInt(clock, IDC_AL_BEGIN_FIRST + offset, static_cast<UINT>(value), TRUE);
        Click(clock, IDC_WIZ_NEXT);
        Pump();
        ASSERT_EQ(g_boxes.size(), 1u) << field;
        EXPECT_EQ(g_boxes[0], RangeText(field, 0, high));
        SetDlgItemInt(clock, IDC_AL_BEGIN_FIRST + offset, 7, TRUE);
    }
    task = finish(clock, "Wake");
    ASSERT_TRUE(task.ok());
    const auto& alarm = std::get<rec::AlarmTaskRecord>(task.file.kind);
    EXPECT_EQ(alarm.BeginHour, 7);
    EXPECT_EQ(alarm.BeginMinute, 7);
    EXPECT_EQ(alarm.EndSecond, 7);
    EXPECT_EQ(task.file.main.TimeHour, 7);
    EXPECT_EQ(task.file.main.TimeOn, 0);

    HWND wallpaper = toKindPage(6, 8, "Picture");
    g_folderAnswer = pictures;
    Click(wallpaper, IDC_WP_BROWSE);
    SendDlgItemMessageA(wallpaper, IDC_WP_FILES, LB_SETCURSEL, 0, 0);
    SendMessageA(wallpaper, WM_COMMAND, MAKEWPARAM(IDC_WP_FILES, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(wallpaper, IDC_WP_FILES)));
    task = finish(wallpaper, "Picture");
    ASSERT_TRUE(task.ok());
    EXPECT_EQ(rec::FieldText(std::get<rec::WallpaperTaskRecord>(task.file.kind).File), pictures + "one.bmp");

    // Kind 9 from ShowSchedulePage. The second action button, "run task", is stored as 2.
    HWND find = toKindPage(-1, 9, "Finder");
    SetItemText(find, IDC_FP_NAME, "notepad.exe");
    Toggle(find, IDC_FP_CLOSE + 1);  // "If found: run task..."
    task = finish(find, "Finder");
    ASSERT_TRUE(task.ok());
    EXPECT_EQ(rec::FieldText(std::get<rec::FindProcessTaskRecord>(task.file.kind).ProcessName), "notepad.exe");
    EXPECT_EQ(std::get<rec::FindProcessTaskRecord>(task.file.kind).Action, 2);
}

}  // namespace
