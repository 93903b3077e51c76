// The local clock and the date, time and uptime texts with the system's names.
#pragma once

#include "core/calendar.h"

#include <string>

namespace agent {

ClockTime LocalNow();
// Weekday and month names in English, as the agent shows them.
std::string NowTextAt(const ClockTime& time);
std::string UptimeNow();

}  // namespace agent
