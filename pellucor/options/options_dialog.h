// The options dialog TQVOptions: a tree of groups on the left, the page of the chosen
// group on the right, "OK" and "Chanel". Its controls are read into an OptionsState and
// written from one; "OK" stores them, "Chanel" and Esc put back what is stored.
#pragma once

#include "options/options_state.h"
#include "options/options_store.h"

#include <windows.h>

#include <functional>
#include <string>

namespace options {

// What the dialog asks of the rest of the program; tests put recorders here.
struct DialogHooks {
    // The main window of this program, which receives the page requests.
    std::function<HWND()> mainWindow;
    // A file or a folder chosen by the user; false when cancelled.
    std::function<bool(HWND owner, std::string& path)> chooseFile;
    std::function<bool(HWND owner, std::string& path)> chooseFolder;
    // A message box captioned "Bellomiron".
    std::function<void(HWND owner, const std::string& text)> warn;
    // A message text by number in the chosen language; English texts when unset.
    std::function<std::string(int32_t number)> text;
    // The archiver program chosen by the user (its own file filter); false when cancelled.
    std::function<bool(HWND owner, std::string& path)> chooseArchiver;
    // Opens a web page in the browser.
    std::function<void(HWND owner, const std::string& address)> openPage;
};

// The one options dialog of the program.
struct OptionsDialog {
    HWND frame = nullptr;
    HWND pages[kGroupCount] = {};
    HWND status = nullptr;
    OptionsContext context;
    OptionsKeys keys;
    DialogHooks hooks;
    bool editingItem = false;
    bool showHints = true;
    // Set when options are applied: what the user may change here.
    bool adminControlsAllowed = true;
    bool commonFolderAllowed = true;
    bool autoLockAllowed = true;
    bool netSendAllowed = true;  // off on the 9x family
    std::function<std::string(int id)> hintOf;
};
OptionsDialog& TheOptionsDialog();

// The frame's procedure; its template is IDD_OPTIONS (class "TQVOptions").
INT_PTR CALLBACK OptionsDialogProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the dialog class "TQVOptions" for programs that do not do it themselves.
bool RegisterOptionsClass(HINSTANCE instance);

// Any control of the dialog, whichever page holds it.
HWND OptionsControl(int id);

OptionsState ReadDialog();
void WriteDialog(const OptionsState& state);
// Enables and shows the controls that depend on others.
void UpdateEnables();
// Shows the group of a tree node.
void ShowNode(int node);
int ShownGroup();

// The published load and save.
void Check();
bool OptionsAdd();

// Default hooks: the system's file and folder dialogs and message box.
DialogHooks SystemHooks(std::function<HWND()> mainWindow);

}  // namespace options
