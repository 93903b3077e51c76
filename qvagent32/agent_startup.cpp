/*
 * Runs the agent from start to exit. It leaves at once if a window of the agent's class and
 * caption already exists. Otherwise it creates the window, learns the OS family and options, and
 * asks whether to load when the options say so. It then starts the core, messenger, tray,
 * scheduler and backup worker before pumping messages. A 100 ms timer drives the scheduler,
 * ticking the core with the single static state that Agent returns.
 */
#include "agent_startup.h"

#include "agent_core_bridge.h"
#include "agent_ids.h"
#include "agent_links.h"
#include "agent_options.h"
#include "records/registry_names.h"
#include "agent_ui_hooks.h"
#include "agent_window.h"
#include "links/links.h"

namespace agent {

namespace {

constexpr const char* kBoxCaption = "Bellomiron";
// Where the update reminder would send the user; none is published, so no reminder.
constexpr const char* kUpdatePage = "";
constexpr int kReleaseDayCount = 731603;

// Looks up the numbered text in English through the control library.
std::string MessageText(std::int32_t number) {
    ctl::Out256 out;
    const ctl::Lp language("english");
    ctl_GetMessage(out.get(), number, 0, language.get(), nullptr);
    return out.str();
}

void CALLBACK SchedulerTimer(HWND, UINT, UINT_PTR, DWORD) { core::Tick(Agent()); }

// Performance mode stays on unless the user's options key holds the value and it reads false.
void ReadPerfomanceSwitch(AgentState& state) {
    state.perfomance = true;
    ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, false);
    if (options.Has(rec::reg::kPerformanceValue)) state.perfomance = options.ReadBool(rec::reg::kPerformanceValue);
}


void RemindOfUpdate(const AgentState& state) {
    if (state.options.Byte(opt::UpdateReminder) == 0 || kUpdatePage[0] == '\0') return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int year = now.wYear < 100 ? now.wYear + 2000 : now.wYear;
    // A rough day count that treats every month as 30 days. The reminder is asked only when the
    // result exceeds 60 and the day is Monday (wDayOfWeek 1).
    const int days = year * 365 + now.wMonth * 30 + now.wDay - kReleaseDayCount;
    if (days <= 60 || now.wDayOfWeek != 1) return;
    if (MessageBoxA(state.window, MessageText(8).c_str(), kBoxCaption, MB_ICONQUESTION | MB_YESNO) == IDYES)
        ctl_ExecuteFile(kUpdatePage, "", "C:\\", SW_SHOWNORMAL);
}

}  // namespace

AgentState& Agent() {
    static AgentState state;
    return state;
}

// Only "9x" and "Me" count as the 9x family; any other text, including empty text, counts as NT.
bool IsNtFamily(const AgentState& state) { return state.osFamily != "9x" && state.osFamily != "Me"; }

int AgentMain(HINSTANCE instance) {
    if (FindWindowA(links::kAgentClass, links::kAgentCaption) != nullptr) return 0;
    AgentState& state = Agent();
    state.instance = instance;
    if (CreateAgentWindow(state) == nullptr) return 1;

    char windowsFolder[MAX_PATH] = {};
    GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    state.windowsFolder = windowsFolder;
    DetectOSFamily(state);
    ReadPerfomanceSwitch(state);
    LoadAgentOptions(state);
    state.cleanerAvailable = FileExists(state.installFolder + links::kCleanerFile);

    // Answering No ends the agent before the core, messenger or tray are started.
    if (state.options.Byte(opt::AskLoadAgent) != 0 &&
        MessageBoxA(state.window, MessageText(7).c_str(), kBoxCaption, MB_ICONQUESTION | MB_YESNO) == IDNO)
        return 0;

    core::Start(state);
    StartMessengerProgram(state);
    ui::EnableTrayIcon();
    ui::RebuildTrayMenu();
    RemindOfUpdate(state);
    core::StartScheduler(state);
    // Runs only when no stored record was found, so the user sets the first options.
    if (!state.settingsFound) StartFirstConfiguration(state);
    SetTimer(state.window, ids::kSchedulerTimer, 100, SchedulerTimer);
    core::StartBackupWorker(state);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

}  // namespace agent
