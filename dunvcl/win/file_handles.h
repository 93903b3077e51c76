// Small tools over opened files: an owning handle, what a handle is (its identity), an
// open bound to the folder behind a held folder handle, and a copy between handles.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace dunvcl {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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

// Which file a handle reaches, whatever name led to it.
struct FileIdentity {
    DWORD volume = 0, high = 0, low = 0;
    bool operator==(const FileIdentity& o) const { return volume == o.volume && high == o.high && low == o.low; }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};
std::optional<FileIdentity> IdentityOf(HANDLE h);
// The identity of what `path` opens now; nothing when it does not open.
std::optional<FileIdentity> IdentityAt(const std::string& path);

// Opens `name` inside the folder `folder` is a handle of: the folder it really is, whatever
// its path now leads to. Null when it does not open (or the system has no such call).
FileHandle OpenInFolder(HANDLE folder, const std::string& name, DWORD access);
// A handle of a folder, for OpenInFolder.
FileHandle OpenFolder(const std::string& folder);

// The data of `from`, from its start, into `to`; false when any read or write failed.
bool PumpData(HANDLE from, HANDLE to);

}  // namespace dunvcl
