/*
 * Turns the two stored "HH?MM" texts into minute-of-day bounds and answers whether a time falls
 * inside them. Parsing checks only that the four digit positions are digits, so the hour and
 * minute values are not range-checked.
 */
#include "options/accept_window.h"

namespace fernwhit {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ParseClock(const std::string& text, int& hour, int& minute) {
    if (text.size() != 5 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[3]) || !IsDigit(text[4]))
        return false;
    hour = (text[0] - '0') * 10 + (text[1] - '0');
    minute = (text[3] - '0') * 10 + (text[4] - '0');
    return true;
}

}  // namespace

std::optional<AcceptWindow> ParseAcceptWindow(const std::string& from, const std::string& until) {
    AcceptWindow w;
    if (!ParseClock(from, w.fromHour, w.fromMinute) || !ParseClock(until, w.untilHour, w.untilMinute))
        return std::nullopt;
    return w;
}

bool InsideAcceptWindow(const AcceptWindow& w, int hour, int minute) {
    const int now = hour * 60 + minute;
    const int from = w.fromHour * 60 + w.fromMinute;
    const int until = w.untilHour * 60 + w.untilMinute;
    // Example: from 22:00 (1320) until 06:00 (360) takes the next line, so 23:30 (1410) and 05:00
    // (300) are inside, while 12:00 (720) is not.
    if (from <= until) return from <= now && now <= until;
    return now >= from || now <= until;
}

}  // namespace fernwhit
