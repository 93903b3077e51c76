/*
 * Builds the CR lists of folder searches: ExtensionList tests each name a wildcard search offers
 * against its real extension and ends the search once its CrListBuilder is full, while
 * FolderListing gathers folders and files apart and joins them with the folders first.
 */
#include "file_lists.h"

namespace control {

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

ExtensionList::ExtensionList(std::string_view extension, long maxLength, LeadBytePredicate isLead,
                             LowerCaseFn lower)
    : wanted_("." + lower(extension)), isLead_(isLead), lower_(lower), list_(maxLength) {}

bool ExtensionList::Offer(std::string_view name) {
    // A name of another extension is passed over, and the search goes on only while the list still
    // has room.
    if (lower_(FileExtPart(name, isLead_)) != wanted_) return !list_.Full();
    return list_.Add(name);
}

FolderListing::FolderListing(std::string_view folder) : folder_(folder) {
    if (folder_.empty() || folder_.back() != '\\') folder_.push_back('\\');
}

void FolderListing::Add(std::string_view name, bool isFolder) {
    if (name == ".") return;
    if (!isFolder) {
        files_.append(folder_).append(name).push_back(kListSeparator);
    } else if (name == "..") {
        folders_.append("[RETURN]").push_back(kListSeparator);
    } else {
        folders_.append(folder_).append(name).append(" [DIRECTORY]").push_back(kListSeparator);
    }
    // Files and folders both count, so a folder holding only ".." still yields the listing
    // "[RETURN]\r".
    ++count_;
}

std::optional<std::string> FolderListing::Result(long maxLength) const {
    // The separators count toward the length; a listing of exactly maxLength characters is still
    // returned.
    if (count_ == 0 || static_cast<long>(folders_.size() + files_.size()) > maxLength) return std::nullopt;
    return folders_ + files_;
}

}  // namespace control
