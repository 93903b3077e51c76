/*
 * Builds the date text from English weekday, month and message names, and the uptime text from the
 * system tick count.
 */
#include "clock_texts.h"

#include "control/control.hpp"
#include "core/date_texts.h"

#include <windows.h>

namespace agent {

namespace {
constexpr int32_t kOfWord = 6019;
}

std::string NowTextAt(const ClockTime& time) {
    const ctl::Language english;
    return NowText(time, english.DayName(WeekdaySun1(time)), english.Message(kOfWord), english.MonthName(time.month));
}

std::string UptimeNow() { return UptimeText(GetTickCount()); }

}  // namespace agent
