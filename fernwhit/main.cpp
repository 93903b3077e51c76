// Fernwhit, the LAN messenger.
#include "control/control.hpp"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ctl_CloseKey();  // binds control.dll at load
    return 0;
}
