// Task files, the task index key and a stand-in for the main program's window, for the
// task store's tests under Wine.
#pragma once

#include "records/task_file.h"
#include "test_support.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace agent_test {

// Writes folder + name + ".tsk" as the main program would; `setup` adjusts the file.
bool WriteTask(const std::string& folder, const std::string& name, int32_t kind = rec::KindMessage,
               const std::function<void(rec::TaskFile&)>& setup = nullptr);

// The task index key, emptied before and after each test.
class TaskIndexKey {
public:
    TaskIndexKey();
    ~TaskIndexKey();
    static void Clear();
    static void Set(const std::string& name, const std::string& data);
    static std::optional<std::string> Get(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace agent_test
