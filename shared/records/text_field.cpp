/*
 * Splits and joins the CR lists of record text fields. Joining ends every item with a CR, so
 * splitting it returns the same items, as long as no item contains a CR or NUL.
 */
#include "records/text_field.h"

namespace rec {

std::vector<std::string> SplitCrList(std::string_view list) {
    // Nothing from the first NUL on counts.
    list = list.substr(0, list.find('\0'));
    std::vector<std::string> items;
    std::size_t start = 0;
    // A trailing CR adds no empty item, so "a\rb\r" and "a\rb" both give two.
    while (start < list.size()) {
        const std::size_t cr = list.find('\r', start);
        if (cr == std::string_view::npos) {
            items.emplace_back(list.substr(start));
            break;
        }
        items.emplace_back(list.substr(start, cr - start));
        start = cr + 1;
    }
    return items;
}

std::string JoinCrList(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& item : items) {
        list += item;
        list += '\r';
    }
    return list;
}

}  // namespace rec
