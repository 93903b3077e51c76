// Rules of the agent's small windows that need no system call: where a stored
// placement may put a window, how a log line splits into the report's columns, and the
// message viewer's store.
#pragma once

#include "core/calendar.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace agent {

struct WindowPlacement {
    int32_t width = 0;
    int32_t height = 0;
    int32_t top = 0;
    int32_t left = 0;
};

// What the registry held; a missing value is nullopt.
struct StoredPlacement {
    std::optional<int32_t> width;
    std::optional<int32_t> height;
    std::optional<int32_t> top;
    std::optional<int32_t> left;
};

// A resizable window: a size below the default grows to it; a position that is missing,
// negative or puts the window past the screen's edge is centred again, and that axis's
// size goes back to its default.
WindowPlacement PlaceSizedWindow(const StoredPlacement& stored, int32_t defaultWidth, int32_t defaultHeight,
                                 int32_t screenWidth, int32_t screenHeight);
// A window of fixed size: only its position is corrected the same way.
WindowPlacement PlaceFixedWindow(const StoredPlacement& stored, int32_t width, int32_t height, int32_t screenWidth,
                                 int32_t screenHeight);

// A stored column width below 1 or wider than the window takes its default.
int32_t ColumnWidth(std::optional<int32_t> stored, int32_t defaultWidth, int32_t windowWidth);

// Task, date, time and text of a log line "[task] [date] [time] [text]".
std::array<std::string, 4> SplitReportLine(std::string_view line);

// Now + minutes on a 24-hour dial (a remind time).
void AddRemindMinutes(int hour, int minute, int32_t minutes, uint8_t& outHour, uint8_t& outMinute);

// A whole number typed into an edit; 0 when it is no number.
int32_t EditNumber(std::string_view text);

// The messages the viewer holds while it is open.
struct ViewerEntry {
    std::string title;
    std::string origin;
    bool incoming = false;
    bool read = false;
    std::vector<std::string> lines;
};

class MessageStore {
public:
    static constexpr std::size_t kMaxEntries = 500;
    static constexpr int kReadSeconds = 6;

    // Appends an unread entry (dropping the oldest when full), makes it current and
    // starts its read countdown.
    void Add(ViewerEntry entry);
    void Clear();
    bool Previous();
    bool Next();
    // One second on screen; true when the current entry just became read.
    bool CountSecond();

    const std::vector<ViewerEntry>& Entries() const { return entries_; }
    int Current() const { return current_; }
    const ViewerEntry* CurrentEntry() const;
    std::size_t Unread() const;
    int ReadCountdown() const { return readCountdown_; }

private:
    std::vector<ViewerEntry> entries_;
    int current_ = -1;
    int readCountdown_ = 0;
};

}  // namespace agent

namespace agent {

// Seconds since day 0 of a clock reading.
int64_t MomentOf(const ClockTime& time);
// When an alarm that opened at `opened` stops: its end time that day, or the next day
// when the end lies before the begin and the alarm opened after its begin (it rings
// across midnight).
int64_t AlarmEndMoment(const ClockTime& opened, int beginHour, int beginMinute, int beginSecond, int endHour,
                       int endMinute, int endSecond);

// "hh:mm:ss" of three numbers.
std::string ClockText(int hour, int minute, int second);

}  // namespace agent
