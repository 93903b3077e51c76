// The shown top-level windows of one program, looked at from outside: its main window,
// a dialog box ("#32770") or a message box it put up.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

namespace testing_support {

struct ProcessWindowSearch {
    DWORD process;
    const char* className;
    std::vector<HWND> found;
};

inline BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ProcessWindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (owner == search->process && IsWindowVisible(window) && std::strcmp(name, search->className) == 0)
        search->found.push_back(window);
    return TRUE;
}

// The shown top-level windows of the process with this class, the frontmost first.
inline std::vector<HWND> VisibleWindowsOf(DWORD process, const char* className) {
    ProcessWindowSearch search{process, className, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The frontmost of them, else null.
inline HWND VisibleWindowOf(DWORD process, const char* className) {
    const std::vector<HWND> found = VisibleWindowsOf(process, className);
    return found.empty() ? nullptr : found.front();
}

}  // namespace testing_support
