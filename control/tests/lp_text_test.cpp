/*
 * Tests for length-prefixed texts and the CR list builder. FromLp reads a count byte and then that
 * many characters, treating null as empty. ToOut writes at most 255 characters and sets the count
 * byte, and ClearOut zeroes it. CrListBuilder adds CR-ended items only while the list and its NUL
 * fit within the maximum, and CopyTo writes the result with its NUL.
 */
#include "core/lp_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace control;

TEST(LpText, InputsAreCopiedWholeAndNullIsEmpty) {
    unsigned char empty[1] = {0};
    EXPECT_EQ(FromLp(empty), "");
    EXPECT_EQ(FromLp(nullptr), "");

    unsigned char full[256];
    // 255 is the largest count a byte holds, and all 255 characters come back.
    full[0] = 255;
    std::memset(full + 1, 'x', 255);
    EXPECT_EQ(FromLp(full), std::string(255, 'x'));
}

TEST(LpText, ResultsAreCutTo255) {
    unsigned char out[256];
    // The 0xEE fill shows which bytes were written: out[255], the last character slot, must hold
    // 'a'.
    std::memset(out, 0xEE, sizeof out);
    ToOut(out, std::string(300, 'a'));
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[255], 'a');

    ToOut(out, "abc");
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(std::memcmp(out + 1, "abc", 3), 0);

    ClearOut(out);
    EXPECT_EQ(out[0], 0);
    // A null output is ignored and nothing is written.
    ToOut(nullptr, "ignored");
}

TEST(CrList, StopsBeforeTheItemThatWouldPassTheMaximum) {
    // Max 10: the list with its NUL must fit in 10 bytes, so at most 9 characters.
    CrListBuilder list(10);
    EXPECT_TRUE(list.Add("abc"));   // 4
    EXPECT_TRUE(list.Add("defg"));  // 9
    // Even an empty item takes one byte for its CR.
    EXPECT_FALSE(list.Add(""));     // would be 10
    EXPECT_FALSE(list.Add("h"));    // stays full
    EXPECT_EQ(list.Count(), 2);

    char dest[10];
    // Exactly 10 bytes filled with 0x55, so the string comparison only passes if the NUL landed
    // inside them.
    std::memset(dest, 0x55, sizeof dest);
    list.CopyTo(dest);
    EXPECT_STREQ(dest, "abc\rdefg\r");
}

TEST(CrList, TinyMaximumGivesAnEmptyList) {
    // A maximum of 1 leaves room only for the NUL, so no item fits and CopyTo writes just the
    // terminator.
    CrListBuilder list(1);
    EXPECT_FALSE(list.Add("a"));
    char dest[1] = {'z'};
    list.CopyTo(dest);
    EXPECT_EQ(dest[0], '\0');
}
