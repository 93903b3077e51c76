// The walk of a search: roots in order, each folder's sub-folders before its siblings,
// every file through the filters and then the categories (clean mode) or the masks and
// contained text (search mode).
#pragma once

#include "core/dir_source.h"
#include "core/search_options.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dunvcl {

// The end states, also the numbers the status texts are chosen by.
enum class SearchState : int32_t { Completed = 0, Walking = 2, TooMany = 4, Examining = 7 };

constexpr uint64_t kMaxFound = 32000;
constexpr std::size_t kTextChunk = 500000;

// Written by the window's commands, polled by the search.
struct SearchControl {
    std::atomic<bool> running{true};
    std::atomic<bool> paused{false};
};

struct FoundFile {
    std::string folder;  // ends with "\"
    FileEntry entry;
    int category = kNoCategory;  // clean mode only
};

class SearchSink {
public:
    virtual ~SearchSink() = default;
    virtual void OnFolder(const std::string& folder) {}
    // A root accepted for walking, in canonical form, before any file found below it.
    virtual void OnRoot(const std::string& root) {}
    virtual void OnFound(const FoundFile& file, uint64_t count, uint64_t total) = 0;
};

struct SearchEnvironment {
    DirSource& source;
    PathProbe& probe;
    const FoldTable& fold;
    std::function<void()> pauseWait;  // one wait of the pause loop
};

struct SearchOutcome {
    SearchState state = SearchState::Walking;
    uint64_t count = 0;
    uint64_t total = 0;
    std::vector<std::string> roots;  // canonical roots that were walked
    // Entries passed over because the file calls could not address them: names the
    // system would read as something else, and paths longer than those calls take.
    uint64_t skippedNames = 0;
    uint64_t skippedLong = 0;
};

// The canonical form of one root of the list, or the empty text when it must be refused:
// not absolute, or not an existing folder.
std::string CanonicalRoot(const std::string& root, PathProbe& probe);

SearchOutcome RunSearch(const SearchOptions& options, SearchEnvironment& env, SearchControl& control,
                        SearchSink& sink);

}  // namespace dunvcl
