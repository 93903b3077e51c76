/*
 * Creates the agent's window and routes everything that reaches it: tray icon clicks, menu
 * commands, global hot keys, link commands and delivered messages from the other programs,
 * owner-drawn menu pictures and the core's notices. Commands and hot keys are never acted on
 * inside the open tray menu; the menu is ended and the action is queued through AfterTrayMenu.
 * WM_CLOSE, when closing is allowed, and a session end both lead to QuitAgent, which tears down
 * links, tray and hot keys, saves the performance switch, stops the core and ends the process.
 */
#include "agent_window.h"

#include "agent_core_bridge.h"
#include "agent_ids.h"
#include "agent_links.h"
#include "agent_options.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "agent_ui_hooks.h"
#include "hot_keys.h"
#include "tray_menu.h"
#include "links/links.h"

#include <cstring>

namespace agent {

namespace {

constexpr int kWindowWidth = 572;
constexpr int kWindowHeight = 450;
constexpr UINT kFixedModifiers = MOD_CONTROL | MOD_ALT;

using MainProcFn = int(__stdcall*)();

// The program's own folder becomes its working folder; a path with no backslash gets an empty one.
void ExecuteUserPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    ctl_ExecuteFile(path.c_str(), "", folder.c_str(), SW_SHOWNORMAL);
}

// Only numbers in 0–24, 1001–1005 and 2001–2007 from another program reach the log; any other
// number is dropped.
bool IsKnownLogNumber(LPARAM number) {
    return (number >= 0 && number <= 24) || (number >= 1001 && number <= 1005) || (number >= 2001 && number <= 2007);
}

// A busy cleaner is logged instead of started, and a library that fails to load is logged as 22.
// The library is freed once MainProc returns, and also when MainProc is absent.
void RunInteractiveCleaner(AgentState& state) {
    if (core::CleanerBusy()) {
        core::WriteLog(state, "Dunvesta", 1002, "");
        return;
    }
    HMODULE cleaner = core::LoadCleaner();
    if (cleaner == nullptr) {
        core::WriteLog(state, "", 22, "");
        return;
    }
    auto mainProc = reinterpret_cast<MainProcFn>(reinterpret_cast<void*>(GetProcAddress(cleaner, "MainProc")));
    // Runs the cleaner window's own loop; our timer and this procedure keep being served.
    if (mainProc != nullptr) mainProc();
    core::FreeCleaner();
}

void TogglePerfomance(AgentState& state) {
    state.perfomance = !state.perfomance;
    // The icon is changed in place (removing it first only makes it flicker).
    ui::UpdateTrayIcon();
    ui::DestroyTrayMenu();
    ui::RebuildTrayMenu();
}

// SC_MONITORPOWER takes 1 for low power and -1 for on. The flag flips before the send, so the
// first use lowers the power.
void ToggleMonitorPower(AgentState& state) {
    Sleep(300);
    state.monitorLow = !state.monitorLow;
    SendMessageA(GetDesktopWindow(), WM_SYSCOMMAND, SC_MONITORPOWER, state.monitorLow ? 1 : -1);
}

// control carries out the action, given the family text and the Windows folder.
void RunShutDownAction(const AgentState& state, unsigned char action) {
    ctl_ShutDown(0, action, ctl::Lp(state.osFamily).get(), ctl::Lp(state.windowsFolder).get());
}

void ChooseWallpaper(AgentState& state) {
    NotifyMainProgram(state, links::CmdChooseWallpaper, 0, links::kVerbChooseWallpaper);
}

// The target comes from the record: 0 main program, 1 messenger, 2 cleaner, 3 wallpaper, 4 main
// options, 5 the other program's path; any other value does nothing. The cleaner is posted as
// WM_COMMAND rather than called, so it waits until the tray menu has closed, like every command.
void RunDoubleClickTarget(AgentState& state) {
    switch (state.options.Int(opt::TrayDoubleClickTarget)) {
    case 0: StartMainProgram(state); break;
    case 1: ShowMessenger(state); break;
    case 2: PostMessageA(state.window, WM_COMMAND, ids::kCleaner, 0); break;
    case 3: ChooseWallpaper(state); break;
    case 4: OpenMainOptions(state); break;
    case 5: ExecuteUserPath(state.options.Text(opt::OtherProgramPath, 261)); break;
    default: break;
    }
}

// A double click acts only while its option byte is on; releasing the right button opens the menu.
void OnTrayCallback(AgentState& state, LPARAM event) {
    if (event == WM_LBUTTONDBLCLK && state.options.Byte(opt::TrayDoubleClickOn) != 0) {
        RunDoubleClickTarget(state);
    } else if (event == WM_RBUTTONUP) {
        ui::TrackTrayMenu();
    }
}

// Nothing runs when the value is absent. The key is closed before the task runs.
void RunTaskFromExecuteValue(AgentState& state) {
    std::string name;
    {
        ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, false);
        if (!options.Has(rec::reg::kExecuteTaskValue)) return;
        name = options.ReadString(rec::reg::kExecuteTaskValue);
    }
    core::RunTaskNow(state, name);
}

void OnOptionsChanged(AgentState& state) {
    // Loading the options changes the icon in place, or removes it when they hide it.
    const bool firstOptions = !state.settingsFound;
    LoadAgentOptions(state);
    // The core takes in the new options before the tray menu is rebuilt from them.
    core::OnOptionsLoaded(state);
    // The first options stored (the agent ran on its defaults so far): the messenger
    // starts now when they ask for it, as it would have at start-up.
    if (firstOptions && state.settingsFound) StartMessengerProgram(state);
    ui::DestroyTrayMenu();
    ui::RebuildTrayMenu();
    // The messenger, when its window exists, is told of the change too.
    HWND messenger = FindMessengerWindow();
    if (messenger != nullptr) PostMessageA(messenger, links::WM_LINKCOMMAND, links::CmdOptionsToMessenger, 0);
}

// Codes outside the messenger's range are ignored. Each known code is logged as 13 plus the code,
// and every code except inbox-not-saved also closes the messenger.
void OnMessengerFailed(AgentState& state, LPARAM failure) {
    if (failure < links::MessengerNoRichEdit || failure > links::MessengerInboxNotSaved) return;
    core::WriteLog(state, core::kMessengerSection, static_cast<std::int32_t>(13 + failure), "");
    if (failure != links::MessengerInboxNotSaved) CloseMessenger(state);
}

// The messenger's options notice is handled exactly like the agent's own options change.
void OnLinkCommand(AgentState& state, WPARAM command, LPARAM argument) {
    switch (command) {
    case links::CmdOptionsToMessenger:
    case links::CmdOptionsChanged: OnOptionsChanged(state); break;
    case links::CmdReloadTasks: core::ReloadTasksIfIdle(state); break;
    case links::CmdRunTaskNow: RunTaskFromExecuteValue(state); break;
    case links::CmdTaskStatesChanged: core::ReadTaskStates(state); break;
    case links::CmdRunCleaner: PostMessageA(state.window, WM_COMMAND, ids::kCleaner, 0); break;
    case links::CmdShowMessenger: ShowMessenger(state); break;
    case links::CmdMessengerFailed: OnMessengerFailed(state, argument); break;
    case links::CmdLogSystemEvent:
        if (IsKnownLogNumber(argument)) core::WriteLog(state, "System", static_cast<std::int32_t>(argument), "");
        break;
    // A backup report comes through the backup library's own channel (report_channel.h):
    // an address posted here may come from any process and is never read.
    case links::CmdUsersChanged: ui::RefreshUsersOnline(); break;
    case links::CmdWorkerEnded:
        // A worker-ended notice counts only when its argument is the expected tag.
        if (argument == links::kWorkerEndedTag) core::OnWorkerEnded(state);
        break;
    default: break;
    }
}

// The block is read only when the announced size equals the known block size.
void OnLinkDeliver(WPARAM size) {
    if (size != links::kMessageBlockSize) return;
    IncomingMessage message;
    if (ReadIncomingMessage(message)) ui::ShowIncomingMessage(message.lines, message.sender);
}

// The user items as the current menu lists them.
void RunUserItem(int number) {
    // Numbers are 1-based into the current list; zero or any number past its end does nothing.
    const std::vector<tray::UserItem>& items = tray::UserItems();
    if (number < 1 || static_cast<std::size_t>(number) > items.size()) return;
    const std::string path = items[number - 1].path;
    ExecuteUserPath(path);
}

// Id ranges are checked before the fixed ids. Add-task ids map to kinds, with kAddTaskFirst giving
// kind 1. Run-task ids give a 0-based task index, and user-item ids a 1-based number. Phrase ids
// go to the messenger only while it is available.
void OnMenuCommand(AgentState& state, int id) {
    if (id >= ids::kAddTaskFirst && id <= ids::kAddTaskLast) return StartAddTask(state, id - ids::kAddTaskFirst + 1);
    if (id >= ids::kRunTaskFirst && id <= ids::kRunTaskLast) {
        const std::string name = core::TaskNameAt(state, id - ids::kRunTaskFirst);
        if (!name.empty()) core::RunTaskNow(state, name);
        return;
    }
    if (id >= ids::kUserItemFirst && id <= ids::kUserItemLast) return RunUserItem(id - (ids::kUserItemFirst - 1));
    if (id >= ids::kPhraseFirst && id <= ids::kPhraseLast) {
        if (state.messengerAvailable) SendPhraseToMessenger(ui::TrayMenu(), id);
        return;
    }
    switch (id) {
    case ids::kHelp: OpenHelpFile(state); break;
    // QuitAgent ends with ExitProcess and never returns here.
    case ids::kQuit: QuitAgent(state);
    case ids::kCleaner: RunInteractiveCleaner(state); break;
    case ids::kReport:
    case ids::kOpenReports: ui::OpenReportWindow(); break;
    case ids::kShowMessenger: ShowMessenger(state); break;
    case ids::kMainProgram: StartMainProgram(state); break;
    case ids::kMainOptions: OpenMainOptions(state); break;
    case ids::kTogglePerfomance: TogglePerfomance(state); break;
    case ids::kChooseWallpaper: ChooseWallpaper(state); break;
    case ids::kTools: ui::ShowToolsWindow(0); break;
    case ids::kMessageViewer: ui::ShowMessageWindow(); break;
    case ids::kRemind: ui::ShowRemindWindow(); break;
    case ids::kToolsStandBy: ui::ShowToolsWindow(ids::kPresetStandBy); break;
    case ids::kToolsShutDown: ui::ShowToolsWindow(ids::kPresetShutDown); break;
    case ids::kToolsRestart: ui::ShowToolsWindow(ids::kPresetRestart); break;
    case ids::kToolsLogOff: ui::ShowToolsWindow(ids::kPresetLogOff); break;
    case ids::kToolsLock: ui::ShowToolsWindow(ids::kPresetLock); break;
    case ids::kMonitorPower: ToggleMonitorPower(state); break;
    case ids::kScreenSaver: RunShutDownAction(state, ids::kShutDownScreenSaver); break;
    default: break;
    }
}

// These are the fixed Ctrl+Alt letters. G opens the lock preset only on NT 5 or later.
void OnFixedHotKey(AgentState& state, UINT key) {
    switch (key) {
    case 'A': ui::ShowToolsWindow(ids::kPresetStandBy); break;
    case 'B': ui::ShowToolsWindow(ids::kPresetRestart); break;
    case 'C': ui::ShowToolsWindow(ids::kPresetShutDown); break;
    case 'D': ui::ShowToolsWindow(ids::kPresetLogOff); break;
    case 'E': RunShutDownAction(state, ids::kShutDownMonitorOff); break;
    case 'F': RunShutDownAction(state, ids::kShutDownScreenSaver); break;
    case 'G':
        // LockWorkStation exists from NT 5 on.
        if (IsNtFamily(state) && state.majorVersion >= 5) ui::ShowToolsWindow(ids::kPresetLock);
        break;
    case 'R': ui::ShowRemindWindow(); break;
    case 'V': ui::RestoreOrOpenReportWindow(); break;
    case 'W': ShowMessenger(state); break;
    case 'X': PostMessageA(state.window, WM_COMMAND, ids::kCleaner, 0); break;
    case 'Y': ChooseWallpaper(state); break;
    case 'Z': StartMainProgram(state); break;
    default: break;
    }
}

// WM_HOTKEY packs the modifiers in LOWORD and the virtual key in HIWORD. A fixed key acts only
// with exactly Ctrl+Alt, a key code below 0x80 and that key switched on. Tasks, and user items
// with non-zero modifiers, that hold the same combination run as well.
void OnHotKey(AgentState& state, LPARAM lParam) {
    const UINT modifiers = LOWORD(lParam);
    const UINT key = HIWORD(lParam);
    // A task may hold the combination of a fixed key the user switched off: then only the
    // task acts.
    if (modifiers == kFixedModifiers && key < 0x80 && hotkeys::FixedKeyOn(state.options, static_cast<char>(key)))
        OnFixedHotKey(state, key);
    core::RunTasksWithHotKey(state, static_cast<std::uint8_t>(modifiers), static_cast<std::uint8_t>(key));
    // A copy: a started program may pump messages that rebuild the menu.
    const std::vector<tray::UserItem> items = tray::UserItems();
    for (const tray::UserItem& item : items) {
        if (item.modifiers != 0 && item.modifiers == modifiers && item.key == key) ExecuteUserPath(item.path);
    }
}

LRESULT CALLBACK AgentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    AgentState& state = Agent();
    // Closing from outside (a polite kill, the session ending) quits cleanly instead of
    // leaving a process without window, timer or links; where closing the agent is
    // forbidden, a close request is refused like the grayed Exit item.
    if (message == WM_ENDSESSION && wParam != 0) QuitAgent(state);
    if (message == WM_CLOSE) {
        if (state.options.Byte(opt::ForbidAgentClose) == 0) QuitAgent(state);
        return 0;
    }
    // Default processing runs for every message that gets this far; its result is returned unless
    // a branch below answers for itself.
    const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
    if (message == ids::kTrayCallback) {
        OnTrayCallback(state, lParam);
    } else if (message == links::WM_LINKCOMMAND) {
        OnLinkCommand(state, wParam, lParam);
        return 0;
    } else if (message == links::WM_LINKDELIVER) {
        OnLinkDeliver(wParam);
        return 0;
    } else if (message == WM_HOTKEY && wParam == ids::kMenuEscapeHotKey && lParam == MAKELPARAM(0, VK_ESCAPE)) {
        // Escape while the tray menu is open: its loop takes the key as typed to it, so an
        // open submenu closes first, as with the key itself.
        if (ui::TrayMenuOpen()) PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 1);
    } else if ((message == WM_COMMAND && HIWORD(wParam) == 0) || message == WM_HOTKEY) {
        // A command or key that comes while the tray menu is open (a hot key, a posted
        // command) closes the menu and acts once it is closed.
        if (ui::TrayMenuOpen()) EndMenu();
        // state is captured by reference, which stays valid because Agent's state is static. The
        // message and its parameters are captured by value, because the action may run after this
        // call has returned.
        ui::AfterTrayMenu([&state, message, wParam, lParam] {
            if (message == WM_HOTKEY) {
                OnHotKey(state, lParam);
            } else {
                OnMenuCommand(state, LOWORD(wParam));
            }
        });
    } else if (message == WM_MEASUREITEM) {
        // Returns TRUE only for items the tray draws itself; all other items keep the default
        // result.
        if (tray::MeasureItemPicture(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
    } else if (message == WM_DRAWITEM) {
        if (tray::DrawItemPicture(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
    } else if (message == core::kBackupDoneMessage) {
        core::OnBackupDone(state);
    } else if (message == core::kOutboxNoticeMessage) {
        core::OnOutboxNotice(state);
    }
    return result;
}

}  // namespace

// Registers the class and creates a window with the agent's class and caption, centred for 572 by
// 450 on the primary screen and not shown, since its style lacks WS_VISIBLE. AgentMain's
// single-instance check finds it by this class and caption. Returns null when registration fails.
HWND CreateAgentWindow(AgentState& state) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_CLASSDC | CS_PARENTDC;
    windowClass.lpfnWndProc = AgentWndProc;
    windowClass.hInstance = state.instance;
    windowClass.hIcon = LoadIconA(state.instance, "MAINICON");
    // Falls back to the system's application icon when the program has no MAINICON resource.
    if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = links::kAgentClass;
    if (RegisterClassExA(&windowClass) == 0) return nullptr;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
    state.window = CreateWindowExA(WS_EX_APPWINDOW, links::kAgentClass, links::kAgentCaption, 0, left, top,
                                   kWindowWidth, kWindowHeight, nullptr, nullptr, state.instance, nullptr);
    return state.window;
}

// The outbox and messenger are closed first, then the tray icon, hot keys and menu. The
// performance switch is written next, so the following start reads it. Last, the core stops and
// the process exits without returning.
void QuitAgent(AgentState& state) {
    core::CloseMessengerOutbox(state);
    EndMessenger(state);
    ui::RemoveTrayIcon();
    ui::UnregisterAllHotKeys();
    ui::DestroyTrayMenu();
    {
        ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, true);
        options.WriteBool(rec::reg::kPerformanceValue, state.perfomance);
    }
    core::Stop(state);
    ExitProcess(0);
}

}  // namespace agent
