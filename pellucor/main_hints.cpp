/*
 * Maps the main window's command ids to status-bar hints and writes them to the first panel while
 * the showHints option is on. Menu selections and tool-bar hot items both look up their text
 * through CommandHint, and an empty text clears the panel.
 */
#include "main_hints.h"

#include "app_state.h"
#include "main_window.h"
#include "resource.h"
#include "status_bar.h"

namespace pell {
namespace {

struct Hint {
    int command;
    const char* text;
};
// IDM_EXIT and IDM_CLOSE_MAIN share one text; an id with no row, such as IDM_TASK_DETAILS, gets an
// empty hint that clears the panel.
const Hint kHints[] = {
    {IDM_LOAD_TASK, "Copy a task file into the task folder"},
    {IDM_SAVE_TASK_AS, "Save the names of the listed tasks to a file"},
    {IDM_CHANGE_LOCATION, "Take the tasks from another folder"},
    {IDM_EXPLORE_FOLDER, "Open the task folder"},
    {IDM_EXIT, "Close the program"},
    {IDM_CLOSE_MAIN, "Close the program"},
    {IDM_NEW_TASK, "Create a new task"},
    {IDM_DELETE_TASK, "Remove the selected task"},
    {IDM_EDIT_TASK, "Change the selected task"},
    {IDM_EXECUTE_TASK, "Run the selected task now"},
    {IDM_REFRESH, "Read the task folders again"},
    {IDM_CONFIGURE, "Change the options"},
    {IDM_CLEANER, "Start Dunvesta, the disk cleaner"},
    {IDM_SEND_MESSAGE, "Open Fernwhit to send a message"},
    {IDM_CHANGE_WALLPAPER, "Choose a picture for the desktop"},
    {IDM_ABOUT, "About the program"},
    {IDM_HELP, "Open the help"},
    {IDM_WEB_SITE, "Open the program's web site"},
    {IDM_ENABLE_TASK, "Let the selected task run on its schedule"},
    {IDM_DISABLE_TASK, "Keep the selected task from running"},
};

// With hints off the panel is not written at all, so a clearing call is skipped as well.
void ShowHint(const std::string& text) {
    if (TheApp().options.showHints) SetStatusText(0, text);
}

}  // namespace

std::string CommandHint(int command) {
    for (const Hint& hint : kHints)
        if (hint.command == command) return hint.text;
    return {};
}

void OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    const UINT flags = HIWORD(wParam);
    // WM_MENUSELECT signals a closed menu with flags 0xFFFF and a null menu handle; for a pop-up
    // item the low word is a position, not a command id, so both cases clear the panel.
    const bool closed = flags == 0xFFFF && lParam == 0;
    ShowHint(closed || (flags & MF_POPUP) != 0 ? std::string() : CommandHint(LOWORD(wParam)));
}

// Command 0, sent when the mouse leaves the bar, has no row and so clears the panel.
void OnToolHot(int command) { ShowHint(CommandHint(command)); }

}  // namespace pell
