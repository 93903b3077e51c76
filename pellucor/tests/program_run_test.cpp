// The program itself, started with the arguments the agent and the shell give it. Runs
// in a Wine prefix of its own, with the personal task folder in the test's temp folder.
#include "links/links.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "records/settings_record.h"
#include "records/task_file.h"
#include "records/text_field.h"
#include "options/options_ids.h"
#include "resource.h"
#include "testing/real_input.h"
#include "tests/program_run.h"
#include "testing/registry_text.h"
#include "wizard_ids.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace program_run;

// Each test starts the real executable as a separate process. SetUp stores a temp folder named for
// this process as the personal task folder and deletes the task index key, so no index value from
// an earlier run is seen. TearDown removes the two task files a test may leave and then the
// folder, which is only removed once empty.
class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = UseTempTaskFolder("pellucor_run_");
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Corvel Corporation\\Bellomiron\\Task");
    }
    void TearDown() override {
        for (const char* name : {"Junk.tsk", "Job.tsk"}) DeleteFileA((folder_ + name).c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    // Writes one string value into the task index key, with the terminating zero counted in the
    // size.
    void SetIndexValue(const char* name, const char* value) {
        HKEY key;
        RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Corvel Corporation\\Bellomiron\\Task", &key);
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
        RegCloseKey(key);
    }
    // "Job.tsk", a turn-off task, in the task folder.
    void WriteJobTask() {
        // Both results are dereferenced, so encoding the switch-off kind must succeed. The kind is
        // also set on the main packet, which does not carry it by default.
        rec::TaskFile job{rec::TaskMainPacket(), *rec::EmptyKindPacket(rec::KindSwitchOff), {}};
        job.main.Kind = rec::KindSwitchOff;
        const std::vector<unsigned char> bytes = *rec::EncodeTaskFile(job);
        HANDLE file = CreateFileA((folder_ + "Job.tsk").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::string IndexValue(const char* name) {
        return testing_support::RegistryText(HKEY_CURRENT_USER, "Software\\Corvel Corporation\\Bellomiron\\Task", name,
                                             "<none>");
    }
    std::string folder_;
};

// Each of these verbs must end the run on its own within kEndMilliseconds with exit code 0. The
// two spellings of the agent verb show that case and a leading slash are both accepted.
TEST_F(ProgramRunTest, OneShotVerbsEndByThemselves) {
    for (const char* verb : {"setagent", "/SETAGENT", "wallpaper1", "firstconfset"}) {
        ProgramRun run;
        ASSERT_TRUE(run.Start(verb));
        EXPECT_TRUE(run.Ended()) << verb;
        EXPECT_EQ(run.ExitCode(), 0u) << verb;
    }
}

TEST_F(ProgramRunTest, WizardVerbRunEndsWhenItsPagesAreClosed) {
    ProgramRun run;
    // The leading space in the argument must still select the wizard verb.
    ASSERT_TRUE(run.Start(" add_message_task"));
    // The schedule page is on screen, and the run lasts, until the user closes it.
    HWND page = run.FindVisible("TQVDate");
    ASSERT_NE(page, nullptr);
    // Half a second without ending shows the run is waiting on the page.
    EXPECT_FALSE(run.Ended(500));
    HWND main = FindWindowA(links::kMainClass, links::kMainCaption);
    // The main window may exist hidden, but it must not be visible.
    EXPECT_TRUE(main == nullptr || !IsWindowVisible(main));
    ASSERT_TRUE(real_input::CloseWithAltF4(page));
    EXPECT_TRUE(run.Ended());
}

// The date picker's arrows, clicked: ">" steps to the next month or year, "<" back.
TEST_F(ProgramRunTest, DatePickerArrowsStepTheWayTheyPoint) {
    static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
    ProgramRun run;
    ASSERT_TRUE(run.Start("add_message_task"));
    HWND page = run.FindVisible("TQVDate");
    ASSERT_NE(page, nullptr);
    HWND change = VisibleDescendant(page, IDC_START_CHANGE);
    ASSERT_NE(change, nullptr);
    real_input::ClickCentre(change);
    HWND picker = run.FindVisible("TQVDates");
    ASSERT_NE(picker, nullptr);
    auto shown = [&] {
        char month[32] = {};
        char year[16] = {};
        GetDlgItemTextA(picker, IDC_CAL_MONTH, month, sizeof month);
        GetDlgItemTextA(picker, IDC_CAL_YEAR, year, sizeof year);
        int index = -1;
        for (int m = 0; m < 12; ++m)
            if (std::strcmp(month, kMonths[m]) == 0) index = m;
        // Month and year become one month count: year 10 with March gives 10 * 12 + 2 = 122. A
        // month step then changes it by 1 and a year step by 12, and an unmatched month name gives
        // index -1.
        return std::atoi(year) * 12 + index;  // months since year 0
    };
    const int start = shown();
    ASSERT_GT(start % 12 + 1, 0) << "no month name shown";
    struct Step {
        int spin;
        int x;  // pixels from the spin's left edge ("<"); negative: from its right edge (">")
    };
    // A negative x clicks near the right edge (">"), a positive one near the left ("<"). The steps
    // go month forward twice and back once, year forward and back, then month back.
    const Step steps[] = {{IDC_CAL_MONTH_SPIN, -4}, {IDC_CAL_MONTH_SPIN, -4}, {IDC_CAL_MONTH_SPIN, 3},
                          {IDC_CAL_YEAR_SPIN, -4},  {IDC_CAL_YEAR_SPIN, 3},   {IDC_CAL_MONTH_SPIN, 3}};
    // A click that the spin, on a busy machine, takes for a held button may step more
    // than once; the way it steps is what counts.
    auto settled = [&] {
        int value = shown();
        // The reading counts as settled only after it has stayed the same for 700 ms. Each change
        // restarts that wait, so repeated steps have all landed before it is used.
        for (DWORD still = GetTickCount(); GetTickCount() - still < 700;) {
            Sleep(50);
            if (shown() != value) value = shown(), still = GetTickCount();
        }
        return value;
    };
    int now = start;
    for (const Step& step : steps) {
        // A month spin moves by 1 and a year spin by 12, and a click on the right half must move
        // forward.
        const int unit = step.spin == IDC_CAL_MONTH_SPIN ? 1 : 12;
        const int way = step.x < 0 ? 1 : -1;
        HWND spin = GetDlgItem(picker, step.spin);
        RECT rect;
        GetWindowRect(spin, &rect);
        real_input::ClickIn(spin, step.x, (rect.bottom - rect.top) / 2);
        // First up to 3 seconds are allowed for any change to appear, then the value is left to
        // settle.
        const DWORD begun = GetTickCount();
        while (shown() == now && GetTickCount() - begun < 3000) Sleep(20);
        const int next = settled();
        const int moved = next - now;
        // The move must go the way of the click and be a whole number of units, so a year click
        // that also shifted the month fails the modulo test.
        EXPECT_TRUE(moved * way > 0 && moved % unit == 0)
            << "spin " << step.spin << " clicked at " << step.x << " moved " << moved << " months";
        now = next;
    }
    // Posted rather than sent, so the test does not wait for the program to handle them. The
    // picker is closed before its page.
    PostMessageA(picker, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

// The stored position is deleted first, so the one read after closing can only come from this run.
// An argument that is neither a verb nor a file opens the main window with its usual caption.
// Closing it must store a width above 100 and a non-zero first column width.
TEST_F(ProgramRunTest, NormalStartShowsTheListAndClosingKeepsThePlace) {
    HKEY options;
    RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Corvel Corporation\\Bellomiron\\Options", &options);
    RegDeleteValueA(options, "Position");
    RegCloseKey(options);
    ProgramRun run;
    ASSERT_TRUE(run.Start("not-a-verb-nor-a-file"));
    HWND main = run.FindVisible(links::kMainClass);
    ASSERT_NE(main, nullptr);
    char caption[64] = {};
    GetWindowTextA(main, caption, sizeof(caption));
    EXPECT_STREQ(caption, links::kMainCaption);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.Ended());
    rec::WindowPositionRecord position;
    EXPECT_TRUE(rec::LoadWindowPosition(position));
    EXPECT_GT(position.Width, 100);
    EXPECT_GT(position.ColumnWidths[0], 0);
}

TEST_F(ProgramRunTest, AFileOutsideTheTaskFolderThatIsNoTaskIsRefusedAndTheIndexKept) {
    // A disabled task of the task folder, with its last run.
    WriteJobTask();
    SetIndexValue("job", "0\rkept");

    const std::string downloads = folder_ + "Downloads\\";
    CreateDirectoryA(downloads.c_str(), nullptr);
    DWORD written = 0;
    HANDLE file = CreateFileA((downloads + "Junk.tsk").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    WriteFile(file, "junk", 4, &written, nullptr);
    CloseHandle(file);

    ProgramRun run;
    // The path is quoted as the shell passes a file, since the temp path may contain spaces.
    ASSERT_TRUE(run.Start("\"" + downloads + "Junk.tsk\""));
    HWND box = run.FindVisible("#32770");
    ASSERT_NE(box, nullptr);
    // Four bytes of text under a .tsk name from another folder are refused with this message, and
    // the run ends once OK is posted.
    EXPECT_EQ(BoxText(box), "Can not read this task. Probably, it is not supported by this version");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(IndexValue("job"), "0\rkept") << "the other folder's files never rebuild the index";
    DeleteFileA((downloads + "Junk.tsk").c_str());
    RemoveDirectoryA(downloads.c_str());
}

// A task limit outside its span reads as its first-run value, 50, as the agent reads it:
// both programs list the same tasks.
TEST_F(ProgramRunTest, ATaskLimitOutsideItsSpanListsAsManyTasksAsTheAgentLoads) {
    // The 55 files are more than the 50 that an out-of-span limit falls back to. A list of 50
    // therefore shows that the fallback was used instead of the stored 1000 or the file count.
    rec::TaskFile idle{rec::TaskMainPacket(), *rec::EmptyKindPacket(rec::KindSwitchOff), {}};
    idle.main.Kind = rec::KindSwitchOff;
    idle.main.DateMode = rec::DateNotAutoStart;
    const std::vector<unsigned char> bytes = *rec::EncodeTaskFile(idle);
    std::vector<std::string> files;
    for (int i = 1; i <= 55; ++i) {
        files.push_back(folder_ + "Task " + std::to_string(i) + ".tsk");
        HANDLE file = CreateFileA(files.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    rec::SettingsRecord settings = rec::DefaultSettingsRecord();
    // The record is loaded first, so the save keeps the task folder that SetUp stored and changes
    // only the limit.
    ASSERT_TRUE(rec::LoadSettingsRecord(settings));
    settings.MaxTasks = 1000;
    ASSERT_TRUE(rec::SaveSettingsRecord(settings));

    ProgramRun run;
    ASSERT_TRUE(run.Start(""));
    HWND main = run.FindVisible(links::kMainClass);
    ASSERT_NE(main, nullptr);
    HWND list = FindWindowExA(main, nullptr, "SysListView32", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(50, SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
    for (const std::string& file : files) DeleteFileA(file.c_str());
}

// Formats "tsk", the process id as eight upper-case hex digits, a dash and the attempt in hex:
// process 0x1F4 at attempt 1 gives "tsk000001F4-1.tmp".
std::string TempNameOf(DWORD processId, int attempt) {
    char name[40];
    std::snprintf(name, sizeof(name), "tsk%08lX-%X.tmp", static_cast<unsigned long>(processId), attempt);
    return name;
}

// Creates or overwrites the file with 14 bytes of text, and returns false when it cannot be
// created.
bool MakeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, "part of a task", 14, &written, nullptr);
    CloseHandle(file);
    return true;
}

// An ended run supplies the id of a process that no longer runs. A start must remove only files in
// the task folder whose name has the temporary form and whose writer is gone, plus the shorter
// older form. This process's own file, the file held open, the file in a subfolder and names of
// other forms must stay.
TEST_F(ProgramRunTest, AStartRemovesOnlyTheTemporaryFilesThatNoRunningWriterOwns) {
    // A writer that has ended: its process stays known (the handle is kept) but no longer runs.
    ProgramRun ended;
    ASSERT_TRUE(ended.Start("setagent"));
    ASSERT_TRUE(ended.Ended());
    const DWORD gone = ended.process.dwProcessId;
    const std::string other = folder_ + "Other\\";
    CreateDirectoryA(other.c_str(), nullptr);

    struct Case {
        std::string path;
        bool removed;
        const char* what;
    };
    const Case cases[] = {
        {folder_ + TempNameOf(gone, 0), true, "left by a writer that ended"},
        {folder_ + "tsk1A2B.tmp", true, "left by an older writer"},
        {folder_ + TempNameOf(GetCurrentProcessId(), 0), false, "owned by a running writer"},
        {folder_ + TempNameOf(gone, 1), false, "still open"},
        {other + TempNameOf(gone, 0), false, "in another folder"},
        {folder_ + "tsk1A2B3.tmp", false, "not the writer's name"},
        {folder_ + "notes.tmp", false, "not the writer's name"},
    };
    for (const Case& c : cases) ASSERT_TRUE(MakeFile(c.path)) << c.path;
    // Open as the writer holds its file: shared for reading and writing, not for deletion.
    HANDLE open = CreateFileA(cases[3].path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);

    // The held file is closed only once the main window is visible, so it is still open during the
    // start-up removal.
    ProgramRun run;
    ASSERT_TRUE(run.Start(""));
    HWND main = run.FindVisible(links::kMainClass);
    ASSERT_NE(main, nullptr);
    CloseHandle(open);
    for (const Case& c : cases)
        EXPECT_EQ(GetFileAttributesA(c.path.c_str()) == INVALID_FILE_ATTRIBUTES, c.removed) << c.what << ": " << c.path;

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
    for (const Case& c : cases) DeleteFileA(c.path.c_str());
    RemoveDirectoryA(other.c_str());
}

// A window of the test's own in the agent's place, keeping the commands sent to it.
struct StandInAgent {
    // Function-local static, so the static window procedure can reach the list without any
    // instance.
    static std::vector<std::pair<int, int>>& Commands() {
        static std::vector<std::pair<int, int>> commands;
        return commands;
    }
    // Only link commands are kept, as command (wParam) and argument (lParam); every other message
    // goes to the default procedure.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != links::WM_LINKCOMMAND) return DefWindowProcA(window, message, wParam, lParam);
        Commands().emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    StandInAgent() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = links::kAgentClass;
        RegisterClassA(&windowClass);
        window = CreateWindowA(links::kAgentClass, links::kAgentCaption, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        // The list is cleared so each instance starts from no commands, whatever an earlier test
        // left.
        Commands().clear();
    }
    ~StandInAgent() { DestroyWindow(window); }
    HWND window;
};

// The text of a menu item of the program's own menus, as its resources hold them: Wine
// reads no menu of another process.
std::string ProgramMenuItem(int menuId, int item) {
    // The executable is loaded as a data file, so its resources can be read without running its
    // code. A failed load or a missing menu leaves the text empty, which KeysNamedBy turns into no
    // keys.
    HMODULE program = LoadLibraryExA((ProgramFolder() + "pellucor.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMENU menu = program != nullptr ? LoadMenuA(program, MAKEINTRESOURCEA(menuId)) : nullptr;
    char text[128] = {};
    // The item is looked up by its command id, not by its position.
    if (menu != nullptr) GetMenuStringA(menu, item, text, sizeof text, MF_BYCOMMAND);
    if (menu != nullptr) DestroyMenu(menu);
    if (program != nullptr) FreeLibrary(program);
    return text;
}

// The keys a menu label names after its tab, "Ctrl+O" say; none for another form.
std::vector<WORD> KeysNamedBy(const std::string& label) {
    // Reads a label such as "Ctrl+Alt+X": each part before a plus must be Ctrl or Alt, and the
    // last must be a single upper-case letter, whose virtual-key code is the letter itself.
    // "Ctrl+O" gives VK_CONTROL, then 'O'. A function key such as "F5" or any other modifier gives
    // an empty list.
    const std::size_t tab = label.find('\t');
    if (tab == std::string::npos) return {};
    std::vector<WORD> keys;
    std::string rest = label.substr(tab + 1);
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos; rest.erase(0, plus + 1)) {
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "Ctrl") keys.push_back(VK_CONTROL);
        else if (modifier == "Alt") keys.push_back(VK_MENU);
        else return {};
    }
    if (rest.size() != 1 || rest[0] < 'A' || rest[0] > 'Z') return {};
    keys.push_back(static_cast<WORD>(rest[0]));
    return keys;
}

// The Task menu's and the task list menu's "Execute..." items name the key that runs the
// selected task.
TEST_F(ProgramRunTest, TheKeyEachExecuteItemNamesRunsTheSelectedTask) {
    WriteJobTask();
    StandInAgent agent;

    ProgramRun run;
    ASSERT_TRUE(run.Start(""));
    HWND main = run.FindVisible(links::kMainClass);
    ASSERT_NE(main, nullptr);
    HWND list = GetDlgItem(main, IDC_TASK_LIST);
    ASSERT_NE(list, nullptr);
    HWND header = FindWindowExA(list, nullptr, "SysHeader32", nullptr);
    RECT listRect, headerRect;
    GetWindowRect(list, &listRect);
    GetWindowRect(header, &headerRect);
    // The row's text, right of its check box, once the list holds the row; the keys act on
    // the selected task, so they wait for the click to have selected it.
    ASSERT_TRUE(WaitServing(3000, [&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1; }));
    real_input::ClickAt({listRect.left + 60, headerRect.bottom + 8});
    // Keys go to the foreground window, so the main window must be in front as well as have the
    // row selected.
    ASSERT_TRUE(WaitServing(3000, [&] {
        return GetForegroundWindow() == main && SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1;
    }));

    for (const auto& [menu, label] : {std::pair{"Task menu", ProgramMenuItem(IDR_MAIN_MENU, IDM_EXECUTE_TASK)},
                                      std::pair{"task list menu", ProgramMenuItem(IDR_LIST_POPUP, IDM_EXECUTE_TASK)}}) {
        SCOPED_TRACE(std::string(menu) + ": " + label);
        const std::vector<WORD> keys = KeysNamedBy(label);
        ASSERT_FALSE(keys.empty()) << "the item names no key";
        HKEY options;
        RegCreateKeyA(HKEY_CURRENT_USER, rec::reg::kOptionsKey + 1, &options);
        RegDeleteValueA(options, rec::reg::kExecuteTaskValue);
        RegCloseKey(options);
        StandInAgent::Commands().clear();
        real_input::Press(keys);
        // The wait's result is not checked, because the expectation below reports a missing
        // command.
        WaitServing(3000, [] { return !StandInAgent::Commands().empty(); });
        EXPECT_EQ(StandInAgent::Commands(), (std::vector<std::pair<int, int>>{{links::CmdRunTaskNow, links::LinkTag}}));
        EXPECT_EQ(testing_support::RegistryText(HKEY_CURRENT_USER, rec::reg::kOptionsKey + 1,
                                                rec::reg::kExecuteTaskValue, "<none>"),
                  "Job");
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

TEST_F(ProgramRunTest, OptionsAppliedAtANormalStartAreWhatTheOptionsDialogShows) {
    ProgramRun run;
    ASSERT_TRUE(run.Start(""));
    HWND main = run.FindVisible(links::kMainClass);
    ASSERT_NE(main, nullptr);
    // A real click brings the main window to the front so that the F10 press reaches it.
    real_input::ClickCentre(main);
    for (int waited = 0; GetForegroundWindow() != main && waited < 3000; waited += 20) Sleep(20);
    real_input::Press({VK_F10});  // "Configure..."
    HWND dialog = run.FindVisible("TQVOptions", 5000);
    ASSERT_NE(dialog, nullptr);
    HWND box = real_input::Descendant(dialog, IDC_OPT_USER_FOLDER);
    ASSERT_NE(box, nullptr);
    char shown[MAX_PATH] = {};
    // Asked of the box itself: another process's edit box has no caption to read.
    SendMessageA(box, WM_GETTEXT, sizeof(shown), reinterpret_cast<LPARAM>(shown));
    // The box must show the folder SetUp stored for this test.
    EXPECT_EQ(std::string(shown), folder_) << "the stored folder, not the dialog's default";
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

// A language file too large to be one, or a language name that leaves the install folder,
// is refused at the start with a message naming it; the program goes on in English.
TEST_F(ProgramRunTest, ALanguageFileOverOneMegabyteOrOutsideTheInstallFolderIsRefusedAtTheStart) {
    const std::string big = folder_ + "big.lng";
    {
        FILE* file = std::fopen(big.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string line = "5001=Datei\r\n";
        // Writes 12-byte lines until at least 2u << 20 = 2,097,152 bytes, twice the one-megabyte
        // limit.
        for (std::size_t written = 0; written < (2u << 20); written += line.size()) std::fputs(line.c_str(), file);
        std::fclose(file);
    }
    // The test's folder as the install folder, for this test only.
    struct InstallFolder {
        HKEY key = nullptr;
        std::string file;
        ~InstallFolder() {
            if (key != nullptr) RegDeleteValueA(key, rec::reg::kInstallPathValue);
            if (key != nullptr) RegCloseKey(key);
            DeleteFileA(file.c_str());
        }
    } install;
    install.file = big;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, rec::reg::kMachineOptionsKey + 1, &install.key), ERROR_SUCCESS);
    RegSetValueExA(install.key, rec::reg::kInstallPathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder_.c_str()),
                   static_cast<DWORD>(folder_.size() + 1));
    // The folder's last name, trailing backslash included: a folder ending in "\pellucor_run_12\"
    // gives "pellucor_run_12\". The second case's "..\pellucor_run_12\big" therefore leaves the
    // install folder by name and comes back to the same file.
    const std::string ownFolder = folder_.substr(folder_.rfind('\\', folder_.size() - 2) + 1);
    struct Case {
        std::string language;
        const char* told;
    };
    // Each case must name its problem and say the program goes on in English. The main window must
    // still open after OK.
    for (const Case& c : {Case{"big", "is larger than 1 MB"}, Case{"..\\" + ownFolder + "big", "does not name a file"}}) {
        SCOPED_TRACE(c.language);
        // Each case saves a fresh default record with only the task folder and the language name
        // set.
        rec::SettingsRecord settings = rec::DefaultSettingsRecord();
        rec::SetFieldText(settings.UserTaskFolder, folder_);
        rec::SetFieldText(settings.LanguageName, c.language);
        rec::SaveSettingsRecord(settings);
        ProgramRun run;
        ASSERT_TRUE(run.Start(""));
        HWND box = run.FindVisible("#32770");
        ASSERT_NE(box, nullptr);
        EXPECT_NE(BoxText(box).find(c.told), std::string::npos) << BoxText(box);
        EXPECT_NE(BoxText(box).find("English"), std::string::npos) << BoxText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        HWND main = run.FindVisible(links::kMainClass);
        ASSERT_NE(main, nullptr);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.Ended());
    }
}

}  // namespace
