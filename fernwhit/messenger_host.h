// What the messenger core asks of the system, carried out on Windows: datagrams,
// names, the clock, texts, sounds, the window and the agent.
#pragma once

#include "messenger_state.h"

#include <memory>

namespace fernwhit {

std::unique_ptr<CoreHost> MakeWindowsHost(MessengerState& state);
// Part 3 of the status bar (nothing while the window is closed).
void SetStatusBarText(MessengerState& state, int part, const std::string& text);

}  // namespace fernwhit
