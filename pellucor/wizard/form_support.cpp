/*
 * Wraps the Win32 dialog calls the wizard's forms use, so their code reads and writes controls by
 * dialog and control id. Text comes back as std::string cut at the first NUL, and numbers as
 * signed ints with a fallback. Combo, list box and list view contents come back as vectors of
 * strings. CreateTabPages inserts the tab labels first, then measures the tab control's display
 * area and lays each page over it. Page requests go to the form that the program's form list holds
 * as main, and message boxes, the folder dialog and texts are passed through to the pell layer.
 */
#include "wizard/form_support.h"

#include "app_state.h"
#include "forms.h"
#include "links/links.h"
#include "ui.h"

#include <commctrl.h>

#include <cstring>

namespace wizard {

// The template is loaded from the running executable's resources. The dialog gets 0 as its
// creation parameter, so `procedure` sees 0 as the lParam of WM_INITDIALOG.
HWND CreatePage(int templateId, HWND form, DLGPROC procedure) {
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), form, procedure, 0);
}

bool CreateTabPages(HWND form, int tabsId, const char* const names[], const int templates[], int count,
                    DLGPROC procedure, HWND pages[]) {
    // Labels are inserted at positions 0..count-1 in order, so tab i belongs to names[i] and
    // templates[i].
    HWND tabs = GetDlgItem(form, tabsId);
    for (int i = 0; i < count; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(names[i]);
        SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // The tab control's screen rectangle is mapped into the form's client coordinates, then shrunk
    // by TabCtrl_AdjustRect(FALSE) to the area below the tabs. Every page gets that same
    // rectangle.
    RECT area;
    GetWindowRect(tabs, &area);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&area), 2);
    TabCtrl_AdjustRect(tabs, FALSE, &area);
    for (int i = 0; i < count; ++i) {
        pages[i] = CreatePage(templates[i], form, procedure);
        // The first page that fails stops the loop. Pages made before it stay created, and later
        // entries of `pages` are left unset.
        if (pages[i] == nullptr) return false;
        SetWindowPos(pages[i], HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOACTIVATE);
    }
    return true;
}

std::string GetText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthA(item);
    // One byte more than the length, for the NUL that GetWindowTextA writes.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(item, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    // Cut again at the first NUL, in case the control returned fewer characters than the length it
    // reported.
    text.resize(std::strlen(text.c_str()));
    return text;
}

void SetText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void SetChecked(HWND dialog, int id, bool checked) { CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED); }

void Enable(HWND dialog, int id, bool enabled) { EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE); }

void Show(HWND dialog, int id, bool shown) { ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE); }

int GetNumber(HWND dialog, int id, int fallback) {
    BOOL ok = FALSE;
    // Read as signed. When the text is not a number or is out of range, `ok` stays FALSE and
    // `fallback` is returned.
    const UINT value = GetDlgItemInt(dialog, id, &ok, TRUE);
    return ok ? static_cast<int>(value) : fallback;
}

void SetNumber(HWND dialog, int id, int value) { SetDlgItemInt(dialog, id, static_cast<UINT>(value), TRUE); }

void SetSpinRange(HWND dialog, int spinId, int low, int high) {
    // UDM_SETRANGE32 takes the low bound in wParam and the high bound in lParam.
    SendDlgItemMessageA(dialog, spinId, UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

int RadioChoice(HWND dialog, int firstId, int count) {
    for (int i = 0; i < count; ++i) {
        // Buttons are looked up as firstId, firstId+1, ... for `count` ids, and the first checked
        // one wins.
        if (Checked(dialog, firstId + i)) return i;
    }
    return -1;
}

void SetRadioChoice(HWND dialog, int firstId, int count, int choice) {
    // A `choice` outside 0..count-1 leaves every button unchecked.
    for (int i = 0; i < count; ++i) SetChecked(dialog, firstId + i, i == choice);
}

void ComboFill(HWND dialog, int id, const std::vector<std::string>& items) {
    // The list is cleared first, so filling it a second time replaces the items instead of
    // appending to them.
    SendDlgItemMessageA(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
}

int ComboSelection(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

void SetComboSelection(HWND dialog, int id, int index) {
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<std::string> ComboItems(HWND dialog, int id) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, i, 0));
        // A negative length, such as CB_ERR, becomes a one-byte buffer instead of a negative size.
        std::string text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, '\0');
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        items.push_back(text);
    }
    return items;
}

void ListBoxFill(HWND dialog, int id, const std::vector<std::string>& items) {
    SendDlgItemMessageA(dialog, id, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        SendDlgItemMessageA(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
}

std::string ListBoxItem(HWND dialog, int id, int index) {
    const int length = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETTEXTLEN, index, 0));
    // An index outside the list gives LB_ERR from the control and an empty string here.
    if (length < 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::vector<std::string> ListBoxItems(HWND dialog, int id) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(ListBoxItem(dialog, id, i));
    return items;
}

int ListBoxSelection(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0));
}

void CheckListSetup(HWND dialog, int id, const std::vector<int>& columnWidths) {
    HWND list = GetDlgItem(dialog, id);
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    for (std::size_t i = 0; i < columnWidths.size(); ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH;
        column.cx = columnWidths[i];
        SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
}

void CheckListFill(HWND dialog, int id, const std::vector<std::vector<std::string>>& rows, bool checked) {
    HWND list = GetDlgItem(dialog, id);
    ListView_DeleteAllItems(list);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(r);
        // A row with no cells still gets an item, with empty text.
        item.pszText = const_cast<char*>(rows[r].empty() ? "" : rows[r][0].c_str());
        // The sub-items and the check box use the index that LVM_INSERTITEMA returns, not r.
        const int index = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        // Cells from 1 on go to columns 1 and up, which CheckListSetup creates from its widths.
        for (std::size_t c = 1; c < rows[r].size(); ++c) {
            LVITEMA sub = {};
            sub.iSubItem = static_cast<int>(c);
            sub.pszText = const_cast<char*>(rows[r][c].c_str());
            SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&sub));
        }
        ListView_SetCheckState(list, index, checked ? TRUE : FALSE);
    }
}

int CheckListCount(HWND dialog, int id) { return ListView_GetItemCount(GetDlgItem(dialog, id)); }

bool CheckListChecked(HWND dialog, int id, int row) {
    return ListView_GetCheckState(GetDlgItem(dialog, id), row) != 0;
}

void SetCheckListChecked(HWND dialog, int id, int row, bool checked) {
    ListView_SetCheckState(GetDlgItem(dialog, id), row, checked ? TRUE : FALSE);
}

std::string CheckListText(HWND dialog, int id, int row, int column) {
    // The buffer is zeroed, so a failed read returns "". Text longer than 519 characters comes
    // back cut.
    char buffer[520] = {};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(GetDlgItem(dialog, id), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

void PlaceAt(HWND form, HWND other) {
    RECT rect;
    // If `other`'s rectangle cannot be read, the form stays where it is.
    if (!GetWindowRect(other, &rect)) return;
    // Only the position changes. Size and z-order are kept, and the form is not activated.
    SetWindowPos(form, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<std::string> MemoLines(HWND dialog, int id) {
    std::vector<std::string> lines;
    std::string current;
    const std::string text = GetText(dialog, id);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR, LF and CRLF each end one line, so "a\r\n\r\nb" gives "a", "" and "b".
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(current);
            current.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current.push_back(text[i]);
        }
    }
    // An empty last line is not kept, so "a\r\n" gives only "a".
    if (!current.empty()) lines.push_back(current);
    return lines;
}

void SetMemoLines(HWND dialog, int id, const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are joined with CRLF, with no line ending after the last one. MemoLines therefore
        // reads back the same lines as long as the last one is not empty.
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    SetText(dialog, id, text);
}

HWND MainWindow() { return pell::Form(pell::FormId::Main); }

void SendPage(int pageCode) {
    // SendMessageA waits until the main window has handled the page request. Nothing is sent when
    // the form list has no main form.
    if (HWND main = MainWindow()) SendMessageA(main, links::WM_LINKCOMMAND, links::CmdPageRequest, pageCode);
}

void PostPage(int pageCode) {
    // PostMessageA returns at once, and the main window handles the request later from its message
    // queue.
    if (HWND main = MainWindow()) PostMessageA(main, links::WM_LINKCOMMAND, links::CmdPageRequest, pageCode);
}

int ShowBox(HWND owner, const std::string& text, UINT flags) { return pell::Ask(owner, text, flags); }

std::string ChooseFolder(HWND owner, const std::string& title) { return pell::Ui().browseFolder(owner, title); }

std::string Text(int number) { return pell::Text(number); }

}  // namespace wizard
