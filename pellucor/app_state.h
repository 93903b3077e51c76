// The program-wide state of the task manager: one record, one instance, read and
// written by every area of the program on its one GUI thread.
#pragma once

#include "records/task_file.h"
#include "records/task_main_packet.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pell {

// One listed task.
struct TaskTableEntry {
    std::string name;        // file name without folder and ".tsk"
    std::string path;        // full path of the task file
    int location = 0;        // 0 personal task folder, 1 common task folder
    bool enabled = true;
    std::string lastLog;     // the task's last-run text without CRs
    rec::TaskMainPacket main;  // the file's main packet as read
};

// The options the program itself acts on; filled when the options are applied.
struct ProgramOptions {
    std::string osFamily = "NT";  // "9x", "NT4" or "NT5" once applied
    bool isAdmin = true;
    bool policyCreate = false;
    bool policyEdit = false;
    bool policyShutdown = false;
    bool policyChange = false;
    bool policyAdmin = false;
    std::string installFolder;   // ends with '\'
    std::string personalFolder;  // ends with '\'; " " or empty: none
    std::string commonFolder;    // ends with '\'; empty: none
    std::string sortKey = "Type";  // "Type", "Date" or "Name"
    int maxTasks = 50;
    bool showHints = true;  // "Show the helps": the status bar shows the items' hints
    std::string currentLanguage = "english";
    std::string languageText;    // a language file's contents; empty for English

    bool NineXFamily() const { return osFamily == "9x"; }
};

// A task as the wizard pages give it to the task writer.
struct TaskDraft {
    std::string name;
    bool allUsers = false;  // "All users" chosen on the schedule page
    rec::TaskFile file;
};

// What the core asks of the options area (options dialog, language captions,
// wallpaper). An empty function: that area is not built in; the core then does the
// least that keeps the program usable (see options_fallback.cpp).
struct OptionsArea {
    std::function<void()> apply;              // apply the options to ProgramOptions, captions
    std::function<void()> fillAndShow;        // fill the options dialog and show it
    std::function<void()> save;               // write the dialog's options
    std::function<void()> restoreMainPlace;   // main window size, place, column widths
    std::function<void(const std::string&)> setTaskFolder;  // the dialog's task-folder box
    std::function<void()> applyWallpaper;     // wallpaper from the stored choice, now
    std::function<void()> chooseWallpaper;    // the picture chooser of "Change Wallpaper"
    std::function<void()> wallpaperFromValues;  // "wallpaper1": set it when all values exist
    std::function<void()> writeFirstRunOptions;  // "firstconfset"
};

// What the core asks of the task wizard.
struct WizardArea {
    // Resets every page for a new task (editing: for a loaded task, keeping the name
    // box) with the captions of either. The task limit is the core's check.
    std::function<void(bool editing)> resetPages;
    // Reads the schedule page and the kind page of `letter` ('A'..'I') into a draft;
    // false when a page check refused (the page has said why and stays open).
    std::function<bool(char letter, TaskDraft& draft)> collectTask;
    // Puts a read task back into the pages; false when it does not fit them.
    std::function<bool(const std::string& name, const rec::TaskFile& file)> loadTask;
    // Refills the message page's recipient box from the messenger's users online.
    std::function<void()> fillUserMenu;
};

struct App {
    HINSTANCE instance = nullptr;
    std::string programState = "Load options";  // "Wait" during the first tick, then ""
    bool commandMode = false;
    int wizardPreset = 0;
    bool editMode = false;
    std::string editPath;
    // The edited file was opened from outside the task folders: it has no index value.
    bool editOutsideTaskFolders = false;
    // The folder of a task file opened by its path (the shell's edit verb), made absolute:
    // where the task is saved again for the current user. The options' task folders stay
    // the ones whose tasks the task index names. Empty in any other run.
    std::string verbFolder;
    int lastClockMinute = 100;
    int lastStatusBarWidth = -1;
    std::string windowsFolder;
    std::string title;  // the application title of a command-mode run
    std::string firstArgument;  // the program's first command-line argument

    ProgramOptions options;
    std::vector<TaskTableEntry> tasks;
    std::vector<std::string> displayList;  // listed names in display order

    OptionsArea optionsArea;
    WizardArea wizardArea;
    // Creates the forms after the main one, in their order; empty once run. They are
    // most of the start's work, so a normal start makes them right after the main
    // window is on screen, and a command-mode run before anything else.
    std::function<void()> createForms;
    // Handlers of page codes that act on another area's controls, registered by it.
    std::map<int32_t, std::function<void()>> pageHandlers;
};

App& TheApp();

// A text by message number in the chosen language.
std::string Text(int32_t number);

}  // namespace pell
