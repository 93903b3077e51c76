// Every form of the program is a dialog resource whose template names its own window
// class (TQVMain, TQVOptions, TQVNewTask, ...). Each is created once at start-up, kept
// for the whole run and only shown and hidden; forms find each other through FormId.
#pragma once

#include <windows.h>

#include <string>

namespace pell {

// In creation order.
enum class FormId {
    Main,           // TQVMain
    Options,        // TQVOptions
    About,          // TQVAbout
    NewTask,        // TQVNewTask, the kind chooser
    Date,           // TQVDate, the schedule page
    MessageTask,    // TQVMessageTask  'A'
    CopiesTask,     // TQVCopiesTask   'B'
    ClearTask,      // TQVClearTask    'C'
    SwitchTask,     // TQVSwitchTask   'D'
    LoadTask,       // TQVLoadTask     'F'
    ClockTask,      // TQVClockTask    'G'
    WallpaperTask,  // TQVWallpaperTask 'H'
    FindPrTask,     // TQVFindPrTask   'I'
    Dates,          // TQVDates, the date picker
    CopiesAdv,      // TQVCopiesAdv, the advanced backup page
    Drives,         // TQVDrives, the drive picker
    Count
};

struct FormSpec {
    const char* className;  // the CLASS of the dialog template
    int templateId;         // IDD_... of resource.h
    DLGPROC procedure;      // the form's dialog procedure
};

// Registers the form's class (a dialog class: DefDlgProc, DLGWINDOWEXTRA) and creates
// the form hidden, without owner. False when the template or the class is wrong.
bool CreateForm(FormId id, const FormSpec& spec);
// The form's window; nullptr when that form is not built into the program.
HWND Form(FormId id);
bool FormVisible(FormId id);
void ShowForm(FormId id);
void HideForm(FormId id);
// Shows a form with its top-left corner where another window's is.
void ShowFormAt(FormId id, HWND placeOf);
void CenterOnScreen(HWND window);
// Whether any form but the main window is on screen.
bool AnyDialogVisible();
// Centred on another window when it is on screen, else on the screen.
void CenterOn(HWND window, HWND owner);
// The top-level form a window belongs to, or nullptr.
bool IsFormWindow(HWND window);
void DestroyForms();

// Small helpers over a form's controls, so form code reads as what the user does.
class DialogView {
public:
    explicit DialogView(HWND dialog) : dialog_(dialog) {}
    HWND Window() const { return dialog_; }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    std::string Text(int id) const;
    void SetText(int id, const std::string& text) const;
    bool Checked(int id) const;
    void SetChecked(int id, bool checked) const;
    void Enable(int id, bool enabled) const;
    bool Visible() const { return dialog_ != nullptr && IsWindowVisible(dialog_); }

private:
    HWND dialog_;
};

// The text of any window.
std::string WindowText(HWND window);

}  // namespace pell
