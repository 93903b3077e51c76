/*
 * Asks GetVersionExA for the version numbers and platform, giving all zeros when the call fails.
 * It also wraps the ANSI code page's lead-byte test, and lower-cases a copy of the text in place.
 */
#include "platform_info.h"

#include "core/system_facts.h"

#include <windows.h>

namespace control {

SystemVersion QuerySystemVersion() {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return {};
    return {info.dwMajorVersion, info.dwMinorVersion, info.dwPlatformId};
}

bool IsNtPlatform() { return QuerySystemVersion().platform == kPlatformNt; }

bool AnsiLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != FALSE; }

std::string AnsiLower(std::string_view text) {
    std::string lower(text);
    if (!lower.empty()) CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
}

}  // namespace control
