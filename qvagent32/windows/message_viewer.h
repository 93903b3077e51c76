// The message viewer: messages from the messenger and from message tasks, kept while
// the viewer is open, paged through, marked read after a few seconds on screen.
#pragma once

#include "core/window_rules.h"

#include <windows.h>

#include <string>
#include <vector>

namespace agent::ui {

void ShowIncomingMessage(const std::vector<std::string>& lines, const std::string& sender);
void ShowTaskMessage(const std::string& taskName, const std::vector<std::string>& lines);
// Opens the viewer (or brings it up).
void ShowMessageWindow();
void CloseMessageViewer();
HWND MessageViewer();
const MessageStore& ViewerMessages();
// The once-a-second work of the viewer's timer.
void MessageViewerSecond();
// Sets the task's enabled character to '0' in the task index, saying so in a box.
void DisableTaskByName(const std::string& taskName);

}  // namespace agent::ui
