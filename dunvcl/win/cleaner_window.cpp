/*
 * Creates and runs the cleaner's single top-level window, whose state lives in one global
 * CleanerState. CreateCleanerWindow reads the environment, builds menus and accelerators, creates
 * the controls from kSpecs grouped into six tab pages, loads stored settings, and lays out the
 * window. CleanerWndProc routes menu commands, control notifications and the private messages that
 * the search thread posts through WindowSearchUi. WindowSearchUi keeps the latest status and count
 * texts under a lock, so the window thread draws them from any caller. Closing runs
 * CloseCleanerWindow, which stops the search, saves settings, destroys the window and posts quit;
 * DestroyCleaner frees the remaining handles and the state.
 */
#include "win/cleaner_window.h"

#include "records/cleaner_settings.h"
#include "win/cleaner_texts.h"
#include "win/win_file_ops.h"

#include <commctrl.h>

#include <cstring>

// The linker places this symbol at the base of the module that contains the code, so its address
// is that module's HINSTANCE.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace dunvcl {
namespace {

constexpr const char* kClassName = "DunvestaCleaner";
constexpr const char* kFontFace = "Tahoma";
// Enforced through WM_GETMINMAXINFO as the smallest window the user can drag to.
constexpr int kMinTrackWidth = 550;
constexpr int kMinTrackHeight = 350;

// Null before CreateCleanerWindow and after DestroyCleaner. Item, Checked and the other helpers
// all reach the window through it.
std::unique_ptr<CleanerState> g_cleaner;

LRESULT CALLBACK CleanerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct Spec {
    int page;  // -1: outside the pages
    const char* cls;
    int text;  // message number, 0: none
    DWORD style;
    int id;
    int x, y, w, h;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kGroup = kChild | BS_GROUPBOX;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kRadio = kChild | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kEdit = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kDropDown = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
constexpr DWORD kDropList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// The controls of the pages in window coordinates at the default width; the layout moves
// those whose place depends on the size.
const Spec kSpecs[] = {
    {0, "BUTTON", 1064, kGroup, kIdModeGroup, 18, 90, 225, 115},
    {0, "BUTTON", 1002, kRadio | WS_GROUP, kIdModeClean, 30, 120, 200, 20},
    {0, "BUTTON", 1003, kRadio, kIdModeSearch, 30, 150, 200, 20},
    {0, "BUTTON", 1065, kGroup, kIdPathGroup, 251, 90, 381, 115},
    {0, "COMBOBOX", 0, kDropDown, kIdPathCombo, 261, 125, 361, 115},
    {0, "BUTTON", 1038, kButton, kIdPathBrowse, 523, 160, 100, 21},
    {0, "BUTTON", 1066, kButton, kIdSelectDrives, 413, 160, 100, 21},

    {1, "BUTTON", 1067, kGroup, kIdCleanGroup, 18, 90, 614, 115},
    {1, "BUTTON", 1074, kCheck, kIdCatTemp, 30, 108, 190, 20},
    {1, "BUTTON", 1075, kCheck, kIdCatSetup, 225, 108, 190, 20},
    {1, "BUTTON", 1076, kCheck, kIdCatHelp, 420, 108, 190, 20},
    {1, "BUTTON", 1077, kCheck, kIdCatLog, 30, 132, 190, 20},
    {1, "BUTTON", 1078, kCheck, kIdCatChkdsk, 225, 132, 190, 20},
    {1, "BUTTON", 1079, kCheck, kIdCatZero, 420, 132, 190, 20},
    {1, "EDIT", 0, kEdit | WS_BORDER, kIdMasksEdit, 33, 175, 414, 21},
    {1, "BUTTON", 1068, kButton, kIdMasksDefault, 541, 175, 80, 21},
    {1, "BUTTON", 1069, kButton, kIdMasksSave, 456, 175, 80, 21},

    {2, "BUTTON", 1070, kGroup, kIdFileGroup, 18, 90, 614, 115},
    {2, "BUTTON", 1080, kCheck, kIdDateOn, 28, 107, 110, 20},
    {2, "EDIT", 0, kEdit | WS_BORDER, kIdDateFrom, 140, 107, 80, 20},
    {2, "STATIC", 1071, kChild | SS_CENTER, kIdDateAnd, 222, 109, 34, 18},
    {2, "EDIT", 0, kEdit | WS_BORDER, kIdDateTo, 258, 107, 80, 20},
    {2, "COMBOBOX", 0, kDropList, kIdDateKind, 350, 107, 110, 100},
    {2, "BUTTON", 1081, kCheck, kIdSizeOn, 28, 132, 110, 20},
    {2, "COMBOBOX", 0, kDropList, kIdSizeCompare, 140, 132, 50, 100},
    {2, "EDIT", 0, kEdit | WS_BORDER | ES_NUMBER, kIdSizeEdit, 196, 132, 80, 20},
    {2, "COMBOBOX", 0, kDropList, kIdSizeUnit, 282, 132, 70, 100},
    {2, "BUTTON", 1082, kCheck, kIdAttrOn, 28, 157, 110, 20},
    {2, "BUTTON", 1083, kCheck, kIdAttrArchive, 140, 157, 72, 20},
    {2, "BUTTON", 1084, kCheck, kIdAttrSystem, 214, 157, 70, 20},
    {2, "BUTTON", 1085, kCheck, kIdAttrReadOnly, 286, 157, 84, 20},
    {2, "BUTTON", 1086, kCheck, kIdAttrHidden, 372, 157, 70, 20},
    {2, "BUTTON", 1087, kCheck, kIdAttrCompressed, 444, 157, 95, 20},
    {2, "BUTTON", 1088, kRadio | WS_GROUP, kIdAttrExact, 140, 180, 120, 20},
    {2, "BUTTON", 1089, kRadio, kIdAttrAny, 270, 180, 120, 20},

    // An untitled frame as on the other pages: the page's controls sit on its face, not on
    // the tab's (white, where themed) body.
    {3, "BUTTON", 0, kGroup, kIdSearchGroup, 18, 90, 614, 115},
    {3, "STATIC", 1090, kChild, kIdSearchLabel, 28, 109, 70, 18},
    {3, "COMBOBOX", 0, kDropDown, kIdMasksCombo, 103, 106, 499, 150},
    {3, "BUTTON", 1091, kCheck, kIdFindTextOn, 28, 131, 73, 20},
    {3, "COMBOBOX", 0, kDropDown, kIdTextCombo, 103, 131, 499, 150},
    {3, "BUTTON", 1092, kCheck, kIdWholeWords, 103, 160, 150, 20},
    {3, "BUTTON", 1093, kCheck, kIdMatchCase, 260, 160, 150, 20},

    {4, "BUTTON", 1072, kGroup, kIdSkipGroup, 18, 90, 614, 115},
    {4, "LISTBOX", 0, kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kIdSkipList, 33,
     107, 499, 70},
    {4, "BUTTON", 1094, kButton, kIdSkipAdd, 542, 105, 80, 21},
    {4, "BUTTON", 1095, kButton, kIdSkipRemove, 542, 128, 80, 21},
    {4, "BUTTON", 1096, kButton, kIdSkipExplore, 542, 151, 80, 21},
    {4, "BUTTON", 1028, kButton, kIdSkipProperties, 542, 174, 80, 21},
    {4, "BUTTON", 1098, kCheck, kIdSkipOnlyClean, 33, 181, 400, 20},

    {5, "BUTTON", 1073, kGroup, kIdAdvancedGroup, 18, 90, 614, 115},
    {5, "BUTTON", 1000, kCheck, kIdAfterOn, 28, 107, 130, 20},
    {5, "COMBOBOX", 0, kDropList, kIdAfterAction, 160, 107, 100, 100},
    {5, "COMBOBOX", 0, kDropList, kIdAfterTarget, 265, 107, 130, 100},
    {5, "BUTTON", 1038, kButton, kIdAfterBrowse, 400, 107, 80, 21},
    {5, "EDIT", 0, kEdit | WS_BORDER | ES_READONLY, kIdAfterFolder, 160, 132, 460, 20},
    {5, "BUTTON", 1099, kCheck, kIdAutoSave, 28, 157, 200, 20},
    {5, "BUTTON", 4000, kCheck, kIdSendToOn, 28, 181, 130, 20},
    {5, "COMBOBOX", 0, kDropDown, kIdSendToCombo, 160, 181, 460, 100},

    {-1, "BUTTON", 0, kChild | BS_GROUPBOX, kIdFrame, 1, 220, 649, 258},
    {-1, "STATIC", 0, kChild | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, kIdCountLabel, 5, 230, 471, 21},
    {-1, "BUTTON", 1031, kButton, kIdStart, 566, 230, 80, 21},
    {-1, "BUTTON", 1032, kButton, kIdStop, 481, 230, 80, 21},
};

// Moves without repainting. LayoutCleanerWindow invalidates the whole window once at the end. An
// id with no control is skipped.
void Move(int id, int x, int y, int w, int h) {
    if (HWND item = Item(id)) MoveWindow(item, x, y, w, h, FALSE);
}

// Selects the first entry, so these drop lists never start with no selection.
void FillCombo(int id, std::initializer_list<const char*> items) {
    for (const char* text : items) SendMessageA(Item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SetComboSelection(id, 0);
}

// A class that is already registered counts as success. The window procedure ignores messages
// until s->window is set.
bool RegisterCleanerClass(HINSTANCE instance) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_CLASSDC | CS_PARENTDC;
    wc.lpfnWndProc = CleanerWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kIconCleaner));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // Adding 1 to the system colour index is the Win32 convention for using a system colour as a
    // class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The tab control is created before the page controls. Each page control is then raised to the top
// of the z-order so it is drawn over the tab.
void CreateControls(CleanerState& s) {
    HWND w = s.window;
    s.banner = static_cast<HBITMAP>(LoadImageA(s.instance, MAKEINTRESOURCEA(kBannerBitmap), IMAGE_BITMAP, 0, 0, 0));
    HWND banner = CreateWindowExA(0, "STATIC", "", kChild | SS_BITMAP | SS_CENTERIMAGE, 3, 2, 385, 52, w,
                                  reinterpret_cast<HMENU>(kIdBanner), s.instance, nullptr);
    SendMessageA(banner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(s.banner));
    MoveWindow(banner, 3, 2, 385, 52, FALSE);

    s.status = CreateWindowExA(0, STATUSCLASSNAMEA, "", kChild | SBARS_SIZEGRIP, 0, 0, 0, 0, w,
                               reinterpret_cast<HMENU>(kIdStatusBar), s.instance, nullptr);
    // Part 3 carries the folder and end texts: it gets the width that part 2 leaves.
    int parts[4] = {130, 260, 262, -1};
    // SB_SETPARTS takes each part's right edge, and -1 runs to the bar's right end. Here part 2 is
    // only 2 pixels wide, from 260 to 262.
    SendMessageA(s.status, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(parts));

    s.tab = CreateWindowExA(0, WC_TABCONTROLA, "", kChild | WS_CLIPSIBLINGS | WS_TABSTOP, 3, 60, 646, 160, w,
                            reinterpret_cast<HMENU>(kIdTab), s.instance, nullptr);
    SendMessageA(s.tab, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
    // Tab captions are consecutive messages, 1048 through 1053, one per page.
    for (int p = 0; p < kPageCount; ++p) {
        const std::string text = LocalText(msg::kFirstTab + p);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text.c_str());
        SendMessageA(s.tab, TCM_INSERTITEMA, p, reinterpret_cast<LPARAM>(&item));
    }
    for (const Spec& spec : kSpecs) {
        // A text number of 0 gives an untitled control.
        std::string text = spec.text != 0 ? LocalText(spec.text) : std::string();
        // Wine draws the label of a disabled check box or choice clipped a few pixels short
        // of its text; two blanks at the end take the cut.
        const DWORD buttonType = spec.style & BS_TYPEMASK;
        if (std::strcmp(spec.cls, "BUTTON") == 0 && (buttonType == BS_AUTOCHECKBOX || buttonType == BS_AUTORADIOBUTTON))
            text += "  ";
        HWND control = CreateWindowExA(0, spec.cls, text.c_str(), spec.style, spec.x, spec.y, spec.w, spec.h, w,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), s.instance, nullptr);
        // Only the count label gets the bold font.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(spec.id == kIdCountLabel ? s.bold : s.font),
                     FALSE);
        // Controls with page -1 (the frame, count label, Start and Stop) are in no page list, so
        // ShowPage never hides them.
        if (spec.page >= 0) s.pages[spec.page].push_back(control);
        // Pages come over the tab control, which is drawn first.
        SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The RECT holds left, top, right and bottom. At a client size of 650 by 500, this matches the
    // place LayoutCleanerWindow gives the list with options shown.
    RECT bounds{6, 257, 6 + 640, 257 + 216};
    s.list.Create(w, kIdResultList, bounds, s.model);
    SendMessageA(s.list.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);

    FillCombo(kIdDateKind, {"Creation", "Modified", "Accessed"});
    FillCombo(kIdSizeCompare, {"=", ">", "<"});
    FillCombo(kIdSizeUnit, {"bytes", "Kb", "Mb"});
    // Uses the same numbers as the Delete, Copy and Move sub-menus, so index 0 is Delete.
    // RefillAfterTargets and UpdateEnabledControls depend on that order.
    const std::string del = LocalText(1033), copy = LocalText(1034), move = LocalText(1035);
    FillCombo(kIdAfterAction, {del.c_str(), copy.c_str(), move.c_str()});
    RefillAfterTargets();
    SetItemText(kIdSizeEdit, std::to_string(rec::kCleanerDefaultFileSize));
    // The limits for the date and size edits match the lengths SaveCleanerSettings reads back.
    SendMessageA(Item(kIdMasksEdit), EM_LIMITTEXT, 998, 0);
    SendMessageA(Item(kIdDateFrom), EM_LIMITTEXT, 10, 0);
    SendMessageA(Item(kIdDateTo), EM_LIMITTEXT, 10, 0);
    SendMessageA(Item(kIdSizeEdit), EM_LIMITTEXT, 9, 0);
    // These are the defaults for a first run. kIdCatChkdsk starts unchecked.
    SetChecked(kIdModeClean, true);
    for (int id : {kIdCatTemp, kIdCatSetup, kIdCatHelp, kIdCatLog, kIdCatZero}) SetChecked(id, true);
    SetChecked(kIdAttrAny, true);
    SetChecked(kIdAttrArchive, true);
    s.category = kIdCatTemp;
}

}  // namespace

// Returns null when no cleaner window exists, and callers must check.
CleanerState* Cleaner() { return g_cleaner.get(); }

// True only while the search thread is busy and walking. HideToTray uses it to pick the icon and
// tip.
bool SearchRunning() {
    const CleanerState* s = g_cleaner.get();
    return s != nullptr && s->search && s->search->Busy() && s->search->Walking();
}

// Page controls are direct children of the main window, so GetDlgItem finds them all. Returns null
// when no cleaner exists.
HWND Item(int id) { return g_cleaner ? GetDlgItem(g_cleaner->window, id) : nullptr; }
bool Checked(int id) { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(int id, bool on) { SendMessageA(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// Returns at most max characters. For example, with max 9, "1234567890" comes back as "123456789",
// because the buffer of 10 also holds the terminating null. A failed read gives an empty string.
std::string ItemText(int id, std::size_t max) {
    std::string text(max + 1, '\0');
    const int n = GetWindowTextA(Item(id), text.data(), static_cast<int>(max + 1));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

void SetItemText(int id, const std::string& text) { SetWindowTextA(Item(id), text.c_str()); }
int ComboSelection(int id) { return static_cast<int>(SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
void SetComboSelection(int id, int item) { SendMessageA(Item(id), CB_SETCURSEL, item, 0); }

// Reads a list box or a combo's drop-down, depending on listBox. An entry whose length query fails
// is skipped. The resize drops the spare terminator byte.
std::vector<std::string> ListItems(int id, bool listBox) {
    std::vector<std::string> items;
    HWND control = Item(id);
    const UINT countMsg = listBox ? LB_GETCOUNT : CB_GETCOUNT;
    const UINT lenMsg = listBox ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
    const UINT textMsg = listBox ? LB_GETTEXT : CB_GETLBTEXT;
    const int count = static_cast<int>(SendMessageA(control, countMsg, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int n = static_cast<int>(SendMessageA(control, lenMsg, i, 0));
        if (n < 0) continue;
        std::string text(static_cast<std::size_t>(n) + 1, '\0');
        SendMessageA(control, textMsg, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        items.push_back(text);
    }
    return items;
}

// Action index 0, Delete, offers the three delete targets. Copy and Move offer messages 1045 and
// 1047 only. The first target is always selected afterwards.
void RefillAfterTargets() {
    HWND target = Item(kIdAfterTarget);
    SendMessageA(target, CB_RESETCONTENT, 0, 0);
    const int action = ComboSelection(kIdAfterAction);
    static const std::vector<int> kDeleteTargets{1042, 1043, 1044};
    static const std::vector<int> kFolderTargets{1045, 1047};
    for (int number : action == 0 ? kDeleteTargets : kFolderTargets) SendMessageA(target, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LocalText(number).c_str()));
    SetComboSelection(kIdAfterTarget, 0);
}

// An out-of-range page falls back to 0. With options hidden, the tab and every page are hidden,
// but s.page still records the choice.
void ShowPage(int page) {
    CleanerState& s = *g_cleaner;
    if (page < 0 || page >= kPageCount) page = 0;
    s.page = page;
    SendMessageA(s.tab, TCM_SETCURSEL, page, 0);
    for (int p = 0; p < kPageCount; ++p) {
        for (HWND control : s.pages[p]) ShowWindow(control, s.optionsShown && p == page ? SW_SHOW : SW_HIDE);
    }
    ShowWindow(s.tab, s.optionsShown ? SW_SHOW : SW_HIDE);
    UpdateEnabledControls();
    // Group boxes are transparent: what the last page drew must go.
    InvalidateRect(s.window, nullptr, TRUE);
}

// Each "on" check box enables the controls that depend on it. The result follows the current check
// states only.
void UpdateEnabledControls() {
    CleanerState& s = *g_cleaner;
    auto enable = [](std::initializer_list<int> ids, bool on) {
        for (int id : ids) EnableWindow(Item(id), on ? TRUE : FALSE);
    };
    enable({kIdDateFrom, kIdDateAnd, kIdDateTo, kIdDateKind}, Checked(kIdDateOn));
    enable({kIdSizeCompare, kIdSizeEdit, kIdSizeUnit}, Checked(kIdSizeOn));
    enable({kIdAttrArchive, kIdAttrSystem, kIdAttrReadOnly, kIdAttrHidden, kIdAttrCompressed, kIdAttrExact, kIdAttrAny},
           Checked(kIdAttrOn));
    enable({kIdTextCombo, kIdWholeWords, kIdMatchCase}, Checked(kIdFindTextOn));
    enable({kIdAfterAction, kIdAfterTarget, kIdAfterBrowse, kIdAfterFolder}, Checked(kIdAfterOn));
    enable({kIdSendToCombo}, Checked(kIdSendToOn));
    // The target folder matters only for "Specified folder" of Copy and Move.
    const bool folderTarget = ComboSelection(kIdAfterAction) > 0 && ComboSelection(kIdAfterTarget) == 0;
    ShowWindow(Item(kIdAfterBrowse), s.optionsShown && s.page == 5 && folderTarget ? SW_SHOW : SW_HIDE);
}

// Below this client height the banner gives its place to the option area, so the result
// list still shows some rows at the smallest window size.
constexpr int kCompactBelow = 284 + 90;
// The distance that everything below the banner moves up when the banner is hidden.
constexpr int kBannerHeight = 55;

// Example: a client area of 640 by 360 is below 374, so up is 55. The banner hides, the tab moves
// to y 5, and with options shown the list sits at y 202 with height 360 - 284 + 55 = 131.
void LayoutCleanerWindow() {
    CleanerState& s = *g_cleaner;
    RECT client{};
    GetClientRect(s.window, &client);
    const int W = client.right, H = client.bottom;
    // The status bar positions itself along the bottom edge when it gets WM_SIZE.
    SendMessageA(s.status, WM_SIZE, 0, 0);
    // Everything below the banner moves up by `up` when it is hidden.
    const int up = H < kCompactBelow ? kBannerHeight : 0;
    ShowWindow(GetDlgItem(s.window, kIdBanner), up == 0 ? SW_SHOW : SW_HIDE);
    auto place = [&](int id, int x, int y, int w, int h) { Move(id, x, y - up, w, h); };
    if (s.optionsShown) {
        // The page controls the layout does not size keep their places, moved up with the rest.
        for (const Spec& spec : kSpecs) {
            // Every page control first goes back to its kSpecs place, shifted up. The calls below
            // then overwrite those whose width follows W.
            if (spec.page >= 0) place(spec.id, spec.x, spec.y, spec.w, spec.h);
        }
        place(kIdFrame, 1, 220, W - 1, H - 242 + up);
        MoveWindow(s.list.Handle(), 6, 257 - up, W - 10, H - 284 + up, FALSE);
        MoveWindow(s.tab, 3, 60 - up, W - 4, 160, FALSE);
        for (int id : {kIdModeGroup}) place(id, 15 + 3, 30 + 60, 225, 115);
        for (int id : {kIdCleanGroup, kIdFileGroup, kIdSearchGroup, kIdSkipGroup, kIdAdvancedGroup})
            place(id, 15 + 3, 30 + 60, W - 36, 115);
        place(kIdPathGroup, 248 + 3, 30 + 60, W - 269, 115);
        place(kIdPathCombo, 251 + 10, 90 + 35, W - 289, 115);
        // Start and Stop are pinned to the right edge. At W 650, Start lands at x 566 and Stop at
        // x 481, the same as in kSpecs.
        place(kIdStart, W - 84, 230, 80, 21);
        place(kIdStop, W - 169, 230, 80, 21);
        place(kIdCountLabel, 5, 230, W - 179, 21);
        place(kIdPathBrowse, W - 127, 160, 100, 21);
        place(kIdSelectDrives, W - 237, 160, 100, 21);
        place(kIdMasksEdit, 18 + 15, 90 + 85, W - 236, 21);
        place(kIdMasksDefault, W - 109, 175, 80, 21);
        place(kIdMasksSave, W - 194, 175, 80, 21);
        place(kIdMasksCombo, 100 + 3, 22 + 84, W - 151, 150);
        place(kIdTextCombo, 100 + 3, 47 + 84, W - 151, 150);
        place(kIdSkipList, 18 + 15, 90 + 17, W - 151, 70);
        const int skipButtons[] = {kIdSkipAdd, kIdSkipRemove, kIdSkipExplore, kIdSkipProperties};
        for (int i = 0; i < 4; ++i) place(skipButtons[i], W - 108, 105 + 23 * i, 80, 21);
        place(kIdAfterFolder, 160, 132, W - 190, 20);
        place(kIdSendToCombo, 160, 181, W - 190, 100);
    } else {
        // With options hidden, the row of Start, Stop and the count label moves up under the
        // banner. ShowPage has hidden the tab and page controls, so they are not moved.
        place(kIdFrame, 1, 55, W - 1, H - 77 + up);
        MoveWindow(s.list.Handle(), 6, 92 - up, W - 10, H - 119 + up, FALSE);
        place(kIdStart, W - 84, 65, 80, 21);
        place(kIdStop, W - 169, 65, 80, 21);
        place(kIdCountLabel, 5, 65, W - 179, 21);
    }
    InvalidateRect(s.window, nullptr, TRUE);
}

// Returns false if a cleaner already exists or if class or window creation fails. On failure, no
// global state is left behind.
bool CreateCleanerWindow(bool shown) {
    if (g_cleaner) return false;
    g_cleaner = std::make_unique<CleanerState>();
    CleanerState& s = *g_cleaner;
    s.instance = reinterpret_cast<HINSTANCE>(&__ImageBase);
    INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    s.shell32 = LoadLibraryA("shell32.dll");
    int width = 650, height = 500;
    // The environment is read first so the chosen language is active before BuildMenus and
    // CreateControls fetch any caption.
    InitCleanerEnvironment(width, height);
    if (!RegisterCleanerClass(s.instance)) {
        g_cleaner.reset();
        return false;
    }
    s.font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFontFace);
    s.bold = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFontFace);
    s.menu = BuildMenus(s);
    s.accelerators = BuildAccelerators();
    // Centres the window on the primary screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    s.window = CreateWindowExA(0, kClassName, kMessageBoxCaption,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, x,
                               y, width, height, nullptr, s.menu, s.instance, nullptr);
    if (s.window == nullptr) {
        // Frees the fonts, menus and library made so far, then resets g_cleaner.
        DestroyCleaner();
        return false;
    }
    // searchUi needs the window before anything can post to it.
    s.searchUi.window = s.window;
    HWND window = s.window;
    // The callback writes status part kStatusFolder at once, bypassing the buffered texts. It
    // holds s by reference, which stays valid while g_cleaner lives.
    s.actionUi = std::make_unique<Win32ActionUi>(
        window, [&s](const std::string& text) { s.searchUi.ShowStatusNow(kStatusFolder, text); });
    s.search = std::make_unique<SearchThread>();
    CreateControls(s);
    LoadCleanerSettings();
    ShowCategoryMasks(s.category);
    ShowPage(0);
    // Runs after ShowPage, so the layout places controls for the visibility that ShowPage just
    // set.
    LayoutCleanerWindow();
    if (shown) {
        ShowWindow(s.window, SW_SHOW);
        UpdateWindow(s.window);
    }
    return true;
}

// For use in a message loop. Returns true when the message was consumed and must not be translated
// or dispatched again.
bool CleanerPreTranslate(MSG& msg) {
    CleanerState* s = g_cleaner.get();
    if (s == nullptr || s->window == nullptr || !IsWindow(s->window)) return false;
    // Keys typed into the host's own windows are not the cleaner's.
    if (msg.hwnd != s->window && !IsChild(s->window, msg.hwnd)) {
        if (s->picker != nullptr && (msg.hwnd == s->picker || IsChild(s->picker, msg.hwnd))) {
            return IsDialogMessageA(s->picker, &msg) != 0;
        }
        return false;
    }
    // Accelerators get the first chance, so Enter reaches kCmdStart before IsDialogMessageA
    // handles it.
    if (TranslateAcceleratorA(s->window, s->accelerators, &msg) != 0) return true;
    return IsDialogMessageA(s->window, &msg) != 0;
}

void RunCleanerLoop() {
    MSG msg;
    BOOL got;
    // GetMessageA returns -1 on error, which also ends the loop.
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        if (CleanerPreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    CleanerState* s = g_cleaner.get();
    // CloseCleanerWindow clears s->window before posting its own quit. A quit that arrives while
    // the window still exists therefore came from elsewhere.
    if (got == 0 && s != nullptr && s->window != nullptr) {
        // The host is ending its own loop: close as the user would, then hand its quit back.
        const WPARAM code = msg.wParam;
        // WM_CLOSE runs CloseCleanerWindow, which posts a quit of its own. PeekMessageA removes
        // that, and the original exit code is posted again.
        SendMessageA(s->window, WM_CLOSE, 0, 0);
        MSG own;
        PeekMessageA(&own, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        PostQuitMessage(static_cast<int>(code));
    }
}

// Returns at once when no cleaner exists. Waits up to ten seconds for the search thread before
// freeing anything.
void DestroyCleaner() {
    if (!g_cleaner) return;
    CleanerState& s = *g_cleaner;
    if (s.search) {
        s.search->Close();
        s.search->Wait(10000);
        s.search.reset();
    }
    RemoveTrayIcon();
    ClosePicker();
    if (s.window != nullptr && IsWindow(s.window)) {
        // closing makes a WM_CLOSE that arrives during destruction do nothing.
        s.closing = true;
        DestroyWindow(s.window);
    }
    s.window = nullptr;
    if (s.menu && !IsMenu(s.menu)) s.menu = nullptr;
    if (s.popup) DestroyMenu(s.popup);
    if (s.accelerators) DestroyAcceleratorTable(s.accelerators);
    if (s.font) DeleteObject(s.font);
    if (s.bold) DeleteObject(s.bold);
    if (s.banner) DeleteObject(s.banner);
    if (s.shell32) FreeLibrary(s.shell32);
    UnregisterClassA(kClassName, s.instance);
    // The drive picker's window class is unregistered as well.
    UnregisterClassA("DunvestaDrives", s.instance);
    g_cleaner.reset();
}

namespace {

// Order matters. The search stops before the settings are saved, and they are read from the
// controls before DestroyWindow.
void CloseCleanerWindow(CleanerState& s) {
    if (s.closing) return;
    // A modal dialog of the window is still open: close once it has returned.
    if (s.modal > 0) {
        s.closePending = true;
        return;
    }
    s.closing = true;
    if (s.search) {
        s.search->Close();
        s.search->Wait(10000);
    }
    RemoveTrayIcon();
    ClosePicker();
    SaveCleanerSettings();
    s.skipFolderText.clear();
    DestroyWindow(s.window);
    s.window = nullptr;
    // This quit ends RunCleanerLoop. Because s.window is already null, the loop does not treat it
    // as the host's.
    PostQuitMessage(0);
}

LRESULT CALLBACK CleanerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CleanerState* s = g_cleaner.get();
    // Messages sent while CreateWindowExA is still running, before s->window is assigned, get
    // default handling only.
    if (s == nullptr || s->window == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
        case WM_CLOSE:
            CloseCleanerWindow(*s);
            return 0;
        case kMsgTrayCallback:
            // For a notification icon, lParam carries the mouse message.
            if (lParam == WM_LBUTTONDOWN || lParam == WM_LBUTTONDBLCLK) {
                RemoveTrayIcon();
                ShowWindow(window, SW_SHOW);
                SetForegroundWindow(window);
            }
            return 0;
        case kMsgSearchTexts:
            s->searchUi.OnPosted();
            return 0;
        case WM_TIMER:
            if (wParam == kSearchTextsTimer) {
                s->searchUi.Flush();
                return 0;
            }
            break;
        case kMsgSearchEnded:
            // The end shows at once: the last texts and rows first.
            s->searchUi.Flush();
            s->list.Refresh();
            // Records the end state only for a task search, and only the first time.
            if (s->taskSearch && !s->taskEnd) s->taskEnd = static_cast<SearchState>(wParam);
            SetItemText(kIdStart, LocalText(msg::kStartAgain));
            ModifyMenuA(s->actionMenu, kCmdStart, MF_BYCOMMAND | MF_STRING, kCmdStart,
                        (LocalText(msg::kStartSearch) + "\tEnter").c_str());
            // While the window is hidden in the tray, the icon changes to show that the search
            // ended.
            if (!IsWindowVisible(window)) UpdateTrayIcon(kIconEnded, "Dunvesta: search ended");
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The list gets the first chance. An unhandled right-click opens the pop-up at the
            // cursor, and its choice comes back as WM_COMMAND.
            if (header->idFrom == kIdResultList && s->list.OnNotify(*header)) return 0;
            if (header->idFrom == kIdResultList && header->code == NM_RCLICK) {
                POINT at{};
                GetCursorPos(&at);
                TrackPopupMenu(s->popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
            } else if (header->idFrom == kIdTab && header->code == TCN_SELCHANGE) {
                const int chosen = static_cast<int>(SendMessageA(s->tab, TCM_GETCURSEL, 0, 0));
                if (chosen != s->page) ShowPage(chosen);
            }
            return 0;
        }
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
            info->ptMaxTrackSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            return 0;
        }
        case WM_SIZE:
            // Minimizing skips layout, because the client area is then empty.
            if (wParam != SIZE_MINIMIZED) LayoutCleanerWindow();
            return 0;
        case WM_INITMENUPOPUP:
            InitMenuPopup(reinterpret_cast<HMENU>(wParam));
            return 0;
        case WM_COMMAND:
            // lParam 0 means a menu item or accelerator. Otherwise the message is a control's
            // notification, carrying its id and code.
            if (lParam == 0) {
                RunCommand(LOWORD(wParam));
            } else {
                OnControl(LOWORD(wParam), HIWORD(wParam));
            }
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The latest text wins: an earlier text not yet drawn is replaced. Called on the window thread, it
// draws at once. From any other thread, it posts kMsgSearchTexts at most once until Flush clears
// posted_.
void WindowSearchUi::Keep(std::optional<std::string>& slot, const std::string& text) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = text;
    }
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        Flush();
    } else if (!posted_.exchange(true)) {
        PostMessageA(window, kMsgSearchTexts, 0, 0);
    }
}

void WindowSearchUi::ShowStatus(int part, const std::string& text) {
    // A part outside status_'s range is ignored.
    if (part >= 0 && part < static_cast<int>(status_.size())) Keep(status_[part], text);
}

void WindowSearchUi::ShowCount(const std::string& text) { Keep(count_, text); }

// Any pending text for the part is dropped first, so a later Flush cannot overwrite this text with
// an older one.
void WindowSearchUi::ShowStatusNow(int part, const std::string& text) {
    if (part >= 0 && part < static_cast<int>(status_.size())) {
        std::lock_guard<std::mutex> guard(lock_);
        status_[part].reset();
    }
    SendMessageA(GetDlgItem(window, kIdStatusBar), SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text.c_str()));
}

// Hands Flush to pace_ as a callback, instead of drawing right away.
void WindowSearchUi::OnPosted() { pace_.Request(window, [this] { Flush(); }); }

void WindowSearchUi::Flush() {
    pace_.Starting(window);
    // Cleared before the texts are taken. A Keep that runs after this point posts again, so its
    // text is not lost.
    posted_ = false;
    std::array<std::optional<std::string>, 4> status;
    std::optional<std::string> count;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Swapping under the lock takes the pending texts and leaves the slots empty. Drawing
        // happens outside the lock, so the search thread never waits on SendMessageA.
        status.swap(status_);
        count.swap(count_);
    }
    for (int part = 0; part < static_cast<int>(status.size()); ++part) {
        if (status[part])
            SendMessageA(GetDlgItem(window, kIdStatusBar), SB_SETTEXTA, part, reinterpret_cast<LPARAM>(status[part]->c_str()));
    }
    if (count) SetWindowTextA(GetDlgItem(window, kIdCountLabel), count->c_str());
}

void WindowSearchUi::SearchEnded(SearchState state) {
    // Posted rather than drawn here. The handler flushes the pending texts and refreshes the list
    // on the window thread.
    PostMessageA(window, kMsgSearchEnded, static_cast<WPARAM>(state), 0);
}

// Posting runs the close on the window thread, through CloseCleanerWindow.
void WindowSearchUi::CloseWhenDone() { PostMessageA(window, WM_CLOSE, 0, 0); }

}  // namespace dunvcl
