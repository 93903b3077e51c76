// Functions that some Windows versions lack are looked up when they are used, so that
// control.dll still loads where they are missing.
#pragma once

#include <windows.h>

namespace control {

template <class Fn>
Fn ProcIn(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A library loaded for the length of one call.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* name) : module_(LoadLibraryA(name)) {}
    ~LoadedLibrary() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    template <class Fn>
    Fn Proc(const char* name) const {
        return ProcIn<Fn>(module_, name);
    }

private:
    HMODULE module_;
};

}  // namespace control
