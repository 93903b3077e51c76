/*
 * Carries out the messenger window's menu commands and hot keys against the shared MessengerUi:
 * its window handles, its settings record and its hooks. RunCommand tries the toggled setting
 * flags first, then the numbered ranges (phrases, history, users, tree info), then single
 * commands. RunKey either calls a function directly or posts a WM_COMMAND to the main window. Work
 * outside the window, such as sending, opening files, dialogs and user checks, goes through
 * ui.hooks, and a hook that is not set is skipped.
 */
#include "window/window_commands.h"

#include "inbox/inbox_files.h"
#include "inbox/inbox_view.h"
#include "links/links.h"
#include "messenger/messenger_constants.h"
#include "options/name_lists.h"
#include "window/messenger_window.h"
#include "window/small_windows.h"
#include "window/window_ids.h"
#include "window/window_rules.h"

#include <richedit.h>

namespace fernwhit {

using messenger::FieldText;
using messenger::MessengerSettingsRecord;

namespace {

constexpr const char kMessageBoxTitle[] = "Fernwhit";
constexpr const char kOptionsVerb[] = "fw_options";
// The product's web page: an address that belongs to no real product.
constexpr const char kHomepage[] = "https://www.example.com/";
constexpr const char kShellFoldersKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Without a message-box hook the answer is IDCANCEL, so every yes/no question counts as no.
int Ask(MessengerUi& ui, const std::string& text, UINT flags, const std::string& title = kMessageBoxTitle) {
    if (!ui.hooks.messageBox) return IDCANCEL;
    return ui.hooks.messageBox(ui.window.window, text, title, flags);
}

void Warn(MessengerUi& ui, int32_t textNumber) { Ask(ui, ui.Text(textNumber), MB_OK | MB_ICONEXCLAMATION); }

// Returns a control's text cut to limit characters; SendOutbox, AddPhrase and SetMode each pass
// their own limit.
std::string LimitedText(HWND control, std::size_t limit) {
    std::string text = ControlText(control);
    if (text.size() > limit) text.resize(limit);
    return text;
}

std::string MenuText(HMENU menu, int command) {
    char text[256] = {};
    // GetMenuString copies at most 255 characters. A missing menu or item gives an empty string,
    // which SendPhrase treats as not found.
    if (menu == nullptr || GetMenuStringA(menu, static_cast<UINT>(command), text, 255, MF_BYCOMMAND) <= 0) return {};
    return text;
}

void Toggle(MessengerUi& ui, uint8_t MessengerSettingsRecord::*flag) {
    MessengerSettingsRecord& s = ui.settings();
    // Any non-zero value counts as on, so a stored 2 toggles to 0 and 0 toggles to 1; the new
    // settings are applied at once.
    s.*flag = s.*flag != 0 ? 0 : 1;
    ApplyMessengerSettings(ui);
}

// Maps each on/off menu command to its settings field as a pointer to member; null means the
// command is not a toggle.
uint8_t MessengerSettingsRecord::*FlagOf(int command) {
    switch (command) {
    case ids::kCmdClearAfterSend: return &MessengerSettingsRecord::ClearAfterSend;
    case ids::kCmdShowSentMessages: return &MessengerSettingsRecord::ShowSentMessages;
    case ids::kCmdCloseAfterSend: return &MessengerSettingsRecord::CloseAfterSend;
    case ids::kCmdMessageSound: return &MessengerSettingsRecord::MessageSound;
    case ids::kCmdSaveInbox: return &MessengerSettingsRecord::AutoSaveInbox;
    case ids::kCmdSaveOutbox: return &MessengerSettingsRecord::AutoSaveOutbox;
    case ids::kCmdJoinLeaveSound: return &MessengerSettingsRecord::JoinLeaveSound;
    case ids::kCmdHideOwnAddress: return &MessengerSettingsRecord::HideOwnAddress;
    case ids::kCmdRestoreOnSystem: return &MessengerSettingsRecord::RestoreOnSystemMessage;
    case ids::kCmdKeepWhenBusy: return &MessengerSettingsRecord::KeepMessagesWhenBusy;
    case ids::kCmdHeadingTime: return &MessengerSettingsRecord::HeadingTime;
    case ids::kCmdHeadingDate: return &MessengerSettingsRecord::HeadingDate;
    case ids::kCmdHeadingWhom: return &MessengerSettingsRecord::HeadingWhom;
    case ids::kCmdShowSystemMessages: return &MessengerSettingsRecord::ShowSystemMessages;
    case ids::kCmdAutoAcceptChats: return &MessengerSettingsRecord::AutoAcceptPrivateChats;
    case ids::kCmdBusyAnswersToAll: return &MessengerSettingsRecord::ShowBusyAnswersToAll;
    case ids::kCmdConfirmPhrases: return &MessengerSettingsRecord::ConfirmPhrases;
    case ids::kCmdSaveAddresses: return &MessengerSettingsRecord::SaveAddresses;
    case ids::kCmdShowTreeIcons: return &MessengerSettingsRecord::ShowTreeIcons;
    default: return nullptr;
    }
}

// A redirect target that would send every message back here or to everybody, and so
// forward it again, is refused.
bool RedirectTargetRefused(MessengerUi& ui, const std::string& target) {
    // A target shorter than two characters counts as no address.
    if (target.size() < 2) {
        SetStatusText(ui, ui.Text(ids::text::kFillAddress), 130);
        return true;
    }
    bool own = false;
    // findUser reports through own whether the named user is this program's own user; an unset
    // hook or an unknown name counts as not own.
    const bool ownUser = ui.hooks.findUser && ui.hooks.findUser(target, own) && own;
    const bool loopback = target.rfind("127.", 0) == 0;
    if (EqualsIgnoringCase(target, messenger::kAllUsersWord) || ownUser || loopback ||
        (ui.hooks.isOwnDestination && ui.hooks.isOwnDestination(target))) {
        SetStatusText(ui, ui.Text(ids::text::kSendToSelf), 130);
        return true;
    }
    return false;
}

void SetMode(MessengerUi& ui, int command) {
    MessengerSettingsRecord& s = ui.settings();
    if (command == ids::kCmdRedirect) {
        const std::string target = LimitedText(ui.window.addressBox, 99);
        // A refused target leaves the mode and the stored target as they were, and the status line
        // says why.
        if (RedirectTargetRefused(ui, target)) return;
        messenger::SetFieldText(s.RedirectTarget, target);
    }
    // Both flags follow from the command: Accept clears both, Busy sets only BusyMode, and
    // Redirect sets only RedirectMode.
    s.BusyMode = command == ids::kCmdBusy ? 1 : 0;
    s.RedirectMode = command == ids::kCmdRedirect ? 1 : 0;
    RefreshChecks(ui);
    if (ui.hooks.ownRecordChanged) ui.hooks.ownRecordChanged();
    if (ui.hooks.startUsersThread) ui.hooks.startUsersThread();
    ShowPresenceState(ui);
}

void NewLine(MessengerUi& ui) {
    HWND outbox = ui.window.outbox;
    SetFocus(outbox);
    // A typed CR is dropped by a multi-line edit that serves dialog keys (Enter sends);
    // the line break goes in as text.
    SendMessageA(outbox, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\r\n"));
}

void SelectAll(MessengerUi& ui) {
    HWND edit = ui.window.lastFocusedEdit;
    if (edit == nullptr) return;
    // The inbox is a rich edit, selected whole with the range 0..-1; the other edits select from 0
    // to their text length.
    if (edit == ui.window.inbox) {
        CHARRANGE all{0, -1};
        SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    } else {
        SendMessageA(edit, EM_SETSEL, 0, GetWindowTextLengthA(edit));
    }
}

void SaveInboxToPersonalFolder(MessengerUi& ui) {
    std::string folder;
    {
        const ctl::RegKey key(HKEY_CURRENT_USER, kShellFoldersKey, false);
        folder = key.ReadString("Personal");
    }
    if (folder.empty()) return;
    // A backslash is added when missing, so the file name can be appended directly.
    if (folder.back() != '\\') folder += '\\';
    SetStatusText(ui, ui.Text(ids::text::kSavingInboxTo) + " " + folder + " " + ui.Text(ids::text::kAndOpen), 60);
    // The saved file is opened only when writing succeeded.
    if (WriteMessageFile(ui, folder) && ui.hooks.execute) {
        ui.hooks.execute(folder + inbox_literal::kMessageFile, "", folder);
    }
}

void UseUsersMenuItem(MessengerUi& ui, int command) {
    if (command == ids::kCmdUsersFirst) return;
    std::string text = MenuText(ui.window.menuBar, command);
    const std::size_t tab = text.find('\t');
    // Only the part of the item text before a tab goes into the address box, so "ws12" followed by
    // a tab and more gives "ws12".
    if (tab != std::string::npos) text.resize(tab);
    SetWindowTextA(ui.window.addressBox, text.c_str());
}

void ToggleUsersTree(MessengerUi& ui) {
    MessengerSettingsRecord& s = ui.settings();
    s.ShowUsersTree = s.ShowUsersTree != 0 ? 0 : 1;
    RECT client{};
    GetClientRect(ui.window.window, &client);
    // A synthetic WM_SIZE with the current client size makes the window lay itself out again under
    // the new setting before the tree is shown or hidden.
    SendMessageA(ui.window.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    ShowWindow(ui.window.usersTree, s.ShowUsersTree != 0 ? SW_SHOW : SW_HIDE);
    ApplyMessengerSettings(ui);
}

void AskBlock(MessengerUi& ui) {
    // The user's name is the text of the user popup's head item.
    const std::string name = MenuText(ui.window.userPopup, ids::kCmdUserHead);
    const std::string question = ui.Text(ids::text::kBlockQuestion) + " \"" + name + "\"?";
    if (Ask(ui, question, MB_YESNO | MB_ICONQUESTION) == IDYES && ui.hooks.blockUser) ui.hooks.blockUser(name);
}

void NextControl(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    // The window has no page tabs and no control beside the mode buttons: the cycle goes
    // from the users tree to the inbox view, the one page there is.
    const HWND cycle[] = {w.outbox, w.sendButton, w.clearButton, w.usersTree, w.inbox, w.addressBox};
    HWND focus = GetFocus();
    // The address box's edit field is a child of the box.
    if (focus != nullptr && GetParent(focus) == w.addressBox) focus = w.addressBox;
    const int n = static_cast<int>(sizeof cycle / sizeof cycle[0]);
    // Starting from the focused control, moves to the next one that exists and is visible,
    // wrapping round; with the focus in the inbox and the address box hidden, it lands on the
    // outbox.
    for (int i = 0; i < n; ++i) {
        if (cycle[i] == focus) {
            for (int step = 1; step < n; ++step) {
                HWND next = cycle[(i + step) % n];
                if (next != nullptr && IsWindowVisible(next)) {
                    SetFocus(next);
                    return;
                }
            }
        }
    }
    // Reached when the focus is in none of the listed controls, or when no other listed control is
    // visible.
    SetFocus(w.outbox);
}

}  // namespace

void SendOutbox(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    SetFocus(w.outbox);
    // The address and the text are each cut to 7506 characters before sending.
    const std::string address = LimitedText(w.addressBox, 7506);
    if (address.empty()) {
        Warn(ui, ids::text::kFillAddress);
        return;
    }
    const std::string text = LimitedText(w.outbox, 7506);
    if (text.empty()) {
        SetStatusText(ui, ui.Text(ids::text::kEmptyMessage), 60);
        return;
    }
    // A missing hook or a failed send stops here, so nothing is recorded, cleared or hidden.
    if (!ui.hooks.sendText || !ui.hooks.sendText(text, address, false)) return;
    // The combo box gets the address only when AddSentAddress returns true.
    if (AddSentAddress(*ui.addressList, address)) {
        SendMessageA(w.addressBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(address.c_str()));
    }
    messenger::SetFieldText(ui.settings().LastAddressee, address);
    if (ui.settings().ClearAfterSend != 0) SetWindowTextA(w.outbox, "");
    if (ui.settings().CloseAfterSend != 0) ShowWindow(w.window, SW_HIDE);
}

void AddPhrase(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    const std::string address = LimitedText(w.addressBox, 290);
    const std::string text = LimitedText(w.outbox, 290);
    // CheckNewPhrase returns the number of the warning text, or 0 when the phrase may be added.
    const int32_t refusal = CheckNewPhrase(address, text, w.phrases);
    if (refusal != 0) {
        Warn(ui, refusal);
        return;
    }
    const std::string clean = CleanPhraseText(text);
    const std::string caption = address + '\t' + clean;
    // The item's command is kCmdFirstPhrase plus the count of phrases before it, so the third
    // phrase gets kCmdFirstPhrase + 2 and ids follow the order of w.phrases.
    AppendMenuA(w.phraseMenu, MF_STRING, ids::kCmdFirstPhrase + static_cast<int>(w.phrases.size()), caption.c_str());
    w.phrases.push_back(caption);
    const ctl::RegKey key(HKEY_CURRENT_USER, ui.keys.phrases.c_str(), true);
    // Stored under the phrases key as a value named by the address, a space and the cleaned text,
    // with a single space as its data.
    key.WriteString((address + " " + clean).c_str(), " ");
}

void SendPhrase(MessengerUi& ui, int command) {
    const std::string caption = MenuText(ui.window.phraseMenu, command);
    PhraseParts parts;
    // An empty caption, or one that SplitPhraseCaption cannot split, is reported as a missing
    // phrase.
    if (caption.empty() || !SplitPhraseCaption(caption, parts)) {
        Warn(ui, ids::text::kPhraseNotFound);
        return;
    }
    // Only the exact value 1 asks for confirmation.
    if (ui.settings().ConfirmPhrases == 1) {
        const std::string question = ui.Text(ids::text::kSendPhraseQuestion) + "\n\r\"" + parts.phrase + "\"\n\r" +
                                     ui.Text(ids::text::kToUser) + parts.addressee;
        if (Ask(ui, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    if (ui.hooks.sendText) ui.hooks.sendText(parts.phrase, parts.addressee, true);
}

void RunKey(MessengerUi& ui, int command) {
    MessengerWindowState& w = ui.window;
    // Most keys post their command instead of running it, so it is handled as a WM_COMMAND after
    // this key message returns.
    auto post = [&](int id) { PostMessageA(w.window, WM_COMMAND, static_cast<WPARAM>(id), 0); };
    switch (command) {
    case ids::kKeySend: SendOutbox(ui); break;
    case ids::kKeyNewLine: post(ids::kCmdNewLine); break;
    case ids::kKeyClearOutbox: SetWindowTextA(w.outbox, ""); break;
    case ids::kKeyQuickSave: post(ids::kCmdQuickSave); break;
    case ids::kKeyAccept: post(ids::kCmdAccept); break;
    case ids::kKeyBusy: post(ids::kCmdBusy); break;
    case ids::kKeyRedirect: post(ids::kCmdRedirect); break;
    case ids::kKeyBusyAnswer: post(ids::kCmdBusyAnswer); break;
    case ids::kKeyClearInbox: post(ids::kCmdClearInbox); break;
    case ids::kKeyLoadFile: post(ids::kCmdLoadFile); break;
    case ids::kKeyFind: ShowFindDialog(ui); break;
    case ids::kKeyNextControl: NextControl(ui); break;
    case ids::kKeyMinimise: ShowWindow(w.window, SW_MINIMIZE); break;
    default:
        if (command >= ids::kKeyTreeInfoFirst && command <= ids::kKeyTreeInfoLast) {
            // Tree-info keys map by offset: kKeyTreeInfoFirst + 2 posts kCmdTreeInfoFirst + 2.
            post(ids::kCmdTreeInfoFirst + command - ids::kKeyTreeInfoFirst);
        }
        break;
    }
}

void RunCommand(MessengerUi& ui, int command) {
    MessengerWindowState& w = ui.window;
    MessengerSettingsRecord& s = ui.settings();
    // Toggle commands are checked before the ranges and the switch.
    if (auto flag = FlagOf(command)) {
        Toggle(ui, flag);
        return;
    }
    if (command >= ids::kCmdFirstPhrase && command <= ids::kCmdLastPhrase) {
        SendPhrase(ui, command);
        return;
    }
    if (command >= ids::kCmdHistoryFirst && command <= ids::kCmdHistoryLast) {
        ShowHistoryFile(ui, command);
        return;
    }
    if (command >= ids::kCmdUsersFirst && command <= ids::kCmdUsersLast) {
        UseUsersMenuItem(ui, command);
        return;
    }
    if (command >= ids::kCmdTreeInfoFirst && command <= ids::kCmdTreeInfoLast) {
        // TreeInfoMode is 1-based: kCmdTreeInfoFirst stores 1.
        s.TreeInfoMode = static_cast<uint8_t>(command - ids::kCmdTreeInfoFirst + 1);
        ApplyMessengerSettings(ui);
        if (ui.hooks.startUsersThread) ui.hooks.startUsersThread();
        return;
    }
    switch (command) {
    case ids::kCmdClearOutbox: SetWindowTextA(w.outbox, ""); break;
    case ids::kCmdNewLine: NewLine(ui); break;
    case ids::kCmdSend: SendOutbox(ui); break;
    case ids::kCmdLoadFile: {
        std::string path;
        // Nothing is loaded when the hook is missing or the dialog returns false.
        if (ui.hooks.fileDialog && ui.hooks.fileDialog(w.window, ui.Text(ids::text::kOutboxFileTitle), false, path)) {
            LoadOutboxFile(ui, path);
        }
        break;
    }
    case ids::kCmdSaveText: {
        std::string path;
        if (ui.hooks.fileDialog && ui.hooks.fileDialog(w.window, ui.Text(ids::text::kSaveFileTitle), true, path)) {
            SaveRichText(path, w.outbox);
        }
        break;
    }
    case ids::kCmdQuickSave:
        // Quick save writes the outbox to a fixed file in the data folder and reports only on
        // success.
        if (SaveRichText(ui.dataFolder + inbox_literal::kQuickSaveFile, w.outbox)) {
            SetStatusText(ui, ui.Text(ids::text::kSaved), 60);
        }
        break;
    case ids::kCmdShowUsersTree: ToggleUsersTree(ui); break;
    case ids::kCmdOnTop:
    case ids::kCmdNormal:
        // On top and Normal share one flag: On top sets it and Normal clears it.
        s.StayOnTop = command == ids::kCmdOnTop ? 1 : 0;
        ApplyMessengerSettings(ui);
        break;
    case ids::kCmdOpenInboxFile: OpenInboxFile(ui); break;
    case ids::kCmdClearInbox:
        if (Ask(ui, ui.Text(ids::text::kClearInboxQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // The view is reset and then emptied, only after a yes.
            ResetInboxView(ui);
            EmptyInboxView(ui);
        }
        break;
    case ids::kCmdConfiguration:
        // Configuration starts the main program with the options verb, in the base folder.
        if (ui.hooks.execute) ui.hooks.execute(ui.baseFolder + links::kMainProgramFile, kOptionsVerb, ui.baseFolder);
        break;
    case ids::kCmdAccept:
    case ids::kCmdBusy:
    case ids::kCmdRedirect: SetMode(ui, command); break;
    case ids::kCmdBusyAnswer: EditBusyAnswer(ui); break;
    case ids::kCmdAddPhrase: AddPhrase(ui); break;
    case ids::kCmdAbout: ShowAboutWindow(ui); break;
    case ids::kCmdHelp:
        if (ui.hooks.execute) ui.hooks.execute(ui.baseFolder + links::kHelpFile, "", ui.baseFolder);
        break;
    case ids::kCmdHotKeys: Ask(ui, HotKeyHelpText(), MB_OK | MB_TOPMOST, ui.Text(ids::text::kHotKeysTitle)); break;
    case ids::kCmdFontSmall: s.FontSize = -11; ApplyMessengerSettings(ui); break;
    case ids::kCmdFontNormal: s.FontSize = -13; ApplyMessengerSettings(ui); break;
    case ids::kCmdFontBig: s.FontSize = -16; ApplyMessengerSettings(ui); break;
    case ids::kCmdHistoryFolder: {
        std::string folder;
        if (ui.hooks.folderDialog && ui.hooks.folderDialog(w.window, ui.Text(ids::text::kFolderTitle), folder)) {
            // A chosen folder is stored, and the history menu is rebuilt before the settings are
            // applied.
            messenger::SetFieldText(s.HistoryFolder, folder);
            FillHistoryMenu(ui);
            ApplyMessengerSettings(ui);
        }
        break;
    }
    // Appends a single space in white at the current font size.
    case ids::kCmdReturnCurrentFile: AppendInboxText(ui, " ", RGB(255, 255, 255), s.FontSize, false); break;
    // Edit commands go to the edit recorded as last focused.
    case ids::kCmdCopy: SendMessageA(w.lastFocusedEdit, WM_COPY, 0, 0); break;
    case ids::kCmdCut: SendMessageA(w.lastFocusedEdit, WM_CUT, 0, 0); break;
    case ids::kCmdDelete: SendMessageA(w.lastFocusedEdit, WM_CLEAR, 0, 0); break;
    case ids::kCmdPaste: SendMessageA(w.lastFocusedEdit, WM_PASTE, 0, 0); break;
    case ids::kCmdUndo:
        SendMessageA(w.lastFocusedEdit, EM_UNDO, 0, 0);
        // Undo can change what the edit menu offers, so the menu is refreshed afterwards.
        UpdateEditMenu(ui);
        break;
    case ids::kCmdSelectAll: SelectAll(ui); break;
    case ids::kCmdFind: ShowFindDialog(ui); break;
    case ids::kCmdInboxToWord: SaveInboxToPersonalFolder(ui); break;
    case ids::kCmdMinimise: ShowWindow(w.window, SW_MINIMIZE); break;
    case ids::kCmdCloseWindow: SendMessageA(w.window, WM_CLOSE, 0, 0); break;
    case ids::kCmdExit:
        if (ui.hooks.exitProgram) ui.hooks.exitProgram();
        break;
    case ids::kCmdUserName: EditUserName(ui); break;
    case ids::kCmdHomepage:
        if (ui.hooks.execute) ui.hooks.execute(kHomepage, "", "");
        break;
    case ids::kCmdUserInfo:
        // The user commands act on the name in the user popup's head item; the blocked-user
        // commands act on the blocked popup's head item.
        if (ui.hooks.showUserInfo) ui.hooks.showUserInfo(MenuText(w.userPopup, ids::kCmdUserHead));
        break;
    case ids::kCmdBlockUser: AskBlock(ui); break;
    case ids::kCmdCheckUser:
        if (ui.hooks.startUserCheck) ui.hooks.startUserCheck(MenuText(w.userPopup, ids::kCmdUserHead));
        break;
    case ids::kCmdCheckBlocked:
        if (ui.hooks.startUserCheck) ui.hooks.startUserCheck(MenuText(w.blockedPopup, ids::kCmdBlockedHead));
        break;
    case ids::kCmdUnblock:
        if (ui.hooks.unblockUser) ui.hooks.unblockUser(MenuText(w.blockedPopup, ids::kCmdBlockedHead));
        break;
    default: break;
    }
}

}  // namespace fernwhit
