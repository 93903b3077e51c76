// Reads a whole file for a test or a benchmark; empty when it cannot be opened. Others
// may go on writing it meanwhile (a log, a /proc file).
#pragma once

#include <windows.h>

#include <string>

namespace testing_support {

inline std::string FileText(const std::string& path) {
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

}  // namespace testing_support
