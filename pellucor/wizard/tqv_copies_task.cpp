// TQVCopiesTask, the page of a backup task, and TQVCopiesAdv, its advanced filters with
// the scan of the source folder.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

#include <commctrl.h>

namespace wizard {

namespace {

HWND Form() { return GetForms().copies; }
HWND Advanced() { return GetForms().copiesAdv; }

// g_scanAllowed is cleared by the Stop menu item and read by the scan's callback. g_scanning
// blocks a second scan while one is running. g_scannedSource keeps the source read when Advanced
// was opened, so Refresh can scan it again.
bool g_scanAllowed = true;
bool g_scanning = false;
std::string g_scannedSource;

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // An empty path or a missing path both give false.
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// "Advanced" is live for a source when nothing is packed, or copies are kept beside the archive.
void ApplyBackupRules() {
    // The enabled state is derived from the whole page as ReadBackupPage sees it, so any change to
    // the controls can be followed by calling this again.
    const wiz::BackupControls controls = wiz::BackupControlsFor(ReadBackupPage());
    for (int id : {IDC_BK_WITH_PASSWORD, IDC_BK_ARCHIVER, IDC_BK_MODE_LABEL, IDC_BK_MODE}) {
        Enable(Form(), id, controls.compressControls);
    }
    for (int id : {IDC_BK_PASSWORD, IDC_BK_CONFIRM_LABEL, IDC_BK_CONFIRM}) Enable(Form(), id, controls.passwordEdits);
    Enable(Form(), IDC_BK_ADVANCED, controls.advanced);
}

// wiz::SetRewrite works out how the two overwrite boxes depend on each other from the clicked
// box's new state, then both boxes are written back from the result.
void RewriteClick(int id) {
    wiz::BackupPage page = ReadBackupPage();
    wiz::SetRewrite(page, id == IDC_BK_REWRITE_NEWER, Checked(Form(), id));
    SetChecked(Form(), IDC_BK_REWRITE, page.overwrite);
    SetChecked(Form(), IDC_BK_REWRITE_NEWER, page.overwriteNewerOnly);
}

void BrowseClick(int editId) {
    const std::string folder = ChooseFolder(Form(), Text(wiz::TextSelectFolder));
    if (!folder.empty()) SetText(Form(), editId, folder);
    // The rules are reapplied even when the dialog was cancelled.
    ApplyBackupRules();
}

void NextButtonClick() {
    // The page is validated together with the task name, with IsFolder used to test paths. On
    // failure the message is shown and the page stays open.
    const wiz::CheckResult result = wiz::CheckBackupPage(ReadBackupPage(), TaskName(), IsFolder);
    if (!result.ok()) {
        CheckBox(Form(), result);
        return;
    }
    SendPage(links::PageFinish);
}

// "*.*" is appended directly, so folder must end with a backslash; for example "C:\Data\" is
// searched as "C:\Data\*.*". Returns nullopt when the search cannot start. Every entry
// FindFirstFileA returns is kept, including "." and "..".
std::optional<std::vector<wiz::FolderEntry>> ListFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<wiz::FolderEntry> entries;
    do {
        wiz::FolderEntry entry;
        entry.name = found.cFileName;
        entry.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entries.push_back(entry);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return entries;
}

// Adds a 1-based number column in front of each text; {"a", "b"} becomes {{"1", "a"}, {"2", "b"}}.
// CheckListText reads column 1 to get the text back.
std::vector<std::vector<std::string>> NumberedRows(const std::vector<std::string>& texts) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < texts.size(); ++i) rows.push_back({std::to_string(i + 1), texts[i]});
    return rows;
}

// `SetFolders`: folders and file types of the source, the window kept alive meanwhile.
void SetFolders(const std::string& source) {
    if (source.empty() || g_scanning) return;  // a scan already running is not entered again
    g_scanning = true;
    // Both lists are emptied before the scan starts.
    CheckListFill(Advanced(), IDC_ADV_FOLDERS, {}, true);
    CheckListFill(Advanced(), IDC_ADV_TYPES, {}, true);
    // The callback pumps pending messages so the window keeps answering during a long scan. On
    // WM_QUIT it posts the quit again and stops the scan. Otherwise it stops the scan once Stop
    // has cleared g_scanAllowed or the advanced form is hidden.
    const wiz::ScanResult result = wiz::ScanBackupSource(source, ListFolder, [] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            if (!IsWizardDialogMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        return g_scanAllowed && IsWindowVisible(Advanced());
    });
    // The lists are filled from whatever the scan returned, including when it was stopped early.
    CheckListFill(Advanced(), IDC_ADV_FOLDERS, NumberedRows(result.folders), true);
    CheckListFill(Advanced(), IDC_ADV_TYPES, NumberedRows(result.types), true);
    // Cleared only at the end, so a Refresh dispatched by the callback's message pump is ignored
    // while the scan runs.
    g_scanning = false;
}

void AdvancedClick() {
    // Shows the advanced form in place of the main form and closes the main form.
    ShowInPlaceOf(Advanced(), Form());
    CloseForm(Form());
    PostPage(links::PageOpened);
    // Scans only while the folder list is empty, so returning to Advanced keeps the earlier lists
    // and their check marks; Refresh scans again.
    if (CheckListCount(Advanced(), IDC_ADV_FOLDERS) == 0) {
        g_scanAllowed = true;
        g_scannedSource = GetText(Form(), IDC_BK_SOURCE);
        SetFolders(g_scannedSource);
    }
}

INT_PTR CALLBACK CopiesTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_BK_REWRITE:
        case IDC_BK_REWRITE_NEWER: RewriteClick(LOWORD(wParam)); return TRUE;
        case IDC_BK_COMPRESS:
        case IDC_BK_WITH_PASSWORD: ApplyBackupRules(); return TRUE;
        case IDC_BK_MODE:
            if (HIWORD(wParam) == CBN_SELCHANGE) ApplyBackupRules();
            return TRUE;
        case IDC_BK_SOURCE:
            if (HIWORD(wParam) == EN_CHANGE) ApplyBackupRules();
            return TRUE;
        case IDC_BK_SOURCE_BROWSE: BrowseClick(IDC_BK_SOURCE); return TRUE;
        case IDC_BK_TARGET_BROWSE: BrowseClick(IDC_BK_TARGET); return TRUE;
        case IDC_BK_ADVANCED: AdvancedClick(); return TRUE;
        // Any command not listed above, including Next, goes to KindPageCommand.
        default: return KindPageCommand(form, LOWORD(wParam), NextButtonClick);
        }
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

void SetAllRows(int listId, bool checked) {
    // The row count is re-read on every pass.
    for (int i = 0; i < CheckListCount(Advanced(), listId); ++i) SetCheckListChecked(Advanced(), listId, i, checked);
}

void FilterChange() {
    // Filter index 0, "All folders and expansions", disables both lists; index 1 or 2 enables
    // them, and no selection (-1) disables them.
    const bool lists = ComboSelection(Advanced(), IDC_ADV_FILTER) > 0;
    Enable(Advanced(), IDC_ADV_FOLDERS, lists);
    Enable(Advanced(), IDC_ADV_TYPES, lists);
}

void SizeOnClick() {
    const bool on = Checked(Advanced(), IDC_ADV_SIZE_ON);
    for (int id : {IDC_ADV_SIZE_COMPARE, IDC_ADV_SIZE_VALUE, IDC_ADV_SIZE_UNIT}) Enable(Advanced(), id, on);
}

void RestoreIfMaximized(HWND form) {
    if (IsZoomed(form)) ShowWindow(form, SW_RESTORE);
}

void AdvancedCommand(HWND form, int id, int code) {
    switch (id) {
    case IDC_WIZ_BACK:
        // Back, Cancel and WM_CLOSE first restore a maximized window before leaving the form.
        RestoreIfMaximized(form);
        PostPage(links::PageBack);
        break;
    case IDCANCEL:
        RestoreIfMaximized(form);
        CloseForm(form);
        break;
    case IDC_ADV_FILTER:
        if (code == CBN_SELCHANGE) FilterChange();
        break;
    case IDC_ADV_SIZE_ON: SizeOnClick(); break;
    case IDM_ADV_CHECK_ALL: SetAllRows(IDC_ADV_FOLDERS, true); break;
    case IDM_ADV_UNCHECK_ALL: SetAllRows(IDC_ADV_FOLDERS, false); break;
    case IDM_ADV_TYPES_CHECK_ALL: SetAllRows(IDC_ADV_TYPES, true); break;
    case IDM_ADV_TYPES_UNCHECK_ALL: SetAllRows(IDC_ADV_TYPES, false); break;
    case IDM_ADV_REFRESH:
        g_scanAllowed = true;
        SetFolders(g_scannedSource);
        break;
    // Stop only clears the flag; the running scan checks it on its next callback.
    case IDM_ADV_STOP: g_scanAllowed = false; break;
    default: break;
    }
}

void ShowListMenu(HWND form, int listId) {
    // The folder list gets its own menu, and any other control id gets the types menu.
    HMENU menus = LoadMenuA(GetModuleHandleA(nullptr),
                            MAKEINTRESOURCEA(listId == IDC_ADV_FOLDERS ? IDM_ADV_FOLDERS : IDM_ADV_TYPES));
    if (menus == nullptr) return;
    POINT at;
    GetCursorPos(&at);
    // The chosen item arrives as WM_COMMAND to this form and is handled in AdvancedCommand. The
    // menu is destroyed once TrackPopupMenu returns.
    TrackPopupMenu(GetSubMenu(menus, 0), TPM_RIGHTBUTTON, at.x, at.y, 0, form, nullptr);
    DestroyMenu(menus);
}

INT_PTR CALLBACK CopiesAdvProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND: AdvancedCommand(form, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // A right click from any control opens a list menu, and the notification is still reported
        // as not handled.
        if (header->code == NM_RCLICK) ShowListMenu(form, static_cast<int>(header->idFrom));
        return FALSE;
    }
    case WM_CLOSE:
        RestoreIfMaximized(form);
        CloseForm(form);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool CreateCopiesForm() {
    MutableForms().copies = MakeForm(pell::FormId::CopiesTask, "TQVCopiesTask", IDD_TQVCOPIESTASK, CopiesTaskProc);
    if (Form() == nullptr) return false;
    ComboFill(Form(), IDC_BK_ARCHIVER, {"WinRAR"});
    ComboFill(Form(), IDC_BK_MODE, {"Compress Only", "Copy & Compress"});
    // Source and target are limited to 256 characters, and password and confirmation to 254.
    for (int id : {IDC_BK_SOURCE, IDC_BK_TARGET}) SendDlgItemMessageA(Form(), id, EM_LIMITTEXT, 256, 0);
    for (int id : {IDC_BK_PASSWORD, IDC_BK_CONFIRM}) SendDlgItemMessageA(Form(), id, EM_LIMITTEXT, 254, 0);
    return true;
}

bool CreateCopiesAdvForm() {
    MutableForms().copiesAdv = MakeForm(pell::FormId::CopiesAdv, "TQVCopiesAdv", IDD_TQVCOPIESADV, CopiesAdvProc);
    if (Advanced() == nullptr) return false;
    // Each list has a number column followed by a text column, with the widths given here.
    CheckListSetup(Advanced(), IDC_ADV_FOLDERS, {40, 190});
    CheckListSetup(Advanced(), IDC_ADV_TYPES, {40, 65});
    ComboFill(Advanced(), IDC_ADV_FILTER,
              {"All folders and expansions", "Specified only ", "Except for the specified folders and expansions"});
    ComboFill(Advanced(), IDC_ADV_SIZE_COMPARE, {"=", ">", "<"});
    ComboFill(Advanced(), IDC_ADV_SIZE_UNIT, {"bytes", "Kb", "Mb"});
    ComboFill(Advanced(), IDC_ADV_AGE_UNIT, {"Minute(s)", "Hour(s)", "Day(s)", "Week(s)", "Month(s)", "Year(s)"});
    // The age unit defaults to "Month(s)" (index 4) and the age basis to "by Modified" (index 1).
    SetComboSelection(Advanced(), IDC_ADV_AGE_UNIT, 4);
    ComboFill(Advanced(), IDC_ADV_AGE_BY, {"by Created", "by Modified"});
    SetComboSelection(Advanced(), IDC_ADV_AGE_BY, 1);
    return true;
}

wiz::BackupPage ReadBackupPage() {
    wiz::BackupPage page;
    page.source = GetText(Form(), IDC_BK_SOURCE);
    page.target = GetText(Form(), IDC_BK_TARGET);
    page.overwrite = Checked(Form(), IDC_BK_REWRITE);
    page.overwriteNewerOnly = Checked(Form(), IDC_BK_REWRITE_NEWER);
    page.copyPermissions = Checked(Form(), IDC_BK_PERMISSIONS);
    // The method is the index of the chosen button among three starting at IDC_BK_FAST.
    page.method = RadioChoice(Form(), IDC_BK_FAST, 3);
    page.compress = Checked(Form(), IDC_BK_COMPRESS);
    page.archiver = ComboSelection(Form(), IDC_BK_ARCHIVER);
    page.withPassword = Checked(Form(), IDC_BK_WITH_PASSWORD);
    page.password = GetText(Form(), IDC_BK_PASSWORD);
    page.confirm = GetText(Form(), IDC_BK_CONFIRM);
    page.compressMode = ComboSelection(Form(), IDC_BK_MODE);
    // An unselected compress mode is read as 0, while an unselected archiver is kept as -1.
    if (page.compressMode < 0) page.compressMode = 0;
    return page;
}

void WriteBackupPage(const wiz::BackupPage& page) {
    SetText(Form(), IDC_BK_SOURCE, page.source);
    SetText(Form(), IDC_BK_TARGET, page.target);
    SetChecked(Form(), IDC_BK_REWRITE, page.overwrite);
    SetChecked(Form(), IDC_BK_REWRITE_NEWER, page.overwriteNewerOnly);
    SetChecked(Form(), IDC_BK_PERMISSIONS, page.copyPermissions);
    SetRadioChoice(Form(), IDC_BK_FAST, 3, page.method);
    SetChecked(Form(), IDC_BK_COMPRESS, page.compress);
    // An archiver of -1 is shown as the first item.
    SetComboSelection(Form(), IDC_BK_ARCHIVER, page.archiver < 0 ? 0 : page.archiver);
    SetChecked(Form(), IDC_BK_WITH_PASSWORD, page.withPassword);
    SetText(Form(), IDC_BK_PASSWORD, page.password);
    SetText(Form(), IDC_BK_CONFIRM, page.confirm);
    SetComboSelection(Form(), IDC_BK_MODE, page.compressMode);
    // Rules are reapplied last so that which controls are enabled matches the values just written.
    ApplyBackupRules();
}

wiz::BackupAdvancedPage ReadBackupAdvancedPage() {
    wiz::BackupAdvancedPage page;
    // Each list is read by row, taking the text without its number column, so folders and
    // foldersChecked end up the same length.
    for (int i = 0; i < CheckListCount(Advanced(), IDC_ADV_FOLDERS); ++i) {
        page.folders.push_back(CheckListText(Advanced(), IDC_ADV_FOLDERS, i, 1));
        page.foldersChecked.push_back(CheckListChecked(Advanced(), IDC_ADV_FOLDERS, i));
    }
    for (int i = 0; i < CheckListCount(Advanced(), IDC_ADV_TYPES); ++i) {
        page.types.push_back(CheckListText(Advanced(), IDC_ADV_TYPES, i, 1));
        page.typesChecked.push_back(CheckListChecked(Advanced(), IDC_ADV_TYPES, i));
    }
    page.filterMode = ComboSelection(Advanced(), IDC_ADV_FILTER);
    if (page.filterMode < 0) page.filterMode = 0;
    page.sizeOn = Checked(Advanced(), IDC_ADV_SIZE_ON);
    page.sizeCompare = ComboSelection(Advanced(), IDC_ADV_SIZE_COMPARE);
    page.sizeValue = GetNumber(Advanced(), IDC_ADV_SIZE_VALUE, 0);
    page.sizeUnit = ComboSelection(Advanced(), IDC_ADV_SIZE_UNIT);
    page.runMinimized = Checked(Advanced(), IDC_ADV_RUN_MINIMIZED);
    page.closeWhenDone = Checked(Advanced(), IDC_ADV_CLOSE_DONE);
    page.ageValue = GetNumber(Advanced(), IDC_ADV_AGE_VALUE, 0);
    page.ageUnit = ComboSelection(Advanced(), IDC_ADV_AGE_UNIT);
    page.ageBy = ComboSelection(Advanced(), IDC_ADV_AGE_BY);
    return page;
}

void WriteBackupAdvancedPage(const wiz::BackupAdvancedPage& page) {
    CheckListFill(Advanced(), IDC_ADV_FOLDERS, NumberedRows(page.folders), true);
    // Checks are applied only for indexes present in both vectors; extra entries in either one are
    // ignored.
    for (std::size_t i = 0; i < page.foldersChecked.size() && i < page.folders.size(); ++i) {
        SetCheckListChecked(Advanced(), IDC_ADV_FOLDERS, static_cast<int>(i), page.foldersChecked[i]);
    }
    CheckListFill(Advanced(), IDC_ADV_TYPES, NumberedRows(page.types), true);
    for (std::size_t i = 0; i < page.typesChecked.size() && i < page.types.size(); ++i) {
        SetCheckListChecked(Advanced(), IDC_ADV_TYPES, static_cast<int>(i), page.typesChecked[i]);
    }
    SetComboSelection(Advanced(), IDC_ADV_FILTER, page.filterMode);
    SetChecked(Advanced(), IDC_ADV_SIZE_ON, page.sizeOn);
    SetComboSelection(Advanced(), IDC_ADV_SIZE_COMPARE, page.sizeCompare);
    SetNumber(Advanced(), IDC_ADV_SIZE_VALUE, page.sizeValue);
    SetComboSelection(Advanced(), IDC_ADV_SIZE_UNIT, page.sizeUnit);
    SetChecked(Advanced(), IDC_ADV_RUN_MINIMIZED, page.runMinimized);
    SetChecked(Advanced(), IDC_ADV_CLOSE_DONE, page.closeWhenDone);
    SetNumber(Advanced(), IDC_ADV_AGE_VALUE, page.ageValue);
    SetComboSelection(Advanced(), IDC_ADV_AGE_UNIT, page.ageUnit);
    SetComboSelection(Advanced(), IDC_ADV_AGE_BY, page.ageBy);
    // FilterChange and SizeOnClick bring the enabled state in line with the restored filter and
    // size box.
    FilterChange();
    SizeOnClick();
}

void ResetBackupPages() {
    // Resets both pages to default values and forgets the scanned source.
    WriteBackupPage({});
    WriteBackupAdvancedPage({});
    g_scannedSource.clear();
    // WriteBackupPage may have enabled Advanced through ApplyBackupRules, so it is disabled again
    // here explicitly.
    Enable(Form(), IDC_BK_ADVANCED, false);
}

}  // namespace wizard
