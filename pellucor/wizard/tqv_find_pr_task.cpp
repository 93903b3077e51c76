// TQVFindPrTask, the page of a task that looks for a running process.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

#include <tlhelp32.h>

namespace wizard {

namespace {

// Runs the find-process page, which names a program to look for and one of three actions. The
// dialog procedure sends the page's buttons and list events to local handlers, and the rest go to
// KindPageCommand with this page's "Next" handler. "Update" takes a toolhelp snapshot of running
// processes and fills the list with the names that FilterProcessList keeps. Clicking a list entry
// copies it into the name box, but only when IsExeName accepts it. ReadFindProcessPage and
// WriteFindProcessPage move a FindProcessPage between the controls and code. "Next" checks the
// page, stores the chosen action's word in the shared state, and asks for the finish page.
HWND Form() { return GetForms().findProcess; }

void NextButtonClick() {
    const wiz::CheckResult result = wiz::CheckFindProcessPage(ReadFindProcessPage());
    if (!result.ok()) {
        // A failed check shows its box, and the page stays open for the user to correct it.
        CheckBox(Form(), result);
        return;
    }
    // The third action has no word of its own: the previous one stays.
    const std::size_t action = static_cast<std::size_t>(ReadFindProcessPage().action);
    // The words come from SetFind1, which fills exactly two entries, so only actions 0 and 1 pass
    // the bounds check.
    if (action < State().findActionWords.size()) State().findActionWord = State().findActionWords[action];
    SendPage(links::PageFinish);
}

void ListClick() {
    const int selected = ListBoxSelection(Form(), IDC_FP_LIST);
    // A negative index means nothing is selected, and in that case the name box is left alone.
    if (selected < 0) return;
    const std::string name = ListBoxItem(Form(), IDC_FP_LIST, selected);
    if (wiz::IsExeName(name)) SetText(Form(), IDC_FP_NAME, name);
}

INT_PTR CALLBACK FindPrTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FP_UPDATE: RefreshProcessList(); return TRUE;
        case IDC_FP_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE) ListClick();
            return TRUE;
        default: return KindPageCommand(form, LOWORD(wParam), NextButtonClick);
        }
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool CreateFindProcessForm() {
    MutableForms().findProcess = MakeForm(pell::FormId::FindPrTask, "TQVFindPrTask", IDD_TQVFINDPRTASK, FindPrTaskProc);
    if (Form() == nullptr) return false;
    // The name box takes at most 256 characters.
    SendDlgItemMessageA(Form(), IDC_FP_NAME, EM_LIMITTEXT, 256, 0);
    return true;
}

// "Update": the running processes, without the system's and the suite's own.
void RefreshProcessList() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // If the snapshot fails, the list keeps whatever it showed before.
    if (snapshot == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> paths;
    PROCESSENTRY32 entry = {};
    // Process32First needs dwSize set to the structure's size before the first call.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        paths.emplace_back(entry.szExeFile);
    }
    CloseHandle(snapshot);
    ListBoxFill(Form(), IDC_FP_LIST, wiz::FilterProcessList(paths));
}

wiz::FindProcessPage ReadFindProcessPage() {
    wiz::FindProcessPage page;
    page.processName = GetText(Form(), IDC_FP_NAME);
    // There are three radio buttons starting at IDC_FP_CLOSE. A negative result, meaning none is
    // checked, falls back to the first action.
    page.action = RadioChoice(Form(), IDC_FP_CLOSE, 3);
    if (page.action < 0) page.action = 0;
    return page;
}

void WriteFindProcessPage(const wiz::FindProcessPage& page) {
    SetText(Form(), IDC_FP_NAME, page.processName);
    SetRadioChoice(Form(), IDC_FP_CLOSE, 3, page.action);
}

}  // namespace wizard
