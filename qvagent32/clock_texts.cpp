#include "clock_texts.h"

#include "control/control.hpp"
#include "core/date_texts.h"

#include <windows.h>

namespace agent {

namespace {
constexpr int32_t kOfWord = 6019;
}

ClockTime LocalNow() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    ClockTime time;
    time.year = local.wYear;
    time.month = local.wMonth;
    time.day = local.wDay;
    time.hour = local.wHour;
    time.minute = local.wMinute;
    time.second = local.wSecond;
    time.millisecond = local.wMilliseconds;
    return WithFullYear(time);
}

std::string NowTextAt(const ClockTime& time) {
    const ctl::Language english;
    return NowText(time, english.DayName(WeekdaySun1(time)), english.Message(kOfWord), english.MonthName(time.month));
}

std::string UptimeNow() { return UptimeText(GetTickCount()); }

}  // namespace agent
