// The scheduling agent.
#include "control/control.hpp"

#include <windows.h>

namespace {

LRESULT CALLBACK AgentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ctl_CloseKey();  // binds control.dll at load
    if (FindWindowA("TQVAgent", " Bellomiron - Agent ") != nullptr) return 0;  // one agent per session
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = AgentWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "TQVAgent";
    if (!RegisterClassA(&windowClass)) return 1;
    if (CreateWindowA("TQVAgent", " Bellomiron - Agent ", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance,
                      nullptr) == nullptr)
        return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
