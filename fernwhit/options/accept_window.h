// The daily time window in which the messenger refuses every datagram.
#pragma once

#include <optional>
#include <string>

namespace fernwhit {

struct AcceptWindow {
    int fromHour = 0;
    int fromMinute = 0;
    int untilHour = 0;
    int untilMinute = 0;
};

// "HH?MM" for both ends (the middle character is free); nullopt for anything else.
std::optional<AcceptWindow> ParseAcceptWindow(const std::string& from, const std::string& until);

// True while hour:minute lies in the window, both ends included. A window whose start
// comes after its end runs over midnight.
bool InsideAcceptWindow(const AcceptWindow& window, int hour, int minute);

}  // namespace fernwhit
