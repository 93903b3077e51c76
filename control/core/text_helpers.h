// Bit flags in a byte, substring test, decimal reader and the ordering of names that
// may end in numbers.
#pragma once

#include <string_view>

namespace control {

bool GetBit(unsigned char value, unsigned bit);
unsigned char SetBit(unsigned char value, unsigned bit);
unsigned char ResetBit(unsigned char value, unsigned bit);

// True when the pattern occurs in the text; the empty text holds nothing, the empty
// pattern occurs in every other text.
bool ContainsText(std::string_view text, std::string_view pattern);

// The number that the text's digits spell, read from the last character with a weight
// that grows tenfold per character.
int ReadDigits(std::string_view text);

enum class LineOrder : unsigned char { SecondGreater = 0, FirstGreater = 1, Equal = 5 };

// Orders two texts as blank-padded byte strings, except that a text ending in a
// shorter number comes first ("x9" before "x10").
LineOrder CompareLines(std::string_view first, std::string_view second);

}  // namespace control
