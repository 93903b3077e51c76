// The task wizard of the program itself, started by the agent's add-task verbs or on a
// task file, driven with the mouse and looked at on the screen.
#include "links/links.h"
#include "options/options_ids.h"
#include "records/records_registry.h"
#include "records/settings_record.h"
#include "records/task_file.h"
#include "records/text_field.h"
#include "testing/real_input.h"
#include "testing/registry_text.h"
#include "tests/program_run.h"
#include "wallpaper/picture.h"
#include "wizard_ids.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace program_run;

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 24-bit bitmap file of one colour.
std::vector<uint8_t> SolidBitmap(int32_t width, int32_t height, uint8_t red) {
    wallpaper::Picture picture;
    picture.width = width;
    picture.height = height;
    for (int32_t i = 0; i < width * height; ++i) picture.bgr.insert(picture.bgr.end(), {0, 0, red});
    return wallpaper::EncodeBitmapFile(picture);
}

// A 24-bit bitmap file whose headers claim the size given, followed by `data` bytes.
std::vector<uint8_t> ClaimingBitmap(uint32_t width, uint32_t height, std::size_t data) {
    std::vector<uint8_t> bytes = SolidBitmap(1, 1, 200);
    bytes.resize(54 + data, 0x7F);
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    Put32(bytes, 18, width);
    Put32(bytes, 22, height);
    Put32(bytes, 34, 0);
    return bytes;
}

bool SendKeyText(HWND edit, const std::string& text) {
    return SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

// A click on a row of another process's list box.
void ClickListRow(HWND list, int row) {
    const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    POINT point = {8, (row - top) * height + height / 2};
    ClientToScreen(list, &point);
    real_input::ClickAt(point);
}

// The pixels inside a control's border that differ from the dialog's face colour.
int DrawnPixels(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    HDC screen = GetDC(nullptr);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int drawn = 0;
    for (int y = r.top + 3; y < r.bottom - 3; y += 2)
        for (int x = r.left + 3; x < r.right - 3; x += 2)
            if (GetPixel(screen, x, y) != face) ++drawn;
    ReleaseDC(nullptr, screen);
    return drawn;
}

bool WaitFor(const std::function<bool()>& done, DWORD milliseconds = 5000) {
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (done()) return true;
        Sleep(50);
    }
    return done();
}

// A notebook of another process shows the page given: its tabs are clicked along the strip
// until that page is chosen.
bool ChooseTab(HWND tabs, int tab) {
    RECT r;
    GetWindowRect(tabs, &r);
    for (int x = 8; x < r.right - r.left; x += 12) {
        const LRESULT shown = SendMessageA(tabs, TCM_GETCURSEL, 0, 0);
        if (shown == tab) return true;
        real_input::ClickIn(tabs, x, 9);
        // Each click is taken before the next: a click still on its way lands on the
        // page after the one wanted.
        WaitFor([&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) != shown; }, 400);
    }
    return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == tab;
}

// Memory in another process, for the list-view questions whose answers come back
// through a pointer.
class RemoteMemory {
public:
    RemoteMemory(HANDLE process, std::size_t size)
        : process_(process), at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteMemory() {
        if (at_ != nullptr) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    char* at() const { return static_cast<char*>(at_); }
    bool Put(std::size_t offset, const void* data, std::size_t size) {
        return WriteProcessMemory(process_, at() + offset, data, size, nullptr) != 0;
    }
    bool Get(std::size_t offset, void* data, std::size_t size) {
        return ReadProcessMemory(process_, at() + offset, data, size, nullptr) != 0;
    }

private:
    HANDLE process_;
    void* at_;
};

struct ListRow {
    std::string text;
    int image = -1;
};

// The rows of another process's list view: their text and image.
std::vector<ListRow> ListViewRows(HANDLE process, HWND list) {
    std::vector<ListRow> rows;
    RemoteMemory memory(process, 4096);
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = memory.at() + 512;
        item.cchTextMax = 256;
        char text[256] = {};
        memory.Put(0, &item, sizeof item);
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(memory.at()));
        memory.Get(0, &item, sizeof item);
        memory.Get(512, text, sizeof text - 1);
        rows.push_back({text, item.iImage});
    }
    return rows;
}

struct ButtonSearch {
    DWORD processId;
    std::set<std::string> texts;
};

BOOL CALLBACK CollectButton(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ButtonSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    const bool button =
        (style & WS_EX_APPWINDOW) != 0 || ((style & WS_EX_TOOLWINDOW) == 0 && GetWindow(window, GW_OWNER) == nullptr);
    if (owner == search->processId && IsWindowVisible(window) && button) {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        search->texts.insert(text);
    }
    return TRUE;
}

// The texts of the run's windows that have a button on the task bar: shown, unowned and
// no tool window, or marked for the task bar.
std::set<std::string> TaskBarButtons(DWORD processId) {
    ButtonSearch search{processId, {}};
    EnumWindows(CollectButton, reinterpret_cast<LPARAM>(&search));
    return search.texts;
}

std::string EditText(HWND edit) {
    char text[1024] = {};
    SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// A window's caption and its controls' texts, joined by "|".
std::string WindowTexts(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    std::string texts = text;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        GetWindowTextA(child, text, sizeof text);
        texts += std::string("|") + text;
    }
    return texts;
}

// A shown dialog box of the run other than `other`, when one comes within 8 seconds.
HWND NextBox(ProgramRun& run, HWND other = nullptr) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND box : testing_support::VisibleWindowsOf(run.process.dwProcessId, "#32770")) {
                if (box != other) {
                    found = box;
                    break;
                }
            }
            return found != nullptr;
        },
        8000);
    return found;
}

class WizardRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = UseTempTaskFolder("pellucor_wizard_");
    }
    void TearDown() override {
        for (const std::string& name : made_) {
            SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(name.c_str());
        }
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) RemoveDirectoryA(folder->c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    // A task file of the kind given in the task folder.
    std::string MakeTask(const std::string& name, int32_t kind) {
        rec::TaskFile task{rec::TaskMainPacket(), *rec::EmptyKindPacket(kind), {}};
        task.main.Kind = kind;
        const std::vector<unsigned char> bytes = *rec::EncodeTaskFile(task);
        return Make(folder_ + name + ".tsk", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    std::string MakeFolder(const std::string& name) {
        const std::string folder = folder_ + name + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        folders_.push_back(folder);
        return folder;
    }
    std::string Make(const std::string& path, const std::vector<uint8_t>& bytes) {
        WriteBytes(path, bytes);
        made_.push_back(path);
        return path;
    }
    // The kind page of an add-task verb's wizard, reached through the schedule page.
    HWND OpenKindPage(ProgramRun& run, const char* verb, const char* pageClass) {
        if (!run.Start(verb)) return nullptr;
        HWND schedule = run.FindVisible("TQVDate");
        if (schedule == nullptr) return nullptr;
        real_input::ClickCentre(GetDlgItem(schedule, IDC_WIZ_NEXT));
        return run.FindVisible(pageClass);
    }
    std::string folder_;
    std::vector<std::string> made_;
    std::vector<std::string> folders_;
};

// Selecting a bitmap in the wallpaper page's list previews it; a file whose headers claim
// more rows than it holds, a cut file and an empty one draw nothing and read nothing
// beyond their bytes.
TEST_F(WizardRunTest, WallpaperPreviewDrawsOnlyWhatTheFileHolds) {
    const std::string pictures = MakeFolder("pictures");
    std::vector<uint8_t> cut = SolidBitmap(40, 30, 220);
    cut.resize(54 + 120 * 10);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool drawn;
    } cases[] = {
        {"a-whole.bmp", SolidBitmap(40, 30, 220), true},
        // Row size times rows wraps to 704 in 32 bits: 1000 x 1,431,656 in 758 bytes.
        {"b-tall.bmp", ClaimingBitmap(1000, 1431656, 704), false},
        // The row size itself wraps to 4.
        {"c-wide.bmp", ClaimingBitmap(0x55555556u, 1, 8), false},
        // A picture of the frame's proportions whose rows wrap to nothing.
        {"d-frame.bmp", ClaimingBitmap(43690, 32768, 64), false},
        {"e-cut.bmp", cut, false},
        {"f-empty.bmp", {}, false},
    };
    for (const Case& c : cases) Make(pictures + c.name, c.bytes);

    ProgramRun run;
    HWND page = OpenKindPage(run, "add_chgwallpr_task", "TQVWallpaperTask");
    ASSERT_NE(page, nullptr);
    HWND list = GetDlgItem(page, IDC_WP_FILES);
    HWND preview = GetDlgItem(page, IDC_WP_PREVIEW);
    SendKeyText(GetDlgItem(page, IDC_WP_FOLDER), pictures);
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 6; }));
    for (int row = 0; row < 6; ++row) {
        const Case& c = cases[row];
        ClickListRow(list, row);
        ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == row; })) << c.name;
        Sleep(300);
        ASSERT_FALSE(run.Ended(0)) << "the program ended on " << c.name;
        if (c.drawn) {
            EXPECT_TRUE(WaitFor([&] { return DrawnPixels(preview) > 100; })) << c.name;
        } else {
            EXPECT_EQ(DrawnPixels(preview), 0) << c.name;
        }
    }
    PostMessageA(page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

// A chain of tasks longer than the writer takes is refused with its message, and the
// schedule page comes back on its "Addition" notebook page, where the chain is.
TEST_F(WizardRunTest, AChainTooLongForTheTaskShowsTheAdditionPage) {
    // 40 names of 50 characters, each followed by CR: 2,040 characters.
    for (int i = 0; i < 40; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Chained task %02d", i);
        MakeTask(std::string(name) + std::string(50 - std::strlen(name), 'x'), rec::KindSwitchOff);
    }
    ProgramRun run;
    ASSERT_TRUE(run.Start("add_swcomp_task"));
    HWND schedule = run.FindVisible("TQVDate");
    ASSERT_NE(schedule, nullptr);
    HWND tabs = GetDlgItem(schedule, IDC_WIZ_TABS);
    ASSERT_TRUE(ChooseTab(tabs, 4));
    HWND chainOn = VisibleDescendant(schedule, IDC_CHAIN_ON);
    ASSERT_NE(chainOn, nullptr);
    RECT box;
    GetWindowRect(chainOn, &box);
    real_input::ClickIn(chainOn, 6, (box.bottom - box.top) / 2);
    HWND chain = VisibleDescendant(schedule, IDC_CHAIN_LIST);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(chain) != 0; }));
    ASSERT_EQ(SendMessageA(chain, LVM_GETITEMCOUNT, 0, 0), 40);
    real_input::ClickIn(chain, 60, 8);
    for (int i = 0; i < 40; ++i) real_input::Press({VK_SPACE}), real_input::Press({VK_DOWN});
    ASSERT_TRUE(WaitFor([&] {
        int ticked = 0;
        for (int i = 0; i < 40; ++i)
            if (SendMessageA(chain, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) ++ticked;
        return ticked == 40;
    }));
    ASSERT_TRUE(ChooseTab(tabs, 0));
    real_input::ClickCentre(GetDlgItem(schedule, IDC_WIZ_NEXT));
    HWND page = run.FindVisible("TQVSwitchTask");
    ASSERT_NE(page, nullptr);
    real_input::ClickCentre(GetDlgItem(page, IDC_WIZ_NEXT));
    HWND message = NextBox(run);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(BoxText(message), "It is too much tasks for start is given in it to a task (item \"Execute other task\")");
    PostMessageA(message, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(schedule) != 0; })) << "the schedule page comes back";
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 4);
    EXPECT_NE(VisibleDescendant(schedule, IDC_CHAIN_LIST), nullptr) << "the chain is in sight";
    EXPECT_FALSE(IsWindowVisible(page));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder_ + "NewTask*.tsk").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "nothing is written";
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    PostMessageA(schedule, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

// The message text saved into a file that cannot be written (another program holds it
// open for itself): the user is told.
TEST_F(WizardRunTest, AMessageTextThatCannotBeSavedIsSaidSo) {
    const std::string locked = Make(folder_ + "locked.txt", {'o', 'l', 'd'});
    HANDLE held = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ProgramRun run;
    HWND page = OpenKindPage(run, "add_message_task", "TQVMessageTask");
    ASSERT_NE(page, nullptr);
    SendKeyText(GetDlgItem(page, IDC_MSG_TEXT), "Time to go home");
    real_input::ClickCentre(GetDlgItem(page, IDC_MSG_SAVE));
    HWND save = NextBox(run);
    ASSERT_NE(save, nullptr);
    HWND name = real_input::Descendant(save, 0x47C);  // the file name box
    ASSERT_NE(name, nullptr) << WindowTexts(save);
    SendKeyText(name, locked);
    real_input::ClickCentre(GetDlgItem(save, IDOK));
    HWND box = NextBox(run, save);
    ASSERT_NE(box, nullptr);
    if (WindowTexts(box).find("already exists") != std::string::npos) {
        real_input::ClickCentre(GetDlgItem(box, IDYES));
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box) && !IsWindow(save); }));
        box = NextBox(run);
        ASSERT_NE(box, nullptr);
    }
    EXPECT_EQ(BoxText(box), "The text is not saved: " + locked + " cannot be written.") << WindowTexts(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    CloseHandle(held);
    PostMessageA(page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
    // Read once the run is over: nothing of the program's (its file dialog included) has the
    // file open any more.
    std::ifstream in(locked, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

// The options' task-folder "Browse" asks the main window, whose folder dialog is titled
// "Choose a directory..."; cancelled, the box keeps its text.
TEST_F(WizardRunTest, TaskFolderBrowseAsksForADirectoryAndCancelKeepsTheFolder) {
    ProgramRun run;
    ASSERT_TRUE(run.Start("set_options"));
    HWND dialog = run.FindVisible("TQVOptions");
    ASSERT_NE(dialog, nullptr);
    HWND folderBox = real_input::Descendant(dialog, IDC_OPT_USER_FOLDER);
    HWND browse = real_input::Descendant(dialog, IDC_OPT_USER_BROWSE);
    ASSERT_NE(browse, nullptr);
    const std::string before = EditText(folderBox);
    PostMessageA(GetParent(browse), WM_COMMAND, MAKEWPARAM(IDC_OPT_USER_BROWSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(browse));
    HWND chooser = NextBox(run);
    ASSERT_NE(chooser, nullptr);
    const std::string texts = WindowTexts(chooser);
    EXPECT_NE(texts.find("Choose a directory..."), std::string::npos) << texts;
    PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(chooser); }));
    EXPECT_EQ(EditText(folderBox), before);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

// The drive picker's rows carry the picture of their drive's type.
TEST_F(WizardRunTest, DrivePickerRowsShowTheirDriveTypesPicture) {
    ProgramRun run;
    HWND page = OpenKindPage(run, "add_hddclean_task", "TQVClearTask");
    ASSERT_NE(page, nullptr);
    HWND select = VisibleDescendant(page, IDC_CL_SELECT_DRIVES);
    ASSERT_NE(select, nullptr);
    real_input::ClickCentre(select);
    HWND picker = run.FindVisible("TQVDrives");
    ASSERT_NE(picker, nullptr);
    HWND list = GetDlgItem(picker, IDC_DRV_LIST);
    EXPECT_NE(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
    const std::vector<ListRow> rows = ListViewRows(run.process.hProcess, list);
    ASSERT_FALSE(rows.empty());
    for (const ListRow& row : rows) {
        const std::size_t colon = row.text.rfind(":)");
        ASSERT_NE(colon, std::string::npos) << row.text;
        const std::string root = row.text.substr(colon - 1, 1) + ":\\";
        const UINT type = GetDriveTypeA(root.c_str());
        const int expected = type == DRIVE_REMOVABLE ? 1 : type == DRIVE_FIXED ? 2 : type == DRIVE_CDROM ? 0 : 3;
        EXPECT_EQ(row.image, expected) << row.text;
    }
    PostMessageA(picker, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

// A task opened for editing: its kind page's header says it is edited.
TEST_F(WizardRunTest, AnEditedTasksPageHeaderSaysEdit) {
    const struct {
        const char* name;
        int32_t kind;
        const char* pageClass;
        const char* header;
    } cases[] = {
        {"Picture", rec::KindWallpaper, "TQVWallpaperTask", "Edit Task: Change wallpaper"},
        {"Watch", rec::KindFindProcess, "TQVFindPrTask", "Edit Task: Find process"},
    };
    for (const auto& c : cases) {
        const std::string path = MakeTask(c.name, c.kind);
        ProgramRun run;
        ASSERT_TRUE(run.Start("\"" + path + "\""));
        HWND schedule = run.FindVisible("TQVDate");
        ASSERT_NE(schedule, nullptr) << c.name;
        real_input::ClickCentre(GetDlgItem(schedule, IDC_WIZ_NEXT));
        HWND page = run.FindVisible(c.pageClass);
        ASSERT_NE(page, nullptr) << c.name;
        char header[128] = {};
        GetWindowTextA(GetDlgItem(page, IDC_WIZ_HEADER), header, sizeof header);
        EXPECT_STREQ(header, c.header);
        PostMessageA(page, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.Ended()) << c.name;
    }
}

// A task file opened from outside the task folders and renamed there never touches the
// task index: the personal task of its old name keeps its value (switched off, its last
// run), and the new name gets none.
TEST_F(WizardRunTest, RenamingAFileOpenedFromOutsideTheTaskFoldersLeavesTheIndex) {
    const std::string oldName = "\xDC" "bung";  // "Uebung" with its umlaut, in the ANSI code page
    MakeTask(oldName, rec::KindSwitchOff);
    const char* indexKey = "Software\\Corvel Corporation\\Bellomiron\\Task";
    HKEY index = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, indexKey, &index), ERROR_SUCCESS);
    const char kept[] = "0\rStarted yesterday";
    RegSetValueExA(index, "\xFC" "bung", 0, REG_SZ, reinterpret_cast<const BYTE*>(kept), sizeof kept);
    RegCloseKey(index);
    const std::string outside = MakeFolder("outside");
    rec::TaskFile task{rec::TaskMainPacket(), *rec::EmptyKindPacket(rec::KindSwitchOff), {}};
    task.main.Kind = rec::KindSwitchOff;
    const std::vector<unsigned char> bytes = *rec::EncodeTaskFile(task);
    const std::string file = Make(outside + oldName + ".tsk", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    made_.push_back(outside + "Other.tsk");

    ProgramRun run;
    ASSERT_TRUE(run.Start("\"" + file + "\""));
    HWND schedule = run.FindVisible("TQVDate");
    ASSERT_NE(schedule, nullptr);
    HWND name = VisibleDescendant(schedule, IDC_NAME);
    ASSERT_NE(name, nullptr);
    SendKeyText(name, "Other");
    real_input::ClickCentre(GetDlgItem(schedule, IDC_WIZ_NEXT));
    HWND page = run.FindVisible("TQVSwitchTask");
    ASSERT_NE(page, nullptr);
    real_input::ClickCentre(GetDlgItem(page, IDC_WIZ_NEXT));
    EXPECT_TRUE(run.Ended());
    EXPECT_NE(GetFileAttributesA((outside + "Other.tsk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(testing_support::RegistryText(HKEY_CURRENT_USER, indexKey, "\xFC" "bung", "<none>"), kept);
    EXPECT_EQ(testing_support::RegistryText(HKEY_CURRENT_USER, indexKey, "other", "<none>"), "<none>");
}

// A command-mode run shows its title on the task bar: one button for the run.
TEST_F(WizardRunTest, ACommandModeRunShowsItsTitleOnTheTaskBar) {
    const std::string job = MakeTask("Job", rec::KindSwitchOff);
    const struct {
        std::string argument;
        const char* shownClass;
        const char* title;
    } cases[] = {
        {"add_message_task", "TQVDate", "Create New Task - Bellomiron"},
        {"set_options", "TQVOptions", "Options - Bellomiron"},
        {"\"" + job + "\"", "TQVDate", "Job - Bellomiron"},
    };
    for (const auto& c : cases) {
        ProgramRun run;
        ASSERT_TRUE(run.Start(c.argument));
        HWND shown = run.FindVisible(c.shownClass);
        ASSERT_NE(shown, nullptr) << c.argument;
        EXPECT_TRUE(WaitFor([&] { return TaskBarButtons(run.process.dwProcessId) == std::set<std::string>{c.title}; }))
            << c.argument;
        PostMessageA(shown, WM_CLOSE, 0, 0);
        EXPECT_TRUE(run.Ended()) << c.argument;
    }
}

// On the 9x family the options that need the NT family are off, the messenger's way of
// sending among them.
TEST_F(WizardRunTest, OnThe9xFamilyTheOptionsOfTheNtFamilyAreOff) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\pellucor.exe", &key), ERROR_SUCCESS);
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("win98"), 6);
    RegCloseKey(key);
    ProgramRun run;
    const bool started = run.Start("set_options");
    HWND dialog = started ? run.FindVisible("TQVOptions") : nullptr;
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\pellucor.exe");
    ASSERT_NE(dialog, nullptr);
    for (int id : {IDC_OPT_SENDVIA_LABEL, IDC_OPT_SENDVIA, IDC_OPT_POLICY, IDC_OPT_ADMIN, IDC_OPT_AUTOLOCK_ON,
                   IDC_OPT_LOCK_MINUTES, IDC_OPT_COMMON_FOLDER, IDC_OPT_COMMON_BROWSE}) {
        HWND control = real_input::Descendant(dialog, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(IsWindowEnabled(control)) << id;
    }
    EXPECT_TRUE(IsWindowEnabled(real_input::Descendant(dialog, IDC_OPT_USER_FOLDER)));
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

}  // namespace
