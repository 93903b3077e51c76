/*
 * Builds task index value names and compares task names by code-page lower case; LowerCodePage1252
 * gives that rule for code page 1252.
 */
#include "records/task_name_case.h"

namespace rec {

std::string TaskIndexValueName(std::string_view taskName) { return LowerCodePage(taskName); }

bool SameTaskName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && LowerCodePage(a) == LowerCodePage(b);
}

std::string LowerCodePage1252(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Upper-case bytes move up by 0x20, for example 'A' 0x41 to 'a' 0x61; 0xD7 inside that
        // range is left as it is.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
            c = static_cast<char>(byte + 0x20);
        } else if (byte == 0x8A || byte == 0x8C || byte == 0x8E) {  // Š Œ Ž
            c = static_cast<char>(byte + 0x10);
        } else if (byte == 0x9F) {  // Ÿ
            c = static_cast<char>(0xFF);
        }
    }
    return lower;
}

}  // namespace rec
