// A folder the user named (a search root, a move or copy target), resolved from its path
// once and from then on reached through handles only: every folder below it is opened in
// its parent and must be the plain folder that parent lists. While an action runs the
// tree is pinned: the folders from the drive's top down to it, and every folder reached
// below it, are held without share-delete, so that no Windows program can rename them,
// remove them or put links in their places until the action ends.
#pragma once

#include "win/held_folder.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dunvcl {

// True when the path the system gives a held folder opens that very folder: some systems
// (Wine) open a path and then work out its name again, and a name swapped between the two
// leaves a handle on one folder that the system names by another; and the system makes
// new names in a folder by that path.
bool NamedAsHeld(const HeldFolder& folder);

class HeldTree {
public:
    // `path` is canonical, with its "\". Its drive's (or share's) top folder is opened by
    // name, every folder on the way in the one before it, links followed as the name
    // leads at that instant; the folder reached must be the one the system then names by
    // its path. Nothing when a step fails.
    static std::unique_ptr<HeldTree> Resolve(const std::string& path);

    const std::string& Path() const { return path_; }
    // Where the folder really lies, as the system names it, with its "\".
    const std::optional<std::string>& RealPath() const { return realPath_; }
    // The folder `folder` (with its "\"), the tree's own folder or one below it, reached
    // from the tree's folder through its parents; nothing when a folder on the way is not
    // the plain folder its parent lists, or not the folder first reached under its name.
    std::shared_ptr<HeldFolder> Below(const std::string& folder);

    // Holds the folders on the way and the tree's folder again without share-delete, each
    // opened in the one before it and seen to be the folder held so far; false (and not
    // pinned) when one is not. Folders reached below meanwhile are pinned as well.
    bool Pin();
    void Unpin();
    bool Pinned() const { return !pinned_.empty(); }

private:
    HeldTree() = default;
    static std::unique_ptr<HeldTree> ResolveOnce(const std::string& path);
    std::shared_ptr<HeldFolder> Top() const { return pinned_.empty() ? way_.back() : pinned_.back(); }

    std::string path_;
    std::optional<std::string> realPath_;
    std::vector<std::string> names_;                   // the names on the way below the top
    std::vector<std::shared_ptr<HeldFolder>> way_;     // the drive's top folder down to the tree's
    std::vector<std::shared_ptr<HeldFolder>> pinned_;  // the same, pinned (empty when not)
    std::map<std::string, std::shared_ptr<HeldFolder>> below_;
    std::map<std::string, uint64_t> seen_;  // the identity each folder below first had
};

// The roots of one search, each resolved once when the search reaches it and held until
// the last action on its rows is over.
class HeldRoots {
public:
    // Resolves the root (canonical, with its "\") when not held yet; false when it cannot
    // be held.
    bool Hold(const std::string& root);
    // The held root `path` lies in (the longest), or nothing.
    HeldTree* Find(const std::string& path);
    // Pins every held root; the roots that cannot be pinned stay held as they are.
    void PinAll();
    void UnpinAll();

private:
    std::map<std::string, std::unique_ptr<HeldTree>> roots_;
};

}  // namespace dunvcl
