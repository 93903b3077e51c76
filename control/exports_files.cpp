// Exports of the file and folder helpers.
#define CONTROL_BUILDING_DLL
#include "control/control_api.h"

#include "core/lp_text.h"
#include "export_guard.h"

using namespace control;

// Placeholders: each answers its failure value until the file helpers are in.

void __stdcall ctl_ExtractFilePath(CtlOut out, CtlLp) { ClearOut(out); }
void __stdcall ctl_ExtractFileName(CtlOut out, CtlLp) { ClearOut(out); }
void __stdcall ctl_ExtractFileExt(CtlOut out, CtlLp) { ClearOut(out); }
void __stdcall ctl_ShortToLongPath(CtlOut out, CtlLp) { ClearOut(out); }
CtlBool __stdcall ctl_FileExists(const char*) { return 0; }
int32_t __stdcall ctl_GetFileSize(const char*) { return -1; }
int32_t __stdcall ctl_GetLastFileDate(const char*) { return -1; }
int32_t __stdcall ctl_FileAge(const char*) { return -1; }
void __stdcall ctl_FileAttr(CtlOut out, const char*) { ClearOut(out); }
int32_t __stdcall ctl_FilesInDir(const char*, CtlLp, char*, int32_t) { return -1; }
int32_t __stdcall ctl_FilesInDir2(CtlLp, char*, int32_t) { return -1; }
CtlBool __stdcall ctl_GetAllDir(const char*, char*) { return 0; }
CtlBool __stdcall ctl_MakeDir(const char*) { return 0; }
int32_t __stdcall ctl_ExecuteFile(const char*, const char*, const char*, int32_t) { return 0; }
const char* __stdcall ctl_BrowseDialog(const char*, int32_t, HWND) { return ""; }
void __stdcall ctl_GetDir(int32_t) {}
