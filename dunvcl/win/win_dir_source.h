// The folder listings, file reads and path questions of the search, from the file system.
#pragma once

#include "core/dir_source.h"

#include <windows.h>

namespace dunvcl {

// Whether this system can tell where an opened file lies.
bool FinalPathKnown();
// The path of an opened file as the system resolved it, with drive letters; nothing when
// the system cannot say.
std::optional<std::string> FinalPathOf(HANDLE h);

class Win32DirSource : public DirSource {
public:
    bool List(const std::string& folder, const std::function<bool(const FileEntry&)>& visit) override;
    std::unique_ptr<FileReader> OpenRead(const std::string& path) override;
};

class Win32PathProbe : public PathProbe {
public:
    std::optional<std::string> FullPath(const std::string& path) override;
    PathKind Kind(const std::string& path) override;
    std::optional<std::string> RealPath(const std::string& path) override;
};

}  // namespace dunvcl
