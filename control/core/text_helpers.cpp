/*
 * Pure functions over their arguments with no shared state: bit tests on one byte, a substring
 * check, a digit reader and a line comparer. A bit number above 7 tests false and leaves the byte
 * unchanged.
 */
#include "text_helpers.h"

#include <cstdint>
#include <string>

namespace control {

bool GetBit(unsigned char value, unsigned bit) {
    return bit <= 7 && ((value >> bit) & 1u) != 0;
}

unsigned char SetBit(unsigned char value, unsigned bit) {
    if (bit > 7) return value;
    return static_cast<unsigned char>(value | (1u << bit));
}

unsigned char ResetBit(unsigned char value, unsigned bit) {
    if (bit > 7) return value;
    return static_cast<unsigned char>(value & ~(1u << bit));
}

bool ContainsText(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.size() > text.size()) return false;
    return text.find(pattern) != std::string_view::npos;
}

// Non-digits are skipped but still advance the weight, so "1a2" reads as 102: '2' adds 2, 'a'
// moves the weight to 100, and '1' adds 100.
int ReadDigits(std::string_view text) {
    // Unsigned arithmetic: a long run of digits wraps instead of overflowing.
    uint32_t result = 0;
    uint32_t weight = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it >= '0' && *it <= '9') result += static_cast<uint32_t>(*it - '0') * weight;
        weight *= 10;
    }
    return static_cast<int>(result);
}

// Both texts are padded with blanks to the same length, and the larger byte at the first
// difference wins, unless that byte is a digit and its text ends in padding. For "x9" against
// "x10", '9' beats '1', but "x9 " ends in the pad, so the second text is greater.
LineOrder CompareLines(std::string_view first, std::string_view second) {
    const std::size_t length = first.size() > second.size() ? first.size() : second.size();
    std::string a(first), b(second);
    a.resize(length, ' ');
    b.resize(length, ' ');
    for (std::size_t i = 0; i < length; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca == cb) continue;
        bool firstGreater = ca > cb;
        const unsigned char greater = firstGreater ? ca : cb;
        const std::string& holder = firstGreater ? a : b;
        if (greater >= '0' && greater <= '9' && holder.back() == ' ') firstGreater = !firstGreater;
        return firstGreater ? LineOrder::FirstGreater : LineOrder::SecondGreater;
    }
    return LineOrder::Equal;
}

}  // namespace control
