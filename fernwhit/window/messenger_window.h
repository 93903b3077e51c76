// The visible messenger window: its controls, menus, keys and commands.
#pragma once

#include "window/messenger_ui.h"

#include <string>

namespace fernwhit {

// Creates and shows the window, or brings it to the front when it exists. False when it
// cannot be created.
bool CreateMessengerWindow(MessengerUi& ui);

// A fresh, empty inbox view (the read-only rich edit) in the window, not yet placed.
HWND CreateInboxView(MessengerUi& ui);

// Puts an outbox editor that wraps its lines, or one that scrolls sideways, in the
// outbox's place (empty), unless the outbox already is of that kind.
void SetOutboxWrapping(MessengerUi& ui, bool wrap);

// Destroys the window and its fonts (the program's exit); the state outside it stays.
void DestroyMessengerWindow(MessengerUi& ui);

// The messenger window's keys, for the program's message loop.
HACCEL CreateMessengerAccelerators();

// What the program's message loop does before dispatching: the window's keys and dialog
// keys for the messenger window and its children while it takes input, the dialog keys
// of the find window and the input box for theirs. True when the message was taken.
bool PreTranslateMessengerMessage(MessengerUi& ui, HACCEL keys, MSG& message);

// The text in status-bar part 3 for the given half-second ticks (the timer clears it).
void SetStatusText(MessengerUi& ui, const std::string& text, int ticks);

// Check marks, placement and font from the options; then the options are saved.
void ApplyMessengerSettings(MessengerUi& ui);

// The menu bar and the users tree's pop-ups, with check marks from the options.
void BuildMessengerMenus(MessengerUi& ui);
// Check marks and mode captions from the options, nothing else.
void RefreshChecks(MessengerUi& ui);

// The Phrase pop-up from the phrases key.
void BuildPhrasesMenu(MessengerUi& ui);

// The own state in status-bar part 0 and on the mode buttons.
void ShowPresenceState(MessengerUi& ui);

// The Edit items for the control that had the focus last.
void UpdateEditMenu(MessengerUi& ui);

// Sends the outbox to the address box's destination.
void SendOutbox(MessengerUi& ui);

// The window procedure.
LRESULT CALLBACK MessengerCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr const char kMessengerWindowClass[] = "TFernwhitWindow";
// The program's icon in its resources (the window's class icon).
constexpr const char kMessengerIconName[] = "FERNWHIT";

}  // namespace fernwhit
