// The blocks the agent hands the messenger (a phrase, a message task's text). The
// messenger reads a block while it handles the request, so each send waits for its
// answer; they go out one by one on a thread of their own, so a messenger that stopped
// answering holds that thread for a link's time-out, never the agent's window and tick.
#pragma once

#include <cstddef>

namespace agent {

// Queues a copy of the block for the messenger's window. False when there is no such
// window (nothing is queued).
bool QueueForMessenger(const char* blockName, const void* bytes, std::size_t size);

}  // namespace agent
