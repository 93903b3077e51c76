// Path texts of the search: root lists, containment, skip entries and row paths.
#pragma once

#include "core/fold.h"

#include <string>
#include <string_view>
#include <vector>

namespace dunvcl {

// The roots of a ";"-separated list, blanks around each trimmed, empty ones dropped;
// "X:" stands for the drive's root.
std::vector<std::string> SplitRoots(std::string_view list);

// "X:\..." or "\\server\share\...".
bool IsAbsolutePath(std::string_view path);
std::string WithTrailingSlash(std::string path);
bool HasWildcard(std::string_view path);
// True when any component of the path is "." or "..".
bool HasDotSegment(std::string_view path);
// The longest path the single-byte file calls take (MAX_PATH less its NUL).
constexpr std::size_t kMaxPathChars = 259;

// A name a listing returned that the Windows API cannot address as itself: it would
// reach a device, another file or another folder.
enum class NameTrouble {
    None,
    Unspellable,  // not in the ANSI code page: the listing put "?" for some character
    Forbidden,    // a separator, wildcard or other forbidden character, a control
                  // character, or a trailing dot or blank the API strips
    Device,       // CON, PRN, AUX, NUL, COM1-9, LPT1-9 and the like, with any extension
};
NameTrouble CheckName(std::string_view name);
// True when a component below the drive or share of an absolute path is such a name.
bool HasTroubledComponent(std::string_view path);

// True when the path lies below the root (which ends with "\"), ignoring case.
bool IsInside(std::string_view path, std::string_view root, const FoldTable& fold);

struct PathParts { std::string folder, name; };
// The folder with its trailing "\" and the name after it.
PathParts SplitPath(std::string_view path);
// The extension with its dot, or the empty text.
std::string ExtensionWithDot(std::string_view name);

// Folders whose files a search passes over: an entry matches anywhere in the folder's path.
class SkipList {
public:
    SkipList() = default;
    // Entries are CR-separated; each is lower-cased, and one shorter than 2 characters is
    // dropped.
    SkipList(std::string_view crText, const std::vector<std::string>& fixed, const FoldTable& fold);
    bool Skips(std::string_view lowerFolder) const;
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

}  // namespace dunvcl
