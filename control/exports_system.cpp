// Exports of the system information, shutdown, lock and local-user helpers.
#define CONTROL_BUILDING_DLL
#include "control/control_api.h"

#include "core/lp_text.h"
#include "export_guard.h"

using namespace control;

// Placeholders: each answers its failure value until the system helpers are in.

CtlBool __stdcall ctl_ShutDown(int, unsigned char, CtlLp, CtlLp) { return 0; }
CtlBool __stdcall ctl_GrantShutdownAccess() { return 0; }
void __stdcall ctl_LockComputer() {}
void __stdcall ctl_CurUserName(CtlOut out, CtlLp) { ClearOut(out); }
CtlBool __stdcall ctl_GetLocalUserList(char*) { return 0; }
CtlBool __stdcall ctl_isAdmin() { return 0; }
void __stdcall ctl_SpeakerBeep(uint16_t, int32_t) {}
void __stdcall ctl_RestoreWindow(HWND) {}
void __stdcall ctl_GetHddDrives(CtlOut out) { ClearOut(out); }
void __stdcall ctl_GetFloppyDrives(CtlOut out) { ClearOut(out); }
void __stdcall ctl_GetCDDrives(CtlOut out) { ClearOut(out); }
void __stdcall ctl_GetNetDrives(CtlOut out) { ClearOut(out); }
int32_t __stdcall ctl_GetWinVer() { return -1; }
int32_t __stdcall ctl_GetProcNum() { return 0; }
void __stdcall ctl_GetProcLevel(CtlOut out) { ClearOut(out); }
int32_t __stdcall ctl_GetCPUClock() { return 0; }
void __stdcall ctl_GetCPUType(CtlOut out) { ClearOut(out); }
int32_t __stdcall ctl_GetPhysMem() { return 0; }
int64_t __stdcall ctl_GetFreeSpace(CtlLp) { return 0; }
int64_t __stdcall ctl_GetTotalSpace(CtlLp) { return 0; }
