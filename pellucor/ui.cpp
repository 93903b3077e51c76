/*
 * Connects the program's UiPort to the real desktop. RealUi fills each member with a message box,
 * a common file dialog, the control library's folder browser, a shell open or a program start. Ui
 * hands out one shared port built from RealUi on first use. Ask and the Show helpers go through
 * Ui().messageBox, so replacing a member of that port redirects every caller.
 */
#include "ui.h"

#include "control/control.hpp"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

namespace pell {
namespace {

// Returns the chosen path, or an empty string when the dialog is cancelled or fails; a proposed
// name longer than the buffer is cut to fit.
std::string RunFileDialog(HWND owner, const std::string& filter, bool save, const std::string& proposed) {
    // "Name|*.ext|..." becomes the NUL-separated, double-NUL-ended form of the dialog.
    std::string filters = filter;
    for (char& c : filters)
        if (c == '|') c = '\0';
    // The appended NULs end the last entry and the whole list even when the filter has no trailing
    // '|'.
    filters.append(2, '\0');
    std::vector<char> file(MAX_PATH * 4, '\0');
    proposed.copy(file.data(), file.size() - 1);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // Saving asks before replacing a file and opening insists the file exists; neither changes the
    // process's current folder.
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                   (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    return chosen ? std::string(file.data()) : std::string();
}

}  // namespace

UiPort RealUi() {
    UiPort port;
    port.messageBox = [](HWND owner, const std::string& text, UINT style) {
        return MessageBoxA(owner, text.c_str(), kBoxCaption, style);
    };
    port.fileDialog = RunFileDialog;
    port.browseFolder = [](HWND owner, const std::string& title) -> std::string {
        const char* chosen = ctl_BrowseDialog(title.c_str(), 0, owner);
        return chosen != nullptr ? std::string(chosen) : std::string();
    };
    port.shellOpen = [](HWND owner, const std::string& verb, const std::string& target) {
        ShellExecuteA(owner, verb.c_str(), target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    };
    port.execute = [](const std::string& file, const std::string& parameters, const std::string& folder) {
        return ctl_ExecuteFile(file.c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL);
    };
    return port;
}

UiPort& Ui() {
    // Built once, on the first call; callers that assign its members change what every later
    // prompt or call does.
    static UiPort port = RealUi();
    return port;
}

int Ask(HWND owner, const std::string& text, UINT style) { return Ui().messageBox(owner, text, style); }
void ShowError(HWND owner, const std::string& text) { Ask(owner, text, MB_OK | MB_ICONERROR); }
void ShowInformation(HWND owner, const std::string& text) { Ask(owner, text, MB_OK | MB_ICONINFORMATION); }
void ShowWarning(HWND owner, const std::string& text) { Ask(owner, text, MB_OK | MB_ICONWARNING); }

}  // namespace pell
