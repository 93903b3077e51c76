#include "win/held_tree.h"

#include "core/paths.h"
#include "win/win_dir_source.h"

namespace dunvcl {

namespace {

// Folders below a tree kept open at once; beyond, all but the tree's own are let go and
// reached again from it.
constexpr std::size_t kHeldBelow = 64;

// The length of the top folder of an absolute path: "X:\" or "\\server\share\".
std::size_t TopLength(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
    if (path.compare(0, 2, "\\\\") != 0) return 0;
    const std::size_t server = path.find('\\', 2);
    const std::size_t share = server == std::string::npos ? server : path.find('\\', server + 1);
    return share == std::string::npos ? 0 : share + 1;
}

bool SameFolder(const HeldFolder& a, const HeldFolder& b) {
    const std::optional<uint64_t> x = a.Identity(), y = b.Identity();
    return x && y && *x == *y;
}

}  // namespace

bool NamedAsHeld(const HeldFolder& folder) {
    const std::optional<std::string> named = FinalPathOf(folder.Handle());
    if (!named) return !FinalPathKnown();
    const std::unique_ptr<HeldFolder> again = HoldFolderByPath(*named);
    return again != nullptr && SameFolder(*again, folder);
}

namespace {

// How often a path is resolved again when what it opened and what it is named disagree.
constexpr int kResolveAttempts = 20;

}  // namespace

std::unique_ptr<HeldTree> HeldTree::Resolve(const std::string& path) {
    for (int attempt = 0; attempt < kResolveAttempts; ++attempt) {
        std::unique_ptr<HeldTree> tree = ResolveOnce(path);
        if (tree == nullptr) return nullptr;
        if (NamedAsHeld(*tree->way_.back())) return tree;
    }
    return nullptr;
}

std::unique_ptr<HeldTree> HeldTree::ResolveOnce(const std::string& path) {
    const std::size_t top = TopLength(path);
    if (top == 0 || path.back() != '\\') return nullptr;
    std::unique_ptr<HeldTree> tree(new HeldTree());
    tree->path_ = path;
    std::shared_ptr<HeldFolder> at = HoldFolderByPath(path.substr(0, top));
    if (at == nullptr) return nullptr;
    tree->way_.push_back(at);
    for (std::size_t start = top; start < path.size();) {
        const std::size_t slash = path.find('\\', start);
        const std::string name = path.substr(start, slash - start);
        at = HoldNamedFolder(*at, name, Share::All);
        if (at == nullptr) return nullptr;
        tree->names_.push_back(name);
        tree->way_.push_back(at);
        start = slash + 1;
    }
    if (const std::optional<std::string> real = FinalPathOf(at->Handle())) tree->realPath_ = WithTrailingSlash(*real);
    return tree;
}

std::shared_ptr<HeldFolder> HeldTree::Below(const std::string& folder) {
    if (folder == path_) return Top();
    if (folder.size() <= path_.size() || folder.compare(0, path_.size(), path_) != 0 || folder.back() != '\\')
        return nullptr;
    const auto found = below_.find(folder);
    if (found != below_.end()) return found->second;
    const PathParts parts = SplitPath(folder.substr(0, folder.size() - 1));
    const std::shared_ptr<HeldFolder> parent = Below(parts.folder);
    if (parent == nullptr) return nullptr;
    std::shared_ptr<HeldFolder> child = HoldChildFolder(*parent, parts.name, Pinned() ? Share::Pinned : Share::All);
    const std::optional<uint64_t> id = child != nullptr ? child->Identity() : std::nullopt;
    if (!id) return nullptr;
    // The folder the search listed under this name, or none seen yet: another folder
    // renamed into its place since is not the one searched.
    const auto seen = seen_.emplace(folder, *id).first;
    if (seen->second != *id) return nullptr;
    if (below_.size() >= kHeldBelow) below_.clear();
    below_[folder] = child;
    return child;
}

bool HeldTree::Pin() {
    if (Pinned()) return true;
    for (int attempt = 0; attempt < kResolveAttempts; ++attempt) {
        // The drive's own top folder cannot be renamed: it stays as it is held.
        std::vector<std::shared_ptr<HeldFolder>> pinned{way_.front()};
        for (std::size_t i = 0; i < names_.size(); ++i) {
            std::shared_ptr<HeldFolder> folder = HoldNamedFolder(*pinned.back(), names_[i], Share::Pinned);
            // Another folder under a name on the way (for now, or since it was resolved):
            // unless that passes, the tree stays as it was held.
            if (folder == nullptr || !SameFolder(*folder, *way_[i + 1])) break;
            pinned.push_back(std::move(folder));
        }
        if (pinned.size() != way_.size() || !NamedAsHeld(*pinned.back())) continue;
        pinned_ = std::move(pinned);
        below_.clear();
        return true;
    }
    return false;
}

void HeldTree::Unpin() {
    pinned_.clear();
    below_.clear();
}

bool HeldRoots::Hold(const std::string& root) {
    if (roots_.count(root) != 0) return true;
    std::unique_ptr<HeldTree> tree = HeldTree::Resolve(root);
    if (tree == nullptr) return false;
    roots_[root] = std::move(tree);
    return true;
}

HeldTree* HeldRoots::Find(const std::string& path) {
    HeldTree* best = nullptr;
    for (const auto& [root, tree] : roots_) {
        if (path.compare(0, root.size(), root) == 0 && (best == nullptr || root.size() > best->Path().size()))
            best = tree.get();
    }
    return best;
}

void HeldRoots::PinAll() {
    for (const auto& entry : roots_) entry.second->Pin();
}

void HeldRoots::UnpinAll() {
    for (const auto& entry : roots_) entry.second->Unpin();
}

}  // namespace dunvcl
