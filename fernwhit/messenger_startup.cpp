/*
 * Starts the messenger as a single instance and then runs its message loop. It creates the hidden
 * window, finds the data and install folders, and reads the language and port. Next it builds the
 * host and then the core, because the core is given the host, and applies the loopback setting
 * before the network opens so that setting's own address is kept. After the rich edit library, the
 * network, the users block, the timer and the address book are ready, the loop runs until
 * CleanUpMessenger posts the quit message. CleanUpMessenger saves and releases everything once,
 * and the hidden window's procedure routes socket notices, agent links and users-pass events.
 */
#include "messenger_startup.h"

#include "control/control.hpp"
#include "links/links.h"
#include "messenger_agent_link.h"
#include "messenger_host.h"
#include "messenger_network.h"
#include "messenger_users.h"
#include "messenger_window_hooks.h"
#include "records/registry_names.h"
#include "window/messenger_window.h"
#include "window/messenger_language.h"
#include "window/user_images.h"

#include <chrono>

namespace fernwhit {

namespace {

// Taken with the window lookup: two messengers started at once both miss the window.
constexpr const char kInstanceMutex[] = "Fernwhit messenger instance";
// Appended to the AppData folder on the NT family.
constexpr const char kDataSubfolder[] = "Corvel Corp\\Fernwhit\\";
// Appended to the install folder taken from the options.
constexpr const char kOwnDataFolder[] = "Fernwhit\\";
constexpr UINT kTickMilliseconds = 500;
// With 500 ms ticks, every 8th tick means every 4 seconds.
constexpr unsigned kOwnAddressTicks = 8;  // the own addresses are read again this often

// Example: "C:\\Data" becomes "C:\\Data\\", and an empty folder becomes "\\".
std::string WithBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

std::string CurrentFolder() {
    char buffer[MAX_PATH] = {};
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
    // On success n is the length without the terminator. n of MAX_PATH or more means the buffer
    // was too small, so the result is just "\\".
    return WithBackslash(n > 0 && n < MAX_PATH ? std::string(buffer, n) : std::string());
}

// Also false when the version query fails.
bool IsNtFamily() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The AppData folder from the shell when the registry lacks it; bound at run time.
std::string ShellAppDataFolder() {
    HMODULE shell = LoadLibraryA("shell32.dll");
    if (!shell) return {};
    using GetFolder = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    auto get = reinterpret_cast<GetFolder>(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetFolderPathA")));
    char path[MAX_PATH] = {};
    std::string folder;
    // A result of 0 means success. On failure the folder stays empty.
    if (get && get(nullptr, 0x001A /* CSIDL_APPDATA */, nullptr, 0, path) == 0) folder = path;
    FreeLibrary(shell);
    return folder;
}

// Order of choice: on the NT family, AppData (from the registry, else from the shell) plus the
// maker's subfolder. Otherwise, or when there is no AppData, the install value plus the own
// subfolder, using the current folder when that value is empty. With no install value at all, the
// current folder itself is used. The result always ends with a backslash.
std::string FindDataFolder() {
    std::string folder;
    if (IsNtFamily()) {
        std::string appData;
        {
            ctl::RegKey shell(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey, false);
            appData = shell.ReadString("AppData");
        }
        if (appData.empty()) appData = ShellAppDataFolder();
        if (!appData.empty()) folder = WithBackslash(appData) + kDataSubfolder;
    }
    if (folder.empty()) {
        ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, false);
        if (options.Has(rec::reg::kInstallDirValue)) {
            const std::string dir = options.ReadString(rec::reg::kInstallDirValue);
            folder = (dir.empty() ? CurrentFolder() : WithBackslash(dir)) + kOwnDataFolder;
        } else {
            folder = CurrentFolder();
        }
    }
    // Every missing level, not only the last: on a fresh profile the maker's folder is
    // missing too, and nothing of the inbox or the log could be written.
    const DWORD a = GetFileAttributesA(folder.c_str());
    // Drops the trailing backslash before making the directory.
    if (a == INVALID_FILE_ATTRIBUTES) ctl_MakeDir(folder.substr(0, folder.size() - 1).c_str());
    return folder;
}

std::string FindBaseFolder() {
    ctl::RegKey machine(HKEY_LOCAL_MACHINE, rec::reg::kMachineOptionsKey, false);
    const std::string path = machine.ReadString(rec::reg::kInstallPathValue);
    // A path shorter than 3 characters (empty, or "C:") falls back to the current folder.
    return path.size() < 3 ? CurrentFolder() : WithBackslash(path);
}

// Defaults are set before the key is checked, so a missing key still leaves them in place. A port
// outside 1 to 65535 keeps the default.
void ReadLanguageAndPort(MessengerState& state) {
    ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, false);
    state.language = rec::reg::kDefaultLanguage;
    state.port = static_cast<uint16_t>(rec::reg::kDefaultTcpPort);
    if (!options) return;
    if (options.Has(rec::reg::kLanguageValue)) {
        const std::string language = options.ReadString(rec::reg::kLanguageValue);
        if (!language.empty()) state.language = language;
    }
    if (options.Has(rec::reg::kTcpIpValue)) {
        const int32_t port = options.ReadInteger(rec::reg::kTcpIpValue);
        if (port > 0 && port < 65536) state.port = static_cast<uint16_t>(port);
    }
}

void TellAgentFailed(const MessengerState& state, links::MessengerFailure failure) {
    // Posts only when an agent window was found at start. The failure code goes in lParam.
    if (state.agent) PostMessageA(state.agent, links::WM_LINKCOMMAND, links::CmdMessengerFailed, failure);
}

// A timer without a window, so the callback reaches the state through Messenger(). It stops
// working once cleanup has run or the timer is cleared.
void CALLBACK MessengerTick(HWND, UINT, UINT_PTR, DWORD) {
    MessengerState& state = Messenger();
    if (state.timer == kNoTimer || state.cleanedUp || !state.core) return;
    // Windows 95 and 98 tell a program of no address change: the addresses are read
    // again every few seconds instead.
    if (++state.addressTicks % kOwnAddressTicks == 0) ReadOwnAddressesAgain(state);
    state.core->Tick();
}

// Mixes the performance counter, the process id shifted into the upper 32 bits, and the clock, so
// two messengers started at the same moment get different seeds.
uint64_t RandomSeed() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<uint64_t>(counter.QuadPart) ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

bool RegisterHiddenClass(HINSTANCE instance) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_CLASSDC | CS_PARENTDC;
    wc.lpfnWndProc = MessengerWindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = links::kMessengerClass;
    return RegisterClassExA(&wc) != 0;
}

// The 5-second limit and SMTO_ABORTIFHUNG keep this process from hanging on a stuck instance.
void ShowOtherInstance() {
    if (HWND other = FindWindowA(links::kMessengerClass, links::kMessengerCaption)) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(other, links::WM_LINKCOMMAND, links::CmdShowMessenger, 0, SMTO_ABORTIFHUNG, 5000, &result);
    }
}

}  // namespace

MessengerState& Messenger() {
    // Constructed on the first call, so every caller shares one record.
    static MessengerState state;
    return state;
}

int StartMessenger(HINSTANCE instance) {
    MessengerState& state = Messenger();
    state.instance = instance;
    // The window check finds a running messenger, and the mutex below catches one that is still
    // starting. Both cases exit with 0.
    if (FindWindowA(links::kMessengerClass, links::kMessengerCaption)) {
        ShowOtherInstance();
        return 0;
    }
    HANDLE instanceMutex = CreateMutexA(nullptr, FALSE, kInstanceMutex);
    if (instanceMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        // The other one is starting: give its window a moment to appear.
        for (int i = 0; i < 40 && !FindWindowA(links::kMessengerClass, links::kMessengerCaption); ++i) Sleep(50);
        ShowOtherInstance();
        CloseHandle(instanceMutex);
        return 0;
    }

    RegisterHiddenClass(instance);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - 10) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - 10) / 2;
    // A 10×10 window centred on the screen that is never shown. It receives socket notices, agent
    // links and users-pass events.
    state.hidden = CreateWindowExA(WS_EX_APPWINDOW, links::kMessengerClass, links::kMessengerCaption, 0, x, y, 10, 10,
                                   nullptr, nullptr, instance, nullptr);
    // Looked up once. An agent that starts later stays unknown to this instance.
    state.agent = FindWindowA(links::kAgentClass, links::kAgentCaption);
    state.dataFolder = FindDataFolder();
    state.baseFolder = FindBaseFolder();
    ReadLanguageAndPort(state);
    std::string languageRefusal;
    {
        ctl::Language language{state.language, {}};
        // May change the language name. The refusal text is kept until the log and inbox can take
        // it.
        languageRefusal = LoadMessengerLanguage(state.baseFolder, language);
        state.language = language.name;
        state.languageText = std::move(language.text);
    }

    // The host comes first because the core is built on it.
    state.host = MakeWindowsHost(state);
    state.core = std::make_unique<MessengerCore>(*state.host, RandomSeed());
    // Must run after the core exists, because it writes core->ownAddress, and before OpenNetwork.
    ReadLoopbackSetting(state);

    char system[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryA(system, MAX_PATH);
    // Loaded by full path from the system folder. Exit code 1 means no rich edit and 2 means no
    // network.
    state.richEdit = n > 0 && n < MAX_PATH ? LoadLibraryA((std::string(system, n) + "\\RICHED32.DLL").c_str()) : nullptr;
    if (!state.richEdit) {
        TellAgentFailed(state, links::MessengerNoRichEdit);
        return 1;
    }
    if (!OpenNetwork(state)) {
        TellAgentFailed(state, links::MessengerNoNetwork);
        return 2;
    }
    state.images = CreateUserImages();
    OpenUsersOnlineBlock(state);
    // A timer without a window: ticks go to MessengerTick rather than to a window procedure.
    state.timer = SetTimer(nullptr, 0, kTickMilliseconds, MessengerTick);

    MessengerCore& core = *state.core;
    LoadAddressBook(state.keys, core.options, state.addressList, core.blockList, GetSystemMetrics(SM_CXSCREEN),
                    GetSystemMetrics(SM_CYSCREEN));
    core.confirmCountdown = 0;
    core.ResetUsers();
    SetStatusBarText(state, 3, " " + state.host->Text(text::kUsersOnline));
    StartUsersThread(state);
    core.presenceCounter = 50;
    state.heldEntries.clear();
    // A language refusal is logged and added as a failure entry addressed to all users.
    if (!languageRefusal.empty()) {
        WriteDebugLog(state, languageRefusal);
        InboxEntry notice;
        notice.text = languageRefusal;
        notice.addressee = messenger::kAllUsersWord;
        notice.kind = EntryKind::Failure;
        AddInboxEntry(state, notice);
    }
    state.accelerators = CreateMessengerAccelerators();
    // With an agent present, the window opens only when the agent sends CmdShowMessenger.
    if (!state.agent) CreateMessengerWindow(state);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Handled messages, such as accelerators, skip translation and dispatch.
        if (PreTranslateMessengerMessage(state.ui, state.accelerators, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Returns at once if WM_DESTROY has already run the cleanup.
    CleanUpMessenger(state);
    if (state.hidden && IsWindow(state.hidden)) DestroyWindow(state.hidden);
    UnregisterClassA(links::kMessengerClass, instance);
    if (instanceMutex) CloseHandle(instanceMutex);
    return 0;
}

void CleanUpMessenger(MessengerState& state) {
    // cleanedUp is set first, so a reentrant WM_DESTROY from the window teardown returns at once.
    if (state.cleanedUp || !state.core) return;
    state.cleanedUp = true;
    MessengerCore& core = *state.core;
    SaveWindowFilesForExit(state);
    SaveMessengerOptions(state.keys, core.options);
    // Read before DestroyMessengerWindow removes the box.
    const std::string boxText = state.window ? AddressBoxText(state) : std::string();
    SaveAddressBook(state.keys, core.options.settings, state.addressList, boxText);
    DestroyMessengerWindow(state);
    if (state.timer != kNoTimer) KillTimer(nullptr, state.timer);
    state.timer = kNoTimer;
    // Freed only after the window that uses the rich edit controls is destroyed.
    if (state.richEdit) FreeLibrary(state.richEdit);
    state.richEdit = nullptr;
    CloseNetwork(state);
    state.heldEntries.clear();
    // Runs after the timer and the sockets are gone, so no new pass is requested while it waits.
    WaitForUsersThread(state);
    CloseUsersOnlineBlock(state);
    if (state.images) ImageList_Destroy(state.images);
    state.images = nullptr;
    if (state.accelerators) DestroyAcceleratorTable(state.accelerators);
    state.accelerators = nullptr;
    // Without its network and timer the messenger has nothing left to do.
    PostQuitMessage(0);
}

LRESULT CALLBACK MessengerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Default processing comes first. The returned result is always DefWindowProc's, whatever is
    // handled below.
    const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
    MessengerState& state = Messenger();
    // False after cleanup, so late agent requests and socket notices are ignored.
    const bool running = state.timer != kNoTimer && !state.cleanedUp && state.core;
    switch (message) {
        case WM_DESTROY: CleanUpMessenger(state); break;
        case links::WM_LINKCOMMAND:
            if (!running) break;
            if (static_cast<int32_t>(wParam) == links::CmdOptionsToMessenger) {
                MessengerCore& core = *state.core;
                // Reloads the options from the registry, updates the own record and the window,
                // then republishes the users list.
                LoadMessengerOptions(state.keys, core.options, core.blockList);
                core.RefreshOwnRecord();
                ApplyOptionsToWindow(state);
                StartUsersThread(state);
            } else if (static_cast<int32_t>(wParam) == links::CmdShowMessenger) {
                CreateMessengerWindow(state);
            }
            break;
        case links::WM_LINKREQUEST:
            if (running) HandleAgentRequest(state, wParam);
            break;
        case WM_SOCKETNOTIFY:
            // FD_READ with no error code in the high word.
            if (running && lParam == FD_READ) ReceivePacket(state);
            break;
        // Handled even when not running, so a finished pass's thread handle is still closed.
        case WM_USERSPUBLISHED: OnUsersPublished(state); break;
        case WM_TIMER:
            // Only the owed users-pass timer is handled here. The main tick is a callback, not a
            // WM_TIMER to this window.
            if (wParam == kUsersPassTimerId) OnUsersPassTimer(state);
            break;
        default: break;
    }
    return result;
}

}  // namespace fernwhit
