// The agent's event log: the texts of its log numbers, the line and status formats and
// the in-memory store the report window shows.
#pragma once

#include "core/calendar.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace agent {

// Log numbers the agent raises by name.
namespace log_number {
constexpr int32_t kWholeMessage = 0;  // the caller passes the whole text as extra
constexpr int32_t kTaskNotFound = 6;
constexpr int32_t kUnsupportedTasks = 19;
constexpr int32_t kTaskReadError = 23;
// A block for the messenger dropped: its window is gone, too many wait, the agent quit.
constexpr int32_t kNotDeliveredGone = 25;
constexpr int32_t kNotDeliveredQueueFull = 26;
constexpr int32_t kNotDeliveredAgentQuit = 27;
constexpr int32_t kTaskStarted = 2001;
}  // namespace log_number

// The names the kind-dependent texts (1002, 2003) carry.
struct LogKindNames {
    std::string Cleaner;
    std::string Backup;
};

std::string LogMessageText(int32_t number, const LogKindNames& kinds);

enum class LogCategory : uint8_t { Error, Warning, Info };
LogCategory CategoryOf(int32_t number);

// The status text put after a start in the task's last-run text.
extern const char kStartedStatus[];

// The task's last-run text: the number's text and the extra, with date and time.
std::string StatusText(int32_t number, std::string_view numberText, std::string_view extra, const ClockTime& now);
// "[section] [date] [time] [text extra] " and a CR.
std::string LogLine(std::string_view section, std::string_view numberText, std::string_view extra,
                    const ClockTime& now);

// Options that decide what happens to a line.
struct EventLogOptions {
    bool LogNormalStarts = false;  // 2001 is written to the log too
    bool FilterOn = false;
    bool FilterErrors = false;     // with the filter on, errors notify nobody
    bool FilterWarnings = false;
    bool FilterInfo = false;
};

bool LineIsStored(int32_t number, const EventLogOptions& options);
bool LineNotifies(int32_t number, const EventLogOptions& options);

// At most 1001 lines: the first 1000 stay, the newest takes the last slot.
class EventLog {
public:
    static constexpr std::size_t kKeptLines = 1000;

    void Add(std::string line);
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace agent
