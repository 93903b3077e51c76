// The least of applying options that the core needs when the options area is not built
// into the program: the stored record read into ProgramOptions, folders resolved.
#pragma once

#include <string>

namespace pell {

void ApplyStoredOptions();
// The current-user task folder written into the stored options record.
void StoreUserTaskFolder(const std::string& folder);
// The running program's folder, with '\'.
std::string OwnFolder();

}  // namespace pell
