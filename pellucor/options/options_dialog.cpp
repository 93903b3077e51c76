/*
 * Builds and runs the options dialog: a frame holding a tree, one child page per option group, and
 * a status bar. The page controls are moved to and from an OptionsState through `ReadDialog` and
 * `WriteDialog`, driven mostly by the id-to-field tables at the top. All handles live in the
 * single `g_dialog` object, and every control is found through `OptionsControl`, which searches
 * the frame and then each page. For that reason, `WM_INITDIALOG` must set the frame and create the
 * pages before any control is touched. Each page forwards its commands and notifications to the
 * frame procedure. OK checks number ranges, saves, tells the main window and hides the frame,
 * while Cancel rewrites the controls through `Check` and hides it.
 */
#include "options/options_dialog.h"

#include "options/options_ids.h"

#include "field_ranges.h"

#include "control/control.hpp"
#include "links/links.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdlib>

namespace options {

namespace {

// Pairs a check box id with the `OptionsState` flag it shows, so that `ReadDialog` and
// `WriteDialog` can copy every plain box with one loop in each direction.
struct BoxField {
    int id;
    // A pointer to member: `s.*field` reaches that flag on any state object.
    bool OptionsState::*field;
};
// Adding a plain check box needs only a row here. Its control must exist on some page, or the
// `Checked`/`SetChecked` calls on a null handle change nothing.
const BoxField kBoxes[] = {
    {IDC_OPT_DBLCLICK_ON, &OptionsState::trayDoubleClickOn},
    {IDC_OPT_WRITE_CONFIG, &OptionsState::writeConfigAtStartup},
    {IDC_OPT_ASK_LOAD_AGENT, &OptionsState::askLoadAgent},
    {IDC_OPT_FORBID_CLOSE, &OptionsState::forbidAgentClose},
    {IDC_OPT_AUTO_WALLPAPER, &OptionsState::autoWallpaper},
    {IDC_OPT_UPDATE_REMINDER, &OptionsState::updateReminder},
    {IDC_OPT_START_MESSENGER, &OptionsState::startMessenger},
    {IDC_OPT_START_WITH_WINDOWS, &OptionsState::startWithWindows},
    {IDC_OPT_STORAGE_FILE, &OptionsState::storageFile},
    {IDC_OPT_SHOW_SPLASH, &OptionsState::showSplash},
    {IDC_OPT_GRID, &OptionsState::listGrid},
    {IDC_OPT_SHOW_DATETIME, &OptionsState::showDateTime},
    {IDC_OPT_SHOW_HINTS, &OptionsState::showHints},
    {IDC_OPT_SAVE_LAYOUT, &OptionsState::saveWindowLayout},
    {IDC_OPT_ANIMATE_ICON, &OptionsState::animateTrayIcon},
    {IDC_OPT_HIDE_ICON, &OptionsState::hideTrayIcon},
    {IDC_OPT_DISABLE_HOTKEYS, &OptionsState::disableHotKeys},
    {IDC_OPT_INTERVAL_ON, &OptionsState::taskIntervalOn},
    {IDC_OPT_SHOW_REPORT, &OptionsState::showReportOnRun},
    {IDC_OPT_SOUND_AFTER, &OptionsState::soundAfterRun},
    {IDC_OPT_REQUEST_AUTO, &OptionsState::requestAutoRun},
    {IDC_OPT_REQUEST_OK, &OptionsState::requestDefaultOk},
    {IDC_OPT_REQUEST_SOUND, &OptionsState::requestSound},
    {IDC_OPT_REQUEST_ON_TOP, &OptionsState::requestOnTop},
    {IDC_OPT_REPORT_AUTO_CLOSE, &OptionsState::reportAutoClose},
    {IDC_OPT_REPORT_OPEN, &OptionsState::reportOpenOnEvent},
    {IDC_OPT_REPORT_SOUND, &OptionsState::reportSoundOnEvent},
    {IDC_OPT_FILTER_ON, &OptionsState::eventFilterOn},
    {IDC_OPT_FILTER_ERRORS, &OptionsState::filterErrors},
    {IDC_OPT_FILTER_WARNINGS, &OptionsState::filterWarnings},
    {IDC_OPT_FILTER_OK, &OptionsState::filterOk},
    {IDC_OPT_AUTOLOCK_ON, &OptionsState::autoLockOn},
    {IDC_OPT_ADMIN, &OptionsState::adminManagement},
};

// Same scheme as `BoxField`, but aimed at the nested messenger fields, so both loops go through
// `s.messenger`.
struct MessengerBox {
    int id;
    bool MessengerFields::*field;
};
const MessengerBox kMessengerBoxes[] = {
    {IDC_OPT_FW_SHOW_SENT, &MessengerFields::showSentMessages},
    {IDC_OPT_FW_CLOSE_AFTER, &MessengerFields::closeAfterSend},
    {IDC_OPT_FW_DELETE_AFTER, &MessengerFields::clearAfterSend},
    {IDC_OPT_FW_WAIT_REPLY, &MessengerFields::waitForReply},
    {IDC_OPT_FW_SAVE_OUTBOX, &MessengerFields::autoSaveOutbox},
    {IDC_OPT_FW_SAVE_INBOX, &MessengerFields::autoSaveInbox},
    {IDC_OPT_FW_JOIN_SOUND, &MessengerFields::joinLeaveSound},
    {IDC_OPT_FW_SYSTEM_MESSAGES, &MessengerFields::showSystemMessages},
    {IDC_OPT_FW_RESTORE, &MessengerFields::restoreOnSystemMessage},
    {IDC_OPT_FW_MESSAGE_SOUND, &MessengerFields::messageSound},
    {IDC_OPT_FW_SAME_COLOURS, &MessengerFields::sameColourForAll},
    {IDC_OPT_FW_PROTECT_NET, &MessengerFields::protectNameInNetwork},
    {IDC_OPT_FW_PROTECT_LOCAL, &MessengerFields::protectNameLocally},
    {IDC_OPT_FW_CHECKED_ONLY, &MessengerFields::checkedUsersOnly},
    {IDC_OPT_FW_HEAD_TIME, &MessengerFields::headingTime},
    {IDC_OPT_FW_HEAD_DATE, &MessengerFields::headingDate},
    {IDC_OPT_FW_HEAD_WHOM, &MessengerFields::headingWhom},
    {IDC_OPT_FW_LOCAL_IP, &MessengerFields::localIpAccessible},
    {IDC_OPT_FW_ON_TOP, &MessengerFields::stayOnTop},
    {IDC_OPT_FW_ANSWER_PRESENCE, &MessengerFields::answerPresence},
    {IDC_OPT_FW_PERIODIC, &MessengerFields::periodicSearch},
    {IDC_OPT_FW_REFUSE_ALL, &MessengerFields::refuseAllCalls},
    {IDC_OPT_FW_RESTRICT, &MessengerFields::acceptWindowOn},
    {IDC_OPT_FW_MAX_USERS_ON, &MessengerFields::maxUsersOn},
    {IDC_OPT_FW_NO_LOCAL_NAME, &MessengerFields::noLocalNameInList},
};

// The radio that stands for "off" beside a radio read as a box.
const std::pair<int, int> kRadioPairs[] = {
    {IDC_OPT_REQUEST_OK, IDC_OPT_REQUEST_CANCEL},
    {IDC_OPT_STORAGE_FILE, IDC_OPT_STORAGE_REGISTRY},
    {IDC_OPT_FW_ON_TOP, IDC_OPT_FW_NORMAL},
};

// Position `i` here matches `trayMenu[i]` in the state, and both loops run over exactly
// `kTrayMenuBoxes` entries.
const int kTrayBoxes[kTrayMenuBoxes] = {
    IDC_OPT_TRAY_WALLPAPER, IDC_OPT_TRAY_CLEANER, IDC_OPT_TRAY_MESSENGER, IDC_OPT_TRAY_ONLINE, IDC_OPT_TRAY_PLUGINS,
    IDC_OPT_TRAY_REPORTS,   IDC_OPT_TRAY_MESSAGES, IDC_OPT_TRAY_PHRASES,  IDC_OPT_TRAY_REMIND, IDC_OPT_TRAY_BASIC,
};

// Indexed by group number. `BuildPages` stores the page made from entry `g` in `pages[g]`, and
// `ShowNode`, `ShownGroup` and `ShowControl` rely on that same index.
const int kPageTemplates[kGroupCount] = {
    IDD_OPT_GENERAL,     IDD_OPT_DISPLAY,    IDD_OPT_TRAY,       IDD_OPT_ADD,          IDD_OPT_HOTKEYS,
    IDD_OPT_TASKS,       IDD_OPT_REQUEST,    IDD_OPT_BACKUP,     IDD_OPT_REPORTS,      IDD_OPT_SECURITY,
    IDD_OPT_PLUGINS,     IDD_OPT_FW_GENERAL, IDD_OPT_FW_USER,    IDD_OPT_FW_SECURITY,  IDD_OPT_FW_PROTECTED,
    IDD_OPT_FW_DISPLAY,  IDD_OPT_FW_SOUND,   IDD_OPT_FW_CUSTOM,  IDD_OPT_FW_NETWORK,   IDD_OPT_FW_PHRASES,
    IDD_OPT_FW_BLOCK,
};

// Every box that holds a number, with its range: a spin's, or the span of a list's
// entries. "OK" refuses a value outside it (upDown 0: a list, no spin).
struct NumberBox {
    // `upDown` of 0 marks a drop-down list. `low`/`high` feed both the spin range in `BuildLists`
    // and the range test in `NumbersFit`.
    int edit, upDown, low, high;
    // The caption put into the out-of-range warning.
    const char* field;
};
// Example: a port of 70000 fails the 300 to 65000 test, so `NumbersFit` shows the port's page and
// warns with "Port", 300 and 65000 filled in.
const NumberBox kNumbers[] = {
    {IDC_OPT_INTERVAL_SECONDS, IDC_OPT_INTERVAL_UPDOWN, rec::kTaskIntervalSecondsSpan.low,
     rec::kTaskIntervalSecondsSpan.high, "Interval between simultaneously working tasks (sec.)"},
    {IDC_OPT_REQUEST_SECONDS, IDC_OPT_REQUEST_UPDOWN, rec::kRequestSecondsSpan.low, rec::kRequestSecondsSpan.high,
     "Time left (sec.)"},
    {IDC_OPT_LOCK_MINUTES, IDC_OPT_LOCK_UPDOWN, rec::kAutoLockMinutesSpan.low, rec::kAutoLockMinutesSpan.high,
     "Lock computer everyone (minutes)"},
    {IDC_OPT_FW_PORT, IDC_OPT_FW_PORT_UPDOWN, 300, 65000, "Port"},
    {IDC_OPT_FW_MAX_USERS, IDC_OPT_FW_MAX_USERS_UPDOWN, 1, 9999, "Maximum quantity of the users in online"},
    {IDC_OPT_FW_INACTIVE, IDC_OPT_FW_INACTIVE_UPDOWN, 10, 600, "Inactivity (sec.)"},
    {IDC_OPT_FONT_SIZE, 0, rec::kListFontSizeSpan.low, rec::kListFontSizeSpan.high, "Font size"},
    {IDC_OPT_MAXTASKS, 0, kMaxTasksLow, kMaxTasksHigh, "Maximum quantity of task"},
    {IDC_OPT_REPORT_MINUTES, 0, rec::kReportCloseMinutesSpan.low, rec::kReportCloseMinutesSpan.high,
     "Auto close window, after"},
};

// Each edit's maximum text length in characters, applied once by `BuildLists` through
// `EM_LIMITTEXT`.
const std::pair<int, int> kTextLimits[] = {
    {IDC_OPT_OTHER_PROGRAM, 260}, {IDC_OPT_ARCHIVER, 260},       {IDC_OPT_USER_FOLDER, 260},
    {IDC_OPT_COMMON_FOLDER, 260}, {IDC_OPT_ITEM_PATH, 256},      {IDC_OPT_ITEM_CAPTION, 49},
    {IDC_OPT_FW_USER_NAME, 29},   {IDC_OPT_FW_BUSY_ANSWER, 254}, {IDC_OPT_FW_NET_PASSWORD, 39},
    {IDC_OPT_FW_NET_CONFIRM, 39}, {IDC_OPT_FW_LOCAL_PASSWORD, 40}, {IDC_OPT_FW_LOCAL_CONFIRM, 40},
    {IDC_OPT_FW_ACCEPT_FROM, 10}, {IDC_OPT_FW_ACCEPT_UNTIL, 10},  {IDC_OPT_FW_SOUND_JOIN, 260},
    {IDC_OPT_FW_SOUND_LEAVE, 260}, {IDC_OPT_FW_SOUND_MESSAGE, 260},
};

// Colours of the colour boxes; a stored colour not among them is listed as "Custom".
struct NamedColour {
    const char* name;
    // Stored as the combo item's data, and that data, not the name, is what `Colour` returns and
    // `SetColour` matches.
    int32_t value;
};
// `BuildLists` adds these in this order to every box in `kColourBoxes`.
const NamedColour kColours[] = {
    {"Window", INT32_MIN + 5}, {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000},
    {"Olive", 0x008080},       {"Navy", 0x800000},  {"Purple", 0x800080}, {"Teal", 0x808000},
    {"Gray", 0x808080},        {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},   {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},      {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
};
// At most one entry with this text exists per colour box, because `SetColour` reuses it before
// adding a new one.
constexpr const char kCustomColour[] = "Custom";
const int kColourBoxes[] = {IDC_OPT_COLOUR, IDC_OPT_FW_NAME_COLOUR, IDC_OPT_FW_TEXT_COLOUR,
                            IDC_OPT_FW_HEADING_COLOUR};

const char* const kDoubleClickTargets[] = {"Bellomiron", "Fernwhit", "Dunvesta", "Change Wallpaper", "Options",
                                           "Another program..."};
// Index of "Another program..." in `kDoubleClickTargets`. `UpdateEnables` shows the program path
// controls only when that entry is selected, so the two must move together.
constexpr int kAnotherProgram = 5;
const char* const kSortItems[] = {"Type", "Date", "Name"};
const char* const kSendViaItems[] = {"Use \xA9 Bellomiron", "Use \xA9 WINDOWS"};
const char* const kMaxTaskItems[] = {"50", "100", "200", "250", "500"};
const char* const kFontSizeItems[] = {"8", "9", "10", "11"};
const char* const kSoundDevices[] = {"PC Speaker", "Sound Card", "PC Speaker + Sound Card"};
const char* const kReportMinutes[] = {"1", "3", "5", "20", "50"};
const char* const kTextSizes[] = {"small", "normal", "big"};
const char* const kPolicyItems[kPolicyEntries] = {
    "Forbid to the users create tasks", "Forbid to the users edit tasks", "Forbid to the users shutdown Bellomiron",
    "Forbid to the users change adjustments", "Forbid to the users delete tasks"};

// The single dialog state shared by every function here and handed out by `TheOptionsDialog`.
OptionsDialog g_dialog;

// The web page of the archiver's maker, shown by the link label of the backup group.
constexpr const char kArchiverPage[] = "https://www.win-rar.com/";

// Message numbers are asked of `hooks.text`. When that hook is absent, the matching built-in text
// below is used instead.
constexpr int32_t kOutOfRangeMessage = pell::kMsgOutOfRange;
constexpr const char kOutOfRangeText[] = "\"%1\": enter a whole number from %2 to %3";
constexpr int32_t kWriteFailedMessage = 4543;
constexpr const char kWriteFailedText[] = "The options could not be written to the registry key %1";

// Returns null while no frame exists, and the Win32 calls in the helpers below then do nothing.
HWND Item(int id) { return OptionsControl(id); }

// Reads a control's whole text, or an empty string when the control is not found.
std::string TextOf(int id) {
    HWND control = Item(id);
    if (control == nullptr) return {};
    const int length = GetWindowTextLengthA(control);
    // One extra char gives `GetWindowTextA` room for its terminating null. The resize then drops
    // it so the string holds only the text.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

void SetText(int id, const std::string& text) { SetWindowTextA(Item(id), text.c_str()); }
// A third, indeterminate state reads as unchecked.
bool Checked(int id) { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(int id, bool on) { SendMessageA(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
void Enable(int id, bool on) { EnableWindow(Item(id), on ? TRUE : FALSE); }
void Show(int id, bool on) { ShowWindow(Item(id), on ? SW_SHOW : SW_HIDE); }

// Clears the combo before filling, so calling it again replaces the entries rather than doubling
// them.
void FillCombo(int id, std::initializer_list<const char*> items) {
    HWND combo = Item(id);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const char* item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}
// Array form, so the named string tables can be passed without building a list.
template <std::size_t N>
void FillCombo(int id, const char* const (&items)[N]) {
    HWND combo = Item(id);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const char* item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}
// Returns `CB_ERR` (-1) when nothing is selected, and that value goes straight into the state.
int Position(int id) { return static_cast<int>(SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
void SetPosition(int id, int position) { SendMessageA(Item(id), CB_SETCURSEL, position, 0); }

// Falls back to the caller's value when `ParseWholeNumber` rejects the text. `ReadDialog` uses
// this so that a non-number keeps the default.
int32_t Number(int id, int32_t fallback) {
    int32_t value = 0;
    return ParseWholeNumber(TextOf(id), value) ? value : fallback;
}
void SetNumber(int id, int32_t value) { SetText(id, std::to_string(value)); }

// Reads the item data of the selected entry, not its text.
int32_t Colour(int id) {
    const LRESULT position = SendMessageA(Item(id), CB_GETCURSEL, 0, 0);
    // With no selection the result is 0, the same value as the Black entry.
    if (position < 0) return 0;
    return static_cast<int32_t>(SendMessageA(Item(id), CB_GETITEMDATA, position, 0));
}

// Selects the first entry whose item data equals `value`. Otherwise it puts the value into the
// "Custom" entry and selects that.
void SetColour(int id, int32_t value) {
    HWND combo = Item(id);
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, i, 0)) == value) {
            SendMessageA(combo, CB_SETCURSEL, i, 0);
            return;
        }
    }
    // Reuses an existing "Custom" entry, so a second off-list colour overwrites the first.
    // Example: 0x123456 adds "Custom" with that data; a later 0x654321 rewrites the same entry.
    LRESULT custom = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kCustomColour));
    if (custom == CB_ERR) custom = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kCustomColour));
    SendMessageA(combo, CB_SETITEMDATA, custom, static_cast<LPARAM>(value));
    SendMessageA(combo, CB_SETCURSEL, custom, 0);
}

// ---- list views ---------------------------------------------------------------------

void AddColumn(HWND list, int index, const char* caption, int width) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // The column struct takes a non-const pointer. Inserting a column only reads the caption.
    column.pszText = const_cast<char*>(caption);
    column.cx = width;
    SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
}

int RowCount(int id) { return static_cast<int>(SendMessageA(Item(id), LVM_GETITEMCOUNT, 0, 0)); }

// Appends a row and returns the index the list view gave it. `cells` must hold at least one
// string, because `cells[0]` is the row's first column.
int AddRow(int id, const std::vector<std::string>& cells) {
    HWND list = Item(id);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    // Setting the index to the current count places the new row at the end.
    item.iItem = RowCount(id);
    item.pszText = const_cast<char*>(cells[0].c_str());
    const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    // Columns after the first are set one by one as sub-items of the row just inserted.
    for (std::size_t c = 1; c < cells.size(); ++c) {
        LVITEMA sub{};
        sub.iSubItem = static_cast<int>(c);
        sub.pszText = const_cast<char*>(cells[c].c_str());
        SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&sub));
    }
    return row;
}

// Reads one cell through a 512-byte buffer, so any longer text comes back cut short.
std::string Cell(int id, int row, int column) {
    char text[512] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(Item(id), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

bool RowChecked(int id, int row) {
    const auto state = static_cast<UINT>(SendMessageA(Item(id), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    // The state image index sits in bits 12 and up. In a check box list view, 1 means unchecked
    // and 2 means checked, so only 2 reads as true.
    return (state >> 12) == 2;
}

void SetRowChecked(int id, int row, bool on) {
    LVITEMA item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    // Sets image 2 or 1, the inverse of the test in `RowChecked`.
    item.state = INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
    SendMessageA(Item(id), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// A start of -1 searches from the first row. The result is -1 when no row is selected, and callers
// test for that.
int SelectedRow(int id) {
    return static_cast<int>(SendMessageA(Item(id), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Removes every row. `WriteDialog` calls it before rebuilding a list so that rows are not doubled.
void ClearRows(int id) { SendMessageA(Item(id), LVM_DELETEALLITEMS, 0, 0); }

// ---- building the dialog --------------------------------------------------------------

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    // Procedure for each child page. Pages handle nothing themselves except the link label's look
    // and cursor.
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // The link label reads as a link.
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_OPT_ARCHIVER_LINK) return FALSE;
        // Blue, transparent text over the button-face brush, so the label looks like a link on the
        // page background.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 0xCC));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND:
    case WM_NOTIFY:
        // Commands and notifications go up to the frame, so `OptionsDialogProc` and `OnCommand`
        // handle controls on every page in one place.
        return SendMessageA(GetParent(page), message, wParam, lParam);
    // Here `wParam` is the window under the cursor.
    case WM_SETCURSOR:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) == IDC_OPT_ARCHIVER_LINK) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            // A dialog procedure returns its real result through `DWLP_MSGRESULT`. TRUE there
            // stops the default handling from resetting the hand cursor.
            SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        // Other controls pass the message to the frame, which shows their hint.
        return SendMessageA(GetParent(page), message, wParam, lParam);
    default:
        return FALSE;
    }
}

// Fills the tree from `kTree`. Each node's level picks its parent, and its index is stored as the
// item's data.
void BuildTree(HWND frame) {
    HWND tree = GetDlgItem(frame, IDC_OPT_TREE);
    // `parents[L]` is the most recent item at level L-1, or the root for level 0. Example: levels
    // 0, 1, 2, 1 put node 1 under node 0, node 2 under node 1, and node 3 under node 0.
    HTREEITEM parents[3] = {TVI_ROOT, TVI_ROOT, TVI_ROOT};
    for (int node = 0; node < kTreeNodes; ++node) {
        TVINSERTSTRUCTA insert{};
        insert.hParent = parents[kTree[node].level];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(kTree[node].text);
        // `WM_NOTIFY` and `SelectNode` read this index back to find the node.
        insert.item.lParam = node;
        HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        // Only levels 0 and 1 can have children, which fits the three-slot array.
        if (kTree[node].level < 2) parents[kTree[node].level + 1] = item;
    }
}

void BuildPages(HWND frame) {
    // Page area in dialog units. `MapDialogRect` turns it into pixels for this frame's font.
    RECT area = {128, 4, 128 + 298, 4 + 236};
    MapDialogRect(frame, &area);
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
    for (int g = 0; g < kGroupCount; ++g) {
        // A page whose template fails stays null, and every loop over `pages` skips or tolerates
        // null entries.
        HWND page = CreateDialogParamA(instance, MAKEINTRESOURCEA(kPageTemplates[g]), frame, PageProc, 0);
        g_dialog.pages[g] = page;
        if (page != nullptr) {
            SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// Must run after `BuildPages`, because nearly every control it sets up lives on a page and `Item`
// finds nothing before that.
void BuildLists() {
    HWND items = Item(IDC_OPT_ITEMS);
    SendMessageA(items, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    AddColumn(items, 0, "Caption", 130);
    AddColumn(items, 1, "Path", 230);
    AddColumn(items, 2, "Hot key", 90);
    // The check box style gives the hot key and policy lists their tick boxes, which
    // `RowChecked`/`SetRowChecked` read and write.
    for (int id : {IDC_OPT_HOTKEY_LIST, IDC_OPT_POLICY}) {
        SendMessageA(Item(id), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    }
    AddColumn(Item(IDC_OPT_HOTKEY_LIST), 0, "Hot key", 300);
    AddColumn(Item(IDC_OPT_HOTKEY_LIST), 1, "Keys", 110);
    SetWindowLongPtrA(Item(IDC_OPT_POLICY), GWL_STYLE,
                      GetWindowLongPtrA(Item(IDC_OPT_POLICY), GWL_STYLE) | LVS_NOCOLUMNHEADER);
    AddColumn(Item(IDC_OPT_POLICY), 0, "", 420);
    // Policy rows are added only here. `WriteDialog` just ticks rows 0 to `kPolicyEntries`-1, and
    // `ReadDialog` reads the same rows.
    for (const char* entry : kPolicyItems) AddRow(IDC_OPT_POLICY, {entry});

    FillCombo(IDC_OPT_DBLCLICK_TARGET, kDoubleClickTargets);
    FillCombo(IDC_OPT_SORT, kSortItems);
    FillCombo(IDC_OPT_SENDVIA, kSendViaItems);
    FillCombo(IDC_OPT_MAXTASKS, kMaxTaskItems);
    FillCombo(IDC_OPT_FONT_SIZE, kFontSizeItems);
    FillCombo(IDC_OPT_REQUEST_DEVICE, kSoundDevices);
    FillCombo(IDC_OPT_REPORT_MINUTES, kReportMinutes);
    FillCombo(IDC_OPT_FW_TEXT_SIZE, kTextSizes);
    FillCombo(IDC_OPT_LANGUAGE, {"English"});
    HWND keys = Item(IDC_OPT_ITEM_KEY);
    // The key names are added directly, not through `FillCombo`, and the first one is selected so
    // the key box never starts empty.
    for (const std::string& key : kItemKeyNames) SendMessageA(keys, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.c_str()));
    SendMessageA(keys, CB_SETCURSEL, 0, 0);
    for (int id : kColourBoxes) {
        HWND combo = Item(id);
        for (const NamedColour& colour : kColours) {
            const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour.name));
            // Each entry's data holds its colour value, and `SetColour` matches on that data.
            SendMessageA(combo, CB_SETITEMDATA, at, static_cast<LPARAM>(colour.value));
        }
    }
    // Lists get no spin range here. Their allowed values come only from `kNumbers` in
    // `NumbersFit`.
    for (const NumberBox& number : kNumbers) {
        if (number.upDown != 0) SendMessageA(Item(number.upDown), UDM_SETRANGE32, number.low, number.high);
    }
    // These limits hold only for typing into the edits. `WriteDialog` sets text with
    // `SetWindowText`, and that text is not cut to these limits.
    for (const auto& [id, limit] : kTextLimits) SendMessageA(Item(id), EM_LIMITTEXT, limit, 0);
    SendMessageA(Item(IDC_OPT_LANGUAGE), CB_LIMITTEXT, 119, 0);
    // These are hidden and disabled once at build time. `WriteDialog` still sets their values, and
    // `ReadDialog` still reads them.
    for (int id : {IDC_OPT_AUTO_WALLPAPER, IDC_OPT_UPDATE_REMINDER, IDC_OPT_SENDVIA_LABEL, IDC_OPT_SENDVIA}) Show(id, false);
    for (int id : {IDC_OPT_WRITE_CONFIG, IDC_OPT_STORAGE_FILE}) Enable(id, false);
    // These two boxes are in no table, so `WriteDialog` never changes them after this.
    SetChecked(IDC_OPT_ENCRYPT, true);
    SetChecked(IDC_OPT_FW_DISCONNECT, true);
    // `WriteDialog` never writes the port box, so this value stays until the user edits it.
    SetNumber(IDC_OPT_FW_PORT, 19505);
}

// Adds a status bar at the bottom of the frame and makes the frame taller by the bar's height, so
// the bar does not cover the buttons.
void CreateStatusBar(HWND frame) {
    g_dialog.status = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_OPT_STATUS)),
                                      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), nullptr);
    // Room for the bar below the buttons.
    RECT bar{}, window{};
    // Reads the height the bar chose on creation. The zero size passed to `CreateWindowExA` is not
    // used for this.
    GetWindowRect(g_dialog.status, &bar);
    GetWindowRect(frame, &window);
    SetWindowPos(frame, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + (bar.bottom - bar.top),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A status bar places itself along its parent's bottom edge when it gets `WM_SIZE`, so this
    // moves it into the newly added room.
    SendMessageA(g_dialog.status, WM_SIZE, 0, 0);
}

// Finds the tree item whose data equals `node` and selects it. The tree's `TVN_SELCHANGED`
// notification then shows the matching page through `ShowNode`.
void SelectNode(int node) {
    HWND tree = GetDlgItem(g_dialog.frame, IDC_OPT_TREE);
    // Walks the tree depth first until it runs off the end.
    for (HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;) {
        TVITEMA info{};
        info.mask = TVIF_PARAM;
        info.hItem = item;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
        if (info.lParam == node) {
            SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            return;
        }
        // Tries the first child; with none, the next sibling; failing that, it climbs to the
        // parent and tries the parent's sibling.
        HTREEITEM next = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        // Climbing past a top-level item gives a null parent, which ends both loops.
        while (next == nullptr && item != nullptr) {
            next = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
            if (next == nullptr) item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
        }
        item = next;
    }
}

// ---- user items ------------------------------------------------------------------------

void AddOrChangeItem() {
    // Adds the typed caption, path and hot key as a new row, or replaces the selected row when
    // `EditItem` started an edit.
    const std::string path = TextOf(IDC_OPT_ITEM_PATH);
    const std::string caption = TextOf(IDC_OPT_ITEM_CAPTION);
    // Both path and caption are required. Without them nothing changes, and the edit mode stays
    // on.
    if (path.empty() || caption.empty()) return;
    const int selected = SelectedRow(IDC_OPT_ITEMS);
    // The edited row is deleted and the new one appended, so a changed item moves to the end of
    // the list. If no row is selected, the edit simply adds a new row.
    if (g_dialog.editingItem && selected >= 0) SendMessageA(Item(IDC_OPT_ITEMS), LVM_DELETEITEM, selected, 0);
    const std::string hotKey = ItemHotKeyText(Checked(IDC_OPT_ITEM_CTRL), Checked(IDC_OPT_ITEM_ALT),
                                              Checked(IDC_OPT_ITEM_SHIFT), TextOf(IDC_OPT_ITEM_KEY));
    // The key combo's text is read whatever the modifier boxes say, and `ItemHotKeyText` builds
    // the cell from all four values.
    AddRow(IDC_OPT_ITEMS, {caption, path, hotKey});
    SetText(IDC_OPT_ITEM_PATH, "");
    SetText(IDC_OPT_ITEM_CAPTION, "");
    for (int id : {IDC_OPT_ITEM_CTRL, IDC_OPT_ITEM_ALT, IDC_OPT_ITEM_SHIFT}) SetChecked(id, false);
    g_dialog.editingItem = false;
}

// Loads the selected row into the entry fields and sets edit mode, so the next Add replaces that
// row.
void EditItem() {
    const int row = SelectedRow(IDC_OPT_ITEMS);
    if (row < 0) return;
    g_dialog.editingItem = true;
    SetText(IDC_OPT_ITEM_CAPTION, Cell(IDC_OPT_ITEMS, row, 0));
    SetText(IDC_OPT_ITEM_PATH, Cell(IDC_OPT_ITEMS, row, 1));
    const ItemHotKeyBoxes boxes = BoxesFromItemHotKey(Cell(IDC_OPT_ITEMS, row, 2));
    SetChecked(IDC_OPT_ITEM_CTRL, boxes.ctrl);
    SetChecked(IDC_OPT_ITEM_ALT, boxes.alt);
    SetChecked(IDC_OPT_ITEM_SHIFT, boxes.shift);
    // `CB_SELECTSTRING` selects the first entry that begins with the text. An empty key leaves the
    // current selection as it is.
    if (!boxes.keyText.empty()) {
        SendMessageA(Item(IDC_OPT_ITEM_KEY), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(boxes.keyText.c_str()));
    }
}

// Fills the path from the file chooser, and the caption from the file name after the last slash or
// backslash.
void BrowseItem() {
    std::string path;
    if (!g_dialog.hooks.chooseFile || !g_dialog.hooks.chooseFile(g_dialog.frame, path)) return;
    SetText(IDC_OPT_ITEM_PATH, path);
    const std::size_t slash = path.find_last_of("\\/");
    // Cut to 49 characters, the same limit `kTextLimits` sets for the caption box.
    SetText(IDC_OPT_ITEM_CAPTION, (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 49));
}

// Does nothing if the needed hook is missing or the chooser reports no choice.
void Browse(int edit, bool folder) {
    std::string path;
    const auto& choose = folder ? g_dialog.hooks.chooseFolder : g_dialog.hooks.chooseFile;
    if (choose && choose(g_dialog.frame, path)) SetText(edit, path);
}

void NotifyMain(int32_t code) {
    HWND main = g_dialog.hooks.mainWindow ? g_dialog.hooks.mainWindow() : nullptr;
    // Sends the page code as `lParam` under `CmdPageRequest`. With no main window it sends
    // nothing.
    if (main != nullptr) SendMessageA(main, links::WM_LINKCOMMAND, links::CmdPageRequest, code);
}

// Hides the frame without destroying it. Handles and control contents stay for the next showing.
void Close() {
    ShowWindow(g_dialog.frame, SW_HIDE);
    NotifyMain(links::PageClosed);
}

// Shows the group that holds a control, with the control focused.
void ShowControl(int id) {
    // A control on the frame itself lies in no page, so only the focus moves.
    HWND control = Item(id);
    for (int g = 0; g < kGroupCount; ++g) {
        // `IsChild` also accepts deeper descendants, so controls inside group boxes are found.
        if (g_dialog.pages[g] == nullptr || !IsChild(g_dialog.pages[g], control)) continue;
        // Selects the first tree node of the owning group. The selection change then shows that
        // page.
        for (int node = 0; node < kTreeNodes; ++node) {
            if (static_cast<int>(kTree[node].group) != g) continue;
            SelectNode(node);
            break;
        }
    }
    SetFocus(control);
}

// False, with the box shown and the user told, when a live number box holds no whole
// number within its range.
bool NumbersFit() {
    // Checks boxes in table order and reports only the first failure.
    for (const NumberBox& number : kNumbers) {
        // Disabled boxes are not checked. An out-of-range value in a disabled box does not block
        // OK.
        if (!IsWindowEnabled(Item(number.edit))) continue;
        int32_t value = 0;
        const bool whole = ParseWholeNumber(TextOf(number.edit), value);
        // A list's text that is no number gets the save's own conversion message.
        if (!whole && number.upDown == 0) continue;
        // Example: inactivity "5" fails the 10 to 600 range, while "30" passes.
        if (whole && value >= number.low && value <= number.high) continue;
        ShowControl(number.edit);
        // The pattern's `%1`, `%2` and `%3` take the field caption, `low` and `high`.
        const std::string pattern =
            g_dialog.hooks.text ? g_dialog.hooks.text(kOutOfRangeMessage) : std::string(kOutOfRangeText);
        if (g_dialog.hooks.warn) {
            g_dialog.hooks.warn(g_dialog.frame, pell::OutOfRangeText(pattern, {number.field, number.low, number.high}));
        }
        return false;
    }
    return true;
}

void OkClicked() {
    // The range check comes first, so the save sees only in-range numbers. A failed save leaves
    // the dialog open with its edits.
    if (!NumbersFit() || !OptionsAdd()) return;
    // The main window hears of the change before the frame is hidden and `PageClosed` is sent.
    NotifyMain(links::PageOptionsApplied);
    Close();
}

// Abandoned edits are not kept: the stored options come back into the controls.
void CancelClicked() {
    // Sends the current controls through `CheckOptions` and writes the result back, so that the
    // values are in place for the next showing.
    Check();
    Close();
}

void ShowHint(HWND control) {
    // Shows nothing when hints are off, the status bar is missing, or no hint source is set.
    if (!g_dialog.showHints || g_dialog.status == nullptr || !g_dialog.hintOf) return;
    const std::string hint = g_dialog.hintOf(GetDlgCtrlID(control));
    SendMessageA(g_dialog.status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(hint.c_str()));
}

// Handles commands from the frame and, through `PageProc`, from every page. `code` is the
// notification code from the high word.
void OnCommand(int id, int code) {
    switch (id) {
    case IDOK: OkClicked(); return;
    case IDCANCEL: CancelClicked(); return;
    case IDC_OPT_ITEM_ADD: AddOrChangeItem(); return;
    case IDC_OPT_ITEM_EDIT: EditItem(); return;
    case IDC_OPT_ITEM_DELETE: {
        const int row = SelectedRow(IDC_OPT_ITEMS);
        if (row >= 0) SendMessageA(Item(IDC_OPT_ITEMS), LVM_DELETEITEM, row, 0);
        return;
    }
    case IDC_OPT_ITEM_BROWSE: BrowseItem(); return;
    case IDC_OPT_OTHER_BROWSE: Browse(IDC_OPT_OTHER_PROGRAM, false); return;
    case IDC_OPT_ARCHIVER_BROWSE: {
        std::string path;
        if (g_dialog.hooks.chooseArchiver && g_dialog.hooks.chooseArchiver(g_dialog.frame, path)) {
            SetText(IDC_OPT_ARCHIVER, path);
        }
        return;
    }
    // Only a click opens the page. Other notifications from the label are ignored.
    case IDC_OPT_ARCHIVER_LINK:
        if (code == STN_CLICKED && g_dialog.hooks.openPage) g_dialog.hooks.openPage(g_dialog.frame, kArchiverPage);
        return;
    // Passing the request to the main window leaves the folder edit untouched here.
    case IDC_OPT_USER_BROWSE:
        // The main window asks for the folder; without one the dialog asks itself.
        if (g_dialog.hooks.mainWindow && g_dialog.hooks.mainWindow() != nullptr) {
            NotifyMain(links::PageBrowseTaskFolder);
        } else {
            Browse(IDC_OPT_USER_FOLDER, true);
        }
        return;
    case IDC_OPT_COMMON_BROWSE: Browse(IDC_OPT_COMMON_FOLDER, true); return;
    // Both buttons share one loop, and the id picks the tick state.
    case IDC_OPT_CHECK_ALL:
    case IDC_OPT_UNCHECK_ALL:
        for (int row = 0; row < RowCount(IDC_OPT_HOTKEY_LIST); ++row) {
            SetRowChecked(IDC_OPT_HOTKEY_LIST, row, id == IDC_OPT_CHECK_ALL);
        }
        return;
    default:
        // Any other click or list choice can change which controls depend on others, so every
        // enable and show state is worked out again.
        if (code == BN_CLICKED || code == CBN_SELCHANGE) UpdateEnables();
        return;
    }
}

}  // namespace

// Gives other modules the shared state, for example to set hooks and the allowed flags before the
// dialog is created.
OptionsDialog& TheOptionsDialog() { return g_dialog; }

// Finds a control by id, searching the frame first and then the pages in group order.
HWND OptionsControl(int id) {
    if (g_dialog.frame == nullptr) return nullptr;
    // Ids repeated on more than one window resolve to the frame, or else to the lowest-numbered
    // page holding them.
    if (HWND control = GetDlgItem(g_dialog.frame, id)) return control;
    for (HWND page : g_dialog.pages) {
        if (page == nullptr) continue;
        if (HWND control = GetDlgItem(page, id)) return control;
    }
    return nullptr;
}

// Shows the page of the node's group and hides all others.
void ShowNode(int node) {
    const int group = GroupOfNode(node);
    // A node with no group leaves the current page showing.
    if (group < 0) return;
    for (int g = 0; g < kGroupCount; ++g) ShowWindow(g_dialog.pages[g], g == group ? SW_SHOW : SW_HIDE);
}

// Returns the first page with the visible style set, or -1 when none has it.
int ShownGroup() {
    for (int g = 0; g < kGroupCount; ++g) {
        // By the page's own style, so it reads the same while the dialog is hidden.
        if (g_dialog.pages[g] != nullptr && (GetWindowLongA(g_dialog.pages[g], GWL_STYLE) & WS_VISIBLE)) return g;
    }
    return -1;
}

// Reads the controls into a new state.
OptionsState ReadDialog() {
    // Starts from the form defaults, so fields without a control keep their defaults, and numbers
    // that fail to parse fall back to them.
    OptionsState s = FormDefaults();
    // Table-driven boxes first, through the member pointers in `kBoxes` and `kMessengerBoxes`.
    for (const BoxField& box : kBoxes) s.*box.field = Checked(box.id);
    for (const MessengerBox& box : kMessengerBoxes) s.messenger.*box.field = Checked(box.id);
    for (int i = 0; i < kTrayMenuBoxes; ++i) s.trayMenu[i] = Checked(kTrayBoxes[i]);
    s.trayDoubleClickTarget = Position(IDC_OPT_DBLCLICK_TARGET);
    s.otherProgramPath = TextOf(IDC_OPT_OTHER_PROGRAM);
    s.language = TextOf(IDC_OPT_LANGUAGE);
    s.colour = Colour(IDC_OPT_COLOUR);
    s.fontSizeText = TextOf(IDC_OPT_FONT_SIZE);
    s.trayItems.clear();
    for (int row = 0; row < RowCount(IDC_OPT_ITEMS); ++row) {
        s.trayItems.push_back({Cell(IDC_OPT_ITEMS, row, 0), Cell(IDC_OPT_ITEMS, row, 1), Cell(IDC_OPT_ITEMS, row, 2)});
    }
    s.hotKeyRows.clear();
    for (int row = 0; row < RowCount(IDC_OPT_HOTKEY_LIST); ++row) s.hotKeyRows.push_back(RowChecked(IDC_OPT_HOTKEY_LIST, row));
    s.sortPos = Position(IDC_OPT_SORT);
    s.maxTasksText = TextOf(IDC_OPT_MAXTASKS);
    s.sendViaPos = Position(IDC_OPT_SENDVIA);
    s.userTaskFolder = TextOf(IDC_OPT_USER_FOLDER);
    s.commonTaskFolder = TextOf(IDC_OPT_COMMON_FOLDER);
    // `Number` keeps the default when the text is not a whole number. Range checks are left to
    // `NumbersFit`.
    s.taskIntervalSeconds = Number(IDC_OPT_INTERVAL_SECONDS, s.taskIntervalSeconds);
    s.requestSeconds = Number(IDC_OPT_REQUEST_SECONDS, s.requestSeconds);
    s.requestSoundDevicePos = Position(IDC_OPT_REQUEST_DEVICE);
    s.archiverPath = TextOf(IDC_OPT_ARCHIVER);
    s.reportMinutesText = TextOf(IDC_OPT_REPORT_MINUTES);
    s.autoLockMinutes = Number(IDC_OPT_LOCK_MINUTES, s.autoLockMinutes);
    // Relies on the `kPolicyEntries` rows that `BuildLists` added.
    for (int i = 0; i < kPolicyEntries; ++i) s.policy[i] = RowChecked(IDC_OPT_POLICY, i);
    MessengerFields& m = s.messenger;
    m.userName = TextOf(IDC_OPT_FW_USER_NAME);
    m.nameColour = Colour(IDC_OPT_FW_NAME_COLOUR);
    m.textColour = Colour(IDC_OPT_FW_TEXT_COLOUR);
    m.headingColour = Colour(IDC_OPT_FW_HEADING_COLOUR);
    m.fontSizePos = Position(IDC_OPT_FW_TEXT_SIZE);
    m.busyAnswer = TextOf(IDC_OPT_FW_BUSY_ANSWER);
    m.fontLabel = TextOf(IDC_OPT_FW_FONT_LABEL);
    // "Both" wins over "open", and neither gives 0, the position of the startup radio.
    m.passwordRequestPos = Checked(IDC_OPT_FW_REQUEST_BOTH) ? 2 : Checked(IDC_OPT_FW_REQUEST_OPEN) ? 1 : 0;
    m.acceptFrom = TextOf(IDC_OPT_FW_ACCEPT_FROM);
    m.acceptUntil = TextOf(IDC_OPT_FW_ACCEPT_UNTIL);
    m.maxUsers = Number(IDC_OPT_FW_MAX_USERS, m.maxUsers);
    m.inactiveTimeout = Number(IDC_OPT_FW_INACTIVE, m.inactiveTimeout);
    m.soundJoin = TextOf(IDC_OPT_FW_SOUND_JOIN);
    m.soundLeave = TextOf(IDC_OPT_FW_SOUND_LEAVE);
    m.soundMessage = TextOf(IDC_OPT_FW_SOUND_MESSAGE);
    return s;
}

// Puts a state into the controls. The order matters where later steps read controls set by earlier
// ones.
void WriteDialog(const OptionsState& s) {
    for (const BoxField& box : kBoxes) SetChecked(box.id, s.*box.field);
    for (const MessengerBox& box : kMessengerBoxes) SetChecked(box.id, s.messenger.*box.field);
    // Runs after both box loops, because it reads the "on" radios they just set. Example:
    // `storageFile` false unchecks the file radio and checks the registry radio.
    for (const auto& [on, off] : kRadioPairs) SetChecked(off, !Checked(on));
    for (int i = 0; i < kTrayMenuBoxes; ++i) SetChecked(kTrayBoxes[i], s.trayMenu[i]);
    SetPosition(IDC_OPT_DBLCLICK_TARGET, s.trayDoubleClickTarget);
    SetText(IDC_OPT_OTHER_PROGRAM, s.otherProgramPath);
    SetText(IDC_OPT_LANGUAGE, s.language);
    SetColour(IDC_OPT_COLOUR, s.colour);
    SetText(IDC_OPT_FONT_SIZE, s.fontSizeText);
    ClearRows(IDC_OPT_ITEMS);
    for (const TrayItemRow& row : s.trayItems) AddRow(IDC_OPT_ITEMS, {row.caption, row.path, row.hotKey});
    ClearRows(IDC_OPT_HOTKEY_LIST);
    // Rebuilds at most `kHotKeyRows` rows. Captions come from `kHotKeyRowTexts`, and only the tick
    // states come from the state.
    for (std::size_t i = 0; i < s.hotKeyRows.size() && i < kHotKeyRows; ++i) {
        const int row = AddRow(IDC_OPT_HOTKEY_LIST, {kHotKeyRowTexts[i].caption, kHotKeyRowTexts[i].keys});
        SetRowChecked(IDC_OPT_HOTKEY_LIST, row, s.hotKeyRows[i]);
    }
    SetPosition(IDC_OPT_SORT, s.sortPos);
    SetText(IDC_OPT_MAXTASKS, s.maxTasksText);
    SetPosition(IDC_OPT_SENDVIA, s.sendViaPos);
    SetText(IDC_OPT_USER_FOLDER, s.userTaskFolder);
    SetText(IDC_OPT_COMMON_FOLDER, s.commonTaskFolder);
    SetNumber(IDC_OPT_INTERVAL_SECONDS, s.taskIntervalSeconds);
    SetNumber(IDC_OPT_REQUEST_SECONDS, s.requestSeconds);
    SetPosition(IDC_OPT_REQUEST_DEVICE, s.requestSoundDevicePos);
    SetText(IDC_OPT_ARCHIVER, s.archiverPath);
    SetText(IDC_OPT_REPORT_MINUTES, s.reportMinutesText);
    SetNumber(IDC_OPT_LOCK_MINUTES, s.autoLockMinutes);
    // Assumes the policy rows already exist, and only changes their ticks.
    for (int i = 0; i < kPolicyEntries; ++i) SetRowChecked(IDC_OPT_POLICY, i, s.policy[i]);
    const MessengerFields& m = s.messenger;
    SetText(IDC_OPT_FW_USER_NAME, m.userName);
    SetColour(IDC_OPT_FW_NAME_COLOUR, m.nameColour);
    SetColour(IDC_OPT_FW_TEXT_COLOUR, m.textColour);
    SetColour(IDC_OPT_FW_HEADING_COLOUR, m.headingColour);
    // A negative position leaves the current text size selected.
    if (m.fontSizePos >= 0) SetPosition(IDC_OPT_FW_TEXT_SIZE, m.fontSizePos);
    SetText(IDC_OPT_FW_BUSY_ANSWER, m.busyAnswer);
    SetText(IDC_OPT_FW_FONT_LABEL, m.fontLabel);
    // Nothing checks a messenger password, so none is kept or shown.
    for (int id : {IDC_OPT_FW_NET_PASSWORD, IDC_OPT_FW_NET_CONFIRM, IDC_OPT_FW_LOCAL_PASSWORD, IDC_OPT_FW_LOCAL_CONFIRM}) {
        SetText(id, "");
    }
    // One radio is checked for each position 0 to 2. Any other value leaves all three unchecked.
    SetChecked(IDC_OPT_FW_REQUEST_STARTUP, m.passwordRequestPos == 0);
    SetChecked(IDC_OPT_FW_REQUEST_OPEN, m.passwordRequestPos == 1);
    SetChecked(IDC_OPT_FW_REQUEST_BOTH, m.passwordRequestPos == 2);
    SetText(IDC_OPT_FW_ACCEPT_FROM, m.acceptFrom);
    SetText(IDC_OPT_FW_ACCEPT_UNTIL, m.acceptUntil);
    SetNumber(IDC_OPT_FW_MAX_USERS, m.maxUsers);
    SetNumber(IDC_OPT_FW_INACTIVE, m.inactiveTimeout);
    SetText(IDC_OPT_FW_SOUND_JOIN, m.soundJoin);
    SetText(IDC_OPT_FW_SOUND_LEAVE, m.soundLeave);
    SetText(IDC_OPT_FW_SOUND_MESSAGE, m.soundMessage);
    // Last, so that enables and visibility follow the values just written.
    UpdateEnables();
}

// Enables or shows each dependent control from the boxes and list choices it depends on, and from
// the allowed flags in `g_dialog`.
void UpdateEnables() {
    const bool minutes = Checked(IDC_OPT_REPORT_AUTO_CLOSE);
    Enable(IDC_OPT_REPORT_MINUTES, minutes);
    Enable(IDC_OPT_REPORT_MINUTES_LABEL, minutes);
    const bool filter = Checked(IDC_OPT_FILTER_ON);
    for (int id : {IDC_OPT_FILTER_ERRORS, IDC_OPT_FILTER_WARNINGS, IDC_OPT_FILTER_OK}) Enable(id, filter);
    const bool automatic = Checked(IDC_OPT_REQUEST_AUTO);
    for (int id : {IDC_OPT_REQUEST_OK, IDC_OPT_REQUEST_CANCEL, IDC_OPT_REQUEST_TIME_LABEL, IDC_OPT_REQUEST_SECONDS,
                   IDC_OPT_REQUEST_UPDOWN, IDC_OPT_REQUEST_SOUND}) {
        Enable(id, automatic);
    }
    // The sound device needs both automatic run and the sound box.
    Enable(IDC_OPT_REQUEST_DEVICE, automatic && Checked(IDC_OPT_REQUEST_SOUND));
    Enable(IDC_OPT_DBLCLICK_TARGET, Checked(IDC_OPT_DBLCLICK_ON));
    // The path edit and its browse button are hidden, not just disabled, unless "Another
    // program..." is selected.
    const bool other = Position(IDC_OPT_DBLCLICK_TARGET) == kAnotherProgram;
    Show(IDC_OPT_OTHER_PROGRAM, other);
    Show(IDC_OPT_OTHER_BROWSE, other);
    // Admin and auto-lock controls stay disabled whatever is ticked unless their allowed flags are
    // set, and the policy list also needs the admin box.
    Enable(IDC_OPT_ADMIN, g_dialog.adminControlsAllowed);
    Enable(IDC_OPT_POLICY, g_dialog.adminControlsAllowed && Checked(IDC_OPT_ADMIN));
    Enable(IDC_OPT_AUTOLOCK_ON, g_dialog.autoLockAllowed);
    const bool lock = g_dialog.autoLockAllowed && Checked(IDC_OPT_AUTOLOCK_ON);
    Enable(IDC_OPT_LOCK_MINUTES, lock);
    Enable(IDC_OPT_LOCK_UPDOWN, lock);
    const bool interval = Checked(IDC_OPT_INTERVAL_ON);
    Enable(IDC_OPT_INTERVAL_SECONDS, interval);
    Enable(IDC_OPT_INTERVAL_UPDOWN, interval);
    const bool hotKeys = !Checked(IDC_OPT_DISABLE_HOTKEYS);
    for (int id : {IDC_OPT_HOTKEY_LIST, IDC_OPT_CHECK_ALL, IDC_OPT_UNCHECK_ALL}) Enable(id, hotKeys);
    Enable(IDC_OPT_SENDVIA_LABEL, g_dialog.netSendAllowed);
    Enable(IDC_OPT_SENDVIA, g_dialog.netSendAllowed);
    Enable(IDC_OPT_COMMON_FOLDER, g_dialog.commonFolderAllowed);
    Enable(IDC_OPT_COMMON_BROWSE, g_dialog.commonFolderAllowed);
    // Only an administrator's save writes the Run value.
    Enable(IDC_OPT_START_WITH_WINDOWS, g_dialog.context.runBoxEnabled && g_dialog.adminControlsAllowed);
    const bool restrict = Checked(IDC_OPT_FW_RESTRICT);
    for (int id : {IDC_OPT_FW_ACCEPT_FROM, IDC_OPT_FW_UPTO, IDC_OPT_FW_ACCEPT_UNTIL}) Enable(id, restrict);
    const bool maxUsers = Checked(IDC_OPT_FW_MAX_USERS_ON);
    Enable(IDC_OPT_FW_MAX_USERS, maxUsers);
    Enable(IDC_OPT_FW_MAX_USERS_UPDOWN, maxUsers);
}

// A round trip: read the controls, let `CheckOptions` adjust the state with the context and keys,
// then write it back.
void Check() {
    OptionsState state = ReadDialog();
    CheckOptions(state, g_dialog.context, g_dialog.keys);
    WriteDialog(state);
}

// Saves the current controls and returns true on success. On failure it warns, if a warn hook
// exists, and returns false.
bool OptionsAdd() {
    std::string bad;
    const char* failedKey = nullptr;
    // `SaveOptions` reports a text that is not a number through `bad`, and the key it could not
    // write through `failedKey`.
    if (SaveOptions(ReadDialog(), g_dialog.context, bad, g_dialog.keys, &failedKey)) return true;
    if (!g_dialog.hooks.warn) return false;
    // Example: a max-tasks text of "abc" gives the warning "'abc' is not a valid integer value".
    if (!bad.empty()) {
        g_dialog.hooks.warn(g_dialog.frame, "'" + bad + "' is not a valid integer value");
    } else {
        // Every text was a number: the registry refused the write.
        const std::string pattern = g_dialog.hooks.text ? g_dialog.hooks.text(kWriteFailedMessage) : kWriteFailedText;
        g_dialog.hooks.warn(g_dialog.frame, pell::FillIn(pattern, {failedKey ? failedKey : g_dialog.keys.options}));
    }
    return false;
}

// The frame's dialog procedure, which also receives the commands and notifications forwarded by
// the pages.
INT_PTR CALLBACK OptionsDialogProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Must be set first, because `OptionsControl` returns null while the frame is unset. The
        // steps below also depend on their order.
        g_dialog.frame = frame;
        BuildTree(frame);
        BuildPages(frame);
        CreateStatusBar(frame);
        BuildLists();
        // The controls start at the form defaults until a caller writes stored options.
        WriteDialog(FormDefaults());
        ShowNode(0);
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The node index comes from the item data stored by `BuildTree`.
        if (header->idFrom == IDC_OPT_TREE && header->code == TVN_SELCHANGEDA) {
            ShowNode(static_cast<int>(reinterpret_cast<const NMTREEVIEWA*>(lParam)->itemNew.lParam));
        }
        return FALSE;
    }
    case WM_SETCURSOR:
        // Returning FALSE lets the default cursor handling go on after the hint is shown.
        ShowHint(reinterpret_cast<HWND>(wParam));
        return FALSE;
    // Closing the window works like Cancel: it hides the frame and does not destroy it.
    case WM_CLOSE:
        CancelClicked();
        return TRUE;
    case WM_DESTROY:
        // Clears handles only when this frame is the one recorded, so that later lookups return
        // null and do not reach destroyed windows.
        if (g_dialog.frame == frame) {
            g_dialog.frame = nullptr;
            std::fill(std::begin(g_dialog.pages), std::end(g_dialog.pages), nullptr);
            g_dialog.status = nullptr;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Registers the frame's window class once. It returns true if the class already exists.
bool RegisterOptionsClass(HINSTANCE instance) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(instance, "TQVOptions", &existing)) return true;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // `DefDlgProcA` with `DLGWINDOWEXTRA` is what a dialog template needs when it names a private
    // window class.
    windowClass.lpfnWndProc = DefDlgProcA;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "TQVOptions";
    return RegisterClassExA(&windowClass) != 0;
}

// Builds hooks from standard system dialogs. Only the main window, file, folder and warn hooks are
// set here, and the rest keep whatever `DialogHooks` starts with.
DialogHooks SystemHooks(std::function<HWND()> mainWindow) {
    DialogHooks hooks;
    hooks.mainWindow = std::move(mainWindow);
    hooks.chooseFile = [](HWND owner, std::string& path) {
        char file[MAX_PATH] = {};
        OPENFILENAMEA dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        // The filter is a list of pairs, each string ending in a null, with an extra null closing
        // the list.
        dialog.lpstrFilter = "All files (*.*)\0*.*\0";
        dialog.lpstrFile = file;
        // Holds `MAX_PATH` characters including the null. Cancel or failure returns false and
        // leaves `path` as it was.
        dialog.nMaxFile = sizeof file;
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        if (!GetOpenFileNameA(&dialog)) return false;
        path = file;
        return true;
    };
    hooks.chooseFolder = [](HWND owner, std::string& path) {
        const char* chosen = ctl_BrowseDialog("Select a folder", 0, owner);
        // A null or empty answer counts as no choice.
        if (chosen == nullptr || *chosen == '\0') return false;
        path = chosen;
        return true;
    };
    // Shows the text in a modal warning box over `owner`, with a single OK button.
    hooks.warn = [](HWND owner, const std::string& text) {
        MessageBoxA(owner, text.c_str(), "Bellomiron", MB_OK | MB_ICONWARNING);
    };
    return hooks;
}

}  // namespace options
