// The file operations behind the result actions, and the guard that keeps them inside
// the roots of the search that found the files.
#pragma once

#include "core/dir_source.h"
#include "core/fold.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dunvcl {

// A file opened once for an action. What it is and where it lies are asked of the opened
// file, and the action goes through it: a name swapped for a link after the open can only
// ever be removed or moved itself, never what the link leads to.
class OpenedFile {
public:
    virtual ~OpenedFile() = default;
    // A plain file on a disk: no folder, pipe, device or link as such.
    virtual bool PlainFile() = 0;
    // Where the opened file lies, every link on the way followed, in the canonical form of
    // PathProbe::FullPath; nothing when the platform cannot tell.
    virtual std::optional<std::string> RealPath() = 0;
    // True only once the file's name is gone: a system may answer success and keep it.
    virtual bool Delete() = 0;
    // A delete in two halves, for many files at once: the file is marked and let go
    // (false when the system refused), and later asked whether its name is gone, as
    // Delete answers. Checks of many files then cost the system less than one each.
    virtual bool StartDelete() { return Delete(); }
    virtual bool FinishDelete() { return true; }
    // After a Delete that answered false: the file is marked and its name goes once
    // another program that holds it open lets go.
    virtual bool DeletePending() const { return false; }
    // Into the Recycle Bin; never deletes it for good.
    virtual bool Recycle(bool interactive) = 0;
    // A new file with the same data, opened so that it can be taken back; nothing when no
    // whole copy was made. Never overwrites.
    virtual std::unique_ptr<OpenedFile> CopyTo(const std::string& to) = 0;
    // The file itself to `to` (never replacing a file there): true once it is there and
    // gone from here. By default a whole copy and the removal of the source; when the
    // source stays, its copy is taken back, so a move never leaves the file in two
    // places. A source another program holds goes when it lets go, so its copy stays.
    virtual bool MoveTo(const std::string& to);
    // Why the last operation that failed did so, for the user; empty when nothing is known.
    virtual std::string FailureReason() const { return {}; }
};

class FileOps {
public:
    virtual ~FileOps() = default;
    // Nothing when the file cannot be opened (or may not be acted on).
    virtual std::unique_ptr<OpenedFile> Open(const std::string& path) = 0;
    // True when OpenBelow reaches a file from its root through folders held open one by
    // one, each seen to be the plain folder its parent lists, and acts (copies included)
    // through them: a folder on the way given to a link meanwhile cannot redirect it.
    virtual bool BindsToFolders() const { return false; }
    // `path` lies below `root` (both canonical, the root with its "\").
    virtual std::unique_ptr<OpenedFile> OpenBelow(const std::string& root, const std::string& path) {
        return Open(path);
    }
    virtual bool FolderExists(const std::string& folder) = 0;
    virtual bool MakeDir(const std::string& folder) = 0;
    // Takes hold of an existing target folder (with its "\") for the rest of the action:
    // files copied or moved into it reach the folder it named now. False when it cannot
    // be held.
    virtual bool HoldTarget(const std::string& folder) { return true; }
    // Why the last Open that gave nothing did so; empty when nothing is known.
    virtual std::string FailureReason() const { return {}; }
};

// Texts of the hidden table for failures the user must understand.
extern const char* const kRefusedOutsideText;

// Opens a source only when it is a file inside one of the roots, spelled canonically and
// without wildcards, reached without a link, and the opened file itself is a plain file
// lying exactly there once every link is followed; targets must be absolute canonical
// paths. Checked at the moment of the action, on what the action then acts on, since the
// tree may have changed since the search walked it.
class ContainedFileOps : public FileOps {
public:
    ContainedFileOps(FileOps& inner, PathProbe& probe, std::vector<std::string> roots, const FoldTable& fold);

    std::unique_ptr<OpenedFile> Open(const std::string& path) override;
    bool FolderExists(const std::string& folder) override;
    bool MakeDir(const std::string& folder) override;
    bool HoldTarget(const std::string& folder) override;
    std::string FailureReason() const override { return refused_ ? kRefusedOutsideText : inner_.FailureReason(); }

    bool TargetAllowed(const std::string& path);
    int Refusals() const { return refusals_; }

private:
    bool Refuse() {
        ++refusals_;
        refused_ = true;
        return false;
    }
    // The index of the root the path lies in, when the path itself passes.
    std::optional<std::size_t> SourceRoot(const std::string& path);
    // Spelled as a full path without wildcards, dot segments or troubled names.
    bool PlainSpelling(const std::string& path) const;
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
