// The blocks the agent hands the messenger (a phrase, a message task's text). The
// messenger reads a block while it handles the request, so each send waits for its
// answer; they go out one by one, in the order queued, on a thread of their own, so a
// messenger that stopped answering holds that thread, never the agent's window and tick.
// A block waits until the messenger answers and is then handed over once. It is dropped
// only when the messenger's window is gone, the queue is full or the agent quits; the
// agent's window hears of every drop and logs it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace agent {

constexpr std::size_t kOutboxCapacity = 256;

enum class NotDelivered { MessengerGone, QueueFull, AgentQuit };

struct UndeliveredBlock {
    std::string taskName;  // empty for a phrase from the tray menu
    NotDelivered reason;
};

// Where the outbox posts `message` when it dropped a block (TakeUndelivered tells which).
void SetOutboxNotice(HWND window, UINT message);

// Queues a copy of the block for the task (empty name: a phrase). A block that cannot be
// queued (no messenger window, a full queue) counts as dropped at once.
void QueueForMessenger(const char* blockName, const void* bytes, std::size_t size, const std::string& taskName);

// The blocks dropped since the last call, oldest first.
std::vector<UndeliveredBlock> TakeUndelivered();

// Quitting: gives the queue up to `waitMs` to go out, then stops it. Returns every block
// not handed over (the ones dropped before included).
std::vector<UndeliveredBlock> CloseOutbox(DWORD waitMs);

}  // namespace agent
