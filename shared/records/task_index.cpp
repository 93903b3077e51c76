/*
 * Reads, writes and edits the one-string task index value: first character as the enabled flag,
 * then a CR, then the last-run text. Parsing splits at the first CR, while the shown text takes
 * what follows the last CR. Formatting strips every CR from the text, so both splits agree on
 * values the programs write.
 */
#include "records/task_index.h"

namespace rec {

namespace {
std::string WithoutCr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r') out.push_back(c);
    }
    return out;
}
}  // namespace

TaskIndexValue ParseTaskIndexValue(std::string_view value) {
    TaskIndexValue parsed;
    if (value.empty()) return parsed;
    parsed.empty = false;
    // Any first character but '0' counts as enabled, so "x\r..." parses as enabled.
    parsed.enabled = value[0] != kTaskDisabledChar;
    const std::size_t cr = value.find('\r');
    if (cr != std::string_view::npos) parsed.lastRunText = std::string(value.substr(cr + 1));
    return parsed;
}

std::string FormatTaskIndexValue(bool enabled, std::string_view lastRunText) {
    std::string value(1, enabled ? kTaskEnabledChar : kTaskDisabledChar);
    value += '\r';
    value += WithoutCr(lastRunText);
    return value;
}

std::optional<std::string> ShownLastRunText(std::string_view value) {
    const std::size_t cr = value.rfind('\r');
    // Needs two or more characters after the last CR: "1\rok" gives "ok", while "1\rx" and "1"
    // give none.
    if (cr == std::string_view::npos || value.size() - cr - 1 < 2) return std::nullopt;
    return std::string(value.substr(cr + 1));
}

std::optional<std::string> WithEnabledChar(std::string_view value, bool enabled) {
    if (value.empty()) return std::nullopt;
    std::string changed(value);
    changed[0] = enabled ? kTaskEnabledChar : kTaskDisabledChar;
    return changed;
}

std::optional<std::string> WithLastRunText(std::string_view value, std::string_view lastRunText) {
    if (value.empty()) return std::nullopt;
    std::string changed(1, value[0]);
    changed += '\r';
    changed += WithoutCr(lastRunText);
    return changed;
}

}  // namespace rec
