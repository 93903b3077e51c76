// Reading a language text: which line answers a number and what the answer holds.
#include "core/language_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using control::FindLanguageLine;
using control::LanguageTextView;

// nullopt in expected means no line answers the number, which is different from a line whose text
// is empty.
struct LineCase {
    const char* what;
    std::string text;
    int32_t number;
    std::optional<std::string> expected;
};

// Longer than the 255-character cap on an answer.
const std::string k300(300, 'w');

TEST(LanguageText, FindsTheLineOfANumber) {
    // A key must be exactly four digits at the very start of a line, followed by '='. "5=",
    // "x0005=", numbers of 10000 and up, and negative numbers never match. The first matching line
    // wins, and control characters are dropped even inside the key, so "00\t05" still matches.
    const LineCase cases[] = {
        {"four digits with leading zeros", "0005=Five\r", 5, "Five"},
        {"number without leading zeros", "5=Five\r", 5, std::nullopt},
        {"two-digit number", "[AGENT_MESSAGES]\r0042=Forty-two\r", 42, "Forty-two"},
        {"three-digit number", "0154=Last\r", 154, "Last"},
        {"four-digit number", "6003=Abril\r", 6003, "Abril"},
        {"empty text after the key", "0005=\r", 5, ""},
        {"other numbers skipped", "0004=Four\r0005=Five\r0006=Six\r", 5, "Five"},
        {"first of two lines wins", "0005=One\r0005=Two\r", 5, "One"},
        {"text cut to 255", "0005=" + k300 + "\r", 5, std::string(255, 'w')},
        {"section headers and other lines ignored", "[QV_MAIN]\rhello\r;0005=x\r0005=Five\r", 5, "Five"},
        {"characters below 32 dropped", "00\t05=Fi\x01ve\r", 5, "Five"},
        {"CR LF lines", "0004=Four\r\n0005=Five\r\n", 5, "Five"},
        {"LF lines", "0004=Four\n0005=Five\n", 5, "Five"},
        {"LF after LF ends an empty line", "0004=Four\n\n0005=Five\n", 5, "Five"},
        {"last line without CR", "0004=Four\r0005=Five", 5, "Five"},
        {"text with no line end at all", "0005=Five", 5, "Five"},
        {"key in the middle of a line", "x0005=Five\r", 5, std::nullopt},
        {"high characters kept", "0005=Se\xf1or\r", 5, "Se\xf1or"},
        {"number 10000 has no key", "10000=Big\r0000=Zero\r", 10000, std::nullopt},
        {"negative number has no key", "000-1=Minus\r-001=Minus\r", -1, std::nullopt},
        {"number 0", "0000=Zero\r", 0, "Zero"},
        {"empty text", "", 5, std::nullopt},
        {"binary text", std::string("\xff\xfe\x00\x35\x00=\x80\x81\r", 9), 5, std::nullopt},
    };
    for (const LineCase& c : cases) {
        // Comparing optionals checks both whether a line was found and what text it holds.
        EXPECT_EQ(FindLanguageLine(c.text, c.number), c.expected) << c.what;
    }
}

TEST(LanguageText, ViewStopsAtNulAndLength) {
    // The array holds an embedded NUL, and sizeof counts both halves plus the final terminator.
    const char text[] = "0005=Five\r\0" "0006=Six\r";
    // The view ends at the first NUL or at the given length, whichever comes first; a null text or
    // a length of zero or less gives the empty view.
    EXPECT_EQ(LanguageTextView(text, sizeof text), "0005=Five\r");
    EXPECT_EQ(LanguageTextView(text, 4), "0005");
    EXPECT_EQ(LanguageTextView(text, 0), "");
    EXPECT_EQ(LanguageTextView(text, -5), "");
    EXPECT_EQ(LanguageTextView(nullptr, 100), "");
    // A match just past the given length is not found.
    EXPECT_EQ(FindLanguageLine(LanguageTextView(text, 8), 5), "Fiv");
    // Four bytes hold only the digits, with no '=', so there is no match.
    EXPECT_EQ(FindLanguageLine(LanguageTextView(text, 4), 5), std::nullopt);
}

TEST(LanguageText, SectionsOfTheRanges) {
    struct {
        int32_t number;
        const char* section;
    } const cases[] = {
        {-1, nullptr},
        {0, "[AGENT_MESSAGES]"},
        {154, "[AGENT_MESSAGES]"},
        {999, "[AGENT_MESSAGES]"},
        {1000, "[AGENT_HDD_CLEANER]"},
        {1108, "[AGENT_MAIN_MENU]"},
        {1600, "[AGENT_FERNWHIT]"},
        {2007, "[AGENT_PASSWORD]"},
        {2100, "[AGENT_REQUEST]"},
        {2210, "[AGENT_MESSAGE]"},
        {2300, "[AGENT_ALARMCLOCK]"},
        {2799, "[AGENT_REPORTS]"},
        {2810, "[AGENT_TURNOFF]"},
        {3000, nullptr},
        {3300, nullptr},
        {4999, nullptr},
        {5000, "[BELLOMIRON]"},
        {5200, "[QV_DETAILS]"},
        {5425, "[QV_MAIN]"},
        {6019, "[QV_OTHER]"},
        {6421, "[QV_OPTIONS]"},
        {6500, nullptr},
        {6999, nullptr},
        {7000, "[QV_ALL_WINDOWS]"},
        {8006, "[QV_ALL_WINDOWS]"},
        {9000, nullptr},
    };
    for (const auto& c : cases) {
        const char* got = control::SectionName(c.number);
        // EXPECT_STREQ treats two null pointers as equal, which the nullptr cases rely on.
        EXPECT_STREQ(got, c.section) << c.number;
    }
}

}  // namespace
