// Guards the English table: the rules every row of the data file must keep.
#include "core/english_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The message numbers each program may use.
struct Range {
    // Inclusive bounds of one program's block of message numbers.
    int32_t from;
    int32_t to;  // included
};
// Every row's number must fall in one of these blocks; numbers between them, such as 155 to 999,
// belong to no program.
constexpr Range kRanges[] = {
    {1, 19},      {20, 154},    {1000, 1099}, {1100, 1145}, {1500, 1964}, {2000, 2810},
    {3000, 3010}, {3300, 3805}, {4000, 4207}, {4500, 4559}, {5000, 6421}, {7000, 7129}, {8000, 8006},
};

bool InARange(int32_t n) {
    for (const Range& r : kRanges) {
        if (n >= r.from && n <= r.to) return true;
    }
    return false;
}

// Strictly increasing numbers prove the rows are sorted with no duplicate. Each text must be at
// most 255 bytes of printable ASCII, codes 32 to 126.
TEST(EnglishTable, RowsAreSortedUniqueShortPrintableAndInRange) {
    const control::EnglishEntry* previous = nullptr;
    for (auto e = control::EnglishTableBegin(); e != control::EnglishTableEnd(); ++e) {
        if (previous != nullptr) EXPECT_LT(previous->number, e->number) << "after " << previous->number;
        EXPECT_TRUE(InARange(e->number)) << e->number;
        const std::string text = e->text;
        EXPECT_LE(text.size(), 255u) << e->number;
        for (unsigned char c : text) EXPECT_TRUE(c >= 32 && c < 127) << e->number;
        previous = e;
    }
}

TEST(EnglishTable, LookupFindsEveryRow) {
    for (auto e = control::EnglishTableBegin(); e != control::EnglishTableEnd(); ++e) {
        // ASSERT stops at the first mismatch, so one broken row does not flood the output.
        ASSERT_EQ(control::EnglishText(e->number), std::string_view(e->text)) << e->number;
    }
    // 0 and 10000 lie outside every block, so no text is found for them.
    EXPECT_FALSE(control::EnglishText(0));
    EXPECT_FALSE(control::EnglishText(10000));
}

TEST(EnglishTable, TextsCallersBuildOn) {
    const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    // Callers index by offset: the months take 6000 to 6011 with January first, and the days take
    // 6012 to 6018 with Sunday first.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(control::EnglishText(6000 + i), months[i]);
    const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(control::EnglishText(6012 + i), days[i]);
    EXPECT_EQ(control::EnglishText(6019), "of");
    const char* const kinds[] = {"Message",      "Backup copies", "Dunvesta",         "Turn off computer",
                                 "Load any file", "Alarm clock",  "Change wallpaper", "Find process"};
    // The eight kinds take 1108 to 1115 in this order.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(control::EnglishText(1108 + i), kinds[i]);
    // Texts that end or start in a blank, which an editor could lose.
    EXPECT_EQ(control::EnglishText(1579), "Send a phrase? ");
    EXPECT_EQ(control::EnglishText(1580), "To user - ");
    EXPECT_EQ(control::EnglishText(1581), " homepage");
    // Quotes and question marks survive the generator; an empty text is a row.
    EXPECT_EQ(control::EnglishText(1757), "Please fill in the address of the addressee (\"Send To\")");
    EXPECT_EQ(control::EnglishText(32), "");
}

}  // namespace
