// The messenger window's command table and key commands.
#pragma once

#include "window/messenger_ui.h"

namespace fernwhit {

// A command from a menu or posted by the window itself.
void RunCommand(MessengerUi& ui, int command);

// A command of the window's keyboard table.
void RunKey(MessengerUi& ui, int command);

void AddPhrase(MessengerUi& ui);
void SendPhrase(MessengerUi& ui, int command);

}  // namespace fernwhit
