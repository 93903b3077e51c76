// WriteLogLine: every outcome the agent records becomes the task's last-run text in the
// task index (the main program is told) and a line of the in-memory event log.
#pragma once

#include "core/event_log.h"
#include "core/task_list.h"

#include <cstdint>
#include <functional>
#include <string>

namespace agent {

class EventLogWriter {
public:
    explicit EventLogWriter(TaskList& tasks, LogKindNames kinds = {}) : tasks_(tasks), kinds_(std::move(kinds)) {}

    void Write(const std::string& section, int32_t number, const std::string& extra, const ClockTime& now);

    EventLogOptions& Options() { return options_; }
    LogKindNames& KindNames() { return kinds_; }
    const EventLog& Log() const { return log_; }
    EventLog& Log() { return log_; }
    // Called after a task's last-run text changed (the main program is told).
    std::function<void()> onStatusWritten;
    // Called after a stored line that passes the event filter (sound, report window).
    std::function<void(int32_t number)> onNotify;

private:

    TaskList& tasks_;
    LogKindNames kinds_;
    EventLogOptions options_;
    EventLog log_;
};

}  // namespace agent
