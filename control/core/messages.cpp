/*
 * Chooses where a message number's text comes from and maps week days, months and task kind words
 * to message numbers.
 */
#include "messages.h"

#include "english_table.h"
#include "language_text.h"
#include "text_helpers.h"

namespace control {

namespace {

constexpr int32_t kFirstWeekDay = 6012;  // Sunday
constexpr int32_t kFirstMonth = 6000;    // January

struct KindWord {
    std::string_view word;
    int32_t number;
};

// Several words share a number, so "save copies" and "backup copies" give the same text.
constexpr KindWord kKindWords[] = {
    {"message", 1108},
    {"save copies", 1109},
    {"backup copies", 1109},
    {"clearing files", 1110},
    {"hdd cleaner", 1110},
    {"switch off computer", 1111},
    {"loading file", 1112},
    {"alarm clock", 1113},
    {"change wallpaper", 1114},
    {"find process", 1115},
};

}  // namespace

bool IsEnglishName(std::string_view lowerLanguageName) { return ContainsText(lowerLanguageName, "english"); }

std::string MessageText(int32_t number, std::string_view lowerLanguageName, std::string_view languageText) {
    if (!IsEnglishName(lowerLanguageName)) {
        std::optional<std::string> found = FindLanguageLine(languageText, number);
        if (found) return *found;
        // E.g. for a German name, a missing 2250 lies in [AGENT_MESSAGE] and gives "", while a
        // missing 4000 lies in no section and falls through to English.
        if (SectionName(number) != nullptr) return {};
    }
    // An English name skips the language text altogether; a number the table also lacks gives the
    // empty text.
    return std::string(EnglishText(number).value_or(std::string_view()));
}

std::optional<int32_t> DayMessage(int32_t day) {
    if (day < 1 || day > 7) return std::nullopt;
    // E.g. 1 (Sunday) gives 6012 and 7 gives 6018; months take 6000 to 6011, just below the days.
    return kFirstWeekDay + day - 1;
}

std::optional<int32_t> MonthMessage(int32_t month) {
    if (month < 1 || month > 12) return std::nullopt;
    return kFirstMonth + month - 1;
}

std::optional<int32_t> KindMessage(std::string_view lowerKindName) {
    for (const KindWord& k : kKindWords) {
        // Only an exact match counts, so the word must already be lower-cased with no extra
        // spaces.
        if (k.word == lowerKindName) return k.number;
    }
    return std::nullopt;
}

}  // namespace control
