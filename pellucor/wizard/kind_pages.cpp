// What the kind pages share: creation, their common buttons and their reset.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

namespace wizard {

bool CreateMessageForm(HINSTANCE instance);
bool CreateSwitchForm(HINSTANCE instance);
bool CreateLoadForm(HINSTANCE instance);
bool CreateClockForm(HINSTANCE instance);
bool CreateWallpaperForm(HINSTANCE instance);
bool CreateFindProcessForm(HINSTANCE instance);

bool CreateKindForms(HINSTANCE instance) {
    return CreateMessageForm(instance) && CreateSwitchForm(instance) && CreateLoadForm(instance) &&
           CreateClockForm(instance) && CreateWallpaperForm(instance) && CreateFindProcessForm(instance);
}

INT_PTR KindPageCommand(HWND form, int id, void (*next)()) {
    switch (id) {
    case IDC_WIZ_BACK: PostPage(links::PageBack); return TRUE;
    case IDC_WIZ_NEXT: next(); return TRUE;
    case IDCANCEL: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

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
