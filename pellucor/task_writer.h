// Writing a task from the wizard pages into its task file.
#pragma once

#include "app_state.h"

#include <string>

namespace pell {

// Writes the draft into the personal or the common task folder. In edit mode the file
// at editPath is the one replaced (renaming removes it once the new file is complete,
// and the task keeps its enabled flag and last-run text). Every refusal says why and
// leaves files and index as they were. True when the file was written.
bool PutTask(const TaskDraft& draft, bool editMode, const std::string& editPath);

}  // namespace pell
