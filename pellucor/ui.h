// The program's questions and outside calls to the user's desktop, through one seam:
// message boxes, file and folder dialogs, shell opens and program starts. The program
// uses the real ones; tests put their own answers and records in place.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace pell {

struct UiPort {
    // A message box captioned "Bellomiron"; returns IDOK, IDYES, IDNO...
    std::function<int(HWND owner, const std::string& text, UINT style)> messageBox;
    // Open or save dialog with a filter in "Name|*.ext|..." form; "" when cancelled.
    std::function<std::string(HWND owner, const std::string& filter, bool save, const std::string& proposed)> fileDialog;
    // Folder chooser; "" when cancelled.
    std::function<std::string(HWND owner, const std::string& title)> browseFolder;
    // Hands a file, folder or address to the shell with a verb ("open", "explore").
    std::function<void(HWND owner, const std::string& verb, const std::string& target)> shellOpen;
    // Starts a program (control's ExecuteFile); the result as ShellExecute gives it.
    std::function<int32_t(const std::string& file, const std::string& parameters, const std::string& folder)> execute;
};

UiPort& Ui();
UiPort RealUi();

// The program's one message-box caption.
constexpr const char* kBoxCaption = "Bellomiron";

int Ask(HWND owner, const std::string& text, UINT style);
void ShowError(HWND owner, const std::string& text);        // error icon, OK
void ShowInformation(HWND owner, const std::string& text);  // information icon, OK
void ShowWarning(HWND owner, const std::string& text);      // warning icon, OK

}  // namespace pell
