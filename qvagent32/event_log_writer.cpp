#include "event_log_writer.h"

#include "task_store.h"

namespace agent {

void EventLogWriter::Write(const std::string& section, int32_t number, const std::string& extra,
                           const ClockTime& now) {
    const std::string text = LogMessageText(number, kinds_);
    // The status goes to the first task whose name is the section exactly; one without
    // its index value gets none (the main program rebuilds the index).
    if (tasks_.FindByName(section) != nullptr && SetLastRunText(section, StatusText(number, text, extra, now)) &&
        onStatusWritten)
        onStatusWritten();
    if (!LineIsStored(number, options_)) return;
    log_.Add(LogLine(section, text, extra, now));
    if (LineNotifies(number, options_) && onNotify) onNotify(number);
}

}  // namespace agent
