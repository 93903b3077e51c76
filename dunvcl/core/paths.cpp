/*
 * Pure text checks on Windows-style paths for the search and the actions: splitting root lists,
 * recognising absolute drive and share paths, spotting wildcards, dot components and names the
 * single-byte file calls cannot address, testing folder containment and splitting folder from
 * name. Nothing here touches the file system. Case-insensitive comparison goes through the
 * caller's FoldTable, or through plain ASCII upper-casing for device names. SkipList keeps its
 * entries lower-cased, so each Skips call is a plain substring search on a folder the caller has
 * already lowered.
 */
#include "core/paths.h"

namespace dunvcl {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::vector<std::string> SplitRoots(std::string_view list) {
    std::vector<std::string> roots;
    std::size_t start = 0;
    // The loop runs once past the last ";" so that the final root is taken. After the last piece,
    // start becomes size()+1 and ends the loop, and an empty list or ";;" yields no roots.
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view root = Trim(list.substr(start, end - start));
        if (!root.empty()) roots.emplace_back(root);
        start = end + 1;
    }
    return roots;
}

bool IsAbsolutePath(std::string_view path) {
    // The drive form needs the backslash, so "C:" alone and "C:foo" are not absolute.
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
    // In the share form a server name may not start with "\", "?" or ".", which keeps out the
    // "\\?\" and "\\.\" prefixes. For example "\\srv\s" has its share separator at 5 and a share
    // name starting at 6, so it passes.
    if (path.size() >= 5 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\' && path[2] != '?' &&
        path[2] != '.') {
        const std::size_t share = path.find('\\', 2);
        return share != std::string_view::npos && share + 1 < path.size() && path[share + 1] != '\\';
    }
    return false;
}

std::string WithTrailingSlash(std::string path) {
    // An empty path becomes "\".
    if (path.empty() || path.back() != '\\') path.push_back('\\');
    return path;
}

bool HasWildcard(std::string_view path) { return path.find_first_of("?*") != std::string_view::npos; }

bool HasDotSegment(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        // Both separators split, so "a/../b" is caught too. An empty component between doubled
        // separators is not flagged.
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "." || part == "..") return true;
        start = end + 1;
    }
    return false;
}

namespace {

// Only a-z are folded; every other byte, including those above 127, must match exactly.
bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

bool IsDeviceName(std::string_view name) {
    // The part before the first dot, without the blanks the system ignores before it.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"}) {
        if (SameAscii(base, device)) return true;
    }
    // Only four-character bases can be COMn or LPTn. "COM10" and "COM" are not devices, and
    // neither is "COM0", since digit 0 is not accepted.
    if (base.size() != 4) return false;
    const std::string_view stem = base.substr(0, 3);
    if (!SameAscii(stem, "COM") && !SameAscii(stem, "LPT")) return false;
    const unsigned char digit = static_cast<unsigned char>(base[3]);
    // Newer systems take the superscript digits of the ANSI page as well.
    return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

}  // namespace

NameTrouble CheckName(std::string_view name) {
    // "?" is checked before the other characters, so a name that also holds a forbidden one is
    // still reported Unspellable.
    if (name.find('?') != std::string_view::npos) return NameTrouble::Unspellable;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/\\|*").find(c) != std::string_view::npos)
            return NameTrouble::Forbidden;
    }
    // The empty name is Forbidden too, because the loop above finds nothing in it.
    if (name.empty() || name.back() == '.' || name.back() == ' ') return NameTrouble::Forbidden;
    // Devices keep any extension: "nul.txt" has base "nul" and is reported.
    if (IsDeviceName(name)) return NameTrouble::Device;
    return NameTrouble::None;
}

bool HasTroubledComponent(std::string_view path) {
    std::size_t start = 0;
    // Drive paths start at the first component after "X:\", and share paths skip the server and
    // share. Any other path is checked from its first character.
    if (path.size() >= 3 && path[1] == ':') {
        start = 3;
    } else if (path.compare(0, 2, "\\\\") == 0) {
        const std::size_t share = path.find('\\', 2);
        // With no backslash after the server the path counts as troubled. A bare "\\srv\share" has
        // no component below it and passes.
        if (share == std::string_view::npos) return true;
        start = path.find('\\', share + 1);
        if (start == std::string_view::npos) return false;
        ++start;
    }
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        // Doubled backslashes give an empty component, which CheckName reports as Forbidden.
        if (CheckName(path.substr(start, end - start)) != NameTrouble::None) return true;
        start = end + 1;
    }
    return false;
}

bool IsInside(std::string_view path, std::string_view root, const FoldTable& fold) {
    // The path must be strictly longer than the root, so the root itself is not inside. Only the
    // root's length is compared: root "C:\A\" matches the first five bytes of "c:\a\x.txt" once
    // both are folded.
    if (root.empty() || root.back() != '\\' || path.size() <= root.size()) return false;
    for (std::size_t i = 0; i < root.size(); ++i) {
        if (fold(static_cast<uint8_t>(path[i])) != fold(static_cast<uint8_t>(root[i]))) return false;
    }
    return true;
}

PathParts SplitPath(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    // With no backslash the whole text is the name, and a trailing backslash gives an empty name.
    if (slash == std::string_view::npos) return {"", std::string(path)};
    return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

std::string ExtensionWithDot(std::string_view name) {
    // Only the last dot counts: "a.tar.gz" gives ".gz", "a." gives "." and "README" the empty
    // text.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

SkipList::SkipList(std::string_view crText, const std::vector<std::string>& fixed, const FoldTable& fold) {
    auto add = [&](std::string_view entry) {
        // Fixed entries go through the same length filter and lower-casing as those from the text,
        // and duplicates are kept.
        if (entry.size() >= 2) entries_.push_back(fold.Lower(entry));
    };
    std::size_t start = 0;
    while (start < crText.size()) {
        // The length filter drops the empty pieces that consecutive CRs produce.
        std::size_t end = crText.find('\r', start);
        if (end == std::string_view::npos) end = crText.size();
        add(crText.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& entry : fixed) add(entry);
}

bool SkipList::Skips(std::string_view lowerFolder) const {
    for (const std::string& entry : entries_) {
        // The match is on substrings: an entry "temp" skips "c:\temp\" and also "c:\mytemplates\".
        if (lowerFolder.find(entry) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace dunvcl
