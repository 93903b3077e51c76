/*
 * Checks a task record's numbers against the ranges their boxes allow, and builds the messages
 * that name the offending box. FirstFieldOutOfRange walks groups of fields in a fixed order. It
 * tests a group only when the task's settings make those fields matter, and returns the first
 * failure. FillIn and OutOfRangeText turn that result into text by replacing numbered
 * placeholders.
 */
#include "field_ranges.h"

#include <initializer_list>

namespace pell {
namespace {

// One field to test: its display name, its value, and the inclusive bounds low..high.
struct Number {
    const char* field;
    int64_t value;
    int32_t low;
    int32_t high;
};

std::optional<FieldRange> FirstOf(std::initializer_list<Number> numbers) {
    for (const Number& number : numbers) {
        // Bounds are inclusive. The list order decides which field is reported when several are
        // off; for example, hour 24 together with minute 60 reports the hours field.
        if (number.value < number.low || number.value > number.high) return FieldRange{number.field, number.low, number.high};
    }
    return std::nullopt;
}

}  // namespace

std::string FillIn(std::string_view pattern, const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only the single character after '%' is read, so "%12" becomes value 1 followed by "2".
        // "%0", a number beyond values.size(), and a trailing '%' are copied as they stand.
        // Example: "%1 from %2" with {"Every", "1"} gives "Every from 1".
        const int number = i + 1 < pattern.size() ? pattern[i + 1] - '0' : 0;
        if (pattern[i] == '%' && number >= 1 && static_cast<std::size_t>(number) <= values.size()) {
            text += values[static_cast<std::size_t>(number) - 1];
            // Skips the digit just consumed.
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string OutOfRangeText(std::string_view pattern, const FieldRange& range) {
    // Fixes the placeholder meaning: %1 is the field name, %2 the low bound and %3 the high bound.
    return FillIn(pattern, {range.field, std::to_string(range.low), std::to_string(range.high)});
}

std::optional<FieldRange> FirstFieldOutOfRange(const rec::TaskFile& file) {
    const rec::TaskMainPacket& m = file.main;
    // The "Every" count is checked only for DateMode 1 and 2; in other modes EveryN is left
    // unchecked.
    if (m.DateMode == 1 || m.DateMode == 2) {
        if (auto bad = FirstOf({{"Every", m.EveryN, 1, 9999}})) return bad;
    }
    // Time and "up to" fields count when the time is switched on, and for an alarm even when it is
    // not.
    if (m.TimeOn != 0 || m.Kind == rec::KindAlarm) {
        if (auto bad = FirstOf({{"Time: hours", m.TimeHour, 0, 23},
                                {"Time: minute", m.TimeMinute, 0, 59},
                                {"Time: second", m.TimeSecond, 0, 59},
                                {"Up to: hours", m.EndHour, 0, 23},
                                {"Up to: minute", m.EndMinute, 0, 59},
                                {"Up to: second", m.EndSecond, 0, 59}})) {
            return bad;
        }
    }
    if (m.RepeatOn != 0) {
        if (auto bad = FirstOf({{"After start, run every: hours", m.RepeatHours, 0, 23},
                                {"After start, run every: minutes", m.RepeatMinutes, 0, 59},
                                {"times", m.RepeatTimes, 1, 9999}})) {
            return bad;
        }
    }
    // Checked for every task, whatever its settings.
    if (auto bad = FirstOf({{"Start a task if screensaver works", m.ScreensaverMinutes, 0, 999}})) return bad;
    // Kind-specific fields are checked only for the variant the file actually holds.
    if (const auto* load = std::get_if<rec::LoadFileTaskRecord>(&file.kind)) {
        if (auto bad = FirstOf({{"auto close (*.exe,scr), after", load->AutoCloseMinutes, 0, 999}})) return bad;
    }
    if (const auto* alarm = std::get_if<rec::AlarmTaskRecord>(&file.kind)) {
        if (auto bad = FirstOf({{"Begin: hours", alarm->BeginHour, 0, 23},
                                {"Begin: minute", alarm->BeginMinute, 0, 59},
                                {"Begin: second", alarm->BeginSecond, 0, 59},
                                {"End: hours", alarm->EndHour, 0, 23},
                                {"End: minute", alarm->EndMinute, 0, 59},
                                {"End: second", alarm->EndSecond, 0, 59}})) {
            return bad;
        }
    }
    return std::nullopt;
}

}  // namespace pell
