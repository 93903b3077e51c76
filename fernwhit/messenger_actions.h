// What the messenger window's commands ask of the core: sending, the users table, the
// block list, the own name, and the exit. Every call runs on the user-interface thread.
#pragma once

#include "messenger_state.h"

#include <string>

namespace fernwhit {

// A text message (type 1) to a destination text; true when it went out.
bool SendTextMessage(MessengerState& state, const std::string& text, const std::string& address, bool phrase);
// Blocks the name (list and registry) and lets the user expire from the table.
void BlockAndDropUser(MessengerState& state, const std::string& name);
void UnblockUserName(MessengerState& state, const std::string& name);
void CheckUser(MessengerState& state, const std::string& name);
// The user-information box for a name in the table; nothing for another name.
void ShowUserInfo(MessengerState& state, const std::string& name);
// The own record follows a new user name; the address book is written.
void RenameOwnUser(MessengerState& state, const std::string& name);
// True when the name is in the table; `own` tells that it is the own record.
bool FindUser(MessengerState& state, const std::string& name, bool& own);
// True when a destination would reach this messenger itself or everybody (redirect
// targets are checked with it).
bool IsOwnDestination(MessengerState& state, const std::string& destination);
// The modes, state or address flag changed in the options: record 0 follows and the
// users are published again.
void OwnStateChanged(MessengerState& state);
// The exit command: the clean-up of the hidden window, then the message loop ends.
void ExitMessenger(MessengerState& state);

}  // namespace fernwhit
