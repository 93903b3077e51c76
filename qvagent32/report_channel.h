// How a backup library running inside the agent reports while it works. The library
// posts the address of its report to the agent's window; an address that arrives as a
// window message could have come from any process, so the agent never reads one.
// Instead, while the library is loaded, its own calls to PostMessage lead here (its
// imports of them are pointed at the channel): the report is copied where the library
// hands it over, and queued for the user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace agent {

struct BackupReport {
    int32_t kind = 0;  // 2: the archiver is packing files; other values: finished
    std::string text;  // the report's task name
};

namespace report_channel {

using Sink = std::function<void(BackupReport)>;

// Points the library's PostMessageA/PostMessageW imports at the channel; a report posted
// through them goes to `sink` (on the poster's thread), any other post goes on as it
// was. False when the library imports neither. One library at a time.
bool Open(HMODULE library, Sink sink);
// Forgets the sink; call it once the library is unloaded (or before, to drop reports).
void Close();

// Reads a report the library points to, bounded to the readable memory there and
// to 256 text characters. False when nothing readable is there or it is no report.
bool CopyReport(const void* address, BackupReport* report);

}  // namespace report_channel
}  // namespace agent
