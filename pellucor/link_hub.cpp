/*
 * Routes the commands arriving over the link between the program and its agent, and carries out
 * the main window's actions that involve the agent. OnLinkCommand dispatches by command and
 * forwards page requests to OnPageRequest. OnPageRequest first tries the handlers other areas
 * registered in App::pageHandlers, and only then its own cases for wizard navigation, options and
 * enabling the main window. Actions that need the agent go through AgentReloadIni, which messages
 * a running agent window or else starts the agent program. Optional areas are reached through
 * App's function slots, each checked for emptiness before use.
 */
#include "link_hub.h"

#include "about_box.h"
#include "app_state.h"
#include "control/control.hpp"
#include "forms.h"
#include "links/links.h"
#include "main_window.h"
#include "options_fallback.h"
#include "records/registry_names.h"
#include "task_list_view.h"
#include "task_table.h"
#include "task_writer.h"
#include "ui.h"

#include <cstring>

namespace pell {
namespace {

// A hung agent must not freeze the main window for good.
constexpr UINT kAgentReplyMilliseconds = 10000;
constexpr const char* kWebSite = "https://www.bellomiron.example/";

// A wizard kind page and the letter that names its task kind to collectTask.
struct KindPage {
    FormId form;
    char letter;
};
// PageFinish writes the first visible one, in this order.
constexpr KindPage kKindPages[] = {
    {FormId::MessageTask, 'A'}, {FormId::CopiesTask, 'B'}, {FormId::ClearTask, 'C'},
    {FormId::SwitchTask, 'D'},  {FormId::LoadTask, 'F'},   {FormId::ClockTask, 'G'},
    {FormId::WallpaperTask, 'H'}, {FormId::FindPrTask, 'I'},
};

// Shown when the agent is not running and could not be started from the install folder.
std::string AgentMissingText(const std::string& installFolder) {
    return "For performance of this operation and also all tasks the program QVAGENT32.exe (version 2.0) should "
           "work. At the given moment it is not present in operative memory and it did not manage to be found in a "
           "folder of installation of the program (" +
           installFolder + ").";
}

void ApplyOptions() {
    App& app = TheApp();
    // With no options area built in, the stored options are applied through the fallback instead.
    if (app.optionsArea.apply) {
        app.optionsArea.apply();
    } else {
        ApplyStoredOptions();
    }
}

void FinishPage() {
    App& app = TheApp();
    // Only the first visible kind page is handled; the return after it keeps a second visible page
    // from also being written.
    for (const KindPage& page : kKindPages) {
        if (!FormVisible(page.form)) continue;
        // With no wizard area nothing can be collected, so the page simply stays open.
        if (!app.wizardArea.collectTask) return;
        TaskDraft draft;
        // A refused page check has already told the user why, and the page stays open for
        // correction.
        if (!app.wizardArea.collectTask(page.letter, draft)) return;
        // The page is hidden only when the task was written; a failed write leaves it on screen.
        if (PutTask(draft, app.editMode, app.editPath)) HideForm(page.form);
        return;
    }
}

void StepBack() {
    App& app = TheApp();
    // Back from the schedule page shows the kind chooser where the schedule page was. In a
    // command-mode run it ends the run instead.
    if (FormVisible(FormId::Date)) {
        if (app.commandMode) {
            CloseMainWindow();
            return;
        }
        ShowFormAt(FormId::NewTask, Form(FormId::Date));
        HideForm(FormId::Date);
        return;
    }
    for (const KindPage& page : kKindPages) {
        if (!FormVisible(page.form)) continue;
        // Back from any kind page leads to the schedule page, placed where the kind page was.
        ShowFormAt(FormId::Date, Form(page.form));
        HideForm(page.form);
        return;
    }
    if (FormVisible(FormId::CopiesAdv)) {
        ShowFormAt(FormId::CopiesTask, Form(FormId::CopiesAdv));
        HideForm(FormId::CopiesAdv);
        // The main window stays disabled while the backup page is on screen again.
        EnableMain(false);
    }
}

void OptionsApplied() {
    App& app = TheApp();
    // The agent rereads its options, then its tasks: the task folder may have moved.
    AgentReloadIni(links::CmdOptionsChanged, links::LinkTag);
    AgentReloadIni(links::CmdReloadTasks, links::LinkTag);
    // In a command-mode run the program ends here, without reapplying the options or reloading the
    // list.
    if (app.commandMode) {
        EndProgram();
        return;
    }
    ApplyOptions();
    LoadAllTask();
    PrintAll();
}

}  // namespace

void RegisterPageHandler(int32_t pageCode, std::function<void()> handler) {
    // A later registration for the same code replaces the earlier one.
    TheApp().pageHandlers[pageCode] = std::move(handler);
}

void OnPageRequest(int32_t pageCode) {
    App& app = TheApp();
    const auto registered = app.pageHandlers.find(pageCode);
    // A registered handler takes precedence over the built-in cases below. An empty function
    // stored for a code falls through to them.
    if (registered != app.pageHandlers.end() && registered->second) {
        registered->second();
        return;
    }
    switch (pageCode) {
    case links::PageActivateMain:
        // In command mode this request ends the program instead of re-enabling the main window.
        if (app.commandMode) {
            EndProgram();
        } else {
            EnableMain(true);
            SetForegroundWindow(MainWindow());
        }
        break;
    case links::PageOpenOptions:
        if (app.optionsArea.fillAndShow) app.optionsArea.fillAndShow();
        break;
    case links::PageOptionsApplied:
        OptionsApplied();
        break;
    case links::PageBack:
        StepBack();
        break;
    case links::PageClosed:
    // Both codes re-enable the main window. Focus returns to the task list only when the main
    // window is visible and no other form remains on screen, so closing one of two open dialogs
    // does not pull the list forward.
    case links::PageEnableMain:
        EnableMain(true);
        // The last dialog gone: the keyboard is the main window's again.
        if (!app.commandMode && IsWindowVisible(MainWindow()) && !AnyDialogVisible()) {
            SetForegroundWindow(MainWindow());
            SetFocus(TaskListView());
        }
        break;
    case links::PageFinish:
        FinishPage();
        break;
    case links::PageOpened:
        // A dialog has opened, so the main window is disabled until PageClosed or PageEnableMain.
        EnableMain(false);
        break;
    default:
        // The browse, text, date and drive requests act on another area's controls;
        // that area registers them. Anything else is no request of this program.
        break;
    }
}

void OnLinkCommand(int32_t command, int32_t argument) {
    App& app = TheApp();
    switch (command) {
    case links::CmdTaskLogChanged:
        // Change notices count only when their argument is LinkTag; any other argument is ignored.
        if (argument != links::LinkTag) return;
        // The log is reloaded before the enabled states are rechecked and the list is redrawn.
        LoadLastLog();
        CheckEnable();
        PrintAll();
        break;
    case links::CmdTaskListChanged:
        if (argument != links::LinkTag) return;
        LoadAllTask();
        PrintAll();
        break;
    case links::CmdTaskStatesChanged:
        if (argument != links::LinkTag) return;
        CheckEnable();
        PrintAll();
        break;
    case links::CmdApplyWallpaper:
        if (app.optionsArea.applyWallpaper) app.optionsArea.applyWallpaper();
        break;
    case links::CmdChooseWallpaper:
        if (app.optionsArea.chooseWallpaper) app.optionsArea.chooseWallpaper();
        break;
    case links::CmdRunCleaner:
        // The cleaner request is passed on to the agent under the same command.
        AgentReloadIni(links::CmdRunCleaner, links::LinkTag);
        break;
    case links::CmdPageRequest:
        OnPageRequest(argument);
        break;
    default:
        break;
    }
}

bool TellRunningAgent(int32_t command, int32_t argument) {
    // The agent is found by its window class and caption; if no window is found, it is taken as
    // not running.
    HWND agent = FindWindowA(links::kAgentClass, links::kAgentCaption);
    if (agent == nullptr) return false;
    DWORD_PTR reply = 0;
    // SMTO_ABORTIFHUNG and the time limit bound the wait. The reply is not used, and true is
    // returned whether or not the send timed out.
    SendMessageTimeoutA(agent, links::WM_LINKCOMMAND, static_cast<WPARAM>(command), argument,
                        SMTO_NORMAL | SMTO_ABORTIFHUNG, kAgentReplyMilliseconds, &reply);
    return true;
}

bool AgentReloadIni(int32_t command, int32_t argument) {
    if (TellRunningAgent(command, argument)) return true;
    // The agent reads tasks and options when it starts, so the command is not needed.
    const std::string& folder = TheApp().options.installFolder;
    // A result of 32 or less is taken as failure to start the agent, and the user is told which
    // folder was searched.
    if (Ui().execute(folder + links::kAgentStartFile, "", folder) <= 32)
        ShowInformation(MainWindow(), AgentMissingText(folder));
    // Returns true even when the agent could not be started, after the message.
    return true;
}

std::optional<std::vector<std::string>> UsersOnline() {
    // nullopt means no block exists, while an empty vector means a block exists but lists nobody.
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, links::kUsersOnlineBlockName);
    if (mapping == nullptr) return std::nullopt;
    std::vector<std::string> users;
    const auto* view = static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    if (view != nullptr) {
        // A foreign or older block may be smaller than the messenger's: read what is there.
        MEMORY_BASIC_INFORMATION region = {};
        VirtualQuery(view, &region, sizeof(region));
        const std::size_t size = region.RegionSize;
        int32_t count = 0;
        // The count is read only when the region can hold a whole UsersOnlineBlock; otherwise it
        // stays 0 and no names are listed.
        if (size >= sizeof(links::UsersOnlineBlock))
            std::memcpy(&count, view + offsetof(links::UsersOnlineBlock, count), sizeof(count));
        if (count > 0) {
            users.push_back("All");
            std::string name;
            // At most 1501 bytes are scanned from the block's start. Each CR ends a name and other
            // control characters are dropped, so "ann\rbob\r" yields All, ann, bob; text after the
            // last CR is not added.
            const std::size_t end = size < 1501 ? size : 1501;
            for (std::size_t i = 0; i < end; ++i) {
                const unsigned char c = view[i];
                if (c == '\r') {
                    users.push_back(name);
                    name.clear();
                } else if (c > 31) {
                    name.push_back(static_cast<char>(c));
                }
            }
        }
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return users;
}

void ExecuteSelectedTask() {
    const std::string name = SelectedTaskName();
    // With no selection, nothing is run.
    if (name.empty()) return;
    {
        // The task to run is handed over through the registry, so it is written first. The inner
        // scope ends the RegKey before the agent is told.
        ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, true);
        options.WriteString(rec::reg::kExecuteTaskValue, name);
    }
    AgentReloadIni(links::CmdRunTaskNow, links::LinkTag);
}

void RefreshTasks() {
    LoadAllTask();
    PrintAll();
    // The agent is told only after the program's own list is refreshed.
    AgentReloadIni(links::CmdReloadTasks, links::LinkTag);
}

void ChangeTaskLocation() {
    App& app = TheApp();
    const std::string folder = Ui().browseFolder(MainWindow(), "Select a folder for task");
    // An empty or one-character result is treated as a cancelled choice.
    if (folder.size() <= 1) return;
    // Both options-area functions are needed to store the folder through the dialog; otherwise the
    // fallback writes it directly.
    if (app.optionsArea.setTaskFolder && app.optionsArea.save) {
        app.optionsArea.setTaskFolder(folder);
        app.optionsArea.save();
    } else {
        StoreUserTaskFolder(folder);
    }
    // Updated in memory at once, with the trailing backslash personalFolder must have.
    app.options.personalFolder = WithBackslash(folder);
    LoadAllTask();
    PrintAll();
    // The agent must follow the move, or it rebuilds the index from the old folder.
    AgentReloadIni(links::CmdOptionsChanged, links::LinkTag);
    AgentReloadIni(links::CmdReloadTasks, links::LinkTag);
}

// Opens the personal task folder in the shell's explore view.
void ExploreTaskFolder() { Ui().shellOpen(MainWindow(), "explore", TheApp().options.personalFolder); }

void OpenHelpFile() {
    const std::string& folder = TheApp().options.installFolder;
    Ui().execute(folder + links::kHelpFile, "", folder);
}

void OpenWebSite() { Ui().execute(kWebSite, "", ""); }

void ShowAboutBox() {
    // Disables the main window before the about box opens.
    EnableMain(false);
    OpenAboutBox();
}

}  // namespace pell
