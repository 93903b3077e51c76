// Byte-wise case folding for file names, masks and contained text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dunvcl {

// Maps every byte of the ANSI code page to its lower-case form. The Windows side fills it
// from the system's own lower-casing; ASCII is the platform-free default.
struct FoldTable {
    std::array<uint8_t, 256> map{};
    static FoldTable Ascii();
    static FoldTable Identity();
    uint8_t operator()(uint8_t c) const { return map[c]; }
    std::string Lower(std::string_view text) const;
};

}  // namespace dunvcl
