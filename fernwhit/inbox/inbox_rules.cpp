#include "inbox/inbox_rules.h"

#include <algorithm>
#include <cstdio>

namespace fernwhit {

using messenger::MessengerSettingsRecord;

uint32_t SystemColour(EntryKind kind) {
    switch (kind) {
    case EntryKind::Failure: return Rgb(100, 0, 0);
    case EntryKind::NotFound: return Rgb(0, 0, 100);
    case EntryKind::System: return Rgb(0, 100, 100);
    default: return 0;
    }
}

namespace {

std::string TwoDigits(int value) {
    char buffer[16];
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
    if (settings.SameColourForAll != 0) {
        textColour = static_cast<uint32_t>(settings.TextColour) & 0xFFFFFF;
        nameColour = static_cast<uint32_t>(settings.NameColour) & 0xFFFFFF;
        headingColour = static_cast<uint32_t>(settings.HeadingColour) & 0xFFFFFF;
    }
    std::string text = entry.text;
    if (!entry.keepText) text += inbox_literal::kCutSuffix;
    std::string sender = entry.sender;
    if (entry.kind != EntryKind::Message) {
        sender = inbox_literal::kSystemLabel;
        textColour = nameColour = headingColour = SystemColour(entry.kind);
    }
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

std::string BreakLongWords(const std::string& text, std::size_t longest, const RowFit& fit) {
    const auto isBreak = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && !isBreak(text[end])) ++end;
        if (end - at > longest) {
            for (std::size_t piece = at; piece < end;) {
                if (piece != at) out += '\n';
                const std::size_t row = std::clamp<std::size_t>(fit(text.data() + piece, end - piece), 1, end - piece);
                out.append(text, piece, row);
                piece += row;
            }
        } else {
            out.append(text, at, end - at);
        }
        while (end < text.size() && isBreak(text[end])) out += text[end++];
        at = end;
    }
    return out;
}

std::size_t LongestLine(const std::string& text) {
    std::size_t longest = 0, line = 0;
    for (char c : text) {
        line = c == '\r' || c == '\n' ? 0 : line + 1;
        longest = std::max(longest, line);
    }
    return longest;
}

bool PendingEntries::Add(const InboxEntry& entry) {
    // The list holds at most its limit; later entries are dropped until the window exists.
    if (entries_.size() >= static_cast<std::size_t>(kMaxPendingEntries)) return false;
    entries_.push_back(entry);
    return true;
}

std::vector<InboxEntry> PendingEntries::TakeAll() {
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
    while (n <= kMaxHistoryMenuItems && exists(folder + HistoryFileName(n))) {
        menu.names.push_back(HistoryFileName(n));
        ++n;
    }
    menu.limitReached = n > kHistoryNoticeFiles;
    return menu;
}

std::string LogLine(const std::string& text, const LocalTime& time) {
    char stamp[64];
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
        const std::size_t end = text_.find('\n', text_.size() - keep);
        if (end == std::string::npos) text_.clear();
        else text_.erase(0, end + 1);
    }
    text_ += LogLine(text, time);
}

}  // namespace fernwhit
