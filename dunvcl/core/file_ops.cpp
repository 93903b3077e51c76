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

bool ContainedFileOps::PlainSpelling(const std::string& path) const {
    return IsAbsolutePath(path) && !HasWildcard(path) && !HasDotSegment(path) && path.find('/') == std::string::npos &&
           path.size() <= kMaxPathChars && !HasTroubledComponent(path);
}

bool ContainedFileOps::TargetAllowed(const std::string& path) {
    if (!PlainSpelling(path)) return false;
    const std::optional<std::string> full = probe_.FullPath(path);
    return full && SameText(*full, path);
}

std::optional<std::size_t> ContainedFileOps::SourceRoot(const std::string& path) {
    if (!TargetAllowed(path)) return std::nullopt;
    for (std::size_t r = 0; r < roots_.size(); ++r) {
        const std::string& root = roots_[r];
        if (!IsInside(path, root, fold_)) continue;
        // Every folder between the root and the file must be a plain folder: a link put in
        // since the walk would lead outside.
        for (std::size_t slash = path.find('\\', root.size()); slash != std::string::npos;
             slash = path.find('\\', slash + 1)) {
            if (probe_.Kind(path.substr(0, slash + 1)) != PathKind::Folder) return std::nullopt;
        }
        if (probe_.Kind(path) != PathKind::File) return std::nullopt;
        return r;
    }
    return std::nullopt;
}

std::unique_ptr<OpenedFile> ContainedFileOps::Open(const std::string& path) {
    refused_ = false;
    if (inner_.BindsToFolders()) {
        // Each name on the way is matched against its folder's listing as it is opened:
        // no look at the path beforehand could hold until the act.
        if (PlainSpelling(path)) {
            for (const std::string& root : roots_) {
                if (!IsInside(path, root, fold_) || path.size() <= root.size()) continue;
                std::unique_ptr<OpenedFile> file = inner_.OpenBelow(root, path);
                if (file == nullptr && inner_.FailureReason() == kRefusedOutsideText) return Refuse(), nullptr;
                return file;
            }
        }
        return Refuse(), nullptr;
    }
    const std::optional<std::size_t> root = SourceRoot(path);
    if (!root) return Refuse(), nullptr;
    std::unique_ptr<OpenedFile> file = inner_.Open(path);
    if (!file) return nullptr;
    // What was opened decides, not what the name showed a moment before: a plain file
    // lying exactly at the name below the root's real place, so no link on the way (the
    // file's own name included) led anywhere else.
    const std::optional<std::string>& realRoot = RealRoot(*root);
    const std::optional<std::string> real = file->RealPath();
    if (!file->PlainFile() || !real || !realRoot || !SameText(*real, *realRoot + path.substr(roots_[*root].size())))
        return Refuse(), nullptr;
    return file;
}

bool ContainedFileOps::FolderExists(const std::string& folder) {
    refused_ = false;
    return TargetAllowed(folder) ? inner_.FolderExists(folder) : Refuse();
}

bool OpenedFile::MoveTo(const std::string& to) {
    std::unique_ptr<OpenedFile> copy = CopyTo(to);
    if (!copy) return false;
    if (Delete() || DeletePending()) return true;
    copy->Delete();
    return false;
}

bool ContainedFileOps::HoldTarget(const std::string& folder) {
    refused_ = false;
    return TargetAllowed(folder) ? inner_.HoldTarget(folder) : Refuse();
}

bool ContainedFileOps::MakeDir(const std::string& folder) {
    refused_ = false;
    return TargetAllowed(folder) ? inner_.MakeDir(folder) : Refuse();
}

}  // namespace dunvcl
