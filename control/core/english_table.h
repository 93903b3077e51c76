// The built-in English texts, generated from messages/english.txt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace control {

struct EnglishEntry {
    int32_t number;
    const char* text;
};

// The whole table, sorted by number.
const EnglishEntry* EnglishTableBegin();
const EnglishEntry* EnglishTableEnd();

// The English text of a number; nothing when the table has no entry for it.
std::optional<std::string_view> EnglishText(int32_t number);

}  // namespace control
