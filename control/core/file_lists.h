// The CR lists of a folder's files: the files of one extension, and a folder's whole
// listing with its sub-folders first.
#pragma once

#include "file_names.h"
#include "lp_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace control {

using LowerCaseFn = std::string (*)(std::string_view);

// Lower-cases the letters A to Z only.
std::string AsciiLower(std::string_view text);

// The files of a folder that carry one extension. The system's wildcard also matches
// the short 8.3 forms of names ("*.tsk" finds "notes.tskx"), so every entry is tested
// on its own long name before it is taken.
class ExtensionList {
public:
    ExtensionList(std::string_view extension, long maxLength, LeadBytePredicate isLead, LowerCaseFn lower);

    // Takes the name when its extension matches; false once the list is full, which
    // ends the search.
    bool Offer(std::string_view name);

    int Count() const { return list_.Count(); }
    const std::string& Text() const { return list_.Text(); }
    void CopyTo(char* dest) const { list_.CopyTo(dest); }

private:
    std::string wanted_;  // "." + the lower-cased extension
    LeadBytePredicate isLead_;
    LowerCaseFn lower_;
    CrListBuilder list_;
};

// A folder's entries: folders as folder + name + " [DIRECTORY]", the parent as
// "[RETURN]", then the files as folder + name.
class FolderListing {
public:
    // The folder as given; a "\" is added when it does not end in one.
    explicit FolderListing(std::string_view folder);

    const std::string& Folder() const { return folder_; }
    // "." (the folder itself) is no entry and is passed over.
    void Add(std::string_view name, bool isFolder);
    int Count() const { return count_; }
    // The listing, or nothing when it is empty or longer than maxLength.
    std::optional<std::string> Result(long maxLength) const;

private:
    std::string folder_;
    std::string folders_;
    std::string files_;
    int count_ = 0;
};

}  // namespace control
