// The cleaner window: one state record for the plug-in's run, the window procedure, its
// menus, commands, tray mode and the drive picker.
#pragma once

#include "core/result_model.h"
#include "records/cleaner_task_record.h"
#include "win/cleaner_ids.h"
#include "win/paced_update.h"
#include "win/result_list.h"
#include "win/search_thread.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dunvcl {

// The window's own modal and shell calls, replaceable in tests.
struct WindowShell {
    // The chosen folder, empty when cancelled.
    std::function<std::string(HWND owner, const std::string& title)> browseFolder;
    std::function<void(HWND owner, const std::string& text, const std::string& caption)> message;
    std::function<void(const std::string& file)> executeFile;
    // Shell_NotifyIconA's place.
    std::function<bool(DWORD message, NOTIFYICONDATAA& data)> notifyIcon;
};
WindowShell SystemWindowShell();

// The drive letters of each kind, and a volume's label.
struct DriveSource {
    std::function<std::string()> removable, fixed, cdrom, network;
    std::function<std::string(char letter)> label;
    // True for a drive that is the host system's whole root seen as a disk (as Wine maps
    // one drive to "/"): searching it would walk the host and every drive mapped below it.
    std::function<bool(char letter)> hostRoot;
};
DriveSource SystemDriveSource();

// Forwards the search thread's calls to the window's thread. Status and count texts are
// kept and shown a few times a second: a search finds rows far faster than a window
// could show every count.
class WindowSearchUi : public SearchUi {
public:
    void ShowStatus(int part, const std::string& text) override;
    void ShowCount(const std::string& text) override;
    void SearchEnded(SearchState state) override;
    void CloseWhenDone() override;
    // Shows a status text at once, from any thread, in place of one still waiting.
    void ShowStatusNow(int part, const std::string& text);
    // Shows the texts that wait. On the window's thread.
    void Flush();
    // The window got the note that texts wait.
    void OnPosted();
    HWND window = nullptr;

private:
    void Keep(std::optional<std::string>& slot, const std::string& text);
    static constexpr DWORD kGapMs = 100;  // least time between two showings of the texts

    std::mutex lock_;
    std::array<std::optional<std::string>, 4> status_;
    std::optional<std::string> count_;
    std::atomic<bool> posted_{false};
    PacedUpdate pace_{kSearchTextsTimer, kGapMs};
};

struct CleanerState {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    HWND status = nullptr;
    HWND tab = nullptr;
    std::array<std::vector<HWND>, kPageCount> pages;
    int page = 0;
    bool optionsShown = true;
    HACCEL accelerators = nullptr;
    HMENU menu = nullptr;
    HMENU actionMenu = nullptr;
    HMENU popup = nullptr;
    HFONT font = nullptr;
    HFONT bold = nullptr;
    HBITMAP banner = nullptr;
    HMODULE shell32 = nullptr;
    std::string installFolder;
    std::string language;    // of the captions, read at entry
    std::string dataFolder;  // the product's data folder, made at entry when missing

    // The window's own record, built by Start, and the skip folders of the running search.
    rec::CleanerTaskRecord record;
    std::string skipFolderText;
    int category = 0;  // current category of the "Clean" page, by check box

    ResultModel model;
    ResultListView list;
    WindowSearchUi searchUi;
    std::unique_ptr<ActionUi> actionUi;
    std::unique_ptr<SearchThread> search;
    WindowShell shell = SystemWindowShell();
    DriveSource drives = SystemDriveSource();

    bool trayIcon = false;
    int trayIconId = 0;  // resource of the icon shown
    HWND picker = nullptr;
    std::vector<char> pickerLetters;
    int modal = 0;  // modal dialogs of the window are open
    bool closePending = false;
    bool closing = false;

    // The search a task started: its end, once it is known.
    bool taskSearch = false;
    bool taskSearchStarted = false;
    std::optional<SearchState> taskEnd;
};

// The state of the run; null outside one.
CleanerState* Cleaner();
// A search walks (paused or not); its after-action is no longer walking.
bool SearchRunning();

// Makes the state and the window with its controls and menus, loads the settings.
bool CreateCleanerWindow(bool shown);
// Ends the run after the window's loop: waits for the search thread, releases all.
void DestroyCleaner();

// The message loop of the run, until the window has closed.
void RunCleanerLoop();
// The cleaner's keys and dialog navigation, only for the cleaner's own windows; true
// when the message was used.
bool CleanerPreTranslate(MSG& msg);

void FillControlsFromRecord(const rec::CleanerTaskRecord& record);
// The record and skip text as Start would build them from the controls.
rec::CleanerTaskRecord RecordFromControls();
std::string SkipTextFromControls();
void UpdateEnabledControls();
// The masks edit of the "Clean" page shows the masks of the category of that check box.
void ShowCategoryMasks(int categoryBox);
void ShowPage(int page);
void LayoutCleanerWindow();

// Starts the search of a task; false when the thread could not start.
bool StartTaskSearch(const rec::CleanerTaskRecord& record, const std::string& skipText);
// The Start button: pause, resume, or a new search from the controls.
void PressStart();
void PressStop();
void RunCommand(int id);
void OnControl(int id, int code);
// Menu states: fixed texts, enabled with a selection and, for the destructive ones, no busy search.
void InitMenuPopup(HMENU menu);
void AddHistoryTexts();
HMENU BuildMenus(CleanerState& s);
HACCEL BuildAccelerators();
// Commands that move, delete or remove rows.
bool IsDestructiveCommand(int id);

// Tray mode.
void UpdateTrayIcon(int icon, const std::string& tip);
void RemoveTrayIcon();
void HideToTray();

// Drive picker.
bool CreateDrivePicker();
void FillDriveList();
void ClosePicker();

// Settings.
void InitCleanerEnvironment(int& width, int& height);
void LoadCleanerSettings();
void SaveCleanerSettings();

// Control helpers.
HWND Item(int id);
bool Checked(int id);
void SetChecked(int id, bool on);
std::string ItemText(int id, std::size_t max = 298);
void SetItemText(int id, const std::string& text);
int ComboSelection(int id);
void SetComboSelection(int id, int item);
std::vector<std::string> ListItems(int id, bool listBox);
void RefillAfterTargets();

}  // namespace dunvcl
