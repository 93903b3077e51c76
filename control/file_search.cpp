/*
 * Walks a FindFirstFileA/FindNextFileA search, skipping entries whose attributes are excluded, and
 * provides a separate folder-existence test by attributes.
 */
#include "file_search.h"

namespace control {

FileSearch::FileSearch(const std::string& pattern, uint32_t attributes)
    : excluded_(~attributes & (kAttrHidden | kAttrSystem | kAttrVolume | kAttrFolder)) {
    if (pattern.empty() || pattern.size() >= MAX_PATH) return;
    handle_ = FindFirstFileA(pattern.c_str(), &entry_);
    found_ = handle_ != INVALID_HANDLE_VALUE && SkipExcluded();
}

FileSearch::~FileSearch() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
}

bool FileSearch::Next() {
    // Once a step fails, found_ stays false, so later calls never touch the handle again.
    found_ = found_ && FindNextFileA(handle_, &entry_) && SkipExcluded();
    return found_;
}

bool FileSearch::SkipExcluded() {
    while ((entry_.dwFileAttributes & excluded_) != 0) {
        if (!FindNextFileA(handle_, &entry_)) return false;
    }
    return true;
}

bool FolderExists(const std::string& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace control
