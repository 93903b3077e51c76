// Functions an older Windows may lack, bound at run time.
#pragma once

#include <windows.h>

namespace dunvcl {

template <class Fn>
Fn BindProc(const char* module, const char* name) {
    HMODULE handle = GetModuleHandleA(module);
    if (handle == nullptr) handle = LoadLibraryA(module);
    if (handle == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(handle, name)));
}

}  // namespace dunvcl
