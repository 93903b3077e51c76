// Which text answers a message number: the English table for an English language
// name, otherwise the caller's language text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace control {

// True when the lower-cased language name contains "english".
bool IsEnglishName(std::string_view lowerLanguageName);

// The text of a message number. For a language other than English the language text
// answers; a number with a section that the text lacks stays empty, while a number of
// no section that the text lacks is answered from the English table, since no language
// file was ever meant to carry it.
std::string MessageText(int32_t number, std::string_view lowerLanguageName, std::string_view languageText);

// Message numbers of a week day (1 Sunday .. 7 Saturday), a month (1..12) and a task
// kind word (lower-cased); nothing outside their ranges or for an unknown word.
std::optional<int32_t> DayMessage(int32_t day);
std::optional<int32_t> MonthMessage(int32_t month);
std::optional<int32_t> KindMessage(std::string_view lowerKindName);

}  // namespace control
