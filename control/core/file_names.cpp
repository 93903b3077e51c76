/*
 * Splits names and paths while stepping over double-byte characters, so that ForEachCharacter only
 * ever hands out the first byte of each character. LastDelimiter is the shared step: FilePathPart,
 * FileNamePart and FileExtPart cut at its result, and the two path functions walk the same
 * characters to cut a path into its component names or into the prefixes to create.
 */
#include "file_names.h"

#include "lp_text.h"

namespace control {
namespace {

// Calls visit(position) for the first byte of every character.
template <class Visit>
void ForEachCharacter(std::string_view text, LeadBytePredicate isLead, Visit&& visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        visit(i);
        // A lead byte that is the last byte has no second byte, so nothing is skipped and the loop
        // ends.
        if (isLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
    }
}

}  // namespace

bool NoLeadBytes(unsigned char) { return false; }

std::size_t LastDelimiter(std::string_view name, std::string_view delimiters, LeadBytePredicate isLead) {
    std::size_t last = std::string_view::npos;
    ForEachCharacter(name, isLead, [&](std::size_t i) {
        if (delimiters.find(name[i]) != std::string_view::npos) last = i;
    });
    return last;
}

std::string FilePathPart(std::string_view name, LeadBytePredicate isLead) {
    const std::size_t last = LastDelimiter(name, "\\:", isLead);
    return last == std::string_view::npos ? std::string() : std::string(name.substr(0, last + 1));
}

std::string FileNamePart(std::string_view name, LeadBytePredicate isLead) {
    const std::size_t last = LastDelimiter(name, "\\:", isLead);
    return std::string(last == std::string_view::npos ? name : name.substr(last + 1));
}

std::string FileExtPart(std::string_view name, LeadBytePredicate isLead) {
    const std::size_t last = LastDelimiter(name, ".\\:", isLead);
    // Dots compete with "\" and ":", so a dot in a folder name loses to a later backslash: "a.b\c"
    // gives "", "c.txt" gives ".txt".
    if (last == std::string_view::npos || name[last] != '.') return {};
    return std::string(name.substr(last));
}

std::optional<std::string> FolderNamesAlongPath(std::string_view path, LeadBytePredicate isLead) {
    // Four characters is the least that can hold a folder name after a drive root such as "C:\".
    if (path.size() < 4) return std::nullopt;
    // The trailing "\" is dropped only when it is a character of its own, not the second byte of a
    // double-byte character.
    if (path.back() == '\\' && LastDelimiter(path, "\\", isLead) == path.size() - 1) path.remove_suffix(1);
    std::string list;
    std::size_t start = std::string_view::npos;  // first byte of the component being read
    ForEachCharacter(path, isLead, [&](std::size_t i) {
        if (path[i] != '\\') return;
        if (start != std::string_view::npos) {
            // start is set only by a backslash, so the text before the first one is never listed;
            // e.g. "C:\a\b" gives "a\rb\r".
            list.append(path.substr(start, i - start));
            list.push_back(kListSeparator);
        }
        start = i + 1;
    });
    if (start != std::string_view::npos) {
        list.append(path.substr(start));
        list.push_back(kListSeparator);
    }
    return list;
}

std::vector<std::string> FolderPrefixesToMake(std::string_view path, LeadBytePredicate isLead) {
    // The loop stops at 3 characters, so a root such as "C:\" keeps its backslash and returns
    // nothing below.
    while (path.size() > 3 && path.back() == '\\' && LastDelimiter(path, "\\", isLead) == path.size() - 1) {
        path.remove_suffix(1);
    }
    std::vector<std::string> prefixes;
    if (path.size() <= 3) return prefixes;

    // Where the first level to make begins: below "C:\", or below "\\server\".
    std::size_t first = 3;
    if (path.substr(0, 2) == "\\\\") {
        first = path.size();
        ForEachCharacter(path, isLead, [&](std::size_t i) {
            // The first "\" from position 2 on ends the server name; for "\\srv\share\dir" first
            // becomes 6, so the prefixes are "\\srv\share\" and then the whole path.
            if (i >= 2 && first == path.size() && path[i] == '\\') first = i + 1;
        });
        // With no "\" after the server, first falls to the last position and only the whole path
        // is added.
        if (first == path.size()) first = path.size() - 1;
    }
    ForEachCharacter(path, isLead, [&](std::size_t i) {
        if (i < first) return;
        if (path[i] == '\\') prefixes.emplace_back(path.substr(0, i + 1));
    });
    // The path itself is the deepest level unless a prefix already equals it; e.g. "C:\a\b" gives
    // "C:\a\" then "C:\a\b".
    if (prefixes.empty() || prefixes.back().size() != path.size()) prefixes.emplace_back(path);
    return prefixes;
}

}  // namespace control
