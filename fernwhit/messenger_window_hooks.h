// What start-up, the timer, the receiver and the users thread ask of the messenger
// window and the inbox. Every call runs on the user-interface thread.
#pragma once

#include "messenger_state.h"

namespace fernwhit {

// The messenger window's keys (created once at start-up).
HACCEL CreateMessengerAccelerators();
// Creates and shows the messenger window, or brings it to the front.
void CreateMessengerWindow(MessengerState& state);
// Adds an entry to the inbox view, or holds it while the window is closed.
void AddInboxEntry(MessengerState& state, const InboxEntry& entry);
// The options were reloaded: apply them to the window and rebuild the phrases menu.
void ApplyOptionsToWindow(MessengerState& state);
// The users tree, the users menu and the address box from a fresh copy of the table.
void RefreshUsersView(MessengerState& state, const UsersSnapshot& snapshot);
// Part 1 of the status bar: the clock, its separator flipping every tick.
void ShowClockText(MessengerState& state, const wire::LocalTime& time, bool separator);
// Remembers the text control that has the focus, for the Edit menu.
void RememberFocusedControl(MessengerState& state);
std::string AddressBoxText(MessengerState& state);
void SetAddressBoxText(MessengerState& state, const std::string& text);
// A line of the debug log ("log.txt" in the data folder).
void WriteDebugLog(MessengerState& state, const std::string& line);
// Exit, before the options are saved: the current inbox back into a view that shows a
// history file, the message file and the outbox written.
void SaveWindowFilesForExit(MessengerState& state);
// Exit: hides and destroys the window and frees its GDI objects.
void DestroyMessengerWindow(MessengerState& state);

}  // namespace fernwhit
