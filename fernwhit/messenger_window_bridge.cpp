// The messenger window, the inbox and the small windows on the program's state record:
// what start-up, the timer, the receiver and the users thread ask of them.
#include "control/control.hpp"
#include "core/user_info.h"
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

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>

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
    ui.images = state.images;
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

// Brings a branch of the users tree to the wanted names and pictures, touching only the
// items that come, go or change their picture.
bool SyncTreeBranch(HWND tree, HTREEITEM branch, std::unordered_map<std::string, UserTreeItem>& items,
                    const std::vector<std::pair<std::string, int>>& wanted) {
    bool changed = false;
    std::unordered_map<std::string, int> want;
    want.reserve(wanted.size());
    for (const auto& [name, picture] : wanted) want.emplace(name, picture);
    for (auto it = items.begin(); it != items.end();) {
        if (want.count(it->first) == 0) {
            SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(it->second.item));
            it = items.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    for (const auto& [name, picture] : wanted) {
        auto found = items.find(name);
        if (found == items.end()) {
            TVINSERTSTRUCTA insert{};
            insert.hParent = branch;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | (picture >= 0 ? TVIF_IMAGE | TVIF_SELECTEDIMAGE : 0);
            insert.item.pszText = const_cast<char*>(name.c_str());
            insert.item.iImage = insert.item.iSelectedImage = picture;
            const auto item =
                reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
            if (item != nullptr) items.emplace(name, UserTreeItem{item, picture});
            changed = true;
        } else if (picture >= 0 && found->second.image != picture) {
            // The users' pictures: busy, redirect or their state.
            TVITEMA tv{};
            tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            tv.hItem = found->second.item;
            tv.iImage = tv.iSelectedImage = picture;
            SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
            found->second.image = picture;
            changed = true;
        }
    }
    TreeView_Expand(tree, branch, TVE_EXPAND);
    return changed;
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
    const bool stateImages = ui.settings().ShowTreeIcons != 0;
    std::vector<std::pair<std::string, int>> online;
    online.reserve(snapshot.users.size());
    for (const UserRecord& user : snapshot.users) online.emplace_back(user.name, TreeImageFor(user, stateImages));
    std::vector<std::pair<std::string, int>> blocked;
    for (const std::string& name : snapshot.blockList) blocked.emplace_back(name, image::kPlainUser);
    // Each item that comes or goes makes a drawing tree lay out and scroll all its items
    // again: the changes go in undrawn and the tree is drawn once after them. A hidden
    // tree is left alone, since turning drawing back on would show it.
    const bool shown = (GetWindowLongA(w.usersTree, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown) SendMessageA(w.usersTree, WM_SETREDRAW, FALSE, 0);
    const bool onlineChanged = SyncTreeBranch(w.usersTree, w.onlineRoot, w.onlineItems, online);
    const bool blockedChanged = SyncTreeBranch(w.usersTree, w.blockedRoot, w.blockedItems, blocked);
    if (shown) SendMessageA(w.usersTree, WM_SETREDRAW, TRUE, 0);
    if (shown && (onlineChanged || blockedChanged)) {
        InvalidateRect(w.usersTree, nullptr, TRUE);
        UpdateWindow(w.usersTree);
    }

    // The users menu, rebuilt only when a name or a shown address changed: its ids
    // follow the table's order.
    std::vector<std::string> texts;
    const std::size_t menuCount = std::min<std::size_t>(snapshot.users.size(), ids::kCmdUsersLast - ids::kCmdUsersFirst + 1);
    texts.reserve(menuCount);
    for (std::size_t i = 0; i < menuCount; ++i) {
        const UserRecord& user = snapshot.users[i];
        texts.push_back(user.name + "\t" + (user.addressShown ? Dotted(user.address) : std::string()));
    }
    HMENU menu = UsersMenu(state);
    if (texts != w.usersMenuTexts || !w.usersMenuShown) {
        // Item by item: only the items whose text changed are rewritten, the tail comes or
        // goes at the end (a new window's record knows none of the kept menu's items).
        const std::vector<std::string>& shown = w.usersMenuTexts;
        const int had = GetMenuItemCount(menu);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const UINT_PTR id = ids::kCmdUsersFirst + i;
            if (static_cast<int>(i) >= had)
                AppendMenuA(menu, MF_STRING, id, texts[i].c_str());
            else if (i >= shown.size() || shown[i] != texts[i])
                ModifyMenuA(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, id, texts[i].c_str());
        }
        for (int n = had; n > static_cast<int>(texts.size()); --n) DeleteMenu(menu, static_cast<UINT>(n - 1), MF_BYPOSITION);
        w.usersMenuTexts = std::move(texts);
        if (!w.usersMenuShown) {
            ModifyMenuA(w.menuBar, ids::kMenuUsersOnline, MF_BYCOMMAND | MF_POPUP | MF_STRING,
                        reinterpret_cast<UINT_PTR>(menu), ui.Text(ids::text::kUsersOnline).c_str());
            DrawMenuBar(w.window);
            w.usersMenuShown = true;
        }
    }

    // The address box offers every other user by name (a nameless one cannot be
    // addressed by name); names of users who left go unless the address list has them.
    std::set<std::string> names;
    for (const UserRecord& user : snapshot.users) {
        if (user.address != snapshot.ownAddress && !user.name.empty()) names.insert(user.name);
    }
    const std::string remembered = ControlText(w.addressBox).substr(0, 100);
    bool changed = false;
    for (auto it = w.addressBoxUsers.begin(); it != w.addressBoxUsers.end();) {
        if (names.count(*it) != 0) {
            ++it;
            continue;
        }
        const LRESULT at = SendMessageA(w.addressBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(it->c_str()));
        if (at != CB_ERR && !ContainsIgnoringCase(*ui.addressList, *it)) {
            SendMessageA(w.addressBox, CB_DELETESTRING, at, 0);
            changed = true;
        }
        it = w.addressBoxUsers.erase(it);
    }
    for (const std::string& name : names) {
        if (!w.addressBoxUsers.insert(name).second) continue;
        if (SendMessageA(w.addressBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(name.c_str())) == CB_ERR) {
            SendMessageA(w.addressBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            changed = true;
        }
    }
    // Only a listed user's name is put back; an address being typed keeps its caret.
    const bool userName = snapshot.users.size() >= 2 &&
                          std::any_of(snapshot.users.begin(), snapshot.users.end(),
                                      [&](const UserRecord& user) { return EqualsIgnoringCase(user.name, remembered); });
    if (changed && !remembered.empty() && userName) SetWindowTextA(w.addressBox, remembered.c_str());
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
    const std::string outbox = ui.dataFolder + inbox_literal::kOutboxFile;
    if (ui.settings().AutoSaveOutbox != 0 && !SaveOutboxFile(ui, outbox)) WriteDebugLog(ui, "Outbox file not written: " + outbox);
}

void DestroyMessengerWindow(MessengerState& state) {
    if (state.ui.window.window != nullptr) ShowWindow(state.ui.window.window, SW_HIDE);
    DestroyMessengerWindow(state.ui);
    CloseDebugLog(state.ui);
    state.window = nullptr;
    state.statusBar = nullptr;
}

}  // namespace fernwhit
