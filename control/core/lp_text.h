// Length-prefixed texts and CR lists, the string forms of the library's boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace control {

constexpr std::size_t kMaxLpLength = 255;
constexpr std::size_t kOutBufferSize = 256;
constexpr char kListSeparator = '\r';

// Copies a length-prefixed input whole; a null pointer reads as the empty text.
std::string FromLp(const unsigned char* lp);

// Writes text into a caller's 256-byte buffer as a length-prefixed text cut to 255.
// A null buffer is ignored.
void ToOut(unsigned char* out, std::string_view text);

// Makes the caller's buffer hold the empty text.
void ClearOut(unsigned char* out);

// Builds a CR list that must fit in maxLength characters with its NUL: an item that
// would take the list past maxLength - 1 characters ends the list.
class CrListBuilder {
public:
    explicit CrListBuilder(long maxLength) : maxLength_(maxLength) {}

    // Appends the item and a CR; false (and nothing appended) once the list is full.
    bool Add(std::string_view item);
    bool Full() const { return full_; }
    int Count() const { return count_; }
    const std::string& Text() const { return text_; }

    // Copies the list and its NUL into dest (never more than maxLength bytes).
    void CopyTo(char* dest) const;

private:
    long maxLength_;
    std::string text_;
    int count_ = 0;
    bool full_ = false;
};

}  // namespace control
