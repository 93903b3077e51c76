// Native builds have no code page of their own; they take the one the Windows programs
// are tested in.
#include "records/task_name_case.h"

namespace rec {

std::string LowerCodePage(std::string_view text) { return LowerCodePage1252(text); }

}  // namespace rec
