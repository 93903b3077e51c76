/*
 * Converts between length-prefixed byte texts, plain strings and NUL-ended CR lists at the
 * library's boundary.
 */
#include "lp_text.h"

#include <cstring>

namespace control {

std::string FromLp(const unsigned char* lp) {
    if (lp == nullptr) return {};
    // The first byte is the length, so at most 255 bytes are copied, NUL bytes among them
    // included.
    return std::string(reinterpret_cast<const char*>(lp) + 1, lp[0]);
}

void ToOut(unsigned char* out, std::string_view text) {
    if (out == nullptr) return;
    // Cutting at 255 keeps the length in one byte and the text within a 256-byte buffer.
    const std::size_t n = text.size() < kMaxLpLength ? text.size() : kMaxLpLength;
    out[0] = static_cast<unsigned char>(n);
    if (n > 0) std::memcpy(out + 1, text.data(), n);
}

void ClearOut(unsigned char* out) {
    if (out != nullptr) out[0] = 0;
}

bool CrListBuilder::Add(std::string_view item) {
    if (full_) return false;
    const long needed = static_cast<long>(text_.size() + item.size() + 1);
    // One byte stays free for the NUL; e.g. with maxLength 10 the list may reach 9 characters, so
    // "abcdefgh" plus its CR fits and any further item does not.
    if (needed > maxLength_ - 1) {
        // The full state sticks, so a later, shorter item is refused too.
        full_ = true;
        return false;
    }
    text_.append(item);
    text_.push_back(kListSeparator);
    ++count_;
    return true;
}

void CrListBuilder::CopyTo(char* dest) const {
    // Add keeps the text at maxLength - 1 characters or fewer, so the text and its NUL fit in
    // dest.
    if (dest == nullptr || maxLength_ < 1) return;
    std::memcpy(dest, text_.data(), text_.size());
    dest[text_.size()] = '\0';
}

}  // namespace control
