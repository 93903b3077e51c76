// The task index value: one registry text per task, the enabled character, one CR,
// then the text of the task's last run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rec {

constexpr char kTaskEnabledChar = '1';
constexpr char kTaskDisabledChar = '0';

struct TaskIndexValue {
    bool empty = true;     // no data at all
    bool enabled = false;  // first character other than '0'; an empty value is disabled
    // `LastRunText` as the rebuild keeps it: everything after the first CR.
    std::string lastRunText;
};
TaskIndexValue ParseTaskIndexValue(std::string_view value);

// The value as the programs write it: '1' or '0', CR, the text without any CR.
std::string FormatTaskIndexValue(bool enabled, std::string_view lastRunText);

// The text the task list shows: what follows the last CR when it is at least two
// characters long; none otherwise (the list keeps what it had).
std::optional<std::string> ShownLastRunText(std::string_view value);

// The value with its first character set to '1' or '0'. An empty value is left alone
// (none), as the enable and disable commands do.
std::optional<std::string> WithEnabledChar(std::string_view value, bool enabled);

// The value with a new last-run text and its old first character; none for an empty
// value, which gets no status.
std::optional<std::string> WithLastRunText(std::string_view value, std::string_view lastRunText);

}  // namespace rec
