/*
 * Builds inbox entries as coloured runs of text, measures texts against the limits of the view and
 * the outbox, and cuts long paragraphs into rows. It also keeps entries that arrive while no
 * window exists, names and counts history files, and trims the debug log. EntrySegments uses
 * EntryHeading, which uses TimeText. BreakIntoRows calls RowEnd on each row of a paragraph.
 * ViewCost and ScanRichText share the per-character cost rule of IsSeparateCharacter. The
 * file-existence test is passed in, so the history functions make no system calls themselves.
 */
#include "inbox/inbox_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace fernwhit {

using messenger::MessengerSettingsRecord;

uint32_t SystemColour(EntryKind kind) {
    switch (kind) {
    // Failure lines are dark red, NotFound lines dark blue and System lines dark cyan. Any other
    // kind gets 0, which is black.
    case EntryKind::Failure: return Rgb(100, 0, 0);
    case EntryKind::NotFound: return Rgb(0, 0, 100);
    case EntryKind::System: return Rgb(0, 100, 100);
    default: return 0;
    }
}

namespace {

std::string TwoDigits(int value) {
    char buffer[16];
    // Keeps the last two digits, so 123 gives "23", and any negative value gives "00".
    std::snprintf(buffer, sizeof buffer, "%02d", value % 100 < 0 ? 0 : value % 100);
    return buffer;
}

void AppendWithBlank(std::string& heading, const std::string& part) {
    if (!heading.empty()) heading += ' ';
    heading += part;
}

}  // namespace

std::string TimeText(const LocalTime& time) {
    return TwoDigits(time.hour) + inbox_literal::kTimeSeparator + TwoDigits(time.minute);
}

std::string EntryHeading(const MessengerSettingsRecord& settings, const LocalTime& time, const std::string& addressee) {
    std::string heading;
    if (settings.HeadingDate != 0) {
        // year % 100 keeps the two last digits of the year.
        heading = TwoDigits(time.month) + inbox_literal::kDateSeparator + TwoDigits(time.day) +
                  inbox_literal::kDateSeparator + TwoDigits(time.year % 100);
    }
    if (settings.HeadingTime != 0) AppendWithBlank(heading, TimeText(time));
    if (settings.HeadingWhom != 0) {
        AppendWithBlank(heading, std::string(inbox_literal::kAddresseeWord) + " " + addressee);
    }
    return heading;
}

std::vector<EntrySegment> EntrySegments(const MessengerSettingsRecord& settings, const InboxEntry& entry,
                                        const LocalTime& time) {
    const std::string heading = EntryHeading(settings, time, entry.addressee);
    // Colours keep their 24 bits of red, green and blue.
    uint32_t textColour = static_cast<uint32_t>(entry.textColour) & 0xFFFFFF;
    uint32_t nameColour = static_cast<uint32_t>(entry.nameColour) & 0xFFFFFF;
    uint32_t headingColour = static_cast<uint32_t>(entry.headingColour) & 0xFFFFFF;
    // With the option set, the settings' three colours replace whatever the entry carried.
    if (settings.SameColourForAll != 0) {
        textColour = static_cast<uint32_t>(settings.TextColour) & 0xFFFFFF;
        nameColour = static_cast<uint32_t>(settings.NameColour) & 0xFFFFFF;
        headingColour = static_cast<uint32_t>(settings.HeadingColour) & 0xFFFFFF;
    }
    std::string text = entry.text;
    if (!entry.keepText) text += inbox_literal::kCutSuffix;
    std::string sender = entry.sender;
    // A system entry shows the fixed label instead of its sender, and one colour for all three
    // runs, whatever the option above chose.
    if (entry.kind != EntryKind::Message) {
        sender = inbox_literal::kSystemLabel;
        textColour = nameColour = headingColour = SystemColour(entry.kind);
    }
    // Leading blanks are removed after the cut suffix is added, so a text made only of blanks
    // keeps just the suffix.
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));

    std::vector<EntrySegment> segments;
    segments.push_back({sender, nameColour, true});
    if (!heading.empty()) {
        segments.push_back(
            {std::string(" ") + inbox_literal::kOpenBracket + heading + inbox_literal::kCloseBracket, headingColour, false});
    }
    if (entry.addresseeMark) segments.push_back({std::string("  ") + inbox_literal::kAddresseeMark, nameColour, false});
    segments.push_back({"\n" + text + "\n\n", textColour, false});
    return segments;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// A character the view keeps in a record of its own.
bool IsSeparateCharacter(unsigned char c) {
    return c < 0x20 || c == 0xAD || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Where the row from `at` ends within a paragraph ending at `end`, given what fits.
std::size_t RowEnd(const std::string& text, std::size_t at, std::size_t end, std::size_t fits) {
    // The clamp makes every row take at least one character, so the caller's loop always advances,
    // and never more than the paragraph holds.
    const std::size_t full = at + std::clamp<std::size_t>(fits, 1, end - at);
    if (full >= end) return end;
    // A word ending at the row's edge keeps its row; a few blanks after it hang past the
    // edge (a long run of them is cut into rows like a word).
    if (IsBlank(text[full])) {
        constexpr std::size_t kHangingBlanks = 16;
        std::size_t after = full;
        while (after < end && after - full <= kHangingBlanks && IsBlank(text[after])) ++after;
        if (after - full <= kHangingBlanks) return after;
    }
    // Else the row ends after its last blank that follows something else.
    for (std::size_t k = full; k-- > at + 1;) {
        if (IsBlank(text[k]) && !IsBlank(text[k - 1])) return k + 1;
    }
    // No blank after a non-blank in the row: the word is cut where the row is full.
    return full;
}

}  // namespace

std::string BreakIntoRows(const std::string& text, std::size_t longest, const RowFit& fit) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && !IsLineBreak(text[end])) ++end;
        if (end - at > longest) {
            for (std::size_t row = at; row < end;) {
                // The inserted line feeds go only between rows. The paragraph's own line breaks
                // are copied unchanged below.
                if (row != at) out += '\n';
                const std::size_t rowEnd = RowEnd(text, row, end, fit(text.data() + row, end - row));
                out.append(text, row, rowEnd - row);
                row = rowEnd;
            }
        } else {
            out.append(text, at, end - at);
        }
        while (end < text.size() && IsLineBreak(text[end])) out += text[end++];
        at = end;
    }
    return out;
}

std::size_t ViewCost(const std::string& text) {
    std::size_t cost = 0;
    // For example "a\tb" costs 1 + 8 + 1 = 10.
    for (char c : text) cost += IsSeparateCharacter(static_cast<unsigned char>(c)) ? kSeparateCharacterCost : 1;
    return cost;
}

std::size_t EndOfFirstLines(const std::string& text, std::size_t rows) {
    std::size_t at = 0;
    // With "a\r\nb\r\nc", one row gives 3 and two rows give 6. Zero rows gives 0.
    for (std::size_t found = 0; found < rows; ++found) {
        at = text.find('\n', at);
        if (at == std::string::npos) return text.size();
        ++at;
    }
    return at;
}

RichTextShape ScanRichText(const std::string& rtf) {
    RichTextShape shape;
    std::size_t paragraph = 0;
    const auto character = [&](unsigned char c) {
        shape.cost += IsSeparateCharacter(c) ? kSeparateCharacterCost : 1;
        ++paragraph;
        shape.longestParagraph = std::max(shape.longestParagraph, paragraph);
    };
    const auto paragraphEnd = [&] {
        shape.cost += kSeparateCharacterCost;
        paragraph = 0;
    };
    // Groups of tables and other destinations hold no text of the view.
    std::vector<bool> skipped{false};
    bool groupStart = false;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            skipped.push_back(skipped.back());
            // The flag lets a destination word or \* count only when it is the first thing inside
            // a group.
            groupStart = true;
            continue;
        }
        const bool first = groupStart;
        groupStart = false;
        if (c == '}') {
            // The bottom entry is never popped, so a stray closing brace cannot empty the stack.
            if (skipped.size() > 1) skipped.pop_back();
            continue;
        }
        // Raw CR and LF in RTF markup are not text and cost nothing.
        if (c == '\r' || c == '\n') continue;
        if (c != '\\') {
            if (!skipped.back()) character(static_cast<unsigned char>(c));
            continue;
        }
        if (++i >= rtf.size()) break;
        const char symbol = rtf[i];
        if (std::isalpha(static_cast<unsigned char>(symbol))) {
            std::size_t wordEnd = i;
            while (wordEnd < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[wordEnd]))) ++wordEnd;
            const std::string word = rtf.substr(i, wordEnd - i);
            // Skips the control word's parameter (an optional minus and digits) and one trailing
            // blank, which delimits the word. The index is set one short because the loop's own
            // increment follows.
            if (wordEnd < rtf.size() && rtf[wordEnd] == '-') ++wordEnd;
            while (wordEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[wordEnd]))) ++wordEnd;
            if (wordEnd < rtf.size() && rtf[wordEnd] == ' ') ++wordEnd;
            i = wordEnd - 1;
            if (first && (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
                          word == "pict" || word == "object")) {
                skipped.back() = true;
            } else if (skipped.back()) {
            } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
                paragraphEnd();
            } else if (word == "tab") {
                character('\t');
            } else if (word == "emdash" || word == "endash" || word == "bullet" || word == "lquote" ||
                       word == "rquote" || word == "ldblquote" || word == "rdblquote") {
                character('-');
            }
        } else if (symbol == '\'') {
            // \'hh is one byte given as two hex digits, counted by its value, so for example a
            // control byte costs 8.
            const std::string hex = rtf.substr(i + 1, 2);
            i += hex.size();
            if (!skipped.back()) character(static_cast<unsigned char>(std::strtoul(hex.c_str(), nullptr, 16)));
        } else if (symbol == '*') {
            if (first) skipped.back() = true;
        } else if (symbol == '\r' || symbol == '\n') {
            // A backslash before a raw line break is a paragraph break in RTF.
            if (!skipped.back()) paragraphEnd();
        } else if (!skipped.back()) {
            // \- is an optional hyphen, counted as the soft hyphen 0xAD, which costs 8. Any other
            // escaped symbol counts as itself.
            character(symbol == '-' ? 0xAD : static_cast<unsigned char>(symbol));
        }
    }
    return shape;
}

std::size_t LongestLine(const std::string& text) {
    std::size_t longest = 0, line = 0;
    for (char c : text) {
        // For "ab\r\ncde" this gives 3. Both CR and LF reset the count, and blanks are counted.
        line = c == '\r' || c == '\n' ? 0 : line + 1;
        longest = std::max(longest, line);
    }
    return longest;
}

std::size_t LongestLineAfterReplacing(const std::string& text, std::size_t from, std::size_t to,
                                      const std::string& adding) {
    // Both ends are clamped into the text, with from never past to.
    to = std::min(to, text.size());
    from = std::min(from, to);
    std::size_t start = from, end = to;
    while (start > 0 && !IsLineBreak(text[start - 1])) --start;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    // For "ab\ncd" with from = to = 4 and adding "xyz", the line is "c" + "xyz" + "d", giving 5.
    // Line breaks inside `adding` are handled by LongestLine.
    return LongestLine(text.substr(start, from - start) + adding + text.substr(to, end - to));
}

bool PendingEntries::Add(const InboxEntry& entry) {
    // The list holds at most its limit; later entries are dropped until the window exists.
    if (entries_.size() >= static_cast<std::size_t>(kMaxPendingEntries)) return false;
    entries_.push_back(entry);
    return true;
}

std::vector<InboxEntry> PendingEntries::TakeAll() {
    // Copies the entries out oldest first and leaves the list empty.
    std::vector<InboxEntry> all(entries_.begin(), entries_.end());
    entries_.clear();
    return all;
}

std::string HistoryFileName(int number) {
    return inbox_literal::kHistoryPrefix + std::to_string(number) + inbox_literal::kHistoryExtension;
}

std::string HistoryFolderOf(const MessengerSettingsRecord& settings, const std::string& dataFolder) {
    std::string folder = messenger::FieldText(settings.HistoryFolder);
    if (folder.empty()) folder = dataFolder;
    // A trailing backslash is added unless one is already there. When both the option and the data
    // folder are empty, the result is empty.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

int FirstFreeHistoryNumber(const std::string& folder, const FileExistsFn& exists) {
    int n = 1;
    while (exists(folder + HistoryFileName(n))) ++n;
    return n;
}

HistoryMenu ListHistoryFiles(const std::string& folder, const FileExistsFn& exists) {
    HistoryMenu menu;
    int n = 1;
    // The list stops at the first missing number or at 99 entries.
    while (n <= kMaxHistoryMenuItems && exists(folder + HistoryFileName(n))) {
        menu.names.push_back(HistoryFileName(n));
        ++n;
    }
    // With 98 files present and the 99th absent, n ends at 99 and the notice is due. With 97
    // files, n ends at 98 and it is not.
    menu.limitReached = n > kHistoryNoticeFiles;
    return menu;
}

std::string LogLine(const std::string& text, const LocalTime& time) {
    char stamp[64];
    // No zero padding: 9 hours, 5 minutes and 0 seconds print as "9:5:0".
    std::snprintf(stamp, sizeof stamp, "[%d/%d/%d %d:%d:%d] ", time.day, time.month, time.year, time.hour, time.minute,
                  time.second);
    return stamp + text + "\n\r";
}

void DebugLog::Add(const std::string& text, const LocalTime& time) {
    // Past the limit the oldest quarter goes at once, up to a line feed: the log then
    // grows by appends again for a long while instead of being cut (and its file
    // rewritten) on every line.
    if (text_.size() > limit_) {
        const std::size_t keep = limit_ - limit_ / 4;
        // The search starts where the last three quarters begin and cuts through the first line
        // feed from there, so fewer than `keep` characters remain. With no line feed there, the
        // whole text is cleared.
        const std::size_t end = text_.find('\n', text_.size() - keep);
        if (end == std::string::npos) text_.clear();
        else text_.erase(0, end + 1);
    }
    text_ += LogLine(text, time);
}

}  // namespace fernwhit
