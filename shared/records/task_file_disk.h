// Reading a task file from disk (Windows only): the file is opened sharing read and
// write, read whole, and decoded by the shared reader.
#pragma once

#include "records/task_file.h"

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

}  // namespace rec
