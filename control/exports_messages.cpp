// Exports of the message texts and language lookup.
#define CONTROL_BUILDING_DLL
#include "control/control_api.h"

#include "core/lp_text.h"
#include "export_guard.h"

using namespace control;

// Placeholders: each answers the empty text until the message tables are in.

void __stdcall ctl_GetMessage(CtlOut out, int32_t, int32_t, CtlLp, const char*) { ClearOut(out); }
void __stdcall ctl_SearchLngCapt(CtlOut out, CtlLp, int32_t, const char*, int32_t) { ClearOut(out); }
void __stdcall ctl_LoadLanguage(CtlLp, char*, int32_t) {}
void __stdcall ctl_GetDayWeek(CtlOut out, int32_t, int32_t, CtlLp, const char*) { ClearOut(out); }
void __stdcall ctl_GetMonth(CtlOut out, int32_t, int32_t, CtlLp, const char*) { ClearOut(out); }
void __stdcall ctl_GetNewMode(CtlOut out, CtlLp, CtlLp, int32_t, const char*) { ClearOut(out); }
