// The task wizard's forms as the main window sees them: created once at start, shown
// and hidden, read by the task writer and filled by the task editor. The pages talk to
// the main window only through CmdPageRequest page codes.
#pragma once

#include "records/task_file.h"
#include "wizard/kind_page_rules.h"
#include "wizard/schedule_rules.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace wizard {

// State the wizard's forms share with the main window.
struct WizardState {
    int wizardKind = 0;  // 1..4, 6..9; 0 after a reset
    std::string editName;                 // the edited task's name, which it may keep
    std::vector<std::string> taskNames;   // `TaskNameTable`, in task-table order
    wiz::Date startDate;
    wiz::Date endDate;
    bool datePickTarget = true;           // the calendar was opened for the start date
    std::array<std::string, 12> monthNames;
    // The find-process page's action words ("Close it", "Return result") in the language
    // of the last preparation, and the word of the action last chosen there.
    std::vector<std::string> findActionWords;
    std::string findActionWord;
};
WizardState& State();

struct Forms {
    HWND newTask = nullptr;      // TQVNewTask
    HWND date = nullptr;         // TQVDate
    HWND dates = nullptr;        // TQVDates
    HWND message = nullptr;      // TQVMessageTask
    HWND copies = nullptr;       // TQVCopiesTask
    HWND copiesAdv = nullptr;    // TQVCopiesAdv
    HWND clear = nullptr;        // TQVClearTask
    HWND switchOff = nullptr;    // TQVSwitchTask
    HWND load = nullptr;         // TQVLoadTask
    HWND clock = nullptr;        // TQVClockTask
    HWND wallpaper = nullptr;    // TQVWallpaperTask
    HWND findProcess = nullptr;  // TQVFindPrTask
    HWND drives = nullptr;       // TQVDrives
    std::array<HWND, wiz::kTabCount> datePages = {};
    std::array<HWND, 6> clearPages = {};
};
const Forms& GetForms();

// Creates every form of the wizard, hidden, in the program's form order, and gives the
// main window what it asks of the wizard (reset, collect, load, page requests).
bool CreateWizardForms();
// Lets a form handle its keys (Tab, Enter, Esc) while a scan keeps the window alive.
bool IsWizardDialogMessage(MSG* message);
// True while any wizard form is on screen.
bool AnyWizardFormVisible();

// ---- Preparing the pages (new task or editor) ----
struct PrepareInput {
    wiz::Date today;
    wiz::ClockTime now;
    std::vector<std::string> taskNames;
    // The message page's recipient box entries ("All" first); none: the messenger's
    // users block is not there and the box keeps its entries.
    std::optional<std::vector<std::string>> onlineUsers;
    bool allUsersDefault = false;          // the 9x family has only "All users"
};
// Resets every page to its defaults for a new task (default name included).
void ResetPages(const PrepareInput& input);
// Fills the pages from a stored task for the editor.
void LoadTaskIntoPages(const rec::TaskFile& file, const std::string& name);
// Shows the schedule page for a kind (the chooser's step).
void ShowSchedulePage(int wizardKind, bool centred);

// ---- What the task writer reads ----
wiz::ScheduleState ReadSchedulePage();
void WriteSchedulePage(const wiz::ScheduleState& state);
wiz::KindPages ReadKindPages();
void WriteKindPages(const wiz::KindPages& pages);
// The `WizardKind` of the first visible kind page (in the order of the letters A..I), 0
// when none is visible.
int VisibleKindPage();
HWND KindPageWindow(int wizardKind);
// The whole task file the visible pages describe, ready for the writer. None (with the
// reason shown to the user) when the chained tasks run past 2000 characters or a text
// does not fit its field.
struct CollectInput {
    std::string owner;
    wiz::Date today;
    wiz::ClockTime now;
};
std::optional<rec::TaskFile> CollectTaskFile(int wizardKind, const CollectInput& input);
std::string TaskName();  // the schedule page's name box
// Closes (hides) a kind page after the writer succeeded.
void CloseKindPage(int wizardKind);

// ---- What the main window does for the page codes that concern these forms ----
void ApplyPickedDate();                               // PageDatePicked
void AddSoundFile(const std::string& path);           // PageBrowseSound
bool SetLoadedText(const std::vector<std::string>& lines);  // PageLoadText: message or comments
std::optional<std::vector<std::string>> TextToSave();       // PageSaveText
bool SetBrowsedFile(const std::string& path);         // PageBrowseFile, when the load page shows
void SetWallpaperFolder(const std::string& folder);   // PageBrowseWallpaperFolder
void ApplyPickedDrives();                             // PageDrivesPicked
void EnableCleaningPage();                            // PageDrivesClosed
void SetOnlineUsers(const std::vector<std::string>& users);  // FillUserMenu, "All" included
// "Task is accessible for" as the user may choose: a user who is no administrator keeps
// "Current user"; the 9x family has only "All users".
void ApplyOwnerRule();

// Captions in the program's language (the language tables name the controls).
void ApplyLanguage();

}  // namespace wizard
