/*
 * Turns the stored options into program state and drives the options dialog form. SetOptions loads
 * the options, from the dialog when it exists or else from checked defaults, then pushes them into
 * ProgramOptions, the task list's look, the policy rows, the folders and the language before
 * reloading every task. When the dialog does not exist yet, the loaded state and later policy
 * changes are kept in g_appliedBeforeDialog, and CreateOptionsForm writes them into the new form
 * once. InstallOptionsArea connects the dialog's hooks and the program's optionsArea entries to
 * these functions.
 */
#include "options_area.h"

#include "app_state.h"
#include "control/control.hpp"
#include "control/language_file.hpp"
#include "link_hub.h"
#include "links/links.h"
#include "main_window.h"
#include "options/apply_rules.h"
#include "options/options_dialog.h"
#include "options/options_ids.h"
#include "options_fallback.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "resource.h"
#include "safe_file_write.h"
#include "task_list_view.h"
#include "task_table.h"
#include "ui.h"
#include "wallpaper/desktop_wallpaper.h"

#include <commctrl.h>

#include <map>
#include <optional>

namespace pell {
namespace {

constexpr int32_t kMsgAccessDenied = 5014;
constexpr int32_t kMsgChooseDirectory = 9;
constexpr int32_t kMsgBrowse = 1038;
constexpr int32_t kMsgCancel = 6021;
constexpr int32_t kMsgUse = 6229;
// Paired by index with kCaptionedColumns: message kFirstColumnMessage + i captions column
// kCaptionedColumns[i], so i = 2 gives message 5427 on column 4, and columns 1 and 3 keep the
// captions they have.
constexpr int32_t kFirstColumnMessage = 5425;  // 5425..5430: columns 0, 2, 4, 5, 6, 7
constexpr int kCaptionedColumns[6] = {0, 2, 4, 5, 6, 7};
constexpr int32_t kSortMessages[3] = {6222, 6223, 6224};
// Indexed by policy list row; the suffix at the same index is appended to that row's text, so only
// row 2 gets an extra word.
constexpr int32_t kPolicyMessages[4] = {6203, 6204, 6205, 6206};
constexpr const char* kPolicySuffixes[4] = {"", "", " Bellomiron", ""};

struct DialogCaption {
    int control;
    int32_t message;
    const char* suffix;
};
// Each control's caption becomes its message text followed by the suffix, set by SetDialogCaptions
// each time the dialog opens.
const DialogCaption kDialogCaptions[] = {
    {IDC_OPT_WRITE_CONFIG, 6201, ""},     {IDC_OPT_ADMIN, 6202, ""},          {IDC_OPT_ARCHIVER_LABEL, 6209, ""},
    {IDC_OPT_ARCHIVER_BROWSE, kMsgBrowse, ""}, {IDC_OPT_USER_BROWSE, kMsgBrowse, ""}, {IDCANCEL, kMsgCancel, ""},
    {IDC_OPT_SHOW_REPORT, 6210, ""},      {IDC_OPT_UPDATE_REMINDER, 6211, ""}, {IDC_OPT_SHOW_SPLASH, 6212, ""},
    {IDC_OPT_GRID, 6213, ""},             {IDC_OPT_SHOW_DATETIME, 6214, ""},   {IDC_OPT_SHOW_HINTS, 6215, ""},
    {IDC_OPT_SAVE_LAYOUT, 6216, ""},      {IDC_OPT_LANGUAGE_LABEL, 6217, ""},  {IDC_OPT_COLOUR_LABEL, 6218, ""},
    {IDC_OPT_FONT_LABEL, 6219, ""},       {IDC_OPT_SORT_LABEL, 6221, ""},      {IDC_OPT_MAXTASKS_LABEL, 6225, ""},
    {IDC_OPT_SENDVIA_LABEL, 6232, ""},    {IDC_OPT_FOLDERS_GROUP, 6235, ""},   {IDC_OPT_ASK_LOAD_AGENT, 6236, ""},
    {IDC_OPT_ANIMATE_ICON, 6238, ""},     {IDC_OPT_HIDE_ICON, 6239, ""},
    {IDC_OPT_FORBID_CLOSE, 6240, " Bellomiron Agent"},
    {IDC_OPT_INTERVAL_ON, 6241, ""},      {IDC_OPT_AUTO_WALLPAPER, 6247, ""},
};

// Hint message per control id, looked up by hintOf. A label and the control it names share one
// number, so both show the same hint.
const std::map<int, int32_t> kDialogHints = {
    {IDC_OPT_ADMIN, 6401},          {IDC_OPT_ARCHIVER, 6419},       {IDC_OPT_SHOW_REPORT, 6403},
    {IDC_OPT_UPDATE_REMINDER, 6404}, {IDC_OPT_SHOW_SPLASH, 6405},    {IDC_OPT_SAVE_LAYOUT, 6406},
    {IDC_OPT_SORT_LABEL, 6408},     {IDC_OPT_SORT, 6408},           {IDC_OPT_MAXTASKS_LABEL, 6409},
    {IDC_OPT_MAXTASKS, 6409},       {IDC_OPT_SENDVIA_LABEL, 6412},  {IDC_OPT_SENDVIA, 6412},
    {IDC_OPT_ASK_LOAD_AGENT, 6413}, {IDC_OPT_ANIMATE_ICON, 6415},   {IDC_OPT_HIDE_ICON, 6416},
    {IDC_OPT_FORBID_CLOSE, 6417},   {IDC_OPT_INTERVAL_ON, 6418},    {IDC_OPT_INTERVAL_SECONDS, 6418},
    {IDC_OPT_AUTO_WALLPAPER, 6421},
};

// The library's entry points that only the NT family has, bound by name.
struct NtExports {
    ctl::LockComputerFn lockComputer = nullptr;
    ctl::GrantShutdownAccessFn grantShutdownAccess = nullptr;
    ctl::GetLocalUserListFn getLocalUserList = nullptr;
    ctl::IsAdminFn isAdmin = nullptr;
};
// Every pointer stays null until BindNtExports finds the export; callers test each one for null
// before calling it.
NtExports g_nt;

void BindNtExports() {
    HMODULE library = GetModuleHandleA("control.dll");
    // A null handle, returned when the library is not loaded, also falls below 32, so nothing is
    // bound. Each GetProcAddress below may fail on its own, leaving only that pointer null.
    if (reinterpret_cast<UINT_PTR>(library) < 32) return;
    g_nt.lockComputer = reinterpret_cast<ctl::LockComputerFn>(GetProcAddress(library, "LockComputer"));
    g_nt.grantShutdownAccess = reinterpret_cast<ctl::GrantShutdownAccessFn>(GetProcAddress(library, "GrantShutdownAccess"));
    g_nt.getLocalUserList = reinterpret_cast<ctl::GetLocalUserListFn>(GetProcAddress(library, "GetLocalUserList"));
    g_nt.isAdmin = reinterpret_cast<ctl::IsAdminFn>(GetProcAddress(library, "isAdmin"));
}

std::string OwnProgramPath() {
    // The zeroed extra char keeps the string terminated even when the path fills all MAX_PATH
    // characters.
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

HWND Control(int id) { return options::OptionsControl(id); }

void SetListItems(int id, const std::vector<std::string>& items) {
    HWND combo = Control(id);
    // The selected position survives the reset and is set again after the new items are added;
    // with no selection CB_GETCURSEL gives CB_ERR (-1), which CB_SETCURSEL treats as clearing the
    // selection.
    const LRESULT position = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageA(combo, CB_SETCURSEL, position, 0);
}

// The options as applied while the dialog did not exist yet (a normal start makes it
// once the main window is on screen); written into it when it is made.
std::optional<options::OptionsState> g_appliedBeforeDialog;

bool DialogExists() { return Form(FormId::Options) != nullptr; }

// The dialog's load and what it then holds. Without the dialog, the same load on the
// state the dialog starts with.
options::OptionsState LoadOptionsState() {
    // With the dialog on screen its controls are checked and read back. Otherwise the form's
    // defaults get the same check against the dialog's context and keys, and the result is kept so
    // that CreateOptionsForm can write it into the form.
    if (DialogExists()) {
        options::Check();
        return options::ReadDialog();
    }
    options::OptionsDialog& dialog = options::TheOptionsDialog();
    options::OptionsState state = options::FormDefaults();
    options::CheckOptions(state, dialog.context, dialog.keys);
    g_appliedBeforeDialog = state;
    return state;
}

void SetPolicyRow(int row, bool checked) {
    // Updates the pending state as well as the list, since without the dialog the list control
    // cannot hold the change.
    if (g_appliedBeforeDialog) g_appliedBeforeDialog->policy[static_cast<std::size_t>(row)] = checked;
    ListView_SetCheckState(Control(IDC_OPT_POLICY), row, checked ? TRUE : FALSE);
}

// A stored colour, or a system colour by its index when the high bit is set.
COLORREF ListColour(int32_t stored) {
    // Example: a stored value of 0x8000000F is negative as int32_t, so the low byte 15 is passed
    // to GetSysColor as its index; any non-negative value is used directly as an RGB value.
    if (stored < 0) return GetSysColor(stored & 0xFF);
    return static_cast<COLORREF>(stored);
}

void ApplyListLook(const options::OptionsState& state) {
    HWND list = TaskListView();
    if (list == nullptr) return;
    const COLORREF colour = ListColour(state.colour);
    ListView_SetBkColor(list, colour);
    ListView_SetTextBkColor(list, colour);
    // Font size in points; the text must parse to 1..199, or else the list's font is left
    // unchanged. At 96 pixels per inch, 10 points gives a height of -MulDiv(10, 96, 72) = -13, the
    // negative sign asking for a character height.
    int32_t points = 8;
    if (options::ParseWholeNumber(state.fontSizeText, points) && points > 0 && points < 200) {
        // Holds the font last given to the list across calls. The new font is set before the old
        // one is deleted, so the list never refers to a deleted font.
        static HFONT font = nullptr;
        HDC screen = GetDC(nullptr);
        const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        HFONT next = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(next), TRUE);
        if (font != nullptr) DeleteObject(font);
        font = next;
    }
    // The mask limits the change to grid lines; the list's other extended styles keep their
    // values.
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_GRIDLINES, state.listGrid ? LVS_EX_GRIDLINES : 0);
}

void ApplyPolicy(ProgramOptions& program) {
    bool opened = false;
    // Only the rows the policy read gave a value for override the dialog's checks, and only when
    // the policy could be opened. The rows map in order to create, edit, shutdown and change at
    // list rows 0 to 3.
    const options::PolicyValues read = options::ReadPolicy(opened);
    if (opened) {
        const std::optional<bool>* rows[4] = {&read.create, &read.edit, &read.shutdown, &read.change};
        for (int i = 0; i < 4; ++i) {
            if (*rows[i]) SetPolicyRow(i, **rows[i]);
        }
        if (read.admin) {
            if (g_appliedBeforeDialog) g_appliedBeforeDialog->adminManagement = *read.admin;
            SendMessageA(Control(IDC_OPT_ADMIN), BM_SETCHECK, *read.admin ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    options::PolicyFlags flags{program.policyCreate, program.policyEdit, program.policyShutdown, program.policyChange,
                               program.policyAdmin};
    // Merging runs whether or not the policy opened, so program flags always pass through
    // ResolvePolicy with whatever was read.
    flags = options::ResolvePolicy(flags, read);
    program.policyCreate = flags.create;
    program.policyEdit = flags.edit;
    program.policyShutdown = flags.shutdown;
    program.policyChange = flags.change;
    program.policyAdmin = flags.admin;
}

void ApplyLanguage(ProgramOptions& program, const std::string& listText) {
    // Reset first, so an English choice, which returns at the next check, leaves English with no
    // loaded text.
    program.currentLanguage = "english";
    program.languageText.clear();
    if (options::MentionsEnglish(listText)) return;
    ctl::Language language{listText, {}};
    const ctl::LanguageLoad outcome = ctl::LoadLanguageFile(program.installFolder, language);
    // Name and text are taken from the load whatever its outcome; a non-empty refusal message is
    // then shown over the main window.
    program.currentLanguage = language.name;
    program.languageText = std::move(language.text);
    const std::string refusal = ctl::LanguageRefusal(outcome, program.installFolder, listText);
    if (!refusal.empty()) ShowError(MainWindow(), refusal);
}

void SetColumnCaptions() {
    HWND list = TaskListView();
    for (int i = 0; i < 6; ++i) {
        // Uses Text, so the captions follow whichever language is loaded when this runs.
        const std::string caption = Text(kFirstColumnMessage + i);
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<char*>(caption.c_str());
        SendMessageA(list, LVM_SETCOLUMNA, kCaptionedColumns[i], reinterpret_cast<LPARAM>(&column));
    }
}

void FillLanguageList() {
    const std::string folder = TheApp().options.installFolder;
    const std::vector<std::string> files = ctl::ListCall(10000, [&](char* list, int32_t max) {
        ctl_FilesInDir(folder.c_str(), ctl::Lp("lng").get(), list, max);
    });
    const std::vector<std::string> items = options::LanguageListItems(files);
    // With no language files found the combo keeps its old items.
    if (items.empty()) return;
    HWND combo = Control(IDC_OPT_LANGUAGE);
    // The shown text is kept across the reset, truncated to 255 chars, so the current choice stays
    // on screen even when it is no longer listed.
    char kept[256] = {};
    GetWindowTextA(combo, kept, sizeof kept);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SetWindowTextA(combo, kept);
}

void SetDialogCaptions() {
    for (const DialogCaption& row : kDialogCaptions) {
        SetWindowTextA(Control(row.control), (Text(row.message) + row.suffix).c_str());
    }
    HWND policy = Control(IDC_OPT_POLICY);
    for (int i = 0; i < 4; ++i) {
        const std::string text = Text(kPolicyMessages[i]) + kPolicySuffixes[i];
        ListView_SetItemText(policy, i, 0, const_cast<char*>(text.c_str()));
    }
    // SetListItems keeps the selected position, so the chosen sort and sending method survive the
    // re-captioning.
    SetListItems(IDC_OPT_SORT, {Text(kSortMessages[0]), Text(kSortMessages[1]), Text(kSortMessages[2])});
    SetListItems(IDC_OPT_SENDVIA, {Text(kMsgUse) + " Bellomiron", Text(kMsgUse) + " Windows"});
    ShowWindow(Control(IDC_OPT_PLUGIN_GET_MORE), SW_HIDE);
    ShowWindow(Control(IDC_OPT_PLUGIN_DEVELOPERS), SW_HIDE);
}

void ExpandBranches() {
    HWND tree = GetDlgItem(Form(FormId::Options), IDC_OPT_TREE);
    // Expands only top-level items; nested branches keep their state.
    for (HTREEITEM item = TreeView_GetRoot(tree); item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
        TreeView_Expand(tree, item, TVE_EXPAND);
    }
}

wallpaper::WallpaperSystem Desktop() { return wallpaper::DesktopSystem(); }

}  // namespace

FormSpec OptionsForm() { return {"TQVOptions", IDD_OPTIONS, options::OptionsDialogProc}; }

bool CreateOptionsForm() {
    // On failure the pending state stays kept for a later attempt.
    if (!CreateForm(FormId::Options, OptionsForm())) return false;
    if (g_appliedBeforeDialog) {
        options::WriteDialog(*g_appliedBeforeDialog);
        // Cleared once written, so from here on the apply steps read and write the dialog itself;
        // UpdateEnables then matches control states to the written values.
        g_appliedBeforeDialog.reset();
        options::UpdateEnables();
    }
    return true;
}

void SetOptions() {
    App& app = TheApp();
    ProgramOptions& program = app.options;
    options::OptionsDialog& dialog = options::TheOptionsDialog();

    // The system family is worked out in two steps: the platform alone here, the major version
    // after the tasks load. The early value decides whether the NT exports are bound and whether
    // rights are asked.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    const int platform = static_cast<int>(version.dwPlatformId);
    program.osFamily = options::EarlyOsFamily(platform);
    const bool nt = program.osFamily == "NT";
    if (nt) BindNtExports();
    // On NT, admin rights need the bound isAdmin export returning nonzero; a missing export counts
    // as no rights. Other platforms always count as admin.
    program.isAdmin = nt ? (g_nt.isAdmin != nullptr && g_nt.isAdmin() != 0) : true;

    // The context is filled before LoadOptionsState, whose checks are given this context.
    dialog.context.osFamily = program.osFamily;
    dialog.context.isAdmin = program.isAdmin;
    dialog.context.programFolder = OwnFolder();
    dialog.context.fileExists = [](const std::string& path) { return FileExists(path); };
    const options::OptionsState state = LoadOptionsState();

    // Read from the context only after the load.
    program.installFolder = dialog.context.installPath;
    ApplyListLook(state);
    program.sortKey = options::SortKeyOf(state.sortPos, program.sortKey);
    program.maxTasks = options::TaskLimitOf(state.maxTasksText, program.maxTasks);
    dialog.showHints = state.showHints;
    program.showHints = state.showHints;
    dialog.adminControlsAllowed = program.isAdmin;
    dialog.commonFolderAllowed = program.isAdmin;
    // Only an admin registers the task file type for this program's path.
    if (program.isAdmin) options::RegisterFileType("tsk", OwnProgramPath());
    ApplyPolicy(program);

    // Folders are set before the language and before LoadAllTask, so the reload reads the folders
    // just applied.
    const options::TaskFolders folders = options::NormaliseTaskFolders(state.userTaskFolder, state.commonTaskFolder);
    program.personalFolder = folders.personal;
    program.commonFolder = folders.common;
    ApplyLanguage(program, state.language);
    LoadAllTask();

    // Refined family, e.g. "NT5" versus another NT, decides what the dialog allows; 9x
    // additionally loses admin controls and the common folder. UpdateEnables runs after all these
    // flags are set.
    program.osFamily = options::OsFamilyOf(platform, static_cast<int>(version.dwMajorVersion));
    dialog.context.osFamily = program.osFamily;
    dialog.autoLockAllowed = program.osFamily == "NT5";
    dialog.netSendAllowed = program.osFamily != "9x";
    if (program.osFamily == "9x") {
        dialog.adminControlsAllowed = false;
        dialog.commonFolderAllowed = false;
    }
    options::UpdateEnables();
    // The wizard's forms take their captions in the new language right after this.
    SetColumnCaptions();
}

void OpenOptionsDialog() {
    App& app = TheApp();
    // A non-admin is refused when the change policy is set; the dialog is then neither filled nor
    // shown.
    if (!app.options.isAdmin && app.options.policyChange) {
        ShowWarning(MainWindow(), Text(kMsgAccessDenied));
        return;
    }
    // Fills lists and captions before showing, so the dialog opens in the current language. The
    // main window is disabled last, after the dialog is on screen.
    FillLanguageList();
    options::TheOptionsDialog().context.osFamily = app.options.osFamily;
    SetDialogCaptions();
    if (app.wizardArea.fillUserMenu) app.wizardArea.fillUserMenu();
    options::UpdateEnables();
    ExpandBranches();
    CenterOnScreen(Form(FormId::Options));
    ShowForm(FormId::Options);
    EnableMain(false);
}

void SetDefaults() {
    HWND main = MainWindow();
    HWND list = TaskListView();
    RECT area{};
    GetClientRect(list, &area);
    // Equal widths first: a client area 800 wide gives 800 / 8 - 1 = 99 for each of the 8 columns.
    // A stored position then overrides them.
    for (int column = 0; column < 8; ++column) ListView_SetColumnWidth(list, column, area.right / 8 - 1);
    bool maximized = false;
    rec::WindowPositionRecord position;
    if (rec::LoadWindowPosition(position)) {
        bool fullScreen = false;
        {
            ctl::RegKey key(HKEY_CURRENT_USER, rec::reg::kOptionsKey, false);
            // The full-screen flag counts only when the value is present and reads true.
            fullScreen = key.Has(rec::reg::kFullScreenValue) && key.ReadBool(rec::reg::kFullScreenValue);
        }
        if (fullScreen) {
            ShowWindow(main, SW_SHOWMAXIMIZED);
            maximized = true;
        } else if (position.Width > 0 && position.Height > 0) {
            SetWindowPos(main, nullptr, 0, 0, position.Width, position.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        for (int i = 0; i < 8; ++i) {
            // Stored widths are kept in record order; kPositionColumnOrder maps slot i to the list
            // column it belongs to.
            ListView_SetColumnWidth(list, rec::kPositionColumnOrder[i], position.ColumnWidths[i]);
        }
    }
    // A maximized window is not centred; every other case, including no stored position, is.
    if (!maximized) CenterOnScreen(main);
}

void InstallOptionsArea() {
    App& app = TheApp();
    options::OptionsDialog& dialog = options::TheOptionsDialog();
    dialog.hooks.mainWindow = [] { return MainWindow(); };
    dialog.hooks.chooseFile = [](HWND owner, std::string& path) {
        path = Ui().fileDialog(owner, kFilterFiles, false, "");
        return !path.empty();
    };
    dialog.hooks.chooseFolder = [](HWND owner, std::string& path) {
        path = Ui().browseFolder(owner, "Select a folder");
        return !path.empty();
    };
    dialog.hooks.warn = [](HWND owner, const std::string& text) { ShowWarning(owner, text); };
    dialog.hooks.text = [](int32_t number) { return Text(number); };
    dialog.hooks.chooseArchiver = [](HWND owner, std::string& path) {
        path = Ui().fileDialog(owner, kFilterArchiver, false, "");
        return !path.empty();
    };
    dialog.hooks.openPage = [](HWND owner, const std::string& address) { Ui().shellOpen(owner, "open", address); };
    dialog.hintOf = [](int id) {
        const auto hint = kDialogHints.find(id);
        // Controls with no hint entry give an empty string.
        return hint == kDialogHints.end() ? std::string() : Text(hint->second);
    };

    // The task folder's "Browse": an empty answer keeps the folder the box showed.
    RegisterPageHandler(links::PageBrowseTaskFolder, [] {
        HWND box = options::OptionsControl(IDC_OPT_USER_FOLDER);
        const std::string kept = WindowText(box);
        const std::string chosen = Ui().browseFolder(MainWindow(), Text(kMsgChooseDirectory));
        SetWindowTextA(box, (chosen.empty() ? kept : chosen).c_str());
    });

    app.optionsArea.apply = SetOptions;
    app.optionsArea.fillAndShow = OpenOptionsDialog;
    app.optionsArea.save = [] { options::OptionsAdd(); };
    app.optionsArea.restoreMainPlace = SetDefaults;
    app.optionsArea.setTaskFolder = [](const std::string& folder) {
        // The stored options first, so that a save after this writes nothing stale.
        options::Check();
        SetWindowTextA(Control(IDC_OPT_USER_FOLDER), folder.c_str());
    };
    // Both entries make the same call.
    app.optionsArea.applyWallpaper = [] { wallpaper::ExecWallpaper(Desktop()); };
    app.optionsArea.wallpaperFromValues = [] { wallpaper::ExecWallpaper(Desktop()); };
    app.optionsArea.chooseWallpaper = [] {
        wallpaper::ChooseWallpaper(
            MainWindow(),
            [](HWND owner, const char*, std::string& path) {
                path = Ui().fileDialog(owner,
                                       "All supported formats|*.jpg;*.jpeg;*.bmp|JPEG files (*.jpg)|*.jpg;*.jpeg|"
                                       "BMP files (*.bmp)|*.bmp",
                                       false, "");
                return !path.empty();
            },
            Desktop());
    };
    // The start-up load has stored the first-run options already when there were none;
    // saving again would store the folders it filled in for display.
    app.optionsArea.writeFirstRunOptions = [] {
        if (!options::TheOptionsDialog().context.firstRunWritten) options::OptionsAdd();
    };
}

}  // namespace pell
