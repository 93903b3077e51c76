// The messenger window, the inbox and the small windows on the program's state record:
// what start-up, the timer, the receiver and the users thread ask of them.
#include "control/control.hpp"
#include "inbox/inbox_files.h"
#include "inbox/inbox_view.h"
#include "messenger/messenger_constants.h"
#include "messenger_actions.h"
#include "messenger_host.h"
#include "messenger_users.h"
#include "messenger_window_hooks.h"
#include "options/name_lists.h"
#include "window/messenger_window.h"
#include "window/window_ids.h"

#include <cstdio>

namespace fernwhit {

namespace {

std::string Dotted(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 255, (address >> 16) & 255, (address >> 8) & 255,
                  address & 255);
    return text;
}

// Points the window's record at the program's state and wires the core's calls.
MessengerUi& Ui(MessengerState& state) {
    MessengerUi& ui = state.ui;
    ui.options = &state.core->options;
    ui.addressList = &state.addressList;
    ui.blockList = &state.core->blockList;
    ui.keys = state.keys;
    ui.dataFolder = state.dataFolder;
    ui.baseFolder = state.baseFolder;
    ui.language.name = state.language;
    ui.language.text = state.languageText;
    ui.instance = state.instance;
    ui.hiddenWindow = state.hidden;
    ui.agentWindow = state.agent;
    if (ui.hooks.sendText) return ui;
    MessengerState* s = &state;
    MessengerHooks& h = ui.hooks;
    h.sendText = [s](const std::string& text, const std::string& address, bool phrase) {
        return SendTextMessage(*s, text, address, phrase);
    };
    h.startUsersThread = [s] { StartUsersThread(*s); };
    h.blockUser = [s](const std::string& name) { BlockAndDropUser(*s, name); };
    h.unblockUser = [s](const std::string& name) { UnblockUserName(*s, name); };
    h.startUserCheck = [s](const std::string& name) { CheckUser(*s, name); };
    h.showUserInfo = [s](const std::string& name) { ShowUserInfo(*s, name); };
    h.ownRecordChanged = [s] { OwnStateChanged(*s); };
    h.statusShown = [s](int ticks) { s->core->statusCountdown = ticks; };
    h.findUser = [s](const std::string& name, bool& own) { return FindUser(*s, name, own); };
    h.isOwnDestination = [s](const std::string& target) { return IsOwnDestination(*s, target); };
    h.exitProgram = [s] { ExitMessenger(*s); };
    return ui;
}

// The children of a tree branch with their texts.
std::vector<std::pair<HTREEITEM, std::string>> Children(HWND tree, HTREEITEM parent) {
    std::vector<std::pair<HTREEITEM, std::string>> children;
    for (HTREEITEM item = TreeView_GetChild(tree, parent); item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
        char text[400] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = sizeof text - 1;
        SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        children.emplace_back(item, text);
    }
    return children;
}

void SyncTreeBranch(HWND tree, HTREEITEM branch, const std::vector<std::string>& names) {
    auto children = Children(tree, branch);
    std::vector<std::string> kept;
    for (const auto& [item, text] : children) {
        bool wanted = false;
        for (const std::string& name : names) wanted = wanted || name == text;
        if (wanted) {
            kept.push_back(text);
        } else {
            SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
        }
    }
    for (const std::string& name : names) {
        bool shown = false;
        for (const std::string& k : kept) shown = shown || k == name;
        if (shown) continue;
        TVINSERTSTRUCTA insert{};
        insert.hParent = branch;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>(name.c_str());
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
        kept.push_back(name);
    }
    TreeView_Expand(tree, branch, TVE_EXPAND);
}

HMENU UsersMenu(MessengerState& state) {
    static HMENU menu = nullptr;  // kept for the program's life, like the menu bar's items
    if (menu == nullptr) menu = CreatePopupMenu();
    return menu;
}

}  // namespace

void CreateMessengerWindow(MessengerState& state) {
    if (!state.core) return;
    MessengerUi& ui = Ui(state);
    if (CreateMessengerWindow(ui)) {
        state.window = ui.window.window;
        state.statusBar = ui.window.statusBar;
        SetStatusText(ui, state.core->IdleText(), 0);
    }
}

void AddInboxEntry(MessengerState& state, const InboxEntry& entry) { AddInboxEntry(Ui(state), entry); }

void ApplyOptionsToWindow(MessengerState& state) {
    MessengerUi& ui = Ui(state);
    if (ui.window.window == nullptr) return;
    ApplyMessengerSettings(ui);
    BuildPhrasesMenu(ui);
}

void RefreshUsersView(MessengerState& state, const UsersSnapshot& snapshot) {
    MessengerUi& ui = Ui(state);
    MessengerWindowState& w = ui.window;
    if (w.window == nullptr) return;
    std::vector<std::string> names;
    for (const UserRecord& user : snapshot.users) names.push_back(user.name);
    SyncTreeBranch(w.usersTree, w.onlineRoot, names);
    SyncTreeBranch(w.usersTree, w.blockedRoot, snapshot.blockList);
    UpdateWindow(w.usersTree);

    const std::string remembered = ControlText(w.addressBox).substr(0, 100);
    HMENU menu = UsersMenu(state);
    while (GetMenuItemCount(menu) > 0) {
        char text[256] = {};
        GetMenuStringA(menu, 0, text, 255, MF_BYPOSITION);
        std::string name = text;
        name = name.substr(0, name.find('\t'));
        const LRESULT at = SendMessageA(w.addressBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(name.c_str()));
        if (at != CB_ERR && !ContainsIgnoringCase(*ui.addressList, name)) SendMessageA(w.addressBox, CB_DELETESTRING, at, 0);
        DeleteMenu(menu, 0, MF_BYPOSITION);
    }
    for (std::size_t i = 0; i < snapshot.users.size() && i <= ids::kCmdUsersLast - ids::kCmdUsersFirst; ++i) {
        const UserRecord& user = snapshot.users[i];
        const std::string text = user.name + "\t" + (user.addressShown ? Dotted(user.address) : std::string());
        AppendMenuA(menu, MF_STRING, ids::kCmdUsersFirst + i, text.c_str());
        if (user.address != snapshot.ownAddress &&
            SendMessageA(w.addressBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(user.name.c_str())) == CB_ERR) {
            SendMessageA(w.addressBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(user.name.c_str()));
        }
    }
    if (!remembered.empty()) SetWindowTextA(w.addressBox, remembered.c_str());
    ModifyMenuA(w.menuBar, ids::kMenuUsersOnline, MF_BYCOMMAND | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu),
                ui.Text(ids::text::kUsersOnline).c_str());
    DrawMenuBar(w.window);
}

void ShowClockText(MessengerState& state, const wire::LocalTime& time, bool separator) {
    MessengerUi& ui = Ui(state);
    if (ui.window.statusBar == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%02u%c%02u", time.hour, separator ? ':' : ' ', time.minute);
    SendMessageA(ui.window.statusBar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(text));
}

void RememberFocusedControl(MessengerState& state) {
    MessengerWindowState& w = state.ui.window;
    const HWND focus = GetFocus();
    if (focus != nullptr && (focus == w.inbox || focus == w.outbox)) w.lastFocusedEdit = focus;
}

std::string AddressBoxText(MessengerState& state) { return ControlText(state.ui.window.addressBox); }

void SetAddressBoxText(MessengerState& state, const std::string& text) {
    if (state.ui.window.addressBox != nullptr) SetWindowTextA(state.ui.window.addressBox, text.c_str());
}

void WriteDebugLog(MessengerState& state, const std::string& line) {
    MessengerUi& ui = state.ui;
    if (ui.dataFolder.empty()) ui.dataFolder = state.dataFolder;
    WriteDebugLog(ui, line);
}

void SaveWindowFilesForExit(MessengerState& state) {
    if (!state.core) return;
    MessengerUi& ui = Ui(state);
    if (ui.window.window == nullptr) return;
    ResetInboxView(ui);
    WriteMessageFile(ui);
    if (ui.settings().AutoSaveOutbox != 0) SaveRichText(ui.dataFolder + inbox_literal::kOutboxFile, ui.window.outbox);
}

void DestroyMessengerWindow(MessengerState& state) {
    if (state.ui.window.window != nullptr) ShowWindow(state.ui.window.window, SW_HIDE);
    DestroyMessengerWindow(state.ui);
    CloseDebugLog(state.ui);
    state.window = nullptr;
    state.statusBar = nullptr;
}

}  // namespace fernwhit
