// Decisions of the task executors that need no system call: result codes, the
// show-mode and priority maps, protected process names, the backup library's result
// codes and the chain rules. Platform-free, so it also builds natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace agent {

// What RunTask reports to the tick. Deferred is internal: the start did not happen
// (confirmation awaited, a library busy), so no after-run action and no chain follows,
// and the task stays pending for a later tick.
enum RunResult : int32_t {
    kRunSucceeded = 0,
    kRunFailed = 1,
    kRunNoVerdict = -1,
    kRunWatchedClosed = -2,
    kRunDeferred = -3,
};

// The keyword whose language text names a kind ("" outside 1..8).
std::string_view KindKeyword(int32_t kind);

// Show command for ExecuteFile by the load-file record's show mode.
int32_t ShowCommandFor(uint8_t showMode);

enum class PriorityChange { Unchanged, Realtime, High, Idle };
// Priority change by the load-file record's priority. 0 (no choice or damaged data)
// leaves the priority alone: a realtime process can freeze the machine.
PriorityChange PriorityChangeFor(uint8_t priority);

// True for system processes that a find-process task never closes (any letter case).
bool IsProtectedProcessName(std::string_view processName);

// Event-log number for a result of the backup library; none for codes it does not report.
std::optional<int32_t> BackupResultLogNumber(int32_t result);

// Whether the chained tasks start, by the chain condition and the run's success.
bool ChainApplies(uint8_t condition, bool succeeded);

// The chained task names: every piece that ends with CR; a last piece without CR is no name.
std::vector<std::string> SplitChainNames(std::string_view list);

// Lower-case in the ASCII range, as the agent compares task and process names.
std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The file-name part of a path (after the last backslash, slash or colon).
std::string_view FileNamePart(std::string_view path);
// The folder part of a path with its trailing backslash ("" when none).
std::string_view FolderPart(std::string_view path);

// True when the path is longer than 4 characters and ends in ".exe" in any case.
bool IsExePath(std::string_view path);

// The system's error text for a failed start, control characters dropped, then a
// blank and the path: the extra text of log line 0.
std::string StartFailureText(std::string_view systemText, std::string_view path);

// "\"" + text + "\"".
std::string Quoted(std::string_view text);

}  // namespace agent
