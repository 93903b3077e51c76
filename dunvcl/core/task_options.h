// Search options from a cleaning task record: every text field read inside its bounds,
// every coded field checked, so a damaged record finds less rather than more.
#pragma once

#include "core/search_options.h"
#include "core/task_record.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dunvcl {

struct OptionsEnvironment {
    const FoldTable& fold;
    JunkMasks junkMasks = DefaultJunkMasks();
    std::vector<std::string> fixedSkip;  // entries no record can remove
    // Turns a local wall-clock time into the file system's time.
    std::function<FileTime64(FileTime64)> localToUtc = [](FileTime64 t) { return t; };
};

// The text of a char[N] field: up to its first NUL, never past N - 1 characters.
std::string FieldText(const char* field, std::size_t size);

SearchOptions OptionsFromRecord(const CleanerTaskRecord& record, std::string_view skipText,
                                const OptionsEnvironment& env);

}  // namespace dunvcl
