#include "core/file_ops.h"

#include "core/paths.h"

#include <optional>

namespace dunvcl {

const char* const kRefusedOutsideText = "Refused: the file is not plainly inside the searched folders";

ContainedFileOps::ContainedFileOps(FileOps& inner, PathProbe& probe, std::vector<std::string> roots,
                                   const FoldTable& fold)
    : inner_(inner), probe_(probe), roots_(std::move(roots)), fold_(fold), realRoots_(roots_.size()) {}

const std::optional<std::string>& ContainedFileOps::RealRoot(std::size_t index) {
    if (!realRoots_[index]) {
        std::optional<std::string> real = probe_.RealPath(roots_[index]);
        if (real) *real = WithTrailingSlash(*real);
        realRoots_[index] = real;
    }
    return *realRoots_[index];
}

bool ContainedFileOps::SameText(const std::string& a, const std::string& b) const {
    return a.size() == b.size() && fold_.Lower(a) == fold_.Lower(b);
}

bool ContainedFileOps::TargetAllowed(const std::string& path) {
    if (!IsAbsolutePath(path) || HasWildcard(path) || HasDotSegment(path) || path.find('/') != std::string::npos ||
        path.size() > kMaxPathChars || HasTroubledComponent(path))
        return false;
    const std::optional<std::string> full = probe_.FullPath(path);
    return full && SameText(*full, path);
}

bool ContainedFileOps::SourceAllowed(const std::string& path) {
    if (!TargetAllowed(path)) return false;
    for (std::size_t r = 0; r < roots_.size(); ++r) {
        const std::string& root = roots_[r];
        if (!IsInside(path, root, fold_)) continue;
        // Every folder between the root and the file must be a plain folder: a link put in
        // since the walk would lead outside.
        for (std::size_t slash = path.find('\\', root.size()); slash != std::string::npos;
             slash = path.find('\\', slash + 1)) {
            if (probe_.Kind(path.substr(0, slash + 1)) != PathKind::Folder) return false;
        }
        if (probe_.Kind(path) != PathKind::File) return false;
        // A file link looks like a plain file on some systems: where the opened file
        // really lies decides.
        const std::optional<std::string> real = probe_.RealPath(path);
        const std::optional<std::string>& realRoot = RealRoot(r);
        return real && realRoot && IsInside(*real, *realRoot, fold_);
    }
    return false;
}

bool ContainedFileOps::Delete(const std::string& path) {
    return SourceAllowed(path) ? Pass([&] { return inner_.Delete(path); }) : Refuse();
}

bool ContainedFileOps::Recycle(const std::string& path, bool interactive) {
    return SourceAllowed(path) ? Pass([&] { return inner_.Recycle(path, interactive); }) : Refuse();
}

bool ContainedFileOps::Copy(const std::string& from, const std::string& to) {
    return SourceAllowed(from) && TargetAllowed(to) ? Pass([&] { return inner_.Copy(from, to); }) : Refuse();
}

bool ContainedFileOps::Move(const std::string& from, const std::string& to) {
    return SourceAllowed(from) && TargetAllowed(to) ? Pass([&] { return inner_.Move(from, to); }) : Refuse();
}

bool ContainedFileOps::FolderExists(const std::string& folder) {
    return TargetAllowed(folder) ? Pass([&] { return inner_.FolderExists(folder); }) : Refuse();
}

bool ContainedFileOps::MakeDir(const std::string& folder) {
    return TargetAllowed(folder) ? Pass([&] { return inner_.MakeDir(folder); }) : Refuse();
}

}  // namespace dunvcl
