#include "event_log_writer.h"

#include "control/control.hpp"
#include "executor_rules.h"
#include "links/links.h"
#include "records/registry_names.h"
#include "records/task_index.h"
#include "task_store.h"

namespace agent {

void EventLogWriter::Write(const std::string& section, int32_t number, const std::string& extra,
                           const ClockTime& now) {
    const std::string text = LogMessageText(number, kinds_);
    if (const AgentTaskEntry* task = tasks_.FindByName(section)) WriteStatus(*task, StatusText(number, text, extra, now));
    if (!LineIsStored(number, options_)) return;
    log_.Add(LogLine(section, text, extra, now));
    if (LineNotifies(number, options_) && onNotify) onNotify(number);
}

void EventLogWriter::WriteStatus(const AgentTaskEntry& task, const std::string& status) {
    {
        ctl::RegKey index(HKEY_CURRENT_USER, rec::reg::kTaskIndexKey, true);
        const std::string name = LowerAscii(task.Name);
        // A task without its index value gets no status; the main program rebuilds the index.
        const std::optional<std::string> updated = rec::WithLastRunText(index.ReadString(name.c_str()), status);
        if (!updated) return;
        index.WriteString(name.c_str(), *updated);
    }
    NotifyMainProgram(links::CmdTaskLogChanged);
}

}  // namespace agent
