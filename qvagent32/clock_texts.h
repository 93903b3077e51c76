// The date and uptime texts with the system's names and tick count.
#pragma once

#include "core/calendar.h"

#include <string>

namespace agent {

// Weekday and month names in English, as the agent shows them.
std::string NowTextAt(const ClockTime& time);
std::string UptimeNow();

}  // namespace agent
