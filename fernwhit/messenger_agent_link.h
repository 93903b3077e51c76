// The agent's requests (a phrase or a message to send) and the hand-over of incoming
// agent messages to it, through the named blocks both programs know.
#pragma once

#include "messenger_state.h"

#include <string>

namespace fernwhit {

void HandleAgentRequest(MessengerState& state, WPARAM blockSize);
void DeliverToAgent(MessengerState& state, const std::string& text, const std::string& addressee,
                    const std::string& sender);

}  // namespace fernwhit
