#include "core/text_search.h"

#include <cstring>

namespace dunvcl {

TextFinder::TextFinder(std::string_view needle, bool matchCase, bool wholeWords, const FoldTable& fold)
    : wholeWords_(wholeWords), fold_(matchCase ? FoldTable::Identity() : fold) {
    needle_ = fold_.Lower(needle);
}

bool TextFinder::Feed(const uint8_t* data, std::size_t size) {
    if (found_) return true;
    const std::size_t old = window_.size();
    window_.resize(old + size);
    for (std::size_t i = 0; i < size; ++i) window_[old + i] = static_cast<char>(fold_(data[i]));
    return Scan(false);
}

bool TextFinder::Finish() { return found_ || Scan(true); }

bool TextFinder::Scan(bool atEnd) {
    const std::size_t n = needle_.size();
    const uint64_t end = windowStart_ + window_.size();
    // Without whole words a match is settled once its last byte is in; with them the
    // byte after it must be in too, unless the file has ended.
    const uint64_t need = wholeWords_ && !atEnd ? n + 1 : n;
    const char first = needle_[0];
    while (!found_ && nextPos_ + need <= end) {
        const std::size_t offset = static_cast<std::size_t>(nextPos_ - windowStart_);
        const std::size_t span = static_cast<std::size_t>(end - need - nextPos_ + 1);
        const void* hit = std::memchr(window_.data() + offset, first, span);
        if (hit == nullptr) {
            nextPos_ += span;
            break;
        }
        const std::size_t at = static_cast<const char*>(hit) - window_.data();
        nextPos_ = windowStart_ + at;
        if (window_.compare(at, n, needle_) == 0) {
            bool whole = true;
            if (wholeWords_) {
                const bool before = nextPos_ == 0 || IsBoundary(static_cast<uint8_t>(window_[at - 1]));
                const bool after = nextPos_ + n == end || IsBoundary(static_cast<uint8_t>(window_[at + n]));
                whole = before && after;
            }
            found_ = whole;
        }
        ++nextPos_;
    }
    // Keep the byte before the next position, for the whole-word test.
    const uint64_t keepFrom = nextPos_ > 0 ? nextPos_ - 1 : 0;
    if (keepFrom > windowStart_) {
        window_.erase(0, static_cast<std::size_t>(keepFrom - windowStart_));
        windowStart_ = keepFrom;
    }
    return found_;
}

}  // namespace dunvcl
