/*
 * Test scaffolding shared by the core tests. FakeAgent runs a window with the agent's class name
 * and caption on its own thread and records each link command it receives. CoreTest gives each
 * test its own folder tree, an empty task index and reset program state. Its UI port answers
 * message boxes, file and folder dialogs, shell opens and executes from fixture fields and records
 * each of them. Helpers write sample task files, set and read index values directly through the
 * registry, and read the task list view's item count, texts and check state.
 */
#include "core_fixture.h"

#include "about_box.h"
#include "control/control.hpp"
#include "forms.h"
#include "links/links.h"
#include "main_window.h"
#include "records/registry_names.h"
#include "records/records_registry.h"
#include "resource.h"
#include "task_list_view.h"
#include "testing/registry_text.h"

#include <commctrl.h>

#include <cstring>

namespace pelltest {
namespace {

// Deleted in both SetUp and TearDown, so each test starts with no index values.
constexpr const char* kIndexPath = "Software\\Corvel Corporation\\Bellomiron\\Task";

// Commands are recorded through the FakeAgent pointer kept in GWLP_USERDATA. Before that pointer
// is set, a link command is answered but not recorded. WM_CLOSE destroys the window, and
// WM_DESTROY ends the message loop in Run.
LRESULT CALLBACK FakeAgentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == links::WM_LINKCOMMAND) {
        auto* agent = reinterpret_cast<FakeAgent*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (agent != nullptr) agent->Record(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The forms are made once per process. A failing ASSERT_TRUE returns from this function before the
// flag is set, so the next test tries again.
void EnsureForms() {
    static bool created = false;
    if (created) return;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    ASSERT_TRUE(pell::CreateForm(pell::FormId::Main, pell::MainForm()));
    ASSERT_TRUE(pell::CreateForm(pell::FormId::About, pell::AboutForm()));
    created = true;
}

}  // namespace

// The constructor waits up to five seconds for the window to exist, so a command sent right after
// construction can find it.
FakeAgent::FakeAgent() {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_, 5000);
}

// The close is posted to the agent's own thread, which destroys the window there; its quit message
// ends Run, and the join then returns.
FakeAgent::~FakeAgent() {
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
    thread_.join();
    CloseHandle(ready_);
}

// The class and window are made on the agent's thread, so that thread's loop below dispatches
// every message sent to the window.
void FakeAgent::Run() {
    WNDCLASSA cls = {};
    cls.lpfnWndProc = FakeAgentProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = links::kAgentClass;
    RegisterClassA(&cls);
    window_ = CreateWindowA(links::kAgentClass, links::kAgentCaption, 0, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    // Set before the ready event so that, once the constructor returns, every command is recorded.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetEvent(ready_);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
}

// Record runs on the agent's thread while Commands and Clear run on the test's, so all three lock
// the mutex.
void FakeAgent::Record(int command, int argument) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.emplace_back(command, argument);
}

// Returns a copy, so the caller's list does not change as commands arrive.
std::vector<std::pair<int, int>> FakeAgent::Commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

void FakeAgent::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.clear();
}

// The folder tree is named after the process and the test, so no two tests share files.
void CoreTest::SetUp() {
    EnsureForms();
    const TaskFolderTree tree = MakeTaskFolderTree("pellucor_core_" + std::to_string(GetCurrentProcessId()) + "_" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    root_ = tree.root;
    personal_ = tree.personal;
    common_ = tree.common;
    RegDeleteKeyA(HKEY_CURRENT_USER, kIndexPath);

    pell::App& app = pell::TheApp();
    app.programState.clear();  // the start-up tick is the program's, not the tests'
    app.commandMode = false;
    app.editMode = false;
    app.editPath.clear();
    app.tasks.clear();
    app.displayList.clear();
    // Options start from their defaults, then get the fixture's folders, the "NT5" family and a
    // limit of 50 tasks.
    app.options = pell::ProgramOptions();
    app.options.osFamily = "NT5";
    app.options.personalFolder = personal_;
    app.options.commonFolder = common_;
    app.options.installFolder = root_;
    app.options.maxTasks = 50;
    app.optionsArea = pell::OptionsArea();
    app.wizardArea = pell::WizardArea();
    app.pageHandlers.clear();
    EnableWindow(pell::MainWindow(), TRUE);

    pell::UiPort& ui = pell::Ui();
    // Each box is recorded. Queued answers are used in order, and with none left a yes/no box gets
    // IDYES and any other box IDOK.
    ui.messageBox = [this](HWND, const std::string& text, UINT style) {
        boxes_.push_back({text, style});
        if (answers_.empty()) return (style & MB_YESNO) ? IDYES : IDOK;
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    };
    ui.fileDialog = [this](HWND, const std::string&, bool, const std::string&) { return nextFile_; };
    ui.browseFolder = [this](HWND, const std::string&) { return nextFolder_; };
    ui.shellOpen = [this](HWND, const std::string& verb, const std::string& target) {
        shellOpens_.emplace_back(verb, target);
    };
    ui.execute = [this](const std::string& file, const std::string& parameters, const std::string&) {
        executed_.push_back(file + (parameters.empty() ? "" : " " + parameters));
        return executeResult_;
    };
    // With the table empty, this clears whatever the list view kept from the previous test.
    pell::PrintAll();
}

// The table and list are emptied before the index key and folders go.
void CoreTest::TearDown() {
    pell::TheApp().tasks.clear();
    pell::PrintAll();
    RegDeleteKeyA(HKEY_CURRENT_USER, kIndexPath);
    RemoveTree(root_);
}

// A task run every day from 2005 at 9:05. Only a load-file kind receives the given path.
rec::TaskFile CoreTest::SampleTask(int32_t kind, const std::string& path) {
    rec::TaskFile file = TaskStartingOn(kind, rec::DateEveryDay, 2005);
    file.main.EveryN = 1;
    file.main.TimeOn = 1;
    file.main.TimeMode = 1;
    file.main.TimeHour = 9;
    file.main.TimeMinute = 5;
    if (auto* load = std::get_if<rec::LoadFileTaskRecord>(&file.kind)) std::strcpy(load->FilePath, path.c_str());
    return file;
}

// Returns the encoded bytes, so a test can compare them with what the program wrote.
std::vector<unsigned char> CoreTest::WriteTask(const std::string& folder, const std::string& name, int32_t kind,
                                               int startDay, int startMonth, int startYear) {
    rec::TaskFile file = SampleTask(kind);
    file.main.StartDay = startDay;
    file.main.StartMonth = startMonth;
    file.main.StartYear = startYear;
    const std::vector<unsigned char> bytes = *rec::EncodeTaskFile(file);
    WriteFileBytes(folder + name + ".tsk", bytes);
    return bytes;
}

void CoreTest::SetIndexValue(const std::string& name, const std::string& value) {
    HKEY key;
    // RegCreateKeyA opens the key, or creates it after SetUp deleted it.
    RegCreateKeyA(HKEY_CURRENT_USER, kIndexPath, &key);
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

std::string CoreTest::IndexValue(const std::string& name) {
    return testing_support::RegistryText(HKEY_CURRENT_USER, kIndexPath, name.c_str(), "<none>");
}

std::vector<std::string> CoreTest::IndexValueNames() {
    std::vector<std::string> names;
    HKEY key;
    if (RegOpenKeyA(HKEY_CURRENT_USER, kIndexPath, &key) != ERROR_SUCCESS) return names;
    char name[400];
    // size is reset on each pass because RegEnumValueA writes the name's length back into it.
    // Enumeration stops at the first failure, including a name too long for the buffer.
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof(name);
        if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}

int CoreTest::ListCount() { return static_cast<int>(SendMessageA(pell::TaskListView(), LVM_GETITEMCOUNT, 0, 0)); }

std::string CoreTest::ListText(int item, int column) {
    char text[300] = {};
    LVITEMA cell = {};
    cell.iSubItem = column;
    cell.pszText = text;
    cell.cchTextMax = sizeof(text);
    SendMessageA(pell::TaskListView(), LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&cell));
    return text;
}

bool CoreTest::ListChecked(int item) {
    const UINT state = static_cast<UINT>(SendMessageA(pell::TaskListView(), LVM_GETITEMSTATE, item, LVIS_STATEIMAGEMASK));
    // The state image index sits in bits 12 to 15; in a checkbox list view, 2 means checked and 1
    // unchecked.
    return (state >> 12) == 2;
}

void CoreTest::SelectTask(const std::string& name) {
    for (int item = 0; item < ListCount(); ++item) {
        // Items read "N. name" with N one-based, so item 0 for "Backup" reads "1. Backup".
        if (ListText(item, 0) == std::to_string(item + 1) + ". " + name) {
            pell::SelectTaskItem(item);
            return;
        }
    }
    ADD_FAILURE() << "no list item for " << name;
}

// Delivers every message waiting on this thread's queue, including those for the main window,
// without blocking.
void CoreTest::Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The folder must end in a backslash, since "*" is appended directly; subfolders are left out.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

}  // namespace pelltest
