// Finds a text in a file read in chunks, wherever it lies: across chunk boundaries and
// up to the file's last byte.
#pragma once

#include "core/fold.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dunvcl {

class TextFinder {
public:
    // The needle must not be empty. Without `matchCase` both sides are folded; with
    // `wholeWords` the bytes around a match must be boundaries: 0..64 (controls, blank,
    // digits and the punctuation between) or the start or end of the file.
    TextFinder(std::string_view needle, bool matchCase, bool wholeWords, const FoldTable& fold);
    // Feeds the file's next bytes; true once the text has been found.
    bool Feed(const uint8_t* data, std::size_t size);
    // The file has ended; true when the text was found.
    bool Finish();

private:
    bool Scan(bool atEnd);
    bool IsBoundary(uint8_t c) const { return c <= 64; }

    std::string needle_;
    bool wholeWords_;
    FoldTable fold_;
    std::string window_;        // folded bytes from windowStart_ on
    uint64_t windowStart_ = 0;
    uint64_t nextPos_ = 0;      // first position not yet tested
    bool found_ = false;
};

}  // namespace dunvcl
