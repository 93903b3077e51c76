// Splitting file names and folder paths. Callers pass the code page's lead-byte test, so
// that in a double-byte code page the second byte of a character is never taken for a
// "\" or a ":".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace control {

using LeadBytePredicate = bool (*)(unsigned char);

// The single-byte code pages have no lead bytes.
bool NoLeadBytes(unsigned char);

// Position of the last character of `name` that is one of `delimiters`, skipping the
// second bytes of double-byte characters; npos when there is none.
std::size_t LastDelimiter(std::string_view name, std::string_view delimiters, LeadBytePredicate isLead);

// Up to and including the last "\" or ":"; empty when there is neither.
std::string FilePathPart(std::string_view name, LeadBytePredicate isLead);
// After the last "\" or ":"; the whole name when there is neither.
std::string FileNamePart(std::string_view name, LeadBytePredicate isLead);
// From the last "." to the end, dot included, when that dot follows the last "\" or ":".
std::string FileExtPart(std::string_view name, LeadBytePredicate isLead);

// The folder names along a path, from the first one below the drive to the last
// component, as a CR list; nothing when the path is shorter than 4 characters.
std::optional<std::string> FolderNamesAlongPath(std::string_view path, LeadBytePredicate isLead);

// The folders to make for a path, top down: every prefix that ends at a "\" or at the
// path's end, starting below a drive ("C:\") or below a server and share ("\\srv\share\").
// Trailing backslashes are dropped first; a path of 3 characters or fewer (a drive root)
// needs nothing.
std::vector<std::string> FolderPrefixesToMake(std::string_view path, LeadBytePredicate isLead);

}  // namespace control
