// TQVLoadTask, the page of a task that loads a file or program.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

namespace wizard {

namespace {

// Runs the load page, which names a file or program to start, its parameters, a once-only flag, an
// optional auto-close after some minutes, a priority and a window show mode. "Next" passes the
// page read from the controls, with FileExists as the file test, to CheckLoadPage. The result is
// one of three outcomes: refuse with an error, ask the user about priority, or go on to the finish
// page. "Browse" only sends a page request; the handler registered in wizard_forms opens the file
// dialog and calls SetBrowsedFile back with the result. The auto-close box controls whether the
// minutes controls are enabled, and WriteLoadPage re-runs that step so the enabled state matches
// the values it loaded.
HWND Form() { return GetForms().load; }

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A path that names a directory counts as missing, just like a path that does not exist.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void NextButtonClick() {
    switch (wiz::CheckLoadPage(ReadLoadPage(), FileExists)) {
    case wiz::LoadCheck::Refuse:
        ShowBox(Form(), Text(wiz::TextNoLoadFile), MB_OK | MB_ICONERROR);
        return;
    case wiz::LoadCheck::AskPriority:
        // Any answer other than Yes keeps the page open and skips the finish request.
        if (ShowBox(Form(), Text(wiz::TextPriorityNotExe), MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return;
        }
        break;
    case wiz::LoadCheck::Finish: break;
    }
    SendPage(links::PageFinish);
}

void AutoCloseClick() {
    const bool on = Checked(Form(), IDC_LD_AUTOCLOSE);
    for (int id : {IDC_LD_MINUTES, IDC_LD_MINUTES_SPIN, IDC_LD_MINUTES_LABEL}) Enable(Form(), id, on);
}

INT_PTR CALLBACK LoadTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_LD_BROWSE: SendPage(links::PageBrowseFile); return TRUE;
        case IDC_LD_AUTOCLOSE: AutoCloseClick(); return TRUE;
        default: return KindPageCommand(form, LOWORD(wParam), NextButtonClick);
        }
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool CreateLoadForm() {
    MutableForms().load = MakeForm(pell::FormId::LoadTask, "TQVLoadTask", IDD_TQVLOADTASK, LoadTaskProc);
    if (Form() == nullptr) return false;
    // The minutes spin control is limited to the range 1 to 999.
    SetSpinRange(Form(), IDC_LD_MINUTES_SPIN, 1, 999);
    // The file and parameters boxes each take at most 256 characters.
    SendDlgItemMessageA(Form(), IDC_LD_FILE, EM_LIMITTEXT, 256, 0);
    SendDlgItemMessageA(Form(), IDC_LD_PARAMS, EM_LIMITTEXT, 256, 0);
    return true;
}

wiz::LoadPage ReadLoadPage() {
    wiz::LoadPage page;
    page.file = GetText(Form(), IDC_LD_FILE);
    page.parameters = GetText(Form(), IDC_LD_PARAMS);
    page.onlyIfNotRunning = Checked(Form(), IDC_LD_ONLY_ONCE);
    page.autoCloseOn = Checked(Form(), IDC_LD_AUTOCLOSE);
    page.autoCloseMinutes = GetNumber(Form(), IDC_LD_MINUTES, 30);
    page.priority = RadioChoice(Form(), IDC_LD_PRIORITY_FIRST, 4);
    // If no priority button is checked, the third of the four (index 2) is used.
    if (page.priority < 0) page.priority = 2;
    page.showMode = RadioChoice(Form(), IDC_LD_SHOW_FIRST, 4);
    // If no show-mode button is checked, the first is used.
    if (page.showMode < 0) page.showMode = 0;
    return page;
}

void WriteLoadPage(const wiz::LoadPage& page) {
    SetText(Form(), IDC_LD_FILE, page.file);
    SetText(Form(), IDC_LD_PARAMS, page.parameters);
    SetChecked(Form(), IDC_LD_ONLY_ONCE, page.onlyIfNotRunning);
    SetChecked(Form(), IDC_LD_AUTOCLOSE, page.autoCloseOn);
    SetNumber(Form(), IDC_LD_MINUTES, page.autoCloseMinutes);
    SetRadioChoice(Form(), IDC_LD_PRIORITY_FIRST, 4, page.priority);
    SetRadioChoice(Form(), IDC_LD_SHOW_FIRST, 4, page.showMode);
    // This makes the minutes controls' enabled state follow the auto-close value that was just
    // written.
    AutoCloseClick();
}

bool SetBrowsedFile(const std::string& path) {
    // When the page is hidden, the browsed path is dropped and false is returned to the caller.
    if (!IsWindowVisible(Form())) return false;
    SetText(Form(), IDC_LD_FILE, path);
    return true;
}

}  // namespace wizard
