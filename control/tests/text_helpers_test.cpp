#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace control;

TEST(Bits, GetSetReset) {
    struct Case { unsigned char value; unsigned bit; bool get; unsigned char set; unsigned char reset; };
    const Case cases[] = {
        {5, 2, true, 5, 1},
        {5, 1, false, 7, 5},
        {5, 0, true, 5, 4},
        {4, 7, false, 132, 4},
        {255, 7, true, 255, 127},
        {255, 8, false, 255, 255},
        {5, 9, false, 5, 5},
        {0, 255, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.value) << " bit " << c.bit);
        EXPECT_EQ(GetBit(c.value, c.bit), c.get);
        EXPECT_EQ(SetBit(c.value, c.bit), c.set);
        EXPECT_EQ(ResetBit(c.value, c.bit), c.reset);
    }
}

TEST(ContainsText, Table) {
    struct Case { const char* text; const char* pattern; bool found; };
    const Case cases[] = {
        {"abc", "abcd", false},   // pattern longer than the text
        {"abc", "abc", true},
        {"", "", false},          // the empty text holds nothing
        {"", "a", false},
        {"abc", "", true},        // the empty pattern is in every other text
        {"hello world", "o w", true},
        {"hello", "Hello", false},  // case counts
        {"aab", "ab", true},        // match after a false start
        {"abc", "c", true},         // at the very end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" / \"" << c.pattern << '"');
        EXPECT_EQ(ContainsText(c.text, c.pattern), c.found);
    }
}

TEST(ReadDigits, Table) {
    EXPECT_EQ(ReadDigits("123"), 123);
    EXPECT_EQ(ReadDigits(""), 0);
    EXPECT_EQ(ReadDigits("007"), 7);
    // Every character moves the weight on, digit or not.
    EXPECT_EQ(ReadDigits("1x2"), 102);
    // A long run of digits wraps rather than overflowing.
    (void)ReadDigits(std::string(40, '9'));
}

TEST(CompareLines, Table) {
    struct Case { const char* first; const char* second; LineOrder order; };
    const Case cases[] = {
        {"abc", "abc", LineOrder::Equal},
        {"abc", "abc  ", LineOrder::Equal},
        {"", "", LineOrder::Equal},
        {"task9", "task10", LineOrder::SecondGreater},
        {"task10", "task9", LineOrder::FirstGreater},
        {"task2", "task1", LineOrder::FirstGreater},
        {"abd", "abc", LineOrder::FirstGreater},
        {"ab", "abc", LineOrder::SecondGreater},
        {"\xE9", "z", LineOrder::FirstGreater},  // bytes compare unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.first << "\" / \"" << c.second << '"');
        EXPECT_EQ(CompareLines(c.first, c.second), c.order);
    }
}
