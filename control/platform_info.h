// What the running system says about itself, and its code page's text rules.
#pragma once

#include <string>
#include <string_view>

namespace control {

struct SystemVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned platform = 0;
};

SystemVersion QuerySystemVersion();
bool IsNtPlatform();

// The ANSI code page's lead-byte test and lower-casing.
bool AnsiLeadByte(unsigned char c);
std::string AnsiLower(std::string_view text);

}  // namespace control
