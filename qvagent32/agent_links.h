// The agent's side of the links: finding the other programs' windows, starting them
// with their verbs, and the shared-memory exchange with the messenger.
#pragma once

#include "agent_state.h"

#include <string>
#include <vector>

namespace agent {

// A program that stops answering must not freeze the scheduler: what needs no answer is
// posted, the messenger's blocks go out on a thread of their own, and every send that
// waits gives up after this.
constexpr UINT kLinkSendTimeoutMs = 5000;

HWND FindMainWindow();
HWND FindMessengerWindow();

// Posts a command to the main window; without one, starts the main program with the
// verb. True when posted or started.
bool NotifyMainProgram(AgentState& state, std::int32_t command, std::int32_t argument, const char* verb);
// Posts a task notice (LinkTag) to the main window when it exists.
void PostToMainWindow(std::int32_t command);

void StartMainProgram(const AgentState& state);
void OpenMainOptions(const AgentState& state);
// Kind 1..8: the add-task verb of that kind.
void StartAddTask(const AgentState& state, int kind);
void StartFirstConfiguration(const AgentState& state);
void OpenHelpFile(const AgentState& state);

void StartMessengerProgram(AgentState& state);
void ShowMessenger(AgentState& state);
void CloseMessenger(AgentState& state);
// Ends the messenger when the agent quits.
void EndMessenger(AgentState& state);

// The phrase of a phrases-menu item, handed to the messenger (messenger_outbox.h). False
// when nothing goes.
bool SendPhraseToMessenger(HMENU phrasesMenu, int itemId);
// One message of the task for one addressee, handed to the messenger. False when nothing
// goes.
bool SendMessageToMessenger(const std::vector<std::string>& lines, const std::string& addressee,
                            const std::string& taskName);

struct IncomingMessage {
    std::vector<std::string> lines;
    std::string sender;
};
// Reads the message the messenger announced with WM_LINKDELIVER. False when the block
// cannot be opened.
bool ReadIncomingMessage(IncomingMessage& message);

// Names of the users online; empty when the messenger's block is absent.
std::vector<std::string> UsersOnline(std::int32_t* count = nullptr);

}  // namespace agent
