// The folder listings, file reads and path questions of the search, from the file system.
#pragma once

#include "core/dir_source.h"
#include "win/held_tree.h"

#include <windows.h>

namespace dunvcl {

// Whether this system can tell where an opened file lies.
bool FinalPathKnown();
// The path of an opened file as the system resolved it, with drive letters; nothing when
// the system cannot say.
std::optional<std::string> FinalPathOf(HANDLE h);

// Lists and reads through the held roots of one search: each root is resolved once, and
// every folder below it is reached from it through its parents.
class Win32DirSource : public DirSource {
public:
    explicit Win32DirSource(HeldRoots& roots) : roots_(roots) {}
    bool List(const std::string& folder, const std::function<bool(const FileEntry&)>& visit) override;
    std::unique_ptr<FileReader> OpenRead(const std::string& path) override;
    bool HoldRoot(const std::string& root) override { return roots_.Hold(root); }
    std::optional<std::string> RealRoot(const std::string& root) override;

private:
    HeldRoots& roots_;
};

class Win32PathProbe : public PathProbe {
public:
    std::optional<std::string> FullPath(const std::string& path) override;
    PathKind Kind(const std::string& path) override;
    std::optional<std::string> RealPath(const std::string& path) override;
};

}  // namespace dunvcl
