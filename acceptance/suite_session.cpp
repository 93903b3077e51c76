/*
 * Prepares and drives the suite's session with real input. The profile that the agent, main
 * program and messenger read at start is written first: port, messenger settings, one phrase and
 * the tray options. Then the agent is started from the install folder, followed by the main
 * program, and the new-task wizard is walked through. PrepareProfile has to come before
 * StartSuite, so the programs start with these values. OpenChooser needs the main window on
 * screen. FillSchedulePage waits for the schedule window that the chooser's Next button brings up.
 * Times come from Later, which wraps at midnight.
 */
#include "suite_session.h"

#include "desktop_input.h"

#include "links/links.h"
#include "messenger/messenger_constants.h"
#include "messenger/settings_record.h"
#include "pellucor/resource.h"
#include "pellucor/wizard_ids.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "records/settings_record.h"
#include "testing/real_input.h"

#include <commctrl.h>
#include <shlobj.h>
#include <tlhelp32.h>

namespace acceptance {

namespace {

// A key that cannot be created or opened leaves the value unwritten, and nothing is reported.
void SetRegistry(HKEY root, const char* key, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS) return;
    RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(handle);
}

}  // namespace

// The first character of kOptionsKey is skipped by + 1. size leaves one byte spare, so the
// zero-filled buffer stays terminated. A missing key or value gives "", which StartSuite treats as
// failure.
std::string InstallFolder() {
    char folder[MAX_PATH] = {};
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, rec::reg::kOptionsKey + 1, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD size = sizeof folder - 1;
        RegQueryValueExA(key, "[installpath]", nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &size);
        RegCloseKey(key);
    }
    return folder;
}

// Built from the user's documents folder. The path ends with a backslash, so callers append
// "<name>.tsk" directly.
std::string TaskFolder() {
    char personal[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, personal);
    return std::string(personal) + "\\My Task\\";
}

// Compares the bare executable name, ignoring case, with every process in the snapshot, so any
// process of that name counts.
bool Running(const char* exe) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
        found = lstrcmpiA(entry.szExeFile, exe) == 0;
    CloseHandle(snapshot);
    return found;
}

// file is appended directly to folder, so folder is expected to end with a separator. The quotes
// keep a path with spaces whole. The working directory is the install folder. Both handles are
// closed at once, and the process is not waited on.
bool StartProgram(const std::string& folder, const std::string& file) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::string line = "\"" + folder + file + "\"";
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

// Set in this process, so the programs started later inherit it. For port 40000, the variable
// carries 40001 and the options hold 40000, the pair that SetUpTestSuite binds its peer to.
void PrepareProfile(uint16_t port, bool trayExtras) {
    SetEnvironmentVariableA("FERNWHIT_LOOPBACK", (std::string(kMessengerIp) + ";" + std::to_string(port + 1)).c_str());
    const DWORD portValue = port;
    SetRegistry(HKEY_CURRENT_USER, rec::reg::kOptionsKey + 1, rec::reg::kTcpIpValue, REG_DWORD, &portValue,
                sizeof portValue);
    messenger::MessengerSettingsRecord settings = messenger::FirstRunSettings();
    messenger::SetFieldText(settings.UserName, kUserName);
    const messenger::SettingsImage image = messenger::StoredImage(settings);
    SetRegistry(HKEY_CURRENT_USER, messenger::kOptionsKey + 1, messenger::kSettingsValue, REG_BINARY, image.data(),
                static_cast<DWORD>(image.size()));
    const std::string phrase = std::string(kPeerIp) + " " + kPhrase;
    // The phrase is stored as a value name of the form "<peer ip> <phrase>". Its data is an empty
    // string, and size 1 writes just the terminating zero.
    SetRegistry(HKEY_CURRENT_USER, messenger::kPhrasesKey + 1, phrase.c_str(), REG_SZ, "", 1);
    rec::SettingsRecord options = rec::DefaultSettingsRecord();
    // trayExtras decides whether the tray menu shows the messages and phrases entries. That
    // changes how many Up presses from the bottom reach a given item.
    options.TrayMenuFlags[rec::TrayShowMessages] = trayExtras ? 1 : 0;
    options.TrayMenuFlags[rec::TrayShowPhrases] = trayExtras ? 1 : 0;
    options.ShowSplash = 0;
    rec::SaveSettingsRecord(options);
}

// The main program starts only once the agent's window exists. The main window gets 20 s, twice
// the default wait.
bool StartSuite() {
    const std::string install = InstallFolder();
    if (install.empty() || !StartProgram(install, kAgentFile)) return false;
    if (!WaitUntil([] { return FindWindowA(links::kAgentClass, links::kAgentCaption) != nullptr; })) return false;
    if (!StartProgram(install, links::kMainProgramFile)) return false;
    return WaitForWindow(links::kMainClass, 20000, links::kMainCaption) != nullptr;
}

HWND MainWindow() { return FindWindowA(links::kMainClass, links::kMainCaption); }
HWND TaskList() { return GetDlgItem(MainWindow(), IDC_TASK_LIST); }

// Adds seconds to the time of day modulo one day and keeps the date as it is; e.g. 23:59:50 plus
// 30 gives 00:00:20.
SYSTEMTIME Later(int seconds) {
    SYSTEMTIME time;
    GetLocalTime(&time);
    const int ofDay = (time.wHour * 3600 + time.wMinute * 60 + time.wSecond + seconds) % 86400;
    time.wHour = static_cast<WORD>(ofDay / 3600);
    time.wMinute = static_cast<WORD>(ofDay / 60 % 60);
    time.wSecond = static_cast<WORD>(ofDay % 60);
    return time;
}

// The click near the tab control's top-left corner selects the first tab. Each Right arrow then
// moves one tab, so tab is a zero-based index.
void OpenTab(HWND form, int tab) {
    RECT r = {};
    GetWindowRect(Control(form, IDC_WIZ_TABS), &r);
    ClickAt(r.left + 12, r.top + 8);
    for (int i = 0; i < tab; ++i) Press(VK_RIGHT);
}

// The click near the task list's bottom-right corner brings the main window to the front before
// Ctrl+N, so that the chord reaches it.
HWND OpenChooser(int chooserItem) {
    RECT list = {};
    GetWindowRect(TaskList(), &list);
    ClickAt(list.right - 30, list.bottom - 30);
    Chord({VK_CONTROL, 'N'});
    HWND chooser = WaitForWindow("TQVNewTask");
    if (chooser == nullptr) return nullptr;
    HWND kinds = Control(chooser, IDC_KIND_LIST);
    RECT r = {};
    GetWindowRect(kinds, &r);
    ClickAt(r.right - 12, r.bottom - 12);  // empty space: focus only
    // Keys typed before the click has moved the focus go elsewhere; each arrow is pressed
    // once the one before it has moved the selection.
    const DWORD thread = GetWindowThreadProcessId(kinds, nullptr);
    WaitUntil([&] {
        GUITHREADINFO info{sizeof info};
        return GetGUIThreadInfo(thread, &info) && info.hwndFocus == kinds;
    });
    const auto selected = [kinds] {
        return static_cast<int>(SendMessageA(kinds, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    };
    // Home selects item 0, and each Right moves one item, so chooserItem is counted from the first
    // kind. A wait that runs out after 3 s still lets the next press go.
    Press(VK_HOME);
    WaitUntil([&] { return selected() == 0; }, 3000);
    for (int i = 0; i < chooserItem; ++i) {
        Press(VK_RIGHT);
        WaitUntil([&] { return selected() == i + 1; }, 3000);
    }
    return chooser;
}

// The time fields get plain decimal numbers without zero padding. With next false the page stays
// open, as the tour needs for its picture.
bool FillSchedulePage(const std::string& name, const SYSTEMTIME& due, bool next) {
    HWND date = WaitForWindow("TQVDate");
    if (date == nullptr) return false;
    Retype(Control(date, IDC_NAME), name);
    OpenTab(date, kTimeTab);
    Click(Control(date, IDC_TIME_EXACT));
    Retype(Control(date, IDC_EXACT_HOUR), std::to_string(due.wHour));
    Retype(Control(date, IDC_EXACT_MINUTE), std::to_string(due.wMinute));
    Retype(Control(date, IDC_EXACT_SECOND), std::to_string(due.wSecond));
    if (next) Click(Control(date, IDC_WIZ_NEXT));
    return true;
}

// Right-clicks 10 px inside the taskbar's right edge, halfway up. "#32768" is the system's menu
// window class. Waiting for the menu to come to the front lets the arrow keys that follow reach
// it.
HWND OpenTrayMenu() {
    HWND tray = VisibleWindow("Shell_TrayWnd");
    if (tray == nullptr) return nullptr;
    RECT r = {};
    GetWindowRect(tray, &r);
    ClickAt(r.right - 10, (r.top + r.bottom) / 2, true);
    HWND menu = WaitForWindow("#32768");
    if (menu != nullptr) real_input::WaitForForegroundOf(menu);
    return menu;
}

// Only direct children of top are searched, unlike Control, and the caption must equal the
// button's text exactly.
HWND Button(HWND top, const std::string& caption) {
    HWND found = nullptr;
    for (HWND child = FindWindowExA(top, nullptr, "Button", nullptr); child && !found;
         child = FindWindowExA(top, child, "Button", nullptr))
        if (Text(child) == caption && IsWindowVisible(child)) found = child;
    return found;
}

}  // namespace acceptance
