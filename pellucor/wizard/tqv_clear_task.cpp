// TQVClearTask, the page of a disk-cleaning task, and TQVDrives, its drive picker.
#include "wizard/forms_internal.h"

#include "control/control.hpp"
#include "links/links.h"
#include "records/cleaner_settings_registry.h"
#include "wizard_ids.h"

#include <commctrl.h>
#include <shellapi.h>

namespace wizard {

namespace {

// ClearTab values index kClearTemplates, kClearTabNames and the clearPages array alike, so the
// enum, both arrays and the tab order must stay in step; for example ClearAdvanced is 5, which
// selects the sixth template, the name "Advanced" and the sixth page handle.
enum ClearTab { ClearMode, ClearClean, ClearFile, ClearSearch, ClearSkip, ClearAdvanced };
constexpr int kClearTemplates[6] = {IDD_CLEAR_MODE,   IDD_CLEAR_CLEAN, IDD_CLEAR_FILE,
                                    IDD_CLEAR_SEARCH, IDD_CLEAR_SKIP,  IDD_CLEAR_ADVANCED};
const char* const kClearTabNames[6] = {"Mode", "Clean", "File", "Search", "Skip", "Advanced"};

// Form, Page and Picker read the handles from the shared forms record on every call. They return
// whatever CreateClearForm and CreateDrivesForm stored there, and null before those have run.
HWND Form() { return GetForms().clear; }
HWND Page(int tab) { return GetForms().clearPages[tab]; }
HWND Picker() { return GetForms().drives; }

// Holds the rows last listed by SearchDrives, in the same order as the picker's list items.
// ApplyPickedDrives reads the check marks back by that index, so the vector and the list stay
// aligned only because SearchDrives rebuilds both together.
std::vector<wiz::DriveRow> g_driveRows;
std::string g_afterFolder;  // the folder "Browse" chose for a copy or move

// Moves the tab control's selection and shows exactly one of the six pages. It serves both
// CreateClearForm and LoadCleanerConfiguration, which select tab 0, and the TCN_SELCHANGE handler,
// which passes the tab the user clicked.
void SelectTab(int tab) {
    TabCtrl_SetCurSel(GetDlgItem(Form(), IDC_WIZ_TABS), tab);
    for (int i = 0; i < 6; ++i) ShowWindow(Page(i), i == tab ? SW_SHOW : SW_HIDE);
}

// Rebuilds the target combo for the chosen after-action, treating no selection (-1) as action 0,
// and then selects the first target. Any earlier target choice is lost, which is why
// WriteCleanerPage sets the target only after calling this.
void FillTargets() {
    HWND page = Page(ClearAdvanced);
    const int action = ComboSelection(page, IDC_CL_AFTER_ACTION);
    ComboFill(page, IDC_CL_AFTER_TARGET, wiz::AfterTargetItems(action < 0 ? 0 : action));
    SetComboSelection(page, IDC_CL_AFTER_TARGET, 0);
}

// Shows the Browse button only when wiz::AfterBrowseVisible accepts the current action and target
// pair. A -1 selection is passed through unchanged.
void TargetChange() {
    HWND page = Page(ClearAdvanced);
    Show(page, IDC_CL_AFTER_BROWSE,
         wiz::AfterBrowseVisible(ComboSelection(page, IDC_CL_AFTER_ACTION), ComboSelection(page, IDC_CL_AFTER_TARGET)));
}

// Each filter box switches its own controls.
void ApplyBoxes() {
    HWND file = Page(ClearFile);
    const bool date = Checked(file, IDC_CL_DATE_ON);
    for (int id : {IDC_CL_DATE_FROM, IDC_CL_DATE_AND, IDC_CL_DATE_TO, IDC_CL_DATE_KIND}) Enable(file, id, date);
    const bool size = Checked(file, IDC_CL_SIZE_ON);
    for (int id : {IDC_CL_SIZE_COMPARE, IDC_CL_SIZE_VALUE, IDC_CL_SIZE_UNIT}) Enable(file, id, size);
    const bool attributes = Checked(file, IDC_CL_ATTR_ON);
    // The attribute controls are switched as a run of ids, so every id from IDC_CL_ATTR_ARCHIVE
    // through IDC_CL_ATTR_PRESENT is treated as part of this group.
    for (int id = IDC_CL_ATTR_ARCHIVE; id <= IDC_CL_ATTR_PRESENT; ++id) Enable(file, id, attributes);
    HWND search = Page(ClearSearch);
    const bool text = Checked(search, IDC_CL_FIND_ON);
    for (int id : {IDC_CL_FIND_TEXT, IDC_CL_WHOLE_WORDS, IDC_CL_MATCH_CASE}) Enable(search, id, text);
    HWND advanced = Page(ClearAdvanced);
    const bool after = Checked(advanced, IDC_CL_AFTER_ON);
    for (int id : {IDC_CL_AFTER_ACTION, IDC_CL_AFTER_TARGET, IDC_CL_AFTER_BROWSE}) Enable(advanced, id, after);
    // Enabling does not decide whether Browse is shown, so TargetChange runs last to make its
    // visibility follow the current action and target as well.
    TargetChange();
}

void BrowseDirClick() {
    const std::string folder = ChooseFolder(Form(), Text(wiz::TextSelectFolder));
    // An empty result means the folder dialog was cancelled, so the path is left as it was.
    if (!folder.empty()) SetText(Page(ClearMode), IDC_CL_PATH, folder);
}

void SkipAddClick() {
    const std::string folder = ChooseFolder(Form(), Text(wiz::TextSelectFolder));
    if (!folder.empty()) {
        // The chosen folder is appended without checking whether it is already in the list.
        SendDlgItemMessageA(Page(ClearSkip), IDC_CL_SKIP_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    }
}

void SkipDeleteClick() {
    const int selected = ListBoxSelection(Page(ClearSkip), IDC_CL_SKIP_LIST);
    // Nothing is removed when the list has no selection, reported as -1.
    if (selected >= 0) SendDlgItemMessageA(Page(ClearSkip), IDC_CL_SKIP_LIST, LB_DELETESTRING, selected, 0);
}

void AfterBrowseClick() {
    const std::string folder = ChooseFolder(Form(), Text(wiz::TextSelectFolder));
    // The folder is kept only in g_afterFolder and in no control. ReadCleanerPage copies it into
    // afterFolder, and WriteCleanerPage replaces it.
    if (!folder.empty()) g_afterFolder = folder;
}

// `SearchDrives`: one row per floppy, fixed, CD-ROM and network drive, in this order.
void SearchDrives() {
    // Cleared first so that reopening the picker lists the drives present now rather than adding
    // to the old rows.
    g_driveRows.clear();
    const DWORD letters = GetLogicalDrives();
    // The outer loop runs over this table and the inner loop over the letters, so rows are grouped
    // by type and ordered by letter within each group; for example A: floppy, then C: and D:
    // fixed, then E: CD-ROM.
    const std::pair<UINT, wiz::DriveType> order[] = {{DRIVE_REMOVABLE, wiz::DriveType::Floppy},
                                                     {DRIVE_FIXED, wiz::DriveType::Fixed},
                                                     {DRIVE_CDROM, wiz::DriveType::CdRom},
                                                     {DRIVE_REMOTE, wiz::DriveType::Network}};
    for (const auto& [systemType, type] : order) {
        for (int i = 0; i < 26; ++i) {
            // Bit i of the GetLogicalDrives mask stands for drive letter 'A' + i; a mask of 0x0C,
            // for example, means C: and D:.
            if ((letters & (1u << i)) == 0) continue;
            const char letter = static_cast<char>('A' + i);
            // The root is built with a trailing backslash, such as "C:\", which GetDriveTypeA and
            // GetVolumeInformationA take as a root path.
            const std::string root = std::string(1, letter) + ":\\";
            if (GetDriveTypeA(root.c_str()) != systemType) continue;
            // The buffer is zeroed so that floppy and network drives, which are never queried, get
            // an empty label.
            char label[1000] = {};
            if (type == wiz::DriveType::Fixed || type == wiz::DriveType::CdRom) {
                // When the query fails, for example on a CD-ROM drive with no disc, the label is
                // reset to empty.
                if (!GetVolumeInformationA(root.c_str(), label, 999, nullptr, nullptr, nullptr, nullptr, 0)) label[0] = 0;
            }
            g_driveRows.push_back(wiz::MakeDriveRow(type, letter, label));
        }
    }
    // CheckListFill takes rows of columns, and here each row has a single column holding the drive
    // text.
    std::vector<std::vector<std::string>> rows;
    for (const wiz::DriveRow& row : g_driveRows) rows.push_back({row.text});
    CheckListFill(Picker(), IDC_DRV_LIST, rows, false);
    // Check state and image are set after the fill, by index i, to match g_driveRows[i].
    // LVM_SETITEMA with only LVIF_IMAGE in the mask changes just the item's picture.
    for (std::size_t i = 0; i < g_driveRows.size(); ++i) {
        SetCheckListChecked(Picker(), IDC_DRV_LIST, static_cast<int>(i), g_driveRows[i].checked);
        LVITEMA item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = static_cast<int>(i);
        item.iImage = g_driveRows[i].image;
        SendDlgItemMessageA(Picker(), IDC_DRV_LIST, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// The drive pictures by row image: CD-ROM, floppy, fixed and network drive, from the
// system's shell pictures.
void AttachDrivePictures() {
    // A row's image value refers to a position in this list, not to these numbers; the numbers are
    // icon indexes passed to ExtractIconExA for shell32.dll.
    const int shellIcons[4] = {11, 6, 8, 9};
    // The list uses the system's small-icon size, with room for 4 images and no growth.
    HIMAGELIST pictures = ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                           ILC_COLOR32 | ILC_MASK, 4, 0);
    if (pictures == nullptr) return;
    for (int index : shellIcons) {
        HICON icon = nullptr;
        // Passing null for the large-icon pointer fetches only the small icon.
        ExtractIconExA("shell32.dll", index, nullptr, &icon, 1);
        // A picture missing from the system keeps its place, so the others keep theirs.
        ImageList_ReplaceIcon(pictures, -1, icon != nullptr ? icon : LoadIcon(nullptr, IDI_APPLICATION));
        if (icon != nullptr) DestroyIcon(icon);
    }
    // If ImageList_Create failed, the function has already returned and the list shows no
    // pictures.
    SendDlgItemMessageA(Picker(), IDC_DRV_LIST, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(pictures));
}

// The cleaning form stays disabled while the picker is open, and it is enabled again only when
// EnableCleaningPage runs.
void SelectDrivesClick() {
    EnableWindow(Form(), FALSE);
    SearchDrives();
    PlaceAt(Picker(), Form());
    ShowWindow(Picker(), SW_SHOW);
}

void CloseDrives() {
    // The visibility check makes PageDrivesClosed go out once per opening, even if OK or Cancel is
    // followed by WM_CLOSE.
    if (!IsWindowVisible(Picker())) return;
    ShowWindow(Picker(), SW_HIDE);
    SendPage(links::PageDrivesClosed);
}

// On OK, PageDrivesPicked is sent before CloseDrives, so the picked notice always comes before the
// closed one, while the picker is still shown. Cancel and WM_CLOSE send only the closed notice.
INT_PTR CALLBACK DrivesProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            SendPage(links::PageDrivesPicked);
            CloseDrives();
        } else if (LOWORD(wParam) == IDCANCEL) {
            CloseDrives();
        }
        return TRUE;
    case WM_CLOSE: CloseDrives(); return TRUE;
    default: return FALSE;
    }
}

// Handles commands from all six tab pages. Here id is the control id and code is the notification
// code from HIWORD.
void PageCommand(int id, int code) {
    switch (id) {
    case IDC_CL_BROWSE_DIR: BrowseDirClick(); break;
    case IDC_CL_SELECT_DRIVES: SelectDrivesClick(); break;
    case IDC_CL_SKIP_ADD: SkipAddClick(); break;
    case IDC_CL_SKIP_DELETE: SkipDeleteClick(); break;
    case IDC_CL_AFTER_ACTION:
        // Only selection changes are handled. FillTargets must run before TargetChange, because
        // Browse visibility depends on the target that FillTargets resets to the first item.
        if (code == CBN_SELCHANGE) {
            FillTargets();
            TargetChange();
        }
        break;
    case IDC_CL_AFTER_TARGET:
        if (code == CBN_SELCHANGE) TargetChange();
        break;
    case IDC_CL_AFTER_BROWSE: AfterBrowseClick(); break;
    case IDC_CL_DATE_ON:
    case IDC_CL_SIZE_ON:
    case IDC_CL_ATTR_ON:
    case IDC_CL_FIND_ON:
    // Any of the five check boxes reruns ApplyBoxes, which recomputes all the groups rather than
    // only the one that changed.
    case IDC_CL_AFTER_ON: ApplyBoxes(); break;
    default: break;
    }
}

INT_PTR CALLBACK ClearPageProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    // WM_COMMAND from a page is always reported as handled, whichever control sent it.
    case WM_COMMAND: PageCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    default: return FALSE;
    }
}

// Next goes straight to the finish page without checking the settings, unlike the backup page,
// which validates first.
void NextButtonClick() { SendPage(links::PageFinish); }

INT_PTR CALLBACK ClearTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    // KindPageCommand handles the commands common to the task pages and is given this page's Next
    // handler.
    case WM_COMMAND: return KindPageCommand(form, LOWORD(wParam), NextButtonClick);
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only a selection change from the tab control is handled; any other notification returns
        // FALSE.
        if (header->idFrom == IDC_WIZ_TABS && header->code == TCN_SELCHANGE) {
            SelectTab(TabCtrl_GetCurSel(header->hwndFrom));
            return TRUE;
        }
        return FALSE;
    }
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

// Fills the fixed combo items. It also caps the typed text of three combos: masks at 999
// characters, search text at 255 and path at 260.
void SetupControls() {
    ComboFill(Page(ClearFile), IDC_CL_DATE_KIND, {"Created", "Modified", "Accessed"});
    ComboFill(Page(ClearFile), IDC_CL_SIZE_COMPARE, {"=", ">", "<"});
    ComboFill(Page(ClearFile), IDC_CL_SIZE_UNIT, {"bytes", "Kb", "Mb"});
    ComboFill(Page(ClearAdvanced), IDC_CL_AFTER_ACTION, {"Delete", "Copy", "Move"});
    SendDlgItemMessageA(Page(ClearSearch), IDC_CL_MASKS, CB_LIMITTEXT, 999, 0);
    SendDlgItemMessageA(Page(ClearSearch), IDC_CL_FIND_TEXT, CB_LIMITTEXT, 255, 0);
    SendDlgItemMessageA(Page(ClearMode), IDC_CL_PATH, CB_LIMITTEXT, 260, 0);
}

// Returns the value names under the HKEY_CURRENT_USER key, or an empty list when the key cannot be
// opened. Characters below 32 are dropped from each name, so a name holding a tab loses the tab; a
// name that ends up empty is still added.
std::vector<std::string> HistoryOf(const char* key) {
    ctl::RegKey history(HKEY_CURRENT_USER, key, false);
    if (!history) return {};
    std::vector<std::string> names;
    for (std::string name : history.ValueNames()) {
        std::string clean;
        for (char c : name) {
            if (static_cast<unsigned char>(c) >= 32) clean.push_back(c);
        }
        names.push_back(clean);
    }
    return names;
}

}  // namespace

bool CreateDrivesForm() {
    MutableForms().drives = MakeForm(pell::FormId::Drives, "TQVDrives", IDD_TQVDRIVES, DrivesProc);
    if (Picker() == nullptr) return false;
    // The picker has a single column, 260 wide. Its pictures are attached once here, so
    // SearchDrives only needs to set each row's image index.
    CheckListSetup(Picker(), IDC_DRV_LIST, {260});
    AttachDrivePictures();
    return true;
}

bool CreateClearForm() {
    Forms& forms = MutableForms();
    forms.clear = MakeForm(pell::FormId::ClearTask, "TQVClearTask", IDD_TQVCLEARTASK, ClearTaskProc);
    if (forms.clear == nullptr) return false;
    // Returns false if the form or any of its six pages fails to be created. SetupControls runs
    // only afterwards because it needs the page handles.
    if (!CreateTabPages(forms.clear, IDC_WIZ_TABS, kClearTabNames, kClearTemplates, 6, ClearPageProc,
                        forms.clearPages.data()))
        return false;
    SetupControls();
    SelectTab(0);
    return true;
}

// Takes a snapshot of every control on the six pages. dateKind, afterAction and afterTarget turn
// no selection (-1) into 0, while sizeCompare and sizeUnit keep -1. afterFolder comes from
// g_afterFolder rather than from a control.
wiz::CleanerPage ReadCleanerPage() {
    wiz::CleanerPage page;
    HWND mode = Page(ClearMode);
    page.cleanMode = Checked(mode, IDC_CL_TEMP_MODE);
    page.searchMode = Checked(mode, IDC_CL_SEARCH_MODE);
    page.path = GetText(mode, IDC_CL_PATH);
    HWND clean = Page(ClearClean);
    page.cleanTemp = Checked(clean, IDC_CL_CLEAN_TEMP);
    page.cleanSetup = Checked(clean, IDC_CL_CLEAN_SETUP);
    page.cleanHelp = Checked(clean, IDC_CL_CLEAN_HELP);
    page.cleanLog = Checked(clean, IDC_CL_CLEAN_LOG);
    page.cleanZero = Checked(clean, IDC_CL_CLEAN_ZERO);
    page.cleanChkdsk = Checked(clean, IDC_CL_CLEAN_CHKDSK);
    HWND file = Page(ClearFile);
    page.dateOn = Checked(file, IDC_CL_DATE_ON);
    page.dateFrom = GetText(file, IDC_CL_DATE_FROM);
    page.dateTo = GetText(file, IDC_CL_DATE_TO);
    page.dateKind = ComboSelection(file, IDC_CL_DATE_KIND);
    // An unselected date kind is read as the first item.
    if (page.dateKind < 0) page.dateKind = 0;
    page.sizeOn = Checked(file, IDC_CL_SIZE_ON);
    page.sizeCompare = ComboSelection(file, IDC_CL_SIZE_COMPARE);
    page.sizeValue = GetNumber(file, IDC_CL_SIZE_VALUE, 0);
    page.sizeUnit = ComboSelection(file, IDC_CL_SIZE_UNIT);
    page.attrOn = Checked(file, IDC_CL_ATTR_ON);
    page.attrArchive = Checked(file, IDC_CL_ATTR_ARCHIVE);
    page.attrReadOnly = Checked(file, IDC_CL_ATTR_READONLY);
    page.attrHidden = Checked(file, IDC_CL_ATTR_HIDDEN);
    page.attrSystem = Checked(file, IDC_CL_ATTR_SYSTEM);
    page.attrCompressed = Checked(file, IDC_CL_ATTR_COMPRESSED);
    page.attrExact = Checked(file, IDC_CL_ATTR_ONLY);
    HWND search = Page(ClearSearch);
    page.masks = GetText(search, IDC_CL_MASKS);
    page.findTextOn = Checked(search, IDC_CL_FIND_ON);
    page.findText = GetText(search, IDC_CL_FIND_TEXT);
    page.wholeWords = Checked(search, IDC_CL_WHOLE_WORDS);
    page.matchCase = Checked(search, IDC_CL_MATCH_CASE);
    page.skipFolders = ListBoxItems(Page(ClearSkip), IDC_CL_SKIP_LIST);
    HWND advanced = Page(ClearAdvanced);
    page.afterOn = Checked(advanced, IDC_CL_AFTER_ON);
    page.afterAction = ComboSelection(advanced, IDC_CL_AFTER_ACTION);
    // An unselected action and target are read as the first item, matching FillTargets' treatment
    // of -1.
    if (page.afterAction < 0) page.afterAction = 0;
    page.afterTarget = ComboSelection(advanced, IDC_CL_AFTER_TARGET);
    if (page.afterTarget < 0) page.afterTarget = 0;
    page.afterFolder = g_afterFolder;
    page.runInBackground = Checked(advanced, IDC_CL_BACKGROUND);
    page.closeWhenDone = Checked(advanced, IDC_CL_CLOSE_DONE);
    return page;
}

// Writes a page back into the controls, in the reverse of ReadCleanerPage. It ends with ApplyBoxes
// so that which controls are enabled matches the restored check boxes.
void WriteCleanerPage(const wiz::CleanerPage& page) {
    HWND mode = Page(ClearMode);
    SetChecked(mode, IDC_CL_TEMP_MODE, page.cleanMode);
    SetChecked(mode, IDC_CL_SEARCH_MODE, page.searchMode);
    SetText(mode, IDC_CL_PATH, page.path);
    HWND clean = Page(ClearClean);
    SetChecked(clean, IDC_CL_CLEAN_TEMP, page.cleanTemp);
    SetChecked(clean, IDC_CL_CLEAN_SETUP, page.cleanSetup);
    SetChecked(clean, IDC_CL_CLEAN_HELP, page.cleanHelp);
    SetChecked(clean, IDC_CL_CLEAN_LOG, page.cleanLog);
    SetChecked(clean, IDC_CL_CLEAN_ZERO, page.cleanZero);
    SetChecked(clean, IDC_CL_CLEAN_CHKDSK, page.cleanChkdsk);
    HWND file = Page(ClearFile);
    SetChecked(file, IDC_CL_DATE_ON, page.dateOn);
    SetText(file, IDC_CL_DATE_FROM, page.dateFrom);
    SetText(file, IDC_CL_DATE_TO, page.dateTo);
    SetComboSelection(file, IDC_CL_DATE_KIND, page.dateKind);
    SetChecked(file, IDC_CL_SIZE_ON, page.sizeOn);
    SetComboSelection(file, IDC_CL_SIZE_COMPARE, page.sizeCompare);
    SetNumber(file, IDC_CL_SIZE_VALUE, page.sizeValue);
    SetComboSelection(file, IDC_CL_SIZE_UNIT, page.sizeUnit);
    SetChecked(file, IDC_CL_ATTR_ON, page.attrOn);
    SetChecked(file, IDC_CL_ATTR_ARCHIVE, page.attrArchive);
    SetChecked(file, IDC_CL_ATTR_READONLY, page.attrReadOnly);
    SetChecked(file, IDC_CL_ATTR_HIDDEN, page.attrHidden);
    SetChecked(file, IDC_CL_ATTR_SYSTEM, page.attrSystem);
    SetChecked(file, IDC_CL_ATTR_COMPRESSED, page.attrCompressed);
    SetChecked(file, IDC_CL_ATTR_ONLY, page.attrExact);
    // IDC_CL_ATTR_PRESENT is always set to the opposite of attrExact, so the two act as a pair of
    // alternatives, and only IDC_CL_ATTR_ONLY is read back.
    SetChecked(file, IDC_CL_ATTR_PRESENT, !page.attrExact);
    HWND search = Page(ClearSearch);
    SetText(search, IDC_CL_MASKS, page.masks);
    SetChecked(search, IDC_CL_FIND_ON, page.findTextOn);
    SetText(search, IDC_CL_FIND_TEXT, page.findText);
    SetChecked(search, IDC_CL_WHOLE_WORDS, page.wholeWords);
    SetChecked(search, IDC_CL_MATCH_CASE, page.matchCase);
    ListBoxFill(Page(ClearSkip), IDC_CL_SKIP_LIST, page.skipFolders);
    HWND advanced = Page(ClearAdvanced);
    SetChecked(advanced, IDC_CL_AFTER_ON, page.afterOn);
    SetComboSelection(advanced, IDC_CL_AFTER_ACTION, page.afterAction);
    // The target list depends on the action just set, so it is rebuilt before the saved target is
    // selected.
    FillTargets();
    SetComboSelection(advanced, IDC_CL_AFTER_TARGET, page.afterTarget);
    g_afterFolder = page.afterFolder;
    SetChecked(advanced, IDC_CL_BACKGROUND, page.runInBackground);
    SetChecked(advanced, IDC_CL_CLOSE_DONE, page.closeWhenDone);
    ApplyBoxes();
}

// `LoadConfiguration`: a new cleaning task starts from the disk cleaner's own settings.
void LoadCleanerConfiguration(const wiz::Date& today) {
    // Starts from a default page and copies over only the stored options that are present; an
    // absent optional leaves the default in place.
    wiz::CleanerPage page;
    page.skipFolders = rec::LoadSkipFolders();
    const rec::CleanerOptions options = rec::LoadCleanerOptions();
    const auto take = [](const std::optional<bool>& value, bool& field) {
        if (value) field = *value;
    };
    take(options.AttrArchive, page.attrArchive);
    take(options.AttrHidden, page.attrHidden);
    take(options.AttrSystem, page.attrSystem);
    take(options.AttrReadOnly, page.attrReadOnly);
    take(options.AttrCompressed, page.attrCompressed);
    take(options.AttrExact, page.attrExact);
    take(options.CleanTemp, page.cleanTemp);
    take(options.CleanLog, page.cleanLog);
    take(options.CleanSetup, page.cleanSetup);
    take(options.CleanHelp, page.cleanHelp);
    take(options.CleanChkdsk, page.cleanChkdsk);
    take(options.CleanZeroLength, page.cleanZero);
    // A WorkMode of 1 selects clean mode and 3 selects search mode; any other stored value clears
    // both.
    if (options.WorkMode) {
        page.cleanMode = *options.WorkMode == 1;
        page.searchMode = *options.WorkMode == 3;
    }
    if (options.DateKindItem) page.dateKind = *options.DateKindItem;
    if (options.SizeCompareItem) page.sizeCompare = *options.SizeCompareItem;
    if (options.FileSize) page.sizeValue = *options.FileSize;
    if (options.SizeUnitItem) page.sizeUnit = *options.SizeUnitItem;
    if (options.AfterActionItem) page.afterAction = *options.AfterActionItem;
    if (options.AfterTargetItem) page.afterTarget = *options.AfterTargetItem;
    if (options.DateFrom) page.dateFrom = *options.DateFrom;
    // A start date shorter than 10 characters, including one that was never stored, is replaced by
    // the fixed default.
    if (page.dateFrom.size() < 10) page.dateFrom = "12.31.1999";
    // The end date is always today, whatever was stored.
    page.dateTo = wiz::CleanerDateText(today);
    WriteCleanerPage(page);

    // Appends the value names of a registry key, as read by HistoryOf, after whatever items the
    // combo already holds.
    const auto addHistory = [](HWND dialog, int id, const char* key) {
        for (const std::string& entry : HistoryOf(key)) {
            SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        }
    };
    ComboFill(Page(ClearMode), IDC_CL_PATH, {});
    addHistory(Page(ClearMode), IDC_CL_PATH, rec::reg::kCleanerRootHistoryKey);
    // The mask combo gets five fixed entries first, then the history.
    ComboFill(Page(ClearSearch), IDC_CL_MASKS, {"*.txt", "*.doc", "*.mp3", "*.jpg", "*.bmp"});
    addHistory(Page(ClearSearch), IDC_CL_MASKS, rec::reg::kCleanerMaskHistoryKey);
    ComboFill(Page(ClearSearch), IDC_CL_FIND_TEXT, {});
    addHistory(Page(ClearSearch), IDC_CL_FIND_TEXT, rec::reg::kCleanerTextHistoryKey);
    ComboFill(Page(ClearAdvanced), IDC_CL_SEND_LIST, {});
    addHistory(Page(ClearAdvanced), IDC_CL_SEND_LIST, rec::reg::kCleanerSendToHistoryKey);
    SelectTab(0);
}

// Copies each list item's check state into g_driveRows by index, then writes the text of the
// chosen drives into the path box. This relies on the list still holding the rows from the last
// SearchDrives.
void ApplyPickedDrives() {
    for (std::size_t i = 0; i < g_driveRows.size(); ++i) {
        g_driveRows[i].checked = CheckListChecked(Picker(), IDC_DRV_LIST, static_cast<int>(i));
    }
    SetText(Page(ClearMode), IDC_CL_PATH, wiz::DrivesText(g_driveRows));
}

// Undoes the disable done by SelectDrivesClick.
void EnableCleaningPage() { EnableWindow(Form(), TRUE); }

}  // namespace wizard
