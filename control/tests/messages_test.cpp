// Which text answers a message number, and the numbers of days, months and task kinds.
#include "core/english_table.h"
#include "core/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using control::MessageText;

// Two sections with CR LF line ends; 1109 has an empty value, 1110 has no line at all, and 3301
// and 4000 are lines placed under a section.
const std::string kGerman =
    "[AGENT_MAIN_MENU]\r\n"
    "1108=Nachricht\r\n"
    "1109=\r\n"
    "[QV_OTHER]\r\n"
    "6003=April auf Deutsch\r\n"
    "3301=Land\r\n"
    "4000=Ergebnis senden an\r\n";

// The built-in English text for a number, or "" when the table has none, so an expected value can
// be compared with one string.
std::string English(int32_t number) { return std::string(control::EnglishText(number).value_or("")); }

TEST(MessageRouting, EnglishNamesSelectTheBuiltInTable) {
    // Names that begin, end or merely contain "english" all select the table, which is why
    // kGerman's "Nachricht" is never returned here and an empty text still gives "April".
    for (const char* name : {"english", "english (uk)", "british english", "englishx"}) {
        EXPECT_EQ(MessageText(1108, name, kGerman), "Message") << name;
        EXPECT_EQ(MessageText(6003, name, ""), "April") << name;
    }
    // A number outside the table, or a negative one, gives an empty string rather than failing.
    EXPECT_EQ(MessageText(123456, "english", ""), "");
    EXPECT_EQ(MessageText(-1, "english", ""), "");
    EXPECT_FALSE(control::IsEnglishName("engl"));
    EXPECT_FALSE(control::IsEnglishName(""));
}

TEST(MessageRouting, OtherLanguagesAnswerFromTheirText) {
    struct {
        int32_t number;
        const char* expected;
        const char* why;
    } const cases[] = {
        {1108, "Nachricht", "line of the text"},
        {1109, "", "empty line: no English fallback"},
        {1110, "", "number of a section missing from the text: empty"},
        {6003, "April auf Deutsch", "line of the text"},
        {3301, "Land", "number of no section found in the text"},
        {4000, "Ergebnis senden an", "number of no section found in the text"},
        {3000, nullptr, "number of no section missing from the text: English"},
        {6500, nullptr, "number of no section missing from the text: English"},
        {99999, "", "number of no range and no English text"},
        {-7, "", "negative number"},
    };
    for (const auto& c : cases) {
        // A null expectation means the German text must defer to the built-in English line for
        // that number.
        const std::string expected = c.expected != nullptr ? c.expected : English(c.number);
        EXPECT_EQ(MessageText(c.number, "deutsch", kGerman), expected) << c.number << ": " << c.why;
    }
}

TEST(MessageRouting, NoLanguageTextWithAnotherLanguage) {
    // With no language text, 1108 and 6003 come back empty, yet 4000 still falls back to English,
    // so the fallback depends on the number and not only on the text.
    EXPECT_EQ(MessageText(1108, "deutsch", ""), "");
    EXPECT_EQ(MessageText(6003, "", ""), "");
    EXPECT_EQ(MessageText(4000, "deutsch", ""), English(4000));
}

TEST(MessageNumbers, DaysMonthsAndKinds) {
    // Days 1 to 7 map to 6012 to 6018, months 1 to 12 to 6000 to 6011; anything else yields an
    // empty optional.
    EXPECT_EQ(control::DayMessage(1), 6012);
    EXPECT_EQ(control::DayMessage(7), 6018);
    EXPECT_EQ(control::MonthMessage(1), 6000);
    EXPECT_EQ(control::MonthMessage(4), 6003);
    EXPECT_EQ(control::MonthMessage(12), 6011);
    for (int32_t bad : {0, 8, -1, 1000}) EXPECT_FALSE(control::DayMessage(bad)) << bad;
    for (int32_t bad : {0, 13, -12}) EXPECT_FALSE(control::MonthMessage(bad)) << bad;

    struct {
        const char* word;
        int32_t number;
    } const kinds[] = {
        {"message", 1108},         {"save copies", 1109},         {"backup copies", 1109},
        {"clearing files", 1110},  {"hdd cleaner", 1110},         {"switch off computer", 1111},
        {"loading file", 1112},    {"alarm clock", 1113},         {"change wallpaper", 1114},
        {"find process", 1115},
    };
    for (const auto& k : kinds) EXPECT_EQ(control::KindMessage(k.word), k.number) << k.word;
    // Kind words match exactly: case, extra spaces, plurals and partial words are all rejected.
    for (const char* other : {"", "messages", " message", "Message", "backup"}) {
        EXPECT_FALSE(control::KindMessage(other)) << other;
    }
}

}  // namespace
