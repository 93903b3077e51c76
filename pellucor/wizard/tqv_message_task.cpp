// TQVMessageTask, the page of a message task: the text and who else gets it.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

namespace wizard {

namespace {

// Runs the message page: a text memo, a combo box for typing a recipient, a list of recipients and
// a network-only check box. "Add" reads the whole page, lets AddRecipient update it, and writes
// both the list and the combo text back from the result. "Next" checks the page; if the check
// fails, the list is refilled from the page that was read and the check's message is shown.
// "Load", "Save" and "Clear" act on the memo; load and save go through page requests whose
// handlers call SetLoadedText and TextToSave. SetOnlineUsers refills the combo box's choices.
HWND Form() { return GetForms().message; }

void NextButtonClick() {
    wiz::MessagePage page = ReadMessagePage();
    const wiz::CheckResult result = wiz::CheckMessagePage(page);
    if (!result.ok()) {
        // The recipient list is refilled from the page value that was passed to the check before
        // the message box appears.
        ListBoxFill(Form(), IDC_RCPT_LIST, page.recipients);
        ShowBox(Form(), Text(result.message), MB_OK | MB_ICONINFORMATION);
        return;
    }
    SendPage(links::PageFinish);
}

void AddButtonClick() {
    wiz::MessagePage page = ReadMessagePage();
    // AddRecipient works on the page as a whole, so the list and the box are both written back
    // from its result.
    wiz::AddRecipient(page);
    ListBoxFill(Form(), IDC_RCPT_LIST, page.recipients);
    SetText(Form(), IDC_RCPT_BOX, page.recipientBox);
}

void DelButtonClick() {
    const int selected = ListBoxSelection(Form(), IDC_RCPT_LIST);
    // The selected entry is deleted straight from the list box; the recipients are next read from
    // the list itself.
    if (selected >= 0) SendDlgItemMessageA(Form(), IDC_RCPT_LIST, LB_DELETESTRING, selected, 0);
}

INT_PTR CALLBACK MessageTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_MSG_LOAD: SendPage(links::PageLoadText); return TRUE;
        case IDC_MSG_SAVE: SendPage(links::PageSaveText); return TRUE;
        case IDC_MSG_CLEAR: SetText(form, IDC_MSG_TEXT, ""); return TRUE;
        case IDC_RCPT_ADD: AddButtonClick(); return TRUE;
        case IDC_RCPT_DEL: DelButtonClick(); return TRUE;
        default: return KindPageCommand(form, LOWORD(wParam), NextButtonClick);
        }
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool CreateMessageForm() {
    MutableForms().message = MakeForm(pell::FormId::MessageTask, "TQVMessageTask", IDD_TQVMESSAGETASK, MessageTaskProc);
    if (Form() == nullptr) return false;
    // The memo is limited to kMaxMessageText characters, the same limit SetLoadedText applies when
    // it trims loaded text.
    SendDlgItemMessageA(Form(), IDC_MSG_TEXT, EM_LIMITTEXT, wiz::kMaxMessageText, 0);
    return true;
}

wiz::MessagePage ReadMessagePage() {
    wiz::MessagePage page;
    page.lines = MemoLines(Form(), IDC_MSG_TEXT);
    page.recipientBox = GetText(Form(), IDC_RCPT_BOX);
    page.recipients = ListBoxItems(Form(), IDC_RCPT_LIST);
    page.networkOnly = Checked(Form(), IDC_NETWORK_ONLY);
    return page;
}

void WriteMessagePage(const wiz::MessagePage& page) {
    SetMemoLines(Form(), IDC_MSG_TEXT, page.lines);
    SetText(Form(), IDC_RCPT_BOX, page.recipientBox);
    ListBoxFill(Form(), IDC_RCPT_LIST, page.recipients);
    SetChecked(Form(), IDC_NETWORK_ONLY, page.networkOnly);
    // Writing a page always checks IDC_MSG_USE_TEXT, whatever the page holds.
    SetChecked(Form(), IDC_MSG_USE_TEXT, true);
}

void SetOnlineUsers(const std::vector<std::string>& users) {
    // The typed text is saved before the refill and put back afterward, so replacing the choices
    // does not lose what the user typed.
    const std::string text = GetText(Form(), IDC_RCPT_BOX);
    ComboFill(Form(), IDC_RCPT_BOX, users);
    SetText(Form(), IDC_RCPT_BOX, text);
}

}  // namespace wizard
