// The address book and the block list as lists of texts, and the rules that turn
// registry value names into them and back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fernwhit {

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool ContainsIgnoringCase(const std::vector<std::string>& list, std::string_view text);

// A value name without its control characters.
std::string CleanListName(std::string_view raw);

// Digits and dots only (a typed IPv4 address; it need not be a valid one).
bool IsDottedText(std::string_view text);
bool HasHostNamePrefix(std::string_view text);

// The address list: the all-users word first, then every value name once (letter case
// ignored); empty names are dropped.
std::vector<std::string> AddressListFromNames(const std::vector<std::string>& valueNames);

// The block list: every non-empty value name, duplicates kept as stored.
std::vector<std::string> BlockListFromNames(const std::vector<std::string>& valueNames);

// The address box text at exit joins the list when it has at least 3 characters and is
// not there yet; at most 250 characters are taken.
void AddBoxTextToList(std::vector<std::string>& list, std::string_view boxText);

// The entries the address book keeps: addresses and marked host names, in list order;
// user names stay out.
std::vector<std::string> AddressBookValues(const std::vector<std::string>& list);

}  // namespace fernwhit
