// The messenger's small windows: the input box, the find window and the about window.
#pragma once

#include "window/messenger_ui.h"

#include <string>

namespace fernwhit {

// Shows the one-line input box over the owner, which it disables until it closes. OK
// puts the text into ui.window.inputResult and sends the owner the input-result message.
HWND InputBox(MessengerUi& ui, HWND owner, const std::string& prompt, const std::string& title,
              const std::string& initial, int maxLength);

// The program's exit, after its windows are gone (each small window also takes its
// class with it when it closes).
void UnregisterSmallWindowClasses(HINSTANCE instance);

void EditBusyAnswer(MessengerUi& ui);
void EditUserName(MessengerUi& ui);

// The owner's answer to the input box's OK.
void TakeInputResult(MessengerUi& ui);

void ShowFindDialog(MessengerUi& ui);
// The registered find message.
void OnFindMessage(MessengerUi& ui, const FINDREPLACEA& request);
// One search step in the inbox view: the position of the hit, or -1.
LONG FindInInbox(MessengerUi& ui, const std::string& text, LONG start, bool wholeWord, bool matchCase);

HWND ShowPictureWindow(MessengerUi& ui, HWND owner);
void ShowAboutWindow(MessengerUi& ui);

}  // namespace fernwhit
