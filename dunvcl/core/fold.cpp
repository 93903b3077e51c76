/*
 * Builds byte-to-byte case tables: Ascii lowers only A to Z, Identity changes nothing, and Lower
 * maps each byte through the table, so the length never changes.
 */
#include "core/fold.h"

namespace dunvcl {

FoldTable FoldTable::Ascii() {
    FoldTable t;
    for (int c = 0; c < 256; ++c) t.map[c] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
}

FoldTable FoldTable::Identity() {
    FoldTable t;
    for (int c = 0; c < 256; ++c) t.map[c] = static_cast<uint8_t>(c);
    return t;
}

std::string FoldTable::Lower(std::string_view text) const {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(map[static_cast<uint8_t>(c)]);
    return out;
}

}  // namespace dunvcl
