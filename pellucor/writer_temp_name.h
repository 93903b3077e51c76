// Names of the task writer's temporary files. The name carries the writing process's id,
// so that a later start can tell a file whose writer still runs from one left behind by
// a writer that died mid-save. Platform-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pell {

// The search pattern that finds every candidate in a folder.
constexpr const char* kWriterTempPattern = "tsk*.tmp";

// "tsk" + the process id in 8 hex digits + "-" + the attempt in hex + ".tmp".
std::string WriterTempName(uint32_t processId, uint32_t attempt);

struct WriterTempOwner {
    // The writer's process id; absent in the form older writers used ("tsk" + 1 to 4
    // hex digits + ".tmp", as GetTempFileName makes them), which names no owner.
    std::optional<uint32_t> processId;
};

// The owner told by a file name (any letter case), or nothing when the name is not one
// of the writer's temporary files.
std::optional<WriterTempOwner> WriterTempOwnerOf(std::string_view fileName);

}  // namespace pell
