// The outbox keeps no line longer than it wraps quickly: before a paste or a typed
// character would make one, and after any other change that made one, the outbox turns
// into one that scrolls sideways, text, selection and all.
#pragma once

#include "window/messenger_ui.h"

namespace fernwhit {

// Watches a new outbox editor's pastes and typed characters.
void WatchOutboxLines(MessengerUi& ui, HWND outbox);

// After a change of the outbox's text: sideways when a line around the caret is too long.
void CheckOutboxLines(MessengerUi& ui);

}  // namespace fernwhit
