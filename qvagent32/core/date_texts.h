// Date, time and uptime texts of the agent's log, windows and menu.
#pragma once

#include "core/calendar.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace agent {

std::string DateText(const ClockTime& time);  // MM/DD/YYYY
std::string TimeText(const ClockTime& time);  // hh:mm:ss

// "Tuesday, 3 of March 2026, 09:05:03"; an empty `ofWord` leaves one blank between
// the day and the month.
std::string NowText(const ClockTime& time, std::string_view weekdayName, std::string_view ofWord,
                    std::string_view monthName);

// "OS works [d Days, ]hh:mm:ss h/m/s" from the system's millisecond tick count.
std::string UptimeText(uint32_t tickCount);

// 1 = Sunday .. 7 = Saturday, the numbering of the weekday names.
int WeekdaySun1(const ClockTime& time);

}  // namespace agent
