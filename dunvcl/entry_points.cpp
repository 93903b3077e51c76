// Entry points of the disk-cleaner plug-in.
#include "control/control.hpp"

#include <windows.h>

#include <cstdint>

extern "C" int32_t __stdcall dunvcl_StartTask(const char* text, const void* record, int32_t size) {
    ctl_CloseKey();  // binds control.dll at load
    return -1;
}

extern "C" int32_t __stdcall dunvcl_MainProc() { return 0; }
