// How an inbox entry is put together, held while the window is closed, and where the
// history files are: the platform-free half of the inbox.
#pragma once

#include "core/inbox_entry.h"
#include "messenger/settings_record.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fernwhit {

// The messenger's own literals for the inbox and its files.
namespace inbox_literal {
constexpr const char kMessageFile[] = "inbox.rtf";  // the current message file
constexpr const char kSavedInboxRtf[] = "inbox.rtf";
constexpr const char kSavedInboxTxt[] = "inbox.txt";
constexpr const char kOutboxFile[] = "outbox.txt";
constexpr const char kQuickSaveFile[] = "quicksave.txt";
constexpr const char kLogFile[] = "log.txt";
constexpr const char kHistoryPrefix[] = "history";
constexpr const char kHistoryExtension[] = ".rtf";
constexpr const char kDateSeparator[] = ".";
constexpr const char kTimeSeparator[] = ":";
constexpr const char kAddresseeWord[] = "to";
constexpr const char kOpenBracket[] = "[";
constexpr const char kCloseBracket[] = "]";
constexpr const char kAddresseeMark[] = "(private)";
constexpr const char kCutSuffix[] = " (...)";
constexpr const char kSystemLabel[] = "Fernwhit";
constexpr const char kCurrentFileCaption[] = "Current file";
constexpr const char kRolledOverNote[] = "Earlier messages were moved to a history file.";
constexpr const char kHistoryNotWrittenNote[] =
    "No history file could be written; the messages stay in this view until one can be:";
constexpr const char kInboxNotSavedNote[] = "The inbox could not be saved, so this history file is not shown:";
constexpr const char kFileTooLongNote[] = "This file is too long to be shown here; open it with another program:";
constexpr const char kOutboxCutNote[] = "The outbox holds only the first part of this file:";
constexpr const char kOutboxPartSavedNote[] = "The outbox held only the first part of this file, which is all this file keeps of it:";
}  // namespace inbox_literal

// The inbox view holds at most this many characters; a message file larger than this is
// moved to a history file.
constexpr std::size_t kInboxLimit = 250000;
// The outbox editor holds at most this many characters.
constexpr std::size_t kOutboxLimit = 300000;
constexpr int kMaxPendingEntries = 500;
constexpr int kMaxHistoryMenuItems = 99;
// The notice about too many history files comes once this many files are listed, while
// the menu still has room for one more.
constexpr int kHistoryNoticeFiles = 98;

// An RGB colour as COLORREF holds it: red in the low byte.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// The fixed colour of a system line.
uint32_t SystemColour(EntryKind kind);

struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "HH:MM", hours and minutes with two digits each.
std::string TimeText(const LocalTime& time);

// The heading of an entry from the three heading flags: "MM.DD.YY", the time, the
// addressee word and the addressee, each after a blank when something stands before it.
std::string EntryHeading(const messenger::MessengerSettingsRecord& settings, const LocalTime& time,
                         const std::string& addressee);

// One run of text of an entry with its own character format.
struct EntrySegment {
    std::string text;
    uint32_t colour = 0;
    bool bold = false;
};

// The runs an entry is appended as: the sender (bold, name colour), the bracketed
// heading, the addressee mark, then a line feed, the text and two line feeds.
std::vector<EntrySegment> EntrySegments(const messenger::MessengerSettingsRecord& settings, const InboxEntry& entry,
                                        const LocalTime& time);

// A paragraph (a line between line breaks) longer than this goes into the view already
// cut into rows: the view wraps a paragraph anew at every change, each row costing time
// and memory in proportion to the whole paragraph, which a text of one long paragraph
// (7,531 characters of prose, or of one word) turns into seconds and hundreds of
// megabytes. Shorter paragraphs are left for the view to wrap.
constexpr std::size_t kLongestWrappedParagraph = 300;

// How many of the characters fill one row of the view (at least one is taken).
using RowFit = std::function<std::size_t(const char* characters, std::size_t count)>;

// The text with a line feed after each row of every paragraph longer than `longest`: a
// row ends after its last blank, or, for a word longer than a row, where the row is full.
// Every other character stays as it was.
std::string BreakIntoRows(const std::string& text, std::size_t longest, const RowFit& fit);

// What a text costs the view, in characters: each one counts once, and each the view
// keeps apart from its neighbours (line breaks, tabs and the other control characters,
// soft hyphens, bytes the code page leaves undefined) counts as this many, for the
// records the view keeps for each of them.
constexpr std::size_t kSeparateCharacterCost = 8;
std::size_t ViewCost(const std::string& text);

// Where the text's first `rows` lines end: just after its `rows`-th line feed (so that a
// carriage return and its line feed stay together), or its end when it has fewer.
std::size_t EndOfFirstLines(const std::string& text, std::size_t rows);

// The shape of a rich-text file as the view would hold it: its cost (as above) and its
// longest paragraph, in characters; the file's markup costs nothing.
struct RichTextShape {
    std::size_t cost = 0;
    std::size_t longestParagraph = 0;
};
RichTextShape ScanRichText(const std::string& rtf);

// A saved file whose paragraphs are longer than this is not shown: the view would take
// seconds for each of them (files of this program hold rows no wider than a screen).
constexpr std::size_t kLongestLoadedParagraph = 1000;

// The outbox editor wraps a line anew at every change, in time that grows with the square
// of the line's length: a text with a longer line is shown unwrapped.
constexpr std::size_t kLongestWrappedOutboxLine = 2000;

// The length of the text's longest line (between line breaks, blanks included).
std::size_t LongestLine(const std::string& text);

// The longest line the text's lines around [from, to) become once those characters are
// replaced by `adding` (a paste or a typed character); the text's other lines are not read.
std::size_t LongestLineAfterReplacing(const std::string& text, std::size_t from, std::size_t to,
                                      const std::string& adding);

// Entries that arrive while the window does not exist, oldest first.
class PendingEntries {
public:
    // False, and the entry dropped, when the list is full.
    bool Add(const InboxEntry& entry);
    std::vector<InboxEntry> TakeAll();
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::deque<InboxEntry> entries_;
};

// ---- History files ----------------------------------------------------------------------

// "history<n>.rtf".
std::string HistoryFileName(int number);

// The folder history files live in: the option, else the data folder; with its backslash.
std::string HistoryFolderOf(const messenger::MessengerSettingsRecord& settings, const std::string& dataFolder);

using FileExistsFn = std::function<bool(const std::string& path)>;

// The first number from 1 whose history file is not in the folder.
int FirstFreeHistoryNumber(const std::string& folder, const FileExistsFn& exists);

// The history menu: file names from number 1 on while they exist, at most 99;
// `limitReached` tells that the notice about their number is due.
struct HistoryMenu {
    std::vector<std::string> names;
    bool limitReached = false;
};
HistoryMenu ListHistoryFiles(const std::string& folder, const FileExistsFn& exists);

// ---- Debug log ----------------------------------------------------------------------------

// The log as one text in memory; past the limit its oldest quarter is dropped, up to a
// line's end, so that it stays below the limit and one line.
class DebugLog {
public:
    explicit DebugLog(std::size_t limit = 1000000) : limit_(limit) {}
    // Adds "[d/m/yyyy h:m:s] text" and a line feed with a carriage return.
    void Add(const std::string& text, const LocalTime& time);
    const std::string& text() const { return text_; }

private:
    std::size_t limit_;
    std::string text_;
};

std::string LogLine(const std::string& text, const LocalTime& time);

}  // namespace fernwhit
