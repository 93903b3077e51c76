// The wizard's forms under Wine, driven through their controls: the chooser, the
// schedule page and its calendar, the kind pages, and a finished wizard written by the
// program's own link hub and task writer into a temporary task folder.
#include "wizard/wizard_forms.h"

#include "app_state.h"
#include "forms.h"
#include "link_hub.h"
#include "links/links.h"
#include "records/registry_names.h"
#include "records/task_file.h"
#include "records/text_field.h"
#include "control/control.hpp"
#include "ui.h"
#include "wallpaper/tests/jpeg_fixtures.h"
#include "wizard_ids.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kTestMainTemplate = 3990;

std::vector<std::pair<int, int>> g_commands;  // WM_LINKCOMMAND (wParam, lParam) the main window got
std::vector<std::string> g_boxes;             // texts of the message boxes shown
int g_boxAnswer = IDOK;
std::string g_fileAnswer;
std::string g_folderAnswer;
std::string g_taskFolder;

INT_PTR CALLBACK FakeMainProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == links::WM_LINKCOMMAND) {
        g_commands.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
        pell::OnLinkCommand(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
        SetWindowLongPtrA(pell::Form(pell::FormId::Main), DWLP_MSGRESULT, 0);
        return TRUE;
    }
    return FALSE;
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

std::string TempFolder(const char* name) {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    std::string folder = std::string(base) + name + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HWND FormOf(pell::FormId id) { return pell::Form(id); }
HWND DatePage(int tab) { return wizard::GetForms().datePages[tab]; }

void Click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A check box or radio button clicked by the user: its state flips, then its handler runs.
void Toggle(HWND dialog, int id) {
    SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
}

void SetItemText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

void ChooseStartTask(int position) {
    HWND days = DatePage(wiz::TabDays);
    SendDlgItemMessageA(days, IDC_STARTTASK_LIST, LB_SETCURSEL, position, 0);
    SendMessageA(days, WM_COMMAND, MAKEWPARAM(IDC_STARTTASK_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(days, IDC_STARTTASK_LIST)));
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

bool Sent(int command, int argument) {
    for (const auto& sent : g_commands) {
        if (sent.first == command && sent.second == argument) return true;
    }
    return false;
}

class WizardForms : public testing::Test {
protected:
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
        app.options.osFamily = "NT5";
    }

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
        if (position >= 0) ListView_SetItemState(list, position, LVIS_SELECTED, LVIS_SELECTED);
        Click(chooser, IDC_WIZ_NEXT);
        Pump();
    }
};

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
    // The language's captions reach every control they name.
    wizard::ApplyLanguage();
    EXPECT_EQ(pell::WindowText(GetDlgItem(DatePage(wiz::TabDays), IDC_WEEKDAY_FIRST)), "Mo");
    EXPECT_EQ(pell::WindowText(GetDlgItem(FormOf(pell::FormId::MessageTask), IDC_RCPT_GROUP)),
              "Resend to Fernwhit User(s)");
    EXPECT_EQ(pell::WindowText(GetDlgItem(FormOf(pell::FormId::ClockTask), IDC_WIZ_NEXT)), "Finish");
}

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

TEST_F(WizardForms, StartTaskDrivesTheDayControls) {
    ChooseKind(0);
    HWND days = DatePage(wiz::TabDays);
    HWND time = DatePage(wiz::TabTime);
    struct Case {
        int position;
        bool weekdays, daysOfMonth, months, time;
    };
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
    Toggle(time, IDC_TIME_PERIOD);
    EXPECT_TRUE(Enabled(time, IDC_UNTIL_HOUR));
    EXPECT_FALSE(Enabled(time, IDC_EXACT_HOUR));
    EXPECT_EQ(GetDlgItemInt(time, IDC_UNTIL_HOUR, nullptr, FALSE), 1u);  // 23:40 -> 1:40
    EXPECT_FALSE(Enabled(time, IDC_REPEAT_HOURS));
    Toggle(time, IDC_REPEAT_ON);
    EXPECT_TRUE(Enabled(time, IDC_REPEAT_HOURS));
}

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
    for (char c : std::string("a*b/ c")) SendMessageA(name, WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(pell::WindowText(name), "ab c");
}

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

    ListView_SetCheckState(GetDlgItem(DatePage(wiz::TabAddition), IDC_CHAIN_LIST), 1, TRUE);
    const std::size_t boxes = g_boxes.size();
    Click(date, IDC_WIZ_NEXT);
    Pump();
    EXPECT_EQ(g_boxes.size(), boxes);
    EXPECT_FALSE(IsWindowVisible(date));
    EXPECT_TRUE(IsWindowVisible(FormOf(pell::FormId::MessageTask)));
    EXPECT_TRUE(Sent(links::CmdPageRequest, links::PageOpened));
}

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
    SendMessageA(FormOf(pell::FormId::Date), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(FormOf(pell::FormId::Date)));
    EXPECT_TRUE(Sent(links::CmdPageRequest, links::PageClosed));
}

// The message task from the chooser to its file, written by the program's task writer.
TEST_F(WizardForms, FinishedMessageTaskIsWrittenAsTheRecordsEncodeIt) {
    ChooseKind(0);
    SetItemText(DatePage(wiz::TabMain), IDC_NAME, "Lunch");
    SetItemText(DatePage(wiz::TabComments), IDC_COMMENTS, "first\r\nsecond");
    const wiz::ScheduleState schedule = wizard::ReadSchedulePage();
    Click(FormOf(pell::FormId::Date), IDC_WIZ_NEXT);
    Pump();
    HWND page = FormOf(pell::FormId::MessageTask);
    ASSERT_TRUE(IsWindowVisible(page));

    SetItemText(page, IDC_MSG_TEXT, "  \r\n ");
    SetItemText(page, IDC_RCPT_BOX, "bob");
    Click(page, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextNoMessageText));
    EXPECT_EQ(SendDlgItemMessageA(page, IDC_RCPT_LIST, LB_GETCOUNT, 0, 0), 1);  // "bob" kept

    SetItemText(page, IDC_MSG_TEXT, "Time for lunch\r\nNow");
    Click(page, IDC_WIZ_NEXT);
    Pump();
    const std::string path = g_taskFolder + "Lunch.tsk";
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(IsWindowVisible(page));
    EXPECT_TRUE(Sent(links::CmdPageRequest, links::PageFinish));

    const rec::TaskFileDecode decoded = rec::DecodeTaskFile(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.ok());
    rec::TaskFile expected;
    expected.main.Kind = rec::KindMessage;
    wiz::PacketContext context;
    context.owner = rec::FieldText(decoded.file.main.Owner);
    context.createdDate = {decoded.file.main.CreatedDay, decoded.file.main.CreatedMonth, 0};
    context.createdTime = {decoded.file.main.CreatedTime[0], decoded.file.main.CreatedTime[1],
                           decoded.file.main.CreatedTime[2]};
    context.taskNames = {"Alpha", "Beta"};
    ASSERT_TRUE(wiz::FillMainPacket(schedule, context, expected.main));
    rec::MessageTaskRecord record;
    record.RecipientsLength = 4;
    record.MessageLength = 19;
    expected.kind = record;
    expected.extra.first = "bob\r";
    expected.extra.second = "Time for lunch\rNow\r";
    EXPECT_EQ(rec::EncodeTaskFile(expected), bytes);
    EXPECT_EQ(bytes.size(), 4792u + 12 + 4 + 19);
    EXPECT_EQ(rec::FieldText(decoded.file.main.Comments), "first\rsecond\r");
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
    Toggle(load, IDC_LD_PRIORITY_FIRST + 1);
    g_boxAnswer = IDNO;
    g_commands.clear();
    Click(load, IDC_WIZ_NEXT);
    EXPECT_EQ(g_boxes.back(), pell::Text(wiz::TextPriorityNotExe));
    EXPECT_FALSE(Sent(links::CmdPageRequest, links::PageFinish));
    SetItemText(load, IDC_LD_FILE, folder + "tool.exe");
    Toggle(load, IDC_LD_AUTOCLOSE);
    EXPECT_TRUE(Enabled(load, IDC_LD_MINUTES));
    const std::size_t boxes = g_boxes.size();
    Click(load, IDC_WIZ_NEXT);
    Pump();
    EXPECT_EQ(g_boxes.size(), boxes);
    const std::vector<unsigned char> bytes = ReadFileBytes(g_taskFolder + "Loader.tsk");
    ASSERT_EQ(bytes.size(), 4792u + 524);
    const rec::TaskFileDecode decoded = rec::DecodeTaskFile(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.ok());
    const auto& record = std::get<rec::LoadFileTaskRecord>(decoded.file.kind);
    EXPECT_EQ(rec::FieldText(record.FilePath), folder + "tool.exe");
    EXPECT_EQ(record.Priority, 2);
    EXPECT_EQ(record.AutoCloseMinutes, 30);

    // The editor fills the pages from the file; collecting them again gives the same task.
    pell::TheApp().editMode = true;
    ASSERT_TRUE(pell::TheApp().wizardArea.loadTask("Loader", decoded.file));
    pell::TaskDraft draft;
    ASSERT_TRUE(pell::TheApp().wizardArea.collectTask('F', draft));
    EXPECT_EQ(draft.name, "Loader");
    draft.file.main.CreatedDay = decoded.file.main.CreatedDay;
    draft.file.main.CreatedMonth = decoded.file.main.CreatedMonth;
    draft.file.main.CreatedHour = decoded.file.main.CreatedHour;
    std::memcpy(draft.file.main.CreatedTime, decoded.file.main.CreatedTime, 3);
    EXPECT_EQ(rec::EncodeTaskFile(draft.file), bytes);
    DeleteFileA((g_taskFolder + "Loader.tsk").c_str());
}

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

}  // namespace
