// Language texts: the contents of a language file held by the caller, made of
// "NNNN=text" lines (four-digit message number) among section headers and other lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace control {

// The caller's text as given by address and length, ending early at a NUL; no address
// or a length of 0 or less is the empty text.
std::string_view LanguageTextView(const char* address, int32_t length);

// The text that the language text holds for the number, cut to 255 characters; nothing
// when no line carries the number. A line ends at a CR, at an LF that does not follow a
// CR, and at the end of the text; other characters below 32 are dropped.
std::optional<std::string> FindLanguageLine(std::string_view languageText, int32_t number);

// The section header a language file may put before the number's range; null for the
// numbers that belong to no section.
const char* SectionName(int32_t number);

}  // namespace control
