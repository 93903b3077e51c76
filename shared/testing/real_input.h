// Mouse and keyboard input as the user gives it, for tests that drive the real programs
// from another process: the clicks and keys go through the system's input queue.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace real_input {

// A press and release of a mouse button at a screen point.
inline void ButtonAt(POINT point, DWORD down, DWORD up) {
    SetCursorPos(point.x, point.y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = down;
    inputs[1].mi.dwFlags = up;
    SendInput(2, inputs, sizeof(INPUT));
}

// A left click at a screen point.
inline void ClickAt(POINT point) { ButtonAt(point, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }

// A right click at a screen point (a notification icon's menu opens on it).
inline void RightClickAt(POINT point) { ButtonAt(point, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }

// A left click at a point of a window given from its left and top edges, in pixels;
// negative values count from its right and bottom edges.
inline void ClickIn(HWND window, int x, int y) {
    RECT rect;
    GetWindowRect(window, &rect);
    ClickAt({x >= 0 ? rect.left + x : rect.right + x, y >= 0 ? rect.top + y : rect.bottom + y});
}

inline void ClickCentre(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// The keys pressed in order and released in reverse order (a chord such as Alt+F4).
inline void Press(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Alt+F4 on a window brought to the front, as the user closes it from the keyboard.
inline bool CloseWithAltF4(HWND window) {
    SetForegroundWindow(window);
    for (int waited = 0; GetForegroundWindow() != window; waited += 20) {
        if (waited > 3000) return false;
        Sleep(20);
    }
    Press({VK_MENU, VK_F4});
    return true;
}

// The point of a window's caption close button, found by the window's own hit test.
inline bool CloseButtonOf(HWND window, POINT& point) {
    RECT frame;
    GetWindowRect(window, &frame);
    for (int y = frame.top; y < frame.top + 40; ++y) {
        for (int x = frame.right - 1; x > frame.right - 60; --x) {
            if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTCLOSE) continue;
            point = {x - 3, y + 3};
            return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) == HTCLOSE;
        }
    }
    return false;
}

// A control anywhere inside a window, pages included, found by its id.
struct DescendantSearch {
    int id;
    HWND found;
    static BOOL CALLBACK Match(HWND child, LPARAM data) {
        auto* search = reinterpret_cast<DescendantSearch*>(data);
        if (GetDlgCtrlID(child) != search->id) return TRUE;
        search->found = child;
        return FALSE;
    }
};

inline HWND Descendant(HWND parent, int id) {
    DescendantSearch search{id, nullptr};
    EnumChildWindows(parent, DescendantSearch::Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace real_input
