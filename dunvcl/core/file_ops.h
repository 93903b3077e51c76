// The file operations behind the result actions, and the guard that keeps them inside
// the roots of the search that found the files.
#pragma once

#include "core/dir_source.h"
#include "core/fold.h"

#include <optional>
#include <string>
#include <vector>

namespace dunvcl {

// Each answers true on success.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual bool Delete(const std::string& path) = 0;
    // Moves the file into the Recycle Bin; never deletes it for good.
    virtual bool Recycle(const std::string& path, bool interactive) = 0;
    // Never overwrites an existing target.
    virtual bool Copy(const std::string& from, const std::string& to) = 0;
    virtual bool Move(const std::string& from, const std::string& to) = 0;
    virtual bool FolderExists(const std::string& folder) = 0;
    virtual bool MakeDir(const std::string& folder) = 0;
    // Why the last operation that failed did so, for the user; empty when nothing is known.
    virtual std::string FailureReason() const { return {}; }
};

// Texts of the hidden table for failures the user must understand.
extern const char* const kRefusedOutsideText;

// Passes an operation on only when its source is a file inside one of the roots, reached
// without a link, spelled canonically and without wildcards, really lying inside the
// root once every link is followed, and its target is an absolute canonical path. Checked at the moment of the action, since the tree may have
// changed since the search walked it.
class ContainedFileOps : public FileOps {
public:
    ContainedFileOps(FileOps& inner, PathProbe& probe, std::vector<std::string> roots, const FoldTable& fold);

    bool Delete(const std::string& path) override;
    bool Recycle(const std::string& path, bool interactive) override;
    bool Copy(const std::string& from, const std::string& to) override;
    bool Move(const std::string& from, const std::string& to) override;
    bool FolderExists(const std::string& folder) override;
    bool MakeDir(const std::string& folder) override;
    std::string FailureReason() const override { return refused_ ? kRefusedOutsideText : inner_.FailureReason(); }

    bool SourceAllowed(const std::string& path);
    bool TargetAllowed(const std::string& path);
    int Refusals() const { return refusals_; }

private:
    bool Refuse() {
        ++refusals_;
        refused_ = true;
        return false;
    }
    template <class Fn>
    bool Pass(Fn&& fn) {
        refused_ = false;
        return fn();
    }
    const std::optional<std::string>& RealRoot(std::size_t index);
    bool SameText(const std::string& a, const std::string& b) const;

    FileOps& inner_;
    PathProbe& probe_;
    std::vector<std::string> roots_;
    const FoldTable& fold_;
    std::vector<std::optional<std::optional<std::string>>> realRoots_;  // found on first use
    int refusals_ = 0;
    bool refused_ = false;
};

}  // namespace dunvcl
