// Mouse and keyboard input as the user gives it, for tests that drive the real programs
// from another process: the clicks and keys go through the system's input queue.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace real_input {

// A mouse event at a screen point, in the absolute units SendInput takes (rounded up, so
// that the system's rounding down lands on the very pixel).
inline INPUT MouseAt(POINT point, DWORD flags) {
    const LONGLONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONGLONG height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(((static_cast<LONGLONG>(point.x) << 16) + width - 1) / width);
    input.mi.dy = static_cast<LONG>(((static_cast<LONGLONG>(point.y) << 16) + height - 1) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// A press and release of a mouse button at a screen point. Every event carries the place:
// a button event without it is taken wherever the pointer is when it arrives, and on a
// busy machine a pointer move still on its way can have put it somewhere else.
inline void ButtonAt(POINT point, DWORD down, DWORD up) {
    INPUT move = MouseAt(point, 0);
    SendInput(1, &move, sizeof(INPUT));
    for (int waited = 0; waited < 1000; waited += 10) {
        POINT at = {};
        GetCursorPos(&at);
        if (at.x == point.x && at.y == point.y) break;
        Sleep(10);
    }
    INPUT buttons[2] = {MouseAt(point, down), MouseAt(point, up)};
    SendInput(2, buttons, sizeof(INPUT));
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
inline void Press(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline void Press(std::initializer_list<WORD> keys) { Press(std::vector<WORD>(keys)); }

// True once the program of `window` (a popup menu, say) is in the foreground. Typed keys
// go to the foreground thread, and Wine makes a switch known a moment after the program
// asked for it.
inline bool WaitForForegroundOf(HWND window, DWORD milliseconds = 5000) {
    DWORD program = 0;
    GetWindowThreadProcessId(window, &program);
    for (DWORD waited = 0;; waited += 20) {
        DWORD foreground = 0;
        GetWindowThreadProcessId(GetForegroundWindow(), &foreground);
        if (foreground == program) return true;
        if (waited > milliseconds) return false;
        Sleep(20);
    }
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
