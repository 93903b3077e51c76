// The library's file search: one open find handle, entries whose attributes fall in the
// exclusion mask passed over.
#pragma once

#include "core/file_facts.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace control {

class FileSearch {
public:
    FileSearch(const std::string& pattern, uint32_t attributes = kAttrAnyFile);
    ~FileSearch();
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    bool Found() const { return found_; }
    const WIN32_FIND_DATAA& Entry() const { return entry_; }
    bool IsFolder() const { return (entry_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // Moves to the next matching entry; false when there is none.
    bool Next();

private:
    bool SkipExcluded();

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    uint32_t excluded_;
    WIN32_FIND_DATAA entry_ = {};
    bool found_ = false;
};

// Whether a folder (not a file) of that name exists.
bool FolderExists(const std::string& path);

}  // namespace control
