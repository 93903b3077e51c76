/*
 * Fits the stored window rectangle to the screen (PlaceFromSettings) and writes a placed rectangle
 * back into the record (StorePlace).
 */
#include "options/window_place.h"

#include <cstdint>

namespace fernwhit {
namespace {

// Stored values come from the registry: add in 64 bits so no sum overflows.
bool PassesEnd(int start, int length, int screen) {
    return static_cast<int64_t>(start) + length > screen;
}

}  // namespace

WindowPlace PlaceFromSettings(const messenger::MessengerSettingsRecord& s, int screenWidth, int screenHeight) {
    WindowPlace p{s.WindowLeft, s.WindowTop, s.WindowWidth, s.WindowHeight};
    if (p.height < kMinWindowHeight) {
        p.height = kMinWindowHeight;
        // Setting both corners to -1 makes both checks below recentre the window, so the width is
        // also reset to its minimum.
        p.left = p.top = -1;
    }
    if (p.width < kMinWindowWidth) {
        p.width = kMinWindowWidth;
        p.left = p.top = -1;
    }
    // Example on a 1024 x 768 screen with stored 100, 100, 500, 200: the height becomes 350 and
    // the corners -1, so top = (768 - 350) / 2 = 209, then width = 400 and left = (1024 - 400) / 2
    // = 312.
    if (p.top < 0 || PassesEnd(p.top, p.height, screenHeight)) {
        p.height = kMinWindowHeight;
        p.top = (screenHeight - kMinWindowHeight) / 2;
    }
    if (p.left < 0 || PassesEnd(p.left, p.width, screenWidth)) {
        p.width = kMinWindowWidth;
        p.left = (screenWidth - kMinWindowWidth) / 2;
    }
    return p;
}

void StorePlace(const WindowPlace& place, messenger::MessengerSettingsRecord& s) {
    s.WindowLeft = place.left;
    s.WindowTop = place.top;
    s.WindowWidth = place.width;
    s.WindowHeight = place.height;
}

}  // namespace fernwhit
