// The inbox view: entries appended with their formats, the current message file, the
// history files and the debug log.
#pragma once

#include "window/messenger_ui.h"

#include <string>

namespace fernwhit {

LocalTime NowLocal();

// Appends an entry, or holds it while the window does not exist.
void AddInboxEntry(MessengerUi& ui, const InboxEntry& entry);

// Appends one run of text at the end of the view in its own format.
void AppendInboxText(MessengerUi& ui, const std::string& text, uint32_t colour, int height, bool bold);

// Writes the view as rich text to the current message file in the folder (the data folder
// when empty). False when nothing was written; a file that cannot be replaced is
// reported to the agent.
bool WriteMessageFile(MessengerUi& ui, const std::string& folder = {});

// A rich-text file longer than this is never read into the view.
constexpr std::size_t kLongestRichTextFile = 8 * kInboxLimit;

// The most a file shown in the view may cost it (ViewCost): what the densest message file
// the view takes costs, 250,000 bytes of "\par " or "\tab ", each 5 bytes costing 8.
constexpr std::size_t kLoadableCost = kInboxLimit / 5 * kSeparateCharacterCost;

enum class FileShown { Shown, Missing, TooLong };

// The file's rich text into the view, which then shows its end; a file the view cannot
// show in bounded time and memory is left alone (and the log says so).
FileShown StreamFileIn(MessengerUi& ui, const std::string& path);

// The file's text into the outbox, at most as much as the outbox holds; the user is told
// in the inbox when the file was longer.
void LoadOutboxFile(MessengerUi& ui, const std::string& path);

// The outbox's text as the file, at exit. An outbox that holds the first part of a longer
// file, as it was loaded from this very file, leaves the file whole; changed, or loaded
// from another file, it is written with a last line saying which file it holds part of.
bool SaveOutboxFile(MessengerUi& ui, const std::string& path);

// At window creation: a message file the view cannot show (oversized, or of paragraphs
// too long) goes to the next history file, any other is shown.
void StartInbox(MessengerUi& ui);

// Fills the histories pop-up from the history folder.
void FillHistoryMenu(MessengerUi& ui);

// Puts a new, empty view in the old one's place, order and focus. An emptied rich edit
// would keep much of the memory its text took, for good.
void EmptyInboxView(MessengerUi& ui);

void ShowHistoryFile(MessengerUi& ui, int command);
void ResetInboxView(MessengerUi& ui);

// Opens the saved inbox ("inbox.rtf", else "inbox.txt") with its program.
void OpenInboxFile(MessengerUi& ui);

void WriteDebugLog(MessengerUi& ui, const std::string& text);
// Lets go of log.txt (the program's exit).
void CloseDebugLog(MessengerUi& ui);

// Shows the window: restores it when minimised or hidden, else brings it forward.
void BringWindowToFront(HWND window, bool force);

}  // namespace fernwhit
