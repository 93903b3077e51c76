/*
 * Case-insensitive text comparison, and the conversions between registry value names and the
 * address and block lists. Loading cleans each name and removes duplicates from the address list.
 * Saving filters the address list down to typed addresses and prefixed host names.
 */
#include "options/name_lists.h"

#include "messenger/messenger_constants.h"

#include <algorithm>

namespace fernwhit {
namespace {

// Only ASCII A to Z are folded, and every other byte compares exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::size_t kMaxBoxText = 250;
constexpr std::size_t kMinBoxText = 3;

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size check comes first, so std::equal never reads past the end of the shorter view.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

bool ContainsIgnoringCase(const std::vector<std::string>& list, std::string_view text) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& item) { return EqualsIgnoringCase(item, text); });
}

std::string CleanListName(std::string_view raw) {
    std::string name;
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 32) name.push_back(c);
    return name;
}

bool IsDottedText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

bool HasHostNamePrefix(std::string_view text) {
    // substr clips to the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, messenger::kHostNamePrefixLength) == messenger::kHostNamePrefix;
}

std::vector<std::string> AddressListFromNames(const std::vector<std::string>& valueNames) {
    // Because the all-users word is in the list first, a value name equal to it in any letter case
    // is skipped as a duplicate.
    std::vector<std::string> list{messenger::kAllUsersWord};
    for (const std::string& raw : valueNames) {
        std::string name = CleanListName(raw);
        if (!name.empty() && !ContainsIgnoringCase(list, name)) list.push_back(std::move(name));
    }
    return list;
}

std::vector<std::string> BlockListFromNames(const std::vector<std::string>& valueNames) {
    std::vector<std::string> list;
    for (const std::string& raw : valueNames) {
        std::string name = CleanListName(raw);
        if (!name.empty()) list.push_back(std::move(name));
    }
    return list;
}

void AddBoxTextToList(std::vector<std::string>& list, std::string_view boxText) {
    const std::string_view text = boxText.substr(0, kMaxBoxText);
    // Example: "ab" is too short and stays out, and a 300-character text is cut to its first 250
    // characters before the duplicate check.
    if (text.size() >= kMinBoxText && !ContainsIgnoringCase(list, text)) list.emplace_back(text);
}

std::vector<std::string> AddressBookValues(const std::vector<std::string>& list) {
    std::vector<std::string> values;
    for (const std::string& item : list)
        if (IsDottedText(item) || HasHostNamePrefix(item)) values.push_back(item);
    return values;
}

}  // namespace fernwhit
