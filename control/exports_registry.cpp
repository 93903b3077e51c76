// Exports of the registry wrapper.
#define CONTROL_BUILDING_DLL
#include "control/control_api.h"

#include "core/lp_text.h"
#include "export_guard.h"
#include "registry.h"

using namespace control;
namespace reg = control::registry;

// Only the low byte of canCreate counts, and only 1 allows creation: 257 allows it, 2 does not.
CtlBool __stdcall ctl_OpenKey(HKEY root, const char* path, DWORD access, int canCreate) {
    return Guarded<CtlBool>(0, [&] { return reg::OpenKey(root, path, access, (canCreate & 0xFF) == 1) ? 1 : 0; });
}

CtlBool __stdcall ctl_CreateKey(HKEY root, const char* path) {
    return Guarded<CtlBool>(0, [&] { return reg::CreateKey(root, path) ? 1 : 0; });
}

// The value calls below take only a name and work on the wrapper's current key; this call sets
// that key directly.
void __stdcall ctl_SetCurrentKey(HKEY key) { reg::SetCurrentKey(key); }

void __stdcall ctl_CloseKey() { reg::CloseKey(); }

CtlBool __stdcall ctl_DeleteKey(const char* path) {
    return Guarded<CtlBool>(0, [&] { return reg::DeleteKey(path) ? 1 : 0; });
}

CtlBool __stdcall ctl_KeyExists(const char* path) {
    return Guarded<CtlBool>(0, [&] { return reg::KeyExists(path) ? 1 : 0; });
}

CtlBool __stdcall ctl_ValueExists(const char* name) {
    return Guarded<CtlBool>(0, [&] { return reg::ValueExists(name) ? 1 : 0; });
}

// A throw gives -1; otherwise the wrapper's size is cast to 32 bits.
int32_t __stdcall ctl_GetValueSize(const char* name) {
    return Guarded<int32_t>(-1, [&] { return static_cast<int32_t>(reg::GetValueSize(name)); });
}

// The output is cleared before the read, so a throw leaves empty text.
void __stdcall ctl_ReadString(CtlOut out, const char* name) {
    ClearOut(out);
    GuardedVoid([&] { ToOut(out, reg::ReadString(name)); });
}

// A throw reads as 0, so a stored 0 and a failure look the same to the caller.
int32_t __stdcall ctl_ReadInteger(const char* name) {
    return Guarded<int32_t>(0, [&] { return static_cast<int32_t>(reg::ReadInteger(name)); });
}

// Any nonzero stored integer reads as true.
CtlBool __stdcall ctl_ReadBool(const char* name) {
    return Guarded<CtlBool>(0, [&] { return reg::ReadInteger(name) != 0 ? 1 : 0; });
}

// Gives the wrapper's byte count, or 0 when it throws.
int32_t __stdcall ctl_ReadBinary(const char* name, void* buffer, int32_t bufferSize) {
    return Guarded<int32_t>(0, [&] { return static_cast<int32_t>(reg::ReadBinary(name, buffer, bufferSize)); });
}

void __stdcall ctl_GetValueNames(char* list, int32_t maxLength) {
    GuardedVoid([&] { reg::GetValueNames(list, maxLength); });
}

void __stdcall ctl_WriteString(const char* name, const char* value) {
    GuardedVoid([&] { reg::WriteString(name, value); });
}

void __stdcall ctl_WriteInteger(const char* name, int32_t value) {
    GuardedVoid([&] { reg::WriteInteger(name, value); });
}

// Only the low byte is stored: 256 writes 0 and 257 writes 1.
void __stdcall ctl_WriteBool(const char* name, int value) {
    GuardedVoid([&] { reg::WriteInteger(name, value & 0xFF); });
}

void __stdcall ctl_WriteBinary(const char* name, const void* buffer, int32_t size) {
    GuardedVoid([&] { reg::WriteBinary(name, buffer, size); });
}

CtlBool __stdcall ctl_DeleteValue(const char* name) {
    return Guarded<CtlBool>(0, [&] { return reg::DeleteValue(name) ? 1 : 0; });
}
