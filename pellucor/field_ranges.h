// The ranges of the numbers a user types into the program's boxes, and the texts that
// say which box holds a value that does not fit. Platform-free.
#pragma once

#include "records/task_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pell {

// "%1": enter a whole number from %2 to %3 / "%1": at most %2 characters.
constexpr int32_t kMsgOutOfRange = 4540;
constexpr int32_t kMsgTooLong = 4541;

// "%1", "%2", ... of a message replaced by the values in order.
std::string FillIn(std::string_view pattern, const std::vector<std::string>& values);

struct FieldRange {
    std::string field;
    int32_t low = 0;
    int32_t high = 0;
};
std::string OutOfRangeText(std::string_view pattern, const FieldRange& range);

// The first number of a task that lies outside what its box offers and the agent
// expects (times of day, counts, minutes); none when every number fits. The task
// writer refuses such a task rather than store a schedule that would never run.
std::optional<FieldRange> FirstFieldOutOfRange(const rec::TaskFile& file);

}  // namespace pell
