// The agent's notification icon and tray menu on Wine's desktop, as a user reaches them.
#pragma once

#include "agent_profile.h"

#include "testing/real_input.h"

#include <windows.h>

namespace agent_e2e {

// The tray menu's popup window while it is shown, else null.
inline HWND VisibleMenu() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

inline HWND VisibleWindow(const char* className) {
    HWND window = FindWindowA(className, nullptr);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

// The agent's icon: the only one, at the taskbar's right end.
inline bool TrayIconPoint(POINT& point) {
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    if (tray == nullptr) return false;
    RECT r = {};
    GetWindowRect(tray, &r);
    point = {r.right - 10, (r.top + r.bottom) / 2};
    return true;
}

// A right click on the agent's icon; true once its menu shows.
inline bool OpenTrayMenu() {
    POINT icon = {};
    if (!TrayIconPoint(icon)) return false;
    real_input::RightClickAt(icon);
    return WaitUntil([] { return VisibleMenu() != nullptr; }) && real_input::WaitForForegroundOf(VisibleMenu());
}

}  // namespace agent_e2e
