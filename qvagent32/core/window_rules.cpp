/*
 * Gathers small rules for the agent's windows and viewer. They decide whether a stored window
 * position is kept or re-centred, how wide a stored column may be, and how a report line splits.
 * They also work out remind-later times, edit-box numbers, and the clock moments and texts an
 * alarm uses. MessageStore keeps the viewer's messages with a current index and a per-second
 * countdown that marks the shown message read.
 */
#include "core/window_rules.h"

#include <algorithm>
#include <cctype>

namespace agent {

namespace {

// One axis: returns the corrected position and leaves the size at its default when the
// position had to be centred again.
void PlaceAxis(std::optional<int32_t> storedPosition, int32_t& size, int32_t defaultSize, int32_t screen,
               int32_t& position) {
    // A missing position keeps the given size and centres. A stored one that is negative or would
    // run past the screen edge also resets the size to its default. Example: screen 1024, size
    // 400, stored 700; since 700 + 400 > 1024, with default 300 the position becomes (1024 - 300)
    // / 2 = 362.
    if (!storedPosition || *storedPosition < 0 || *storedPosition + size > screen) {
        if (storedPosition) size = defaultSize;
        position = (screen - size) / 2;
        return;
    }
    position = *storedPosition;
}

}  // namespace

WindowPlacement PlaceSizedWindow(const StoredPlacement& stored, int32_t defaultWidth, int32_t defaultHeight,
                                 int32_t screenWidth, int32_t screenHeight) {
    WindowPlacement placement;
    // A stored size below the default is raised to it. The size is settled before PlaceAxis
    // because its fit test uses it.
    placement.width = std::max(stored.width.value_or(defaultWidth), defaultWidth);
    placement.height = std::max(stored.height.value_or(defaultHeight), defaultHeight);
    PlaceAxis(stored.left, placement.width, defaultWidth, screenWidth, placement.left);
    PlaceAxis(stored.top, placement.height, defaultHeight, screenHeight, placement.top);
    return placement;
}

WindowPlacement PlaceFixedWindow(const StoredPlacement& stored, int32_t width, int32_t height, int32_t screenWidth,
                                 int32_t screenHeight) {
    // The default size passed to PlaceAxis equals the size itself, so a fixed window never changes
    // size.
    WindowPlacement placement{width, height, 0, 0};
    PlaceAxis(stored.left, placement.width, width, screenWidth, placement.left);
    PlaceAxis(stored.top, placement.height, height, screenHeight, placement.top);
    return placement;
}

int32_t ColumnWidth(std::optional<int32_t> stored, int32_t defaultWidth, int32_t windowWidth) {
    // A width from 1 up to the window's width is kept; anything else, or no stored width, gives
    // the default.
    if (!stored || *stored < 1 || *stored > windowWidth) return defaultWidth;
    return *stored;
}

std::array<std::string, 4> SplitReportLine(std::string_view line) {
    std::array<std::string, 4> fields;
    // "[10:00] [Name] [ok] [done]" gives "10:00", "Name", "ok" and "done". The first character is
    // skipped, and a field with no closing bracket runs to the end of the line.
    if (line.size() < 2) return fields;
    std::size_t start = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t end = line.find(']', start);
        if (end == std::string_view::npos) {
            fields[i] = std::string(line.substr(start));
            break;
        }
        fields[i] = std::string(line.substr(start, end - start));
        start = end + 3;  // past "] ["
        if (start > line.size()) break;
    }
    return fields;
}

void AddRemindMinutes(int hour, int minute, int32_t minutes, uint8_t& outHour, uint8_t& outMinute) {
    // Wraps around midnight both ways. 23:50 plus 20 gives 00:10, while 00:10 minus 20 gives -10
    // here, which becomes 1430, that is 23:50.
    const int64_t total = (static_cast<int64_t>(hour) * 60 + minute + minutes) % (24 * 60);
    const int64_t onDial = total < 0 ? total + 24 * 60 : total;
    outHour = static_cast<uint8_t>(onDial / 60);
    outMinute = static_cast<uint8_t>(onDial % 60);
}

int32_t EditNumber(std::string_view text) {
    // Leading blanks and one sign are allowed. Any other character, a trailing blank, or no digit
    // at all gives 0.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return 0;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
        // Clamped at INT32_MAX while it builds, so "-99999999999" gives -2147483647.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

void MessageStore::Add(ViewerEntry entry) {
    // At kMaxEntries the oldest entry is dropped. The new entry becomes current and unread, and
    // the read countdown restarts.
    if (entries_.size() >= kMaxEntries) {
        entries_.erase(entries_.begin());
    }
    entry.read = false;
    entries_.push_back(std::move(entry));
    current_ = static_cast<int>(entries_.size()) - 1;
    readCountdown_ = kReadSeconds;
}

void MessageStore::Clear() {
    entries_.clear();
    current_ = -1;
    readCountdown_ = 0;
}

bool MessageStore::Previous() {
    // At either end nothing moves and false is returned. A move restarts the countdown, so the
    // newly shown message needs the full time.
    if (current_ <= 0) return false;
    --current_;
    readCountdown_ = kReadSeconds;
    return true;
}

bool MessageStore::Next() {
    if (current_ < 0 || current_ + 1 >= static_cast<int>(entries_.size())) return false;
    ++current_;
    readCountdown_ = kReadSeconds;
    return true;
}

bool MessageStore::CountSecond() {
    // Each call counts one second. True comes only on the call that marks the current entry read,
    // kReadSeconds calls after the last Add, Previous or Next. An entry already read counts
    // nothing.
    if (current_ < 0 || entries_[current_].read) return false;
    if (--readCountdown_ > 0) return false;
    entries_[current_].read = true;
    return true;
}

const ViewerEntry* MessageStore::CurrentEntry() const {
    // Null while nothing is current, as after Clear or before the first Add.
    return current_ < 0 ? nullptr : &entries_[current_];
}

std::size_t MessageStore::Unread() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const ViewerEntry& e) { return !e.read; }));
}

}  // namespace agent

namespace agent {

int64_t MomentOf(const ClockTime& time) {
    // Seconds counted from DayNumber's day 0, in 64 bits so that the day times 86400 does not
    // overflow.
    return static_cast<int64_t>(DayNumber(time)) * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

int64_t AlarmEndMoment(const ClockTime& opened, int beginHour, int beginMinute, int beginSecond, int endHour,
                       int endMinute, int endSecond) {
    const int begin = beginHour * 3600 + beginMinute * 60 + beginSecond;
    const int end = endHour * 3600 + endMinute * 60 + endSecond;
    const int openedAt = opened.hour * 3600 + opened.minute * 60 + opened.second;
    int64_t day = DayNumber(opened);
    // An end before the beginning means the window crosses midnight, so if it was opened at or
    // after the beginning, the end falls on the next day. With begin 22:00 and end 02:00, opening
    // at 23:00 gives the next day's 02:00, while opening at 01:00 gives the same day's.
    if (end < begin && openedAt >= begin) ++day;
    return day * 86400 + end;
}

std::string ClockText(int hour, int minute, int second) {
    // Each part is padded to two digits, so 7, 5 and 0 give "07:05:00".
    auto two = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return two(hour) + ":" + two(minute) + ":" + two(second);
}

}  // namespace agent
