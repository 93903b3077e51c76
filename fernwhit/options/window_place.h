// Where the messenger window opens: the stored rectangle, made to fit the screen.
#pragma once

#include "messenger/settings_record.h"

namespace fernwhit {

struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

constexpr int kMinWindowWidth = 400;
constexpr int kMinWindowHeight = 350;

// Too small a stored window grows to 400 x 350 and is centred; an edge off the screen
// centres that direction at the minimum size.
WindowPlace PlaceFromSettings(const messenger::MessengerSettingsRecord& settings, int screenWidth,
                              int screenHeight);

void StorePlace(const WindowPlace& place, messenger::MessengerSettingsRecord& settings);

}  // namespace fernwhit
