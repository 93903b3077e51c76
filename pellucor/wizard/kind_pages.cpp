// What the kind pages share: creation, their common buttons and their reset.
#include "wizard/forms_internal.h"

#include "forms.h"
#include "links/links.h"
#include "wizard_ids.h"

namespace wizard {

// Creates the kind-page forms, routes their Back, Next and Cancel buttons, and resets the pages
// between wizard runs. MakeForm returns the window only when pell::CreateForm succeeds, and null
// otherwise.
HWND MakeForm(pell::FormId id, const char* className, int templateId, DLGPROC procedure) {
    return pell::CreateForm(id, {className, templateId, procedure}) ? pell::Form(id) : nullptr;
}

INT_PTR KindPageCommand(HWND form, int id, void (*next)()) {
    switch (id) {
    case IDC_WIZ_BACK: PostPage(links::PageBack); return TRUE;
    case IDC_WIZ_NEXT: next(); return TRUE;
    case IDCANCEL: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

// Writes a default-built page into the message, switch-off, load, alarm, wallpaper and
// find-process pages, then reloads the process list. The backup and cleaner pages are not reset
// here.
void ResetKindPages() {
    WriteMessagePage({});
    WriteSwitchOffPage({});
    WriteLoadPage({});
    WriteAlarmPage({});
    WriteWallpaperPage({});
    WriteFindProcessPage({});
    RefreshProcessList();
}

}  // namespace wizard
