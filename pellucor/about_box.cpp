/*
 * Runs the About dialog. AboutProc shows the web and mail addresses as underlined blue static
 * controls with a hand cursor and opens a clicked one through the shell. On Close, Esc or the
 * window's close it hides the box rather than destroying it and reports links::PageClosed through
 * OnPageRequest. OpenAboutBox puts the main icon in the picture control, centres the box and shows
 * it.
 */
#include "about_box.h"

#include "link_hub.h"
#include "links/links.h"
#include "main_window.h"
#include "resource.h"
#include "ui.h"

namespace pell {
namespace {

// Created once, on the first WM_INITDIALOG whose dialog font can be read, and shared by every
// later opening of the box.
HFONT linkFont = nullptr;

void CloseAboutBox(HWND box) {
    ShowWindow(box, SW_HIDE);
    OnPageRequest(links::PageClosed);
}

void MakeLinkFont(HWND box) {
    if (linkFont != nullptr) return;
    LOGFONTA look = {};
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
    // If the dialog has no font or the font cannot be read, linkFont stays null, the links keep
    // the plain font, and the next opening tries again.
    if (dialogFont == nullptr || GetObjectA(dialogFont, sizeof(look), &look) == 0) return;
    look.lfUnderline = TRUE;
    linkFont = CreateFontIndirectA(&look);
}

INT_PTR CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(box, IDC_ABOUT_WEB, kAboutWebAddress);
        SetDlgItemTextA(box, IDC_ABOUT_MAIL, kAboutMailAddress);
        MakeLinkFont(box);
        if (linkFont != nullptr) {
            SendDlgItemMessageA(box, IDC_ABOUT_WEB, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont), FALSE);
            SendDlgItemMessageA(box, IDC_ABOUT_MAIL, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont), FALSE);
        }
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id != IDC_ABOUT_WEB && id != IDC_ABOUT_MAIL) return FALSE;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 0xCC));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
        if (id != IDC_ABOUT_WEB && id != IDC_ABOUT_MAIL) return FALSE;
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        // DWLP_MSGRESULT carries TRUE back, so the dialog manager leaves the hand cursor in place
        // instead of setting its own.
        SetWindowLongPtrA(box, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ABOUT_WEB:
        case IDC_ABOUT_MAIL:
            if (HIWORD(wParam) == STN_CLICKED) {
                // An address longer than 259 characters is cut to fit the buffer, which
                // GetDlgItemTextA keeps null-terminated.
                char address[260] = {};
                GetDlgItemTextA(box, LOWORD(wParam), address, sizeof(address));
                Ui().shellOpen(box, "open", address);
            }
            return TRUE;
        case IDC_ABOUT_CLOSE:
        case IDCANCEL:  // Esc
            CloseAboutBox(box);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        CloseAboutBox(box);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

FormSpec AboutForm() { return {"TQVAbout", IDD_ABOUT, AboutProc}; }

void OpenAboutBox() {
    HWND box = Form(FormId::About);
    if (box == nullptr) return;
    SendDlgItemMessageA(box, IDC_ABOUT_PICTURE, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN))), 0);
    CenterOnScreen(box);
    ShowForm(FormId::About);
}

}  // namespace pell
