// The memory of a Unix process as Wine runs it (a Windows process reports none of another
// process's under Wine): its anonymous resident memory, read from /proc.
#pragma once

#include "testing/file_text.h"

#include <cstdlib>
#include <string>

namespace testing_support {

// Megabytes of anonymous resident memory of the process with this Unix id; 0 when gone.
inline double AnonymousMegabytes(const std::string& pid) {
    const std::string status = FileText("Z:\\proc\\" + pid + "\\status");
    const std::size_t at = status.find("RssAnon:");
    if (at == std::string::npos) return 0;
    return std::strtod(status.c_str() + at + 8, nullptr) / 1024.0;
}

}  // namespace testing_support
