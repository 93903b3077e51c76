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
    uint64_t size = 0;
    FileTime64 created = 0, written = 0, accessed = 0;
};

class FileReader {
public:
    virtual ~FileReader() = default;
    // Bytes read, 0 at the end, negative on a read error.
    virtual long Read(uint8_t* buffer, std::size_t size) = 0;
};

class DirSource {
public:
    virtual ~DirSource() = default;
    // Hands every entry of the folder (path ends with "\") to `visit` until it answers
    // false; false when the folder cannot be listed.
    virtual bool List(const std::string& folder, const std::function<bool(const FileEntry&)>& visit) = 0;
    virtual std::unique_ptr<FileReader> OpenRead(const std::string& path) = 0;
};

enum class PathKind { Missing, File, Folder, LinkFolder };

// Questions about paths that only the platform can answer.
class PathProbe {
public:
    virtual ~PathProbe() = default;
    // The absolute, canonical form of a path (separators, "." and "..", long names), or
    // nothing when the platform cannot form one.
    virtual std::optional<std::string> FullPath(const std::string& path) = 0;
    virtual PathKind Kind(const std::string& path) = 0;
};

}  // namespace dunvcl
