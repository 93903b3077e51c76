// Start-up, the hidden window and the clean-up at exit.
#pragma once

#include "messenger_state.h"

namespace fernwhit {

// The program: single instance, start-up, the message loop. Returns the exit code.
int StartMessenger(HINSTANCE instance);
LRESULT CALLBACK MessengerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs once, whoever asks first (the agent's WM_DESTROY or the exit command).
void CleanUpMessenger(MessengerState& state);

}  // namespace fernwhit
