// TQVNewTask, the kind chooser: step 1 of a new task.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "resource.h"
#include "wizard_ids.h"

#include <commctrl.h>

namespace wizard {

namespace {

// Runs step one of a new task: a list view of task kinds, each with an icon and a name. Selecting
// an item shows that kind's description, which is text TextFirstKindDescription plus the item's
// position. "Next" maps the position to a wizard kind, puts the schedule form where the chooser
// is, shows it for that kind, hides the chooser and posts PageOpened. The names here, the icons
// IDI_KIND_FIRST + i and the descriptions are all matched by list position, so their order must
// stay the same. ResetChooser clears the selection and the description before a new task.
const char* const kKindNames[wiz::kChooserKinds] = {"Remind",        "Backup",       "Clean disk",
                                                     "Shutdown computer", "Load program", "Alarm clock",
                                                     "Change wallpaper"};

HWND KindList() { return GetDlgItem(GetForms().newTask, IDC_KIND_LIST); }

// Starting the search at -1 checks from the first item; the result is -1 when nothing is selected.
int SelectedKind() { return ListView_GetNextItem(KindList(), -1, LVNI_SELECTED); }

void KindListClick() {
    const int position = SelectedKind();
    SetText(GetForms().newTask, IDC_KIND_DESCRIPTION,
            position < 0 ? std::string() : Text(wiz::TextFirstKindDescription + position));
}

// "Next >>": the schedule page takes the chooser's place with the chosen kind.
void NextButtonClick() {
    int position = SelectedKind();
    if (position < 0) {
        position = 0;
        // With nothing chosen, the first kind is used, and it is selected in the list so the list
        // shows what was picked.
        ListView_SetItemState(KindList(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    HWND chooser = GetForms().newTask;
    // The schedule form is placed while the chooser is still shown and in its spot.
    PlaceAt(GetForms().date, chooser);
    ShowSchedulePage(wiz::WizardKindForChooserPosition(position), false);
    // CloseForm hides the chooser and sends PageClosed only after the schedule page is already
    // showing.
    CloseForm(chooser);
    // The request is posted, so it is handled after this click handler returns.
    PostPage(links::PageOpened);
}

INT_PTR CALLBACK NewTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_WIZ_NEXT: NextButtonClick(); return TRUE;
        case IDCANCEL: CloseForm(form); return TRUE;
        default: return FALSE;
        }
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // LVN_ITEMCHANGED also arrives when an item is deselected; KindListClick reads the current
        // selection, so it clears the text in that case.
        if (header->idFrom == IDC_KIND_LIST && header->code == LVN_ITEMCHANGED) KindListClick();
        return FALSE;
    }
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool CreateNewTaskForm() {
    Forms& forms = MutableForms();
    forms.newTask = MakeForm(pell::FormId::NewTask, "TQVNewTask", IDD_TQVNEWTASK, NewTaskProc);
    if (forms.newTask == nullptr) return false;
    // Step one has no earlier step, so its Back button is disabled.
    Enable(forms.newTask, IDC_WIZ_BACK, false);
    // The image list uses the system icon size and starts with room for one icon per kind.
    HIMAGELIST icons = ImageList_Create(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                        ILC_COLOR32 | ILC_MASK, wiz::kChooserKinds, 0);
    // The program's own pictures of the kinds, in list order.
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    for (int i = 0; i < wiz::kChooserKinds; ++i) {
        HICON icon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_KIND_FIRST + i), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        ImageList_AddIcon(icons, icon);
        // ImageList_AddIcon stores its own copy of the icon, so the loaded icon can be destroyed
        // right away.
        if (icon != nullptr) DestroyIcon(icon);
    }
    ListView_SetImageList(KindList(), icons, LVSIL_NORMAL);
    for (int i = 0; i < wiz::kChooserKinds; ++i) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        // Item i uses image i, which relies on the icons having been added in list order.
        item.iImage = i;
        item.pszText = const_cast<char*>(kKindNames[i]);
        SendMessageA(KindList(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    return true;
}

void ResetChooser() {
    // Index -1 applies the state change to every item.
    ListView_SetItemState(KindList(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetText(GetForms().newTask, IDC_KIND_DESCRIPTION, "");
}

}  // namespace wizard
