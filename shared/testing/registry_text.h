// Reads a string value of the test prefix's real registry, whole up to 1,023 bytes;
// `missing` stands for a key or value that is not there.
#pragma once

#include <windows.h>

#include <string>

namespace testing_support {

inline std::string RegistryText(HKEY root, const char* key, const char* name, const std::string& missing = {}) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return missing;
    char data[1024] = {};
    DWORD size = sizeof data - 1;
    const LONG result = RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? std::string(data) : missing;
}

}  // namespace testing_support
