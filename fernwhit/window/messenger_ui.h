// What the messenger window works on. The program's state record holds one MessengerUi:
// it fills in the inputs (options, lists, folders, language, peer windows, hooks) before
// the window is created, and the window keeps its own handles and state in `window`.
#pragma once

#include "control/control.hpp"
#include "inbox/inbox_rules.h"
#include "options/messenger_options.h"
#include "options/options_store.h"
#include "window/messenger_language.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace fernwhit {

// The calls that reach beyond the window: the network and the users table belong to the
// program's core, the dialogs and the shell to the platform. Each has a working default
// where the window can do it alone; tests replace the platform ones so that no modal box
// waits and no outside program starts.
struct MessengerHooks {
    // A text message (type 1) to a destination; true when it went out.
    std::function<bool(const std::string& text, const std::string& address, bool phrase)> sendText;
    std::function<void()> startUsersThread;
    std::function<void(const std::string& name)> blockUser;  // block list, key and expiry
    std::function<void(const std::string& name)> unblockUser;
    std::function<void(const std::string& name)> startUserCheck;
    std::function<void(const std::string& name)> showUserInfo;
    // The own record of the users table follows the options (name, modes, state).
    std::function<void()> ownRecordChanged;
    // A status text was shown for this many half-second ticks.
    std::function<void(int ticks)> statusShown;
    // True when the name is in the users table; `own` tells that it is the own record.
    std::function<bool(const std::string& name, bool& own)> findUser;
    // True when a destination text names this computer (its address or host name).
    std::function<bool(const std::string& destination)> isOwnDestination;
    std::function<void()> exitProgram;  // command 323: the hidden window's clean-up and exit

    std::function<int(HWND owner, const std::string& text, const std::string& title, UINT flags)> messageBox;
    // Open or save dialog; false when cancelled.
    std::function<bool(HWND owner, const std::string& title, bool save, std::string& path)> fileDialog;
    std::function<bool(HWND owner, const std::string& title, std::string& folder)> folderDialog;
    // Opens a file or address with its program (control's ExecuteFile).
    std::function<void(const std::string& file, const std::string& parameters, const std::string& folder)> execute;
};

// The hooks with the platform defaults; the core's hooks stay empty (do nothing).
MessengerHooks DefaultMessengerHooks();

// A user's item in the users tree and the picture it shows.
struct UserTreeItem {
    HTREEITEM item = nullptr;
    int image = -1;
};

// Handles and state of the window while it exists, and what outlives it.
struct MessengerWindowState {
    HWND window = nullptr;
    HWND usersTree = nullptr;
    HWND inbox = nullptr;
    HWND sendFrame = nullptr;
    HWND addressLabel = nullptr;
    HWND addressBox = nullptr;
    HWND modeButtons[4] = {};
    HWND outbox = nullptr;
    HWND sendButton = nullptr;
    HWND clearButton = nullptr;
    HWND statusBar = nullptr;
    HWND tooltips = nullptr;
    HTREEITEM onlineRoot = nullptr;
    HTREEITEM blockedRoot = nullptr;
    HWND hiddenEdit = nullptr;  // a multi-line edit that is never shown
    // The mode buttons' plain pictures (accept, redirect, busy, configuration) and the
    // marked ones of the first three.
    HBITMAP modeBitmaps[4] = {};
    HBITMAP markedModeBitmaps[3] = {};
    std::vector<HBITMAP> menuPictures;
    // What the users views show now, so that a pass touches only what changed.
    std::unordered_map<std::string, UserTreeItem> onlineItems;
    std::unordered_map<std::string, UserTreeItem> blockedItems;
    std::vector<std::string> usersMenuTexts;
    bool usersMenuShown = false;
    std::set<std::string> addressBoxUsers;  // names the users put into the address box
    HFONT uiFont = nullptr;
    HFONT boldFont = nullptr;
    HFONT messageFont = nullptr;
    HMENU menuBar = nullptr;
    HMENU popups[8] = {};  // Main, Edit, View, Options, Mode, Phrase, Help, histories
    HMENU fontMenu = nullptr;
    HMENU headingMenu = nullptr;
    HMENU treeInfoMenu = nullptr;
    HMENU historyMenu = nullptr;
    HMENU phraseMenu = nullptr;
    HMENU userPopup = nullptr;
    HMENU blockedPopup = nullptr;
    HMENU thirdPopup = nullptr;
    HWND lastFocusedEdit = nullptr;
    int shownHistoryCommand = 0;  // 0: the current message file is shown
    // What the view's text costs it (ViewCost), counted as entries come and files load.
    std::size_t inboxCost = 0;
    // The history file the last roll-over could not write; empty once one is written.
    std::string historyNotWritten;
    // The message file could be neither shown nor moved aside at start: never written over.
    bool messageFileLeft = false;
    // The file the outbox holds only the first part of, and that part as loaded; the
    // file is empty when the outbox holds a whole file or what the user typed.
    std::string outboxPartFile;
    std::string outboxPartText;
    std::vector<std::string> phrases;  // the phrase captions, "address TAB text"
    int inputMode = 0;
    std::string inputResult;
    HWND inputBox = nullptr;  // while it is open
    // The find window.
    HWND findWindow = nullptr;
    UINT findMessage = 0;
    FINDREPLACEA findRequest{};
    char findText[201] = {};
    LONG findPosition = 0;
};

struct MessengerUi {
    MessengerOptions* options = nullptr;
    std::vector<std::string>* addressList = nullptr;
    std::vector<std::string>* blockList = nullptr;
    MessengerKeys keys;
    std::string dataFolder;  // with its backslash
    std::string baseFolder;
    ctl::Language language;
    HINSTANCE instance = nullptr;
    HIMAGELIST images = nullptr;  // the users tree's pictures (the program owns it)
    HWND hiddenWindow = nullptr;
    HWND agentWindow = nullptr;
    MessengerHooks hooks = DefaultMessengerHooks();

    // Half-second ticks the status text stays; the timer counts it down.
    int statusTicks = 0;
    PendingEntries pending;
    DebugLog log;
    HANDLE logFile = INVALID_HANDLE_VALUE;  // log.txt of this run, kept open for appending
    MessengerWindowState window;

    std::string Text(int32_t number) const { return MessengerText(language, number); }
    messenger::MessengerSettingsRecord& settings() const { return options->settings; }
};

}  // namespace fernwhit
