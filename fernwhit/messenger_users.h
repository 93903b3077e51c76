// The users thread: one pass publishes the users table to "FW_USERONLINE" and tells
// the agent; the window's user views follow on the user-interface thread.
#pragma once

#include "messenger_state.h"

namespace fernwhit {

// Maps "FW_USERONLINE"; an existing object smaller than the block is not used.
bool OpenUsersOnlineBlock(MessengerState& state);
void CloseUsersOnlineBlock(MessengerState& state);
// Starts a pass over a copy of the table, or marks one more pass when one is running.
void StartUsersThread(MessengerState& state);
// The pass has ended (WM_USERSPUBLISHED): refresh the window, run a pass still owed.
void OnUsersPublished(MessengerState& state);
// The gap between two passes is over: run the pass still owed.
void OnUsersPassTimer(MessengerState& state);
// Waits (bounded) for a running pass before the block is unmapped.
void WaitForUsersThread(MessengerState& state);
UsersSnapshot TakeUsersSnapshot(const MessengerState& state);

}  // namespace fernwhit
