// Search options from a cleaning task record: every text field read inside its bounds,
// every coded field checked, so a damaged record finds less rather than more.
#pragma once

#include "core/search_options.h"
#include "records/cleaner_task_record.h"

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

SearchOptions OptionsFromRecord(const rec::CleanerTaskRecord& record, std::string_view skipText,
                                const OptionsEnvironment& env);

}  // namespace dunvcl
