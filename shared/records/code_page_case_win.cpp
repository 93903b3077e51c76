// The system's own rule, for the code page it runs in.
#include "records/task_name_case.h"

#include <windows.h>

namespace rec {

std::string LowerCodePage(std::string_view text) {
    std::string lower(text);
    if (!lower.empty()) CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
}

}  // namespace rec
