/*
 * Gives a command-mode run a single task-bar button. A zero-sized popup window carries the run's
 * title and the program icon. Every created form except the main one loses its own task-bar button
 * and is owned by that window. The title window is made once and reused. Its procedure passes
 * activation and closing on to the dialog last active under it, so clicking or closing the button
 * acts on whichever dialog is on screen.
 */
#include "app_title.h"

#include "app_state.h"
#include "forms.h"
#include "resource.h"

#include <windows.h>

namespace pell {
namespace {

constexpr char kTitleClass[] = "TQVTitle";

// Stays nullptr until the first successful creation; if creation fails, the next call tries again.
HWND g_titleWindow = nullptr;

// The button's window has no face of its own: whatever activates it (the task-bar button)
// activates the dialog last used.
LRESULT CALLBACK TitleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            // GetLastActivePopup returns the window itself when none of its owned popups was
            // active, hence the comparison.
            HWND popup = GetLastActivePopup(window);
            if (popup != window && IsWindowVisible(popup) && IsWindowEnabled(popup)) SetActiveWindow(popup);
        }
        return 0;
    case WM_CLOSE: {
        HWND popup = GetLastActivePopup(window);
        // Only an owned dialog is asked to close; the title window swallows WM_CLOSE and stays.
        if (popup != window) PostMessageA(popup, WM_CLOSE, 0, 0);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND TitleWindow() {
    if (g_titleWindow != nullptr) return g_titleWindow;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = TitleWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN));
    // Falls back to the system icon when the executable has no IDI_MAIN resource.
    if (windowClass.hIcon == nullptr) windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = kTitleClass;
    RegisterClassExA(&windowClass);
    // No size: only its task-bar button is seen.
    g_titleWindow = CreateWindowExA(WS_EX_APPWINDOW, kTitleClass, "", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                                    GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                    nullptr, nullptr, instance, nullptr);
    return g_titleWindow;
}

}  // namespace

void ShowAppTitle(const std::string& title) {
    TheApp().title = title;
    HWND window = TitleWindow();
    if (window == nullptr) return;
    SetWindowTextA(window, title.c_str());
    // The main form is skipped so it keeps its own button, and forms never created are nullptr and
    // skipped too. Clearing WS_EX_APPWINDOW and setting the owner together move each dialog's
    // button onto the title window.
    for (int id = 0; id < static_cast<int>(FormId::Count); ++id) {
        HWND form = Form(static_cast<FormId>(id));
        if (form == nullptr || static_cast<FormId>(id) == FormId::Main) continue;
        SetWindowLongPtrA(form, GWL_EXSTYLE, GetWindowLongPtrA(form, GWL_EXSTYLE) & ~WS_EX_APPWINDOW);
        SetWindowLongPtrA(form, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(window));
    }
    // SW_SHOWNOACTIVATE puts the button on the task bar without taking activation from a dialog.
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

}  // namespace pell
