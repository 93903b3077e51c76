// Pellucor, the task manager program.
#include "about_box.h"
#include "app_state.h"
#include "forms.h"
#include "main_window.h"
#include "options_area.h"
#include "program.h"
#include "start_up.h"
#include "wizard/wizard_forms.h"

#include <commctrl.h>
#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_DATE_CLASSES |
                                                           ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    pell::App& app = pell::TheApp();
    app.instance = instance;
    if (__argc > 1) app.firstArgument = __argv[1];

    // Every form of the program, created once at start, in this order, and kept until
    // the end; each area adds its own forms with one line apiece. The main form comes
    // first; a normal start makes the others once the main window is on screen (see
    // the start-up), a command-mode run right here.
    using pell::FormId;
    if (!pell::CreateForm(FormId::Main, pell::MainForm())) return 1;
    pell::InstallOptionsArea();
    app.createForms = [] {
        pell::CreateOptionsForm();
        pell::CreateForm(FormId::About, pell::AboutForm());
        // Wizard area: FormId::NewTask, Date, the eight kind pages, Dates, CopiesAdv, Drives
        if (wizard::CreateWizardForms()) wizard::ApplyLanguage();
    };
    if (!pell::IsNormalStart(app.firstArgument)) pell::CreateOtherForms();

    return pell::RunMessageLoop();
}
