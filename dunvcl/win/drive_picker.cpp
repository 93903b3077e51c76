// The drive picker: the user ticks drives, which become the search roots.
#include "win/cleaner_window.h"

#include "control/control.hpp"
#include "win/bind_proc.h"
#include "win/cleaner_texts.h"

#include <commctrl.h>

namespace dunvcl {
namespace {

constexpr const char* kPickerClass = "DunvestaDrives";
constexpr const char* kPickerCaption = "Select drives";
constexpr const char* kPickerColumn = "Drives";

// Fills a 256-character output buffer through the given list function and returns its text.
// FillDriveList treats each character of that text as one drive letter.
std::string DriveLetters(void(__stdcall* list)(CtlOut)) {
    ctl::Out256 out;
    list(out.get());
    return out.str();
}

// Appends a row at the end of the list and stores its letter, so that pickerLetters[row] names the
// drive of each row. The index is read before the push, and it matches the row count only because
// FillDriveList empties the list and the letters together. With check boxes on, state image 1
// shows an empty box and 2 a ticked one.
void AddRow(HWND list, const std::string& text, bool ticked, char letter) {
    CleanerState& s = *Cleaner();
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(s.pickerLetters.size());
    item.pszText = const_cast<char*>(text.c_str());
    const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    LVITEMA state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
    SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    s.pickerLetters.push_back(letter);
}

// For 'C' this gives " (C:)", which follows the row's label or kind.
std::string LetterText(char letter) { return std::string(" (") + letter + ":)"; }

// Joins the ticked drives into a root list, puts it in the path combo and adds it to the combo's
// drop-down. Ticking C and E gives "C:\;E:\;". With no row ticked, the empty text is still set and
// the picker closes. Only an empty list returns and leaves the picker open.
void PickerOk() {
    CleanerState& s = *Cleaner();
    HWND list = GetDlgItem(s.picker, kIdPickerList);
    const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    if (rows <= 0) return;
    std::string roots;
    // Bounded by both counts, so a row without a stored letter is never read.
    for (int row = 0; row < rows && static_cast<std::size_t>(row) < s.pickerLetters.size(); ++row) {
        const UINT state = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
        if ((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) roots += std::string(1, s.pickerLetters[row]) + ":\\;";
    }
    SetItemText(kIdPathCombo, roots);
    SendMessageA(Item(kIdPathCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(roots.c_str()));
    // Posting defers the close until this command message has returned. The posted WM_CLOSE
    // reaches ClosePicker through the window procedure.
    PostMessageA(s.picker, WM_CLOSE, 0, 0);
}

// OK acts only while a run's state exists. Cancel or Escape (IDCANCEL) posts a close. The picker's
// own WM_CLOSE is consumed by ClosePicker. Any other close falls to DefWindowProcA, which destroys
// the window.
LRESULT CALLBACK DrivePickerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CleanerState* s = Cleaner();
    switch (message) {
        case WM_COMMAND:
            if (s != nullptr && LOWORD(wParam) == kIdPickerOk) PickerOk();
            if (LOWORD(wParam) == kIdPickerCancel || LOWORD(wParam) == IDCANCEL) PostMessageA(window, WM_CLOSE, 0, 0);
            break;
        case WM_CLOSE:
            if (s != nullptr && s->picker == window) {
                ClosePicker();
                return 0;
            }
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

DriveSource SystemDriveSource() {
    DriveSource drives;
    drives.removable = [] { return DriveLetters(ctl_GetFloppyDrives); };
    drives.fixed = [] { return DriveLetters(ctl_GetHddDrives); };
    drives.cdrom = [] { return DriveLetters(ctl_GetCDDrives); };
    drives.network = [] { return DriveLetters(ctl_GetNetDrives); };
    drives.label = [](char letter) {
        const std::string root = std::string(1, letter) + ":\\";
        char label[MAX_PATH + 1] = {};
        // A drive without a medium has no label.
        const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
        const BOOL ok = GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0);
        SetErrorMode(mode);
        return ok ? std::string(label) : std::string();
    };
    drives.hostRoot = [](char letter) {
        // Only a system that runs on another one offers the host's name of a path.
        using UnixNameFn = char*(CDECL*)(LPCWSTR);
        // Resolved once per process. It is null where the export is absent, and then no drive
        // counts as the host root.
        static const auto unixName = BindProc<UnixNameFn>("kernel32.dll", "wine_get_unix_file_name");
        if (unixName == nullptr) return false;
        // Casting through unsigned char keeps a letter above 127 from sign-extending into the wide
        // character.
        const wchar_t root[] = {static_cast<wchar_t>(static_cast<unsigned char>(letter)), L':', L'\\', 0};
        char* name = unixName(root);
        if (name == nullptr) return false;
        const std::string host = name;
        // The returned name lives on the process heap and is freed here after being copied.
        HeapFree(GetProcessHeap(), 0, name);
        // Both "/" and "//" are taken as the host's root.
        return host == "/" || host == "//";
    };
    return drives;
}

// Lists removable, fixed, CD and network drives in that order. Only fixed drives start ticked,
// except a host root. If hostRoot is left empty, every fixed drive is ticked.
void FillDriveList() {
    CleanerState& s = *Cleaner();
    HWND list = GetDlgItem(s.picker, kIdPickerList);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    s.pickerLetters.clear();
    for (char letter : s.drives.removable()) AddRow(list, "Removable disk" + LetterText(letter), false, letter);
    for (char letter : s.drives.fixed()) {
        const bool hostRoot = s.drives.hostRoot && s.drives.hostRoot(letter);
        AddRow(list, s.drives.label(letter) + LetterText(letter), !hostRoot, letter);
    }
    for (char letter : s.drives.cdrom()) AddRow(list, s.drives.label(letter) + LetterText(letter), false, letter);
    for (char letter : s.drives.network()) AddRow(list, "Network drive" + LetterText(letter), false, letter);
}

// Returns true at once when a picker exists, without refilling it. A class already registered by
// an earlier picker is accepted.
bool CreateDrivePicker() {
    CleanerState& s = *Cleaner();
    if (s.picker != nullptr) return true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DrivePickerWndProc;
    wc.hInstance = s.instance;
    wc.hIcon = LoadIconA(s.instance, MAKEINTRESOURCEA(kIconCleaner));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPickerClass;
    if (RegisterClassExA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // Centres the 400 by 250 window on the primary screen. On a 1920 by 1080 screen this gives x
    // 760 and y 415.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - 400) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - 250) / 2;
    // Owned by the cleaner window, so it never outlives it.
    s.picker = CreateWindowExA(0, kPickerClass, kPickerCaption, WS_VISIBLE | WS_CAPTION | WS_SYSMENU, x, y, 400, 250,
                               s.window, nullptr, s.instance, nullptr);
    if (s.picker == nullptr) return false;
    // Each control gets its id as the menu handle and the cleaner's font.
    auto child = [&](const char* cls, const std::string& text, DWORD style, int id, int cx, int cy, int w, int h) {
        HWND control = CreateWindowExA(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, cx, cy, w, h, s.picker,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), s.instance, nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
        return control;
    };
    child("BUTTON", "", BS_GROUPBOX, kIdPickerGroup, 0, 0, 391, 192);
    HWND list = child(WC_LISTVIEWA, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, kIdPickerList, 5, 11,
                      381, 175);
    // The check-box style supplies the state images that AddRow sets and PickerOk reads.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 381;
    column.pszText = const_cast<char*>(kPickerColumn);
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    child("BUTTON", LocalText(msg::kOk), WS_TABSTOP | BS_PUSHBUTTON, kIdPickerOk, 223, 198, 80, 21);
    child("BUTTON", LocalText(msg::kCancel), WS_TABSTOP | BS_PUSHBUTTON, kIdPickerCancel, 308, 198, 80, 21);
    FillDriveList();
    return true;
}

// s->picker is cleared before DestroyWindow, so a repeated call returns early. The cleaner window
// is re-enabled and raised only while it is not closing.
void ClosePicker() {
    CleanerState* s = Cleaner();
    if (s == nullptr || s->picker == nullptr) return;
    HWND picker = s->picker;
    s->picker = nullptr;
    DestroyWindow(picker);
    if (s->window != nullptr && !s->closing) {
        EnableWindow(s->window, TRUE);
        SetForegroundWindow(s->window);
    }
}

}  // namespace dunvcl
