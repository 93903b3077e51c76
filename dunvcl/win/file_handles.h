// Small tools over opened files: an owning handle and a copy between handles.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace dunvcl {

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~FileHandle() { Reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    explicit operator bool() const { return h_ != nullptr; }
    HANDLE get() const { return h_; }
    void Reset() {
        if (h_ != nullptr) CloseHandle(h_);
        h_ = nullptr;
    }

private:
    HANDLE h_ = nullptr;
};

// The identity (see IdentityOf) of what `path` opens now, the name itself where the
// system can tell a link from its target; nothing when it does not open.
std::optional<uint64_t> IdentityAt(const std::string& path);

// The data of `from`, from its start, into `to`; false when any read or write failed.
bool PumpData(HANDLE from, HANDLE to);

}  // namespace dunvcl
