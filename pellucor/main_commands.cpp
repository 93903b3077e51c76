/*
 * Dispatches the main window's command ids to the task commands, the link hub, the options area's
 * callbacks and the window functions, so that menus, short-cuts and tool-bar buttons with the same
 * id do the same thing.
 */
#include "main_commands.h"

#include "app_state.h"
#include "link_hub.h"
#include "links/links.h"
#include "main_window.h"
#include "resource.h"
#include "task_commands.h"

namespace pell {

void OnMainCommand(int command) {
    App& app = TheApp();
    switch (command) {
    case IDM_LOAD_TASK:
        LoadTaskCopy();
        break;
    case IDM_SAVE_TASK_AS:
        SaveTaskAs();
        break;
    case IDM_CHANGE_LOCATION:
        ChangeTaskLocation();
        break;
    case IDM_EXPLORE_FOLDER:
        ExploreTaskFolder();
        break;
    case IDM_NEW_TASK:
        NewTask();
        break;
    case IDM_DELETE_TASK:
        DeleteSelectedTask();
        break;
    case IDM_EDIT_TASK:
        EditSelectedTask();
        break;
    case IDM_EXECUTE_TASK:
        ExecuteSelectedTask();
        break;
    case IDM_REFRESH:
        RefreshTasks();
        break;
    case IDM_CONFIGURE:
        // The options area's callbacks are checked before the call, so this command does nothing
        // while no callback is set.
        if (app.optionsArea.fillAndShow) app.optionsArea.fillAndShow();
        break;
    case IDM_CLEANER:
        // Goes through AgentReloadIni, not TellRunningAgent, so that a stopped agent is started
        // rather than the click only returning false.
        AgentReloadIni(links::CmdRunCleaner, links::LinkTag);
        break;
    case IDM_SEND_MESSAGE:
        AgentReloadIni(links::CmdShowMessenger, links::LinkTag);
        break;
    case IDM_CHANGE_WALLPAPER:
        if (app.optionsArea.chooseWallpaper) app.optionsArea.chooseWallpaper();
        break;
    case IDM_ABOUT:
        ShowAboutBox();
        break;
    case IDM_HELP:
        OpenHelpFile();
        break;
    case IDM_WEB_SITE:
        OpenWebSite();
        break;
    case IDM_ENABLE_TASK:
        EnableSelectedTask(true);
        break;
    case IDM_DISABLE_TASK:
        EnableSelectedTask(false);
        break;
    case IDM_CLOSE_MAIN:
        // Closing goes through WM_CLOSE like the user's close, not through EndProgram, so
        // OnMainClose still runs.
        CloseMainWindow();
        break;
    // Any other id, IDM_TASK_DETAILS included, is ignored.
    default:
        // "In Details...", "Save task" and "Put task on desktop" do nothing.
        break;
    }
}

}  // namespace pell
