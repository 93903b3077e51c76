// TQVSwitchTask, the page of a switch-off task.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

namespace wizard {

namespace {

// Runs the switch-off page: four radio actions starting at IDC_SW_SHUTDOWN and a force check box.
// Every command, "Next" included, goes through KindPageCommand, and "Next" asks for the finish
// page without checking anything on this page.
HWND Form() { return GetForms().switchOff; }

void NextButtonClick() { SendPage(links::PageFinish); }

INT_PTR CALLBACK SwitchTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND: return KindPageCommand(form, LOWORD(wParam), NextButtonClick);
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool CreateSwitchForm() {
    MutableForms().switchOff = MakeForm(pell::FormId::SwitchTask, "TQVSwitchTask", IDD_TQVSWITCHTASK, SwitchTaskProc);
    return Form() != nullptr;
}

wiz::SwitchOffPage ReadSwitchOffPage() {
    wiz::SwitchOffPage page;
    page.action = RadioChoice(Form(), IDC_SW_SHUTDOWN, 4);
    // If no action is checked, the first action is used.
    if (page.action < 0) page.action = 0;
    page.force = Checked(Form(), IDC_SW_FORCE);
    return page;
}

void WriteSwitchOffPage(const wiz::SwitchOffPage& page) {
    SetRadioChoice(Form(), IDC_SW_SHUTDOWN, 4, page.action);
    SetChecked(Form(), IDC_SW_FORCE, page.force);
}

}  // namespace wizard
