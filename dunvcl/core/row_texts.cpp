/*
 * Formats the time, attribute and size columns of a row as plain text.
 */
#include "core/row_texts.h"

#include "core/categories.h"

#include <cstdio>

namespace dunvcl {

std::string FileTimeText(const CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d, %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return text;
}

std::string AttributeLetters(uint32_t attributes) {
    static const struct { uint32_t bit; const char* text; } kLetters[] = {
        {kAttrArchive, "A"}, {kAttrCompressed, "C"}, {kAttrHidden, "H"},
        {kAttrReadOnly, "R"}, {kAttrSystem, "S"}, {kAttrTemporary, "T"},
    };
    std::string letters;
    for (const auto& l : kLetters) {
        // For example, hidden and read-only give "HR", and no listed bit gives the empty text.
        if ((attributes & l.bit) != 0) letters += l.text;
    }
    return letters;
}

// Integer division truncates: 1023 bytes give "0 Kb" and 1536 give "1 Kb".
std::string SizeText(uint64_t size) { return std::to_string(size / 1024) + " Kb"; }

}  // namespace dunvcl
