// Task names: they become file names in the task folder and value names of the task
// index, so a name is checked before any file is touched. Platform-free.
#pragma once

#include "records/task_name_case.h"

#include <string>
#include <string_view>

namespace pell {

constexpr std::size_t kMaxTaskNameLength = 50;

// 1 to 50 characters, no control character and none of \ / : * ? " < > |, no blank
// or dot at either end, not one of the system's device names.
bool IsValidTaskName(std::string_view name);

// Task names compare as the file system and the task index do: ignoring letter case.
using rec::SameTaskName;

// "folder\name.tsk" -> "name", when the file name ends in ".tsk" in any letter case.
std::string TaskNameOfFile(std::string_view fileName);

}  // namespace pell
