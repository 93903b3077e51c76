/*
 * Turns clock readings into the agent's date, time, long "now" and uptime texts. Every clock field
 * goes through Field, which keeps only its low 16 bits as an unsigned value, and TwoDigits pads
 * one-digit numbers. WeekdaySun1 renumbers the Monday-based weekday of the date's day number.
 */
#include "core/date_texts.h"

namespace agent {

namespace {

std::string TwoDigits(unsigned value) {
    std::string text = std::to_string(value);
    // Pads only up to two characters, so 5 gives "05" while 2026 stays "2026".
    return text.size() < 2 ? "0" + text : text;
}

// The clock fields are unsigned 16-bit numbers.
unsigned Field(int value) { return static_cast<uint16_t>(value); }

std::string Clock(unsigned hours, unsigned minutes, unsigned seconds) {
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace

std::string DateText(const ClockTime& time) {
    return TwoDigits(Field(time.month)) + "/" + TwoDigits(Field(time.day)) + "/" + std::to_string(Field(time.year));
}

std::string TimeText(const ClockTime& time) {
    return Clock(Field(time.hour), Field(time.minute), Field(time.second));
}

std::string NowText(const ClockTime& time, std::string_view weekdayName, std::string_view ofWord,
                    std::string_view monthName) {
    std::string text(weekdayName);
    text += ", " + std::to_string(Field(time.day));
    // Always puts a blank on each side of the word, so "of" yields " of ".
    text += ofWord.empty() ? std::string(" ") : " " + std::string(ofWord) + " ";
    text += std::string(monthName) + " " + std::to_string(Field(time.year)) + ", " + TimeText(time);
    return text;
}

std::string UptimeText(uint32_t tickCount) {
    const uint32_t seconds = tickCount / 1000;
    const uint32_t days = seconds / 86400;
    std::string text = "OS works ";
    if (days > 0) text += std::to_string(days) + " Days, ";
    // For a tick count of 90061000: 90061 seconds, 1 day, 25 hours modulo 24 is 1, 1501 minutes
    // modulo 60 is 1, giving "OS works 1 Days, 01:01:01 h/m/s".
    return text + Clock(seconds / 3600 % 24, seconds / 60 % 60, seconds % 60) + " h/m/s";
}

// A Monday-based value of 7 becomes 1 and each other value n becomes n+1.
int WeekdaySun1(const ClockTime& time) { return WeekdayMon1(DayNumber(time)) % 7 + 1; }

}  // namespace agent
