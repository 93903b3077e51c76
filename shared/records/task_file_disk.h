// Reading a task file from disk (Windows only): the file is opened sharing read and
// write, read whole, and decoded by the shared reader.
#pragma once

#include "records/task_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace rec {

enum class TaskFileLoad {
    Loaded,
    Missing,     // no such file: callers say nothing
    CannotOpen,  // exists but cannot be opened or read
    Invalid,     // read, but not a sound task file (see decode.fault)
};

struct TaskFileLoadResult {
    TaskFileLoad status = TaskFileLoad::Missing;
    TaskFileDecode decode;
};

TaskFileLoadResult LoadTaskFile(const char* path);

// Whether the file of a task is gone from every one of the task folders (each with its
// trailing backslash; an empty one is skipped): each folder is there and answers "not
// found" for the file. A folder that is away (a drive or share not there, a folder gone)
// or a file that cannot be looked at just now counts as holding it, so the task index
// never drops a value on a passing failure.
bool TaskFileGone(const std::vector<std::string>& folders, std::string_view taskName);

}  // namespace rec
