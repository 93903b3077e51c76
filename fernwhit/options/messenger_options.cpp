/*
 * Works out run-time values from the loaded settings record: the parsed accept window and a silent
 * user's time to live.
 */
#include "options/messenger_options.h"

#include <algorithm>

namespace fernwhit {

void CheckAcceptWindow(MessengerOptions& options) {
    auto& s = options.settings;
    if (s.AcceptWindowOn == 0) return;
    const auto window = ParseAcceptWindow(messenger::FieldText(s.AcceptFrom), messenger::FieldText(s.AcceptUntil));
    if (window) {
        options.acceptWindow = *window;
    } else {
        s.AcceptWindowOn = 0;
    }
}

int32_t UserTimeToLiveTicks(const messenger::MessengerSettingsRecord& settings) {
    // Example: a stored 45 seconds gives 90 ticks, and a stored 0 is raised to 10, giving 20.
    return 2 * std::clamp<int32_t>(settings.InactiveTimeout, 10, 600);
}

}  // namespace fernwhit
