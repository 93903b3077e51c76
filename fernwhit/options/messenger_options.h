// The options the messenger runs with: the stored record and what is worked out from it
// when it is loaded.
#pragma once

#include "messenger/settings_record.h"
#include "options/accept_window.h"
#include "options/window_place.h"

#include <string>

namespace fernwhit {

struct MessengerOptions {
    messenger::MessengerSettingsRecord settings = messenger::FirstRunSettings();
    std::string soundJoin;  // empty: the default sound
    std::string soundLeave;
    std::string soundMessage;
    AcceptWindow acceptWindow;  // meaningful while settings.AcceptWindowOn is set
    WindowPlace place;
};

// Takes the accept window from its two texts, or switches it off when they are not
// "HH?MM"; the cleared flag reaches the registry with the next save.
void CheckAcceptWindow(MessengerOptions& options);

// Half-second ticks a silent user stays listed. The timeout is taken inside the options
// dialog's 10..600 seconds: a stored value outside it (0, negative, huge) would give a
// time to live that never runs out.
int32_t UserTimeToLiveTicks(const messenger::MessengerSettingsRecord& settings);

}  // namespace fernwhit
