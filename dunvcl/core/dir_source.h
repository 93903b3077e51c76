// What the search needs from the file system: folder listings and file contents.
#pragma once

#include "core/filters.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dunvcl {

struct FileEntry {
    std::string name;
    uint32_t attributes = 0;
    uint32_t reparseTag = 0;  // what kind of reparse point, when the attributes say it is one
    uint64_t size = 0;
    FileTime64 created = 0, written = 0, accessed = 0;
};

class FileReader {
public:
    virtual ~FileReader() = default;
    // Bytes read, 0 at the end, negative on a read error.
    virtual long Read(uint8_t* buffer, std::size_t size) = 0;
    // Where the opened file really is, after any link on the way; nothing when the
    // platform cannot tell.
    virtual std::optional<std::string> RealPath() = 0;
};

class DirSource {
public:
    virtual ~DirSource() = default;
    // Hands every entry of the folder (path ends with "\") to `visit` until it answers
    // false; false when the folder cannot be listed.
    virtual bool List(const std::string& folder, const std::function<bool(const FileEntry&)>& visit) = 0;
    virtual std::unique_ptr<FileReader> OpenRead(const std::string& path) = 0;
    // Takes hold of a root (canonical, with its "") before anything below it is listed,
    // so that every listing and read below reaches the folder the root named then; false
    // when it cannot be held.
    virtual bool HoldRoot(const std::string& root) { return true; }
    // Where a held root really lies, every link followed, with its ""; nothing when the
    // source cannot tell (the path is then asked of the platform).
    virtual std::optional<std::string> RealRoot(const std::string& root) { return std::nullopt; }
};

enum class PathKind { Missing, File, Folder, LinkFolder, LinkFile };

// Reparse tags of the links that lead elsewhere (a file or folder symbolic link, a junction).
constexpr uint32_t kReparseTagSymlink = 0xA000000C;
constexpr uint32_t kReparseTagMountPoint = 0xA0000003;
inline bool IsLinkEntry(uint32_t attributes, uint32_t reparseTag) {
    return (attributes & 0x400) != 0 && (reparseTag == kReparseTagSymlink || reparseTag == kReparseTagMountPoint);
}

// Questions about paths that only the platform can answer.
class PathProbe {
public:
    virtual ~PathProbe() = default;
    // The absolute, canonical form of a path (separators, "." and "..", long names), or
    // nothing when the platform cannot form one.
    virtual std::optional<std::string> FullPath(const std::string& path) = 0;
    virtual PathKind Kind(const std::string& path) = 0;
    // Where an existing file or folder really is, every link on the way followed, in the
    // same canonical form as FullPath; nothing when it cannot be opened. Where the
    // platform cannot tell, the path itself.
    virtual std::optional<std::string> RealPath(const std::string& path) = 0;
};

}  // namespace dunvcl
