#include "core/search_engine.h"

#include "core/mask_match.h"
#include "core/paths.h"
#include "core/text_search.h"

#include <memory>
#include <optional>
#include <vector>

namespace dunvcl {
namespace {

class Walk {
public:
    Walk(const SearchOptions& options, SearchEnvironment& env, SearchControl& control, SearchSink& sink)
        : options_(options),
          env_(env),
          control_(control),
          sink_(sink),
          categories_(options.junkMasks, options.clean, env.fold),
          fileMasks_(options.fileMasks, env.fold) {
        if (options.mode == kModeSearch && options.findText && !options.text.empty()) {
            finderText_ = options.text;
        }
    }

    SearchOutcome Run() {
        for (const std::string& listed : SplitRoots(options_.roots)) {
            out_.state = SearchState::Walking;
            const std::string root = CanonicalRoot(listed, env_.probe);
            if (root.empty() || !env_.source.HoldRoot(root)) return out_;
            out_.roots.push_back(root);
            sink_.OnRoot(root);
            if (!WalkRoot(root)) return out_;
        }
        if (out_.roots.empty()) return out_;  // nothing named: as a missing folder
        out_.state = SearchState::Completed;
        return out_;
    }

private:
    // False when the search must end (stop, or too many files).
    bool WalkRoot(const std::string& root) {
        realRoot_ = env_.source.RealRoot(root);
        if (!realRoot_) realRoot_ = env_.probe.RealPath(root);
        if (realRoot_) *realRoot_ = WithTrailingSlash(*realRoot_);
        std::vector<std::string> pending{root};
        while (!pending.empty()) {
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            sink_.OnFolder(folder);
            const bool skipped = options_.skip.Skips(env_.fold.Lower(folder));
            std::vector<std::string> subFolders;
            bool stopped = false;
            env_.source.List(folder, [&](const FileEntry& entry) {
                if (entry.name == "." || entry.name == "..") return true;
                // A name the file calls would read as a device, another file or another
                // folder ("?" for what the ANSI listing could not spell, "\\" inside a
                // name, a trailing dot) is never used as a path.
                if (CheckName(entry.name) != NameTrouble::None) {
                    ++out_.skippedNames;
                    return true;
                }
                const bool isFolder = (entry.attributes & kAttrDirectory) != 0;
                if (folder.size() + entry.name.size() + (isFolder ? 1 : 0) > kMaxPathChars) {
                    ++out_.skippedLong;
                    return true;
                }
                if (isFolder) {
                    out_.state = SearchState::Examining;
                    if (!control_.running) return !(stopped = true);
                    // A link or junction may lead anywhere; only the roots' own trees are walked.
                    if ((entry.attributes & kAttrReparsePoint) == 0) subFolders.push_back(folder + entry.name + "\\");
                    return true;
                }
                // A file link is not the file it names.
                if (IsLinkEntry(entry.attributes, entry.reparseTag)) return true;
                if (skipped || !Passes(entry)) return true;
                out_.state = SearchState::Examining;
                if (!control_.running) return !(stopped = true);
                const std::optional<int> category = Take(folder, entry);
                if (!control_.running) return !(stopped = true);
                if (category) {
                    ++out_.count;
                    out_.total += entry.size;
                    sink_.OnFound({folder, entry, *category}, out_.count, out_.total);
                }
                return true;
            });
            if (stopped) return false;
            // The last-listed sub-folder is walked first, as the pending list always had it.
            for (std::string& sub : subFolders) pending.push_back(std::move(sub));
            while (control_.paused && control_.running) env_.pauseWait();
            // Folders with nothing in them poll nothing: a Stop still ends the walk here.
            if (!control_.running && !pending.empty()) {
                out_.state = SearchState::Examining;
                return false;
            }
            if (out_.count > kMaxFound) {
                out_.state = SearchState::TooMany;
                return false;
            }
        }
        return true;
    }

    bool Passes(const FileEntry& entry) const {
        return PassesDate(options_.date, entry) && PassesSize(options_.size, entry.size) &&
               PassesAttributes(options_.attributes, entry.attributes);
    }

    // The category (clean mode) or kNoCategory (search mode) when the file is taken.
    std::optional<int> Take(const std::string& folder, const FileEntry& entry) {
        if (options_.mode == kModeClean) {
            const int category = categories_.Classify(entry.name, entry.attributes, entry.size);
            if (category == kNoCategory) return std::nullopt;
            return category;
        }
        if (options_.mode != kModeSearch || !fileMasks_.Matches(entry.name, env_.fold)) return std::nullopt;
        if (finderText_.empty()) return kNoCategory;
        // A reparse point is not read, whatever its tag: some systems mark a link without
        // naming its kind, and opening it would already reach what it leads to.
        if ((entry.attributes & kAttrReparsePoint) != 0) return std::nullopt;
        if (entry.size == 0 || !ContainsText(folder + entry.name)) return std::nullopt;
        return kNoCategory;
    }

    bool ContainsText(const std::string& path) {
        std::unique_ptr<FileReader> reader = env_.source.OpenRead(path);
        if (!reader) return false;
        // Read nothing that really lies outside the root, whatever the name says.
        const std::optional<std::string> real = reader->RealPath();
        if (!real || !realRoot_ || !IsInside(*real, *realRoot_, env_.fold)) return false;
        if (buffer_.empty()) buffer_.resize(kTextChunk + 10);
        TextFinder finder(finderText_, options_.matchCase, options_.wholeWords, env_.fold);
        while (control_.running) {
            const long got = reader->Read(buffer_.data(), kTextChunk);
            if (got < 0) return false;
            if (got == 0) return finder.Finish();
            if (finder.Feed(buffer_.data(), static_cast<std::size_t>(got))) return true;
        }
        return false;
    }

    const SearchOptions& options_;
    SearchEnvironment& env_;
    SearchControl& control_;
    SearchSink& sink_;
    CategoryMatcher categories_;
    MaskList fileMasks_;
    std::string finderText_;
    std::vector<uint8_t> buffer_;
    std::optional<std::string> realRoot_;
    SearchOutcome out_;
};

}  // namespace

std::string CanonicalRoot(const std::string& root, PathProbe& probe) {
    std::string path = root;
    if (path.size() == 2 && path[1] == ':') path.push_back('\\');
    if (!IsAbsolutePath(path)) return {};
    const std::optional<std::string> full = probe.FullPath(path);
    if (!full || !IsAbsolutePath(*full) || HasWildcard(*full)) return {};
    const PathKind kind = probe.Kind(*full);
    if (kind != PathKind::Folder && kind != PathKind::LinkFolder) return {};
    return WithTrailingSlash(*full);
}

SearchOutcome RunSearch(const SearchOptions& options, SearchEnvironment& env, SearchControl& control,
                        SearchSink& sink) {
    return Walk(options, env, control, sink).Run();
}

}  // namespace dunvcl
