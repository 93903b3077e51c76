// The messenger's one global state record. Start-up, the hidden window, the sockets,
// the timer, the users thread and the agent's requests (messenger_*.cpp) fill it; the
// messenger window, the inbox and the small windows build on it.
#pragma once

#include "core/inbox_entry.h"
#include "core/messenger_core.h"
#include "core/users_table.h"
#include "options/options_store.h"
#include "window/messenger_ui.h"

#include <windows.h>
#include <winsock.h>
#include <commctrl.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace fernwhit {

// Private window messages of the messenger's hidden window.
constexpr UINT WM_SOCKETNOTIFY = WM_USER + 80;   // FD_READ of the receive socket
constexpr UINT WM_USERSPUBLISHED = WM_USER + 82; // a users-thread pass has ended
constexpr UINT_PTR kNoTimer = 0;
constexpr UINT_PTR kUsersPassTimerId = 17;  // the hidden window's timer for an owed users pass

struct MessengerState {
    HINSTANCE instance = nullptr;
    HWND hidden = nullptr;       // owns socket notices and the agent's links; never shown
    HWND window = nullptr;       // the messenger window, only while it exists
    HWND agent = nullptr;        // the agent's window found at start (nullptr: none)
    HMODULE richEdit = nullptr;
    UINT_PTR timer = kNoTimer;
    HIMAGELIST images = nullptr;
    HACCEL accelerators = nullptr;
    HWND statusBar = nullptr;    // created with the messenger window

    std::string dataFolder;  // ends with a backslash
    std::string baseFolder;  // ends with a backslash
    std::string language = "english";
    std::string languageText;  // contents of a non-English language file
    uint16_t port = 19505;

    // "FW_USERONLINE", written only by the users thread.
    HANDLE usersOnlineMapping = nullptr;
    void* usersOnlineView = nullptr;
    HANDLE usersThread = nullptr;
    bool usersDirty = false;  // a change came while a pass ran or too soon after one
    bool usersPassTimer = false;
    DWORD lastUsersPass = 0;  // tick count of the last pass's start (0: none yet)

    // Inbox entries that arrived while the messenger window was closed, in order.
    std::deque<InboxEntry> heldEntries;

    MessengerKeys keys;
    std::vector<std::string> addressList;  // entry 0: the all-users word

    // The options in use, the block list, the users table and every counter; the host
    // carries out what the core asks of the system and outlives it.
    std::unique_ptr<CoreHost> host;
    std::unique_ptr<MessengerCore> core;

    SOCKET sendSocket = INVALID_SOCKET;
    SOCKET receiveSocket = INVALID_SOCKET;
    bool networkStarted = false;
    unsigned addressTicks = 0;  // ticks counted towards the next reading of the own addresses
    bool cleanedUp = false;
    // The messenger window, its inbox and small windows (messenger_window_bridge.cpp
    // points it at the options, lists and folders above).
    MessengerUi ui;

    // Test setting: nothing leaves loopback (see ReadLoopbackSetting).
    bool loopbackOnly = false;
    uint16_t loopbackPort = 0;
};

MessengerState& Messenger();

// Shorthands for the options record in use.
inline messenger::MessengerSettingsRecord& Settings() { return Messenger().core->options.settings; }

}  // namespace fernwhit
