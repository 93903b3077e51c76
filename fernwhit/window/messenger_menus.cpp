// The menu bar, its check marks and the Phrase pop-up.
#include "core/user_info.h"
#include "inbox/inbox_view.h"
#include "messenger/messenger_constants.h"
#include "window/menu_pictures.h"
#include "window/messenger_window.h"
#include "window/window_ids.h"
#include "window/window_rules.h"

#include <richedit.h>

namespace fernwhit {

namespace {

using messenger::MessengerSettingsRecord;

// Captions the program keeps as its own literals.
namespace caption {
// These captions do not come from the language texts. Windows right-aligns the part after a tab as
// the shortcut.
constexpr const char kLoadFile[] = "Load file into outbox\tCtrl+L";
constexpr const char kQuickSave[] = "Quick save\tCtrl+S";
constexpr const char kSend[] = "Send\tEnter";
constexpr const char kClearOutbox[] = "Clear outbox\tCtrl+Space";
constexpr const char kNewLine[] = "New line\tCtrl+Enter";
constexpr const char kMinimise[] = "Minimise\tF4";
constexpr const char kCloseWindow[] = "Close window";
constexpr const char kSelectAll[] = "Select all";
constexpr const char kClearInbox[] = "Clear inbox\tCtrl+Del";
constexpr const char kBusyAnswer[] = "Busy answer...\tCtrl+B";
constexpr const char kAbout[] = "About Fernwhit";
// These are key names only; SetModeItems appends each one after a tab to the translated mode
// caption.
constexpr const char kAcceptKey[] = "Ctrl+Y";
constexpr const char kBusyKey[] = "Ctrl+N";
constexpr const char kRedirectKey[] = "Ctrl+R";
}  // namespace caption

struct EditItem {
    int command;
    const char* caption;
};
// BuildMessengerMenus uses these captions to create the Edit items, and UpdateEditMenu writes them
// again on every call.
constexpr EditItem kEditItems[] = {
    {ids::kCmdUndo, "Undo\tCtrl+Z"}, {ids::kCmdCut, "Cut\tCtrl+X"},       {ids::kCmdCopy, "Copy\tCtrl+C"},
    {ids::kCmdPaste, "Paste\tCtrl+V"}, {ids::kCmdDelete, "Delete\tDel"}, {ids::kCmdFind, "Find...\tCtrl+F"},
};

// The search is linear. A command not in the table, such as kCmdSelectAll, gets "".
const char* EditCaption(int command) {
    for (const EditItem& item : kEditItems) {
        if (item.command == command) return item.caption;
    }
    return "";
}

// A flag option and the menu item that shows it.
struct OptionItem {
    int command;
    int32_t text;
    // A pointer to the settings byte that the item's check mark follows. Any nonzero value counts
    // as on.
    uint8_t MessengerSettingsRecord::*flag;
};
// RefreshChecks writes the caption and check of every row. Items created with an empty caption get
// their text only from it. Some rows, such as the heading items and kCmdShowTreeIcons, live in
// other pop-ups, and the lookup by command through the bar still reaches them.
constexpr OptionItem kOptionItems[] = {
    {ids::kCmdSaveInbox, ids::text::kSaveInbox, &MessengerSettingsRecord::AutoSaveInbox},
    {ids::kCmdSaveOutbox, ids::text::kSaveOutbox, &MessengerSettingsRecord::AutoSaveOutbox},
    {ids::kCmdSaveAddresses, ids::text::kSaveAddresses, &MessengerSettingsRecord::SaveAddresses},
    {ids::kCmdMessageSound, ids::text::kMessageSound, &MessengerSettingsRecord::MessageSound},
    {ids::kCmdJoinLeaveSound, ids::text::kJoinLeaveSound, &MessengerSettingsRecord::JoinLeaveSound},
    {ids::kCmdHideOwnAddress, ids::text::kHideOwnAddress, &MessengerSettingsRecord::HideOwnAddress},
    {ids::kCmdShowSystemMessages, ids::text::kShowSystemMessages, &MessengerSettingsRecord::ShowSystemMessages},
    {ids::kCmdRestoreOnSystem, ids::text::kRestoreOnSystem, &MessengerSettingsRecord::RestoreOnSystemMessage},
    {ids::kCmdAutoAcceptChats, ids::text::kAutoAcceptChats, &MessengerSettingsRecord::AutoAcceptPrivateChats},
    {ids::kCmdBusyAnswersToAll, ids::text::kBusyAnswersToAll, &MessengerSettingsRecord::ShowBusyAnswersToAll},
    {ids::kCmdConfirmPhrases, ids::text::kConfirmPhrases, &MessengerSettingsRecord::ConfirmPhrases},
    {ids::kCmdClearAfterSend, ids::text::kClearAfterSend, &MessengerSettingsRecord::ClearAfterSend},
    {ids::kCmdShowSentMessages, ids::text::kShowSentMessages, &MessengerSettingsRecord::ShowSentMessages},
    {ids::kCmdCloseAfterSend, ids::text::kCloseAfterSend, &MessengerSettingsRecord::CloseAfterSend},
    {ids::kCmdKeepWhenBusy, ids::text::kKeepWhenBusy, &MessengerSettingsRecord::KeepMessagesWhenBusy},
    {ids::kCmdHeadingTime, ids::text::kTime, &MessengerSettingsRecord::HeadingTime},
    {ids::kCmdHeadingDate, ids::text::kDate, &MessengerSettingsRecord::HeadingDate},
    {ids::kCmdHeadingWhom, ids::text::kWhom, &MessengerSettingsRecord::HeadingWhom},
    {ids::kCmdShowUsersTree, ids::text::kShowUsersTree, &MessengerSettingsRecord::ShowUsersTree},
    {ids::kCmdShowTreeIcons, ids::text::kShowTreeIcons, &MessengerSettingsRecord::ShowTreeIcons},
};

// These helpers ignore the return value of AppendMenuA.
void Item(HMENU menu, int command, const std::string& text) {
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(command), text.c_str());
}
void Separator(HMENU menu) { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }
void Popup(HMENU parent, HMENU child, const std::string& text) {
    AppendMenuA(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(child), text.c_str());
}

// A new caption that keeps the item's picture, check mark and state.
void SetCaption(HMENU menu, int command, const std::string& text) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    // The const_cast is there because the field is non-const; with MIIM_STRING the call only reads
    // it.
    info.dwTypeData = const_cast<char*>(text.c_str());
    SetMenuItemInfoA(menu, static_cast<UINT>(command), FALSE, &info);
}

void Check(HMENU menu, int command, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// This must match the order of the Popup calls on the bar in BuildMessengerMenus. BuildPhrasesMenu
// uses it both as the bar position and as the index into w.popups.
constexpr int kPhrasePosition = 5;  // Main, Edit, View, Options, Mode, Phrase, Help

}  // namespace

// Rewrites the three mode items' captions and puts the check on the mode in use.
void SetModeItems(MessengerUi& ui) {
    HMENU bar = ui.window.menuBar;
    // Nothing is done before the menu bar exists.
    if (bar == nullptr) return;
    const MessengerSettingsRecord& s = ui.settings();
    struct Mode {
        int command;
        int32_t text;
        const char* key;
        bool on;
    } modes[] = {
        {ids::kCmdAccept, ids::text::kAcceptMessages, caption::kAcceptKey, s.BusyMode == 0 && s.RedirectMode == 0},
        {ids::kCmdBusy, ids::text::kNotAcceptMessages, caption::kBusyKey, s.BusyMode != 0},
        {ids::kCmdRedirect, ids::text::kRedirectMessages, caption::kRedirectKey, s.BusyMode == 0 && s.RedirectMode != 0},
    };
    for (const Mode& m : modes) {
        // For example, the accept item becomes its translated text followed by "\tCtrl+Y".
        const std::string text = ui.Text(m.text) + "\t" + m.key;
        SetCaption(bar, m.command, text);
        Check(bar, m.command, m.on);
    }
}

void RefreshChecks(MessengerUi& ui) {
    HMENU bar = ui.window.menuBar;
    if (bar == nullptr) return;
    const MessengerSettingsRecord& s = ui.settings();
    for (const OptionItem& item : kOptionItems) {
        const bool on = s.*(item.flag) != 0;
        const std::string text = ui.Text(item.text);
        SetCaption(bar, item.command, text);
        Check(bar, item.command, on);
    }
    Check(bar, ids::kCmdOnTop, s.StayOnTop != 0);
    Check(bar, ids::kCmdNormal, s.StayOnTop == 0);
    // FontSize is compared with exact values, so any other value leaves all three font items
    // unchecked.
    Check(bar, ids::kCmdFontSmall, s.FontSize == -11);
    Check(bar, ids::kCmdFontNormal, s.FontSize == -13);
    Check(bar, ids::kCmdFontBig, s.FontSize == -16);
    if (ui.window.treeInfoMenu != nullptr) {
        // A TreeInfoMode of 1 to 5 makes the matching item the default; 2, for example, selects
        // kCmdTreeInfoFirst + 1. Any other value passes -1, which clears the default.
        if (s.TreeInfoMode >= 1 && s.TreeInfoMode <= 5) {
            SetMenuDefaultItem(ui.window.treeInfoMenu, ids::kCmdTreeInfoFirst + s.TreeInfoMode - 1, FALSE);
        } else {
            SetMenuDefaultItem(ui.window.treeInfoMenu, static_cast<UINT>(-1), FALSE);
        }
    }
    // This call means that every RefreshChecks also rewrites the mode captions and checks.
    SetModeItems(ui);
}

// The bar and its pop-ups are built first. Pictures and checks come last because both find items
// by command id through the finished bar. Items added with an empty caption get their text from
// RefreshChecks.
void BuildMessengerMenus(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    HMENU bar = CreateMenu();
    w.menuBar = bar;

    HMENU main = CreatePopupMenu();
    Item(main, ids::kCmdLoadFile, caption::kLoadFile);
    Item(main, ids::kCmdSaveText, ui.Text(ids::text::kSaveText));
    Item(main, ids::kCmdQuickSave, caption::kQuickSave);
    Item(main, ids::kCmdInboxToWord, ui.Text(ids::text::kInboxToWord));
    Separator(main);
    Item(main, ids::kCmdSend, caption::kSend);
    Item(main, ids::kCmdClearOutbox, caption::kClearOutbox);
    Item(main, ids::kCmdNewLine, caption::kNewLine);
    Separator(main);
    Item(main, ids::kCmdMinimise, caption::kMinimise);
    Item(main, ids::kCmdCloseWindow, caption::kCloseWindow);
    Item(main, ids::kCmdExit, ui.Text(ids::text::kCloseAndDisconnect));

    HMENU edit = CreatePopupMenu();
    Item(edit, ids::kCmdUndo, EditCaption(ids::kCmdUndo));
    Separator(edit);
    Item(edit, ids::kCmdSelectAll, caption::kSelectAll);
    Separator(edit);
    Item(edit, ids::kCmdCut, EditCaption(ids::kCmdCut));
    Item(edit, ids::kCmdCopy, EditCaption(ids::kCmdCopy));
    Item(edit, ids::kCmdPaste, EditCaption(ids::kCmdPaste));
    Item(edit, ids::kCmdDelete, EditCaption(ids::kCmdDelete));
    Separator(edit);
    Item(edit, ids::kCmdFind, EditCaption(ids::kCmdFind));

    HMENU view = CreatePopupMenu();
    Item(view, ids::kCmdOnTop, ui.Text(ids::text::kOnTop));
    Item(view, ids::kCmdNormal, ui.Text(ids::text::kNormalPlacement));
    Separator(view);
    w.historyMenu = CreatePopupMenu();
    Item(w.historyMenu, ids::kCmdHistoryFolder, ui.Text(ids::text::kSetHistoryFolder));
    Separator(w.historyMenu);
    // This item starts greyed and is made the pop-up's default item.
    AppendMenuA(w.historyMenu, MF_STRING | MF_GRAYED, ids::kCmdReturnCurrentFile,
                ui.Text(ids::text::kReturnCurrentFileMenu).c_str());
    SetMenuDefaultItem(w.historyMenu, ids::kCmdReturnCurrentFile, FALSE);
    Popup(view, w.historyMenu, ui.Text(ids::text::kHistories));
    Item(view, ids::kCmdClearInbox, caption::kClearInbox);
    w.fontMenu = CreatePopupMenu();
    Item(w.fontMenu, ids::kCmdFontSmall, ui.Text(ids::text::kSmall));
    Item(w.fontMenu, ids::kCmdFontNormal, ui.Text(ids::text::kNormalSize));
    Item(w.fontMenu, ids::kCmdFontBig, ui.Text(ids::text::kBig));
    Popup(view, w.fontMenu, ui.Text(ids::text::kFontSize));
    w.headingMenu = CreatePopupMenu();
    Item(w.headingMenu, ids::kCmdHeadingTime, ui.Text(ids::text::kTime));
    Item(w.headingMenu, ids::kCmdHeadingDate, ui.Text(ids::text::kDate));
    Item(w.headingMenu, ids::kCmdHeadingWhom, ui.Text(ids::text::kWhom));
    Popup(view, w.headingMenu, ui.Text(ids::text::kHeading));
    Separator(view);
    // A plain item until the users thread puts the users pop-up in its place.
    Item(view, ids::kMenuUsersOnline, ui.Text(ids::text::kUsersOnline));
    Item(view, ids::kCmdShowUsersTree, ui.Text(ids::text::kShowUsersTree));

    HMENU options = CreatePopupMenu();
    const int firstOptions[] = {ids::kCmdSaveInbox,        ids::kCmdSaveOutbox,         ids::kCmdSaveAddresses,
                                ids::kCmdMessageSound,     ids::kCmdJoinLeaveSound,     ids::kCmdHideOwnAddress,
                                ids::kCmdShowSystemMessages, ids::kCmdRestoreOnSystem,  ids::kCmdAutoAcceptChats,
                                ids::kCmdBusyAnswersToAll, ids::kCmdConfirmPhrases};
    // These captions stay empty until RefreshChecks fills them from kOptionItems.
    for (const int command : firstOptions) Item(options, command, "");
    Separator(options);
    Item(options, ids::kCmdClearAfterSend, "");
    Item(options, ids::kCmdShowSentMessages, "");
    Item(options, ids::kCmdCloseAfterSend, "");
    Item(options, ids::kCmdUserName, ui.Text(ids::text::kEnterUserName));
    Separator(options);
    Item(options, ids::kCmdConfiguration, ui.Text(ids::text::kConfiguration));

    HMENU mode = CreatePopupMenu();
    Item(mode, ids::kCmdAccept, "");
    Item(mode, ids::kCmdBusy, "");
    Item(mode, ids::kCmdRedirect, "");
    w.treeInfoMenu = CreatePopupMenu();
    // These captions come from kStateNames rather than the language texts, and no code here writes
    // them again. Their consecutive ids match the state pictures in AddMenuPictures.
    for (int i = 0; i < 5; ++i) Item(w.treeInfoMenu, ids::kCmdTreeInfoFirst + i, kStateNames[i]);
    Separator(w.treeInfoMenu);
    // The empty caption is filled by RefreshChecks through its kOptionItems row.
    Item(w.treeInfoMenu, ids::kCmdShowTreeIcons, "");
    Popup(mode, w.treeInfoMenu, ui.Text(ids::text::kTreeInfo));
    Separator(mode);
    Item(mode, ids::kCmdKeepWhenBusy, "");
    Item(mode, ids::kCmdBusyAnswer, caption::kBusyAnswer);

    w.phraseMenu = CreatePopupMenu();
    Item(w.phraseMenu, ids::kCmdAddPhrase, ui.Text(ids::text::kAdd));

    HMENU help = CreatePopupMenu();
    Item(help, ids::kCmdAbout, caption::kAbout);
    Item(help, ids::kCmdHomepage, ui.Text(ids::text::kHomepage));
    Separator(help);
    Item(help, ids::kCmdHelp, ui.Text(ids::text::kHelp));
    Item(help, ids::kCmdHotKeys, ui.Text(ids::text::kHotKeys));

    // The order of these calls sets each pop-up's position on the bar; Phrase must stay sixth to
    // match kPhrasePosition.
    Popup(bar, main, ui.Text(ids::text::kMain));
    Popup(bar, edit, ui.Text(ids::text::kEdit));
    Popup(bar, view, ui.Text(ids::text::kView));
    Popup(bar, options, ui.Text(ids::text::kOptions));
    Popup(bar, mode, ui.Text(ids::text::kMode));
    Popup(bar, w.phraseMenu, ui.Text(ids::text::kPhrase));
    Popup(bar, help, ui.Text(ids::text::kHelpMenu));
    // The seven bar pop-ups in bar order, then the histories pop-up, fill the eight slots of
    // w.popups.
    HMENU popups[] = {main, edit, view, options, mode, w.phraseMenu, help, w.historyMenu};
    for (int i = 0; i < 8; ++i) w.popups[i] = popups[i];

    // The users tree's context pop-ups.
    w.userPopup = CreatePopupMenu();
    // The greyed first item of each context pop-up is a header that starts with an empty caption.
    AppendMenuA(w.userPopup, MF_STRING | MF_GRAYED, ids::kCmdUserHead, "");
    Separator(w.userPopup);
    Item(w.userPopup, ids::kCmdUserInfo, ui.Text(ids::text::kUserInfo));
    Item(w.userPopup, ids::kCmdBlockUser, ui.Text(ids::text::kBlockUser));
    Item(w.userPopup, ids::kCmdCheckUser, ui.Text(ids::text::kCheckUp));
    w.blockedPopup = CreatePopupMenu();
    AppendMenuA(w.blockedPopup, MF_STRING | MF_GRAYED, ids::kCmdBlockedHead, "");
    Separator(w.blockedPopup);
    Item(w.blockedPopup, ids::kCmdUnblock, ui.Text(ids::text::kUnblock));
    w.thirdPopup = CreatePopupMenu();
    AppendMenuA(w.thirdPopup, MF_STRING | MF_GRAYED, ids::kCmdThirdPopupHead, "");
    Separator(w.thirdPopup);

    // The bitmaps are kept in the window state so they can be deleted after the menu.
    w.menuPictures = AddMenuPictures(bar);
    RefreshChecks(ui);
}

// The Phrase pop-up is rebuilt from the value names of the phrases key. The phrase list is cleared
// even when there is no bar, which then leaves the list empty.
void BuildPhrasesMenu(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    ui.window.phrases.clear();
    if (w.menuBar == nullptr) return;
    HMENU old = w.phraseMenu;
    w.phraseMenu = CreatePopupMenu();
    w.popups[kPhrasePosition] = w.phraseMenu;
    Item(w.phraseMenu, ids::kCmdAddPhrase, ui.Text(ids::text::kAdd));
    // The new pop-up replaces the old one on the bar by position, and the old handle is dealt with
    // only after that.
    ModifyMenuA(w.menuBar, kPhrasePosition, MF_BYPOSITION | MF_POPUP | MF_STRING,
                reinterpret_cast<UINT_PTR>(w.phraseMenu), ui.Text(ids::text::kPhrase).c_str());
    if (old != nullptr) DestroyMenu(old);
    std::vector<std::string> names;
    {
        // The inner block closes the key as soon as its names are read. The separator is added
        // only when the key opens, so a missing key leaves just "Add".
        const ctl::RegKey key(HKEY_CURRENT_USER, ui.keys.phrases.c_str(), false);
        if (key) {
            names = AllValueNames(key);
            Separator(w.phraseMenu);
        }
    }
    for (const std::string& name : names) {
        // The menu holds as many phrases as it has command ids; the rest stay stored.
        if (w.phrases.size() >= static_cast<std::size_t>(kPhraseTableSize)) break;
        const std::string caption = PhraseCaptionFromValueName(name);
        // A name that gives no caption is skipped without using a command id. Phrase i therefore
        // always gets kCmdFirstPhrase + i, and w.phrases[i] holds its caption.
        if (caption.empty()) continue;
        Item(w.phraseMenu, ids::kCmdFirstPhrase + static_cast<int>(w.phrases.size()), caption);
        w.phrases.push_back(caption);
    }
    // The bar is redrawn because its Phrase entry was replaced.
    if (w.window != nullptr) DrawMenuBar(w.window);
}

// Enables the Edit items for the edit that last had focus. The inbox allows only Copy and Find,
// and any other edit allows Undo, Cut, Paste, Delete and Copy.
void UpdateEditMenu(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    if (w.menuBar == nullptr) return;
    HWND edit = w.lastFocusedEdit;
    const bool inbox = edit == w.inbox;
    bool selection = false;
    bool hasText = false;
    bool canUndo = false;
    // When no edit is remembered, selection, text and undo all stay false.
    if (edit != nullptr) {
        if (inbox) {
            CHARRANGE range{};
            // The inbox is treated as a rich edit and queried with EM_EXGETSEL into a CHARRANGE.
            // Other edits use EM_GETSEL with DWORD ends.
            SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
            selection = range.cpMax > range.cpMin;
        } else {
            DWORD start = 0, end = 0;
            SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            selection = end > start;
            canUndo = SendMessageA(edit, EM_CANUNDO, 0, 0) != 0;
        }
        hasText = GetWindowTextLengthA(edit) > 0;
    }
    struct State {
        int command;
        bool enabled;
    } states[] = {
        {ids::kCmdUndo, !inbox && canUndo},     {ids::kCmdCut, !inbox && selection},
        {ids::kCmdPaste, !inbox},               {ids::kCmdDelete, !inbox && selection},
        {ids::kCmdFind, inbox && hasText},      {ids::kCmdCopy, selection},
    };
    for (const State& s : states) {
        // The caption is written again before the state is set, so each item keeps its fixed
        // shortcut text.
        SetCaption(w.menuBar, s.command, EditCaption(s.command));
        EnableMenuItem(w.menuBar, static_cast<UINT>(s.command), MF_BYCOMMAND | (s.enabled ? MF_ENABLED : MF_GRAYED));
    }
}

}  // namespace fernwhit
