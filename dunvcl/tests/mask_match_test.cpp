/*
 * Checks mask matching and file classification against tables of expected results. The first test
 * feeds name and mask-list pairs through MatchMaskList with the ASCII fold table. The second
 * builds a CategoryMatcher from DefaultJunkMasks and an array of enabled categories, then checks
 * that each name, attribute set and size lands in the expected category or in kNoCategory. Each
 * failing row prints its name, so the table entry can be found.
 */
#include "core/categories.h"
#include "core/mask_match.h"

#include <gtest/gtest.h>

using namespace dunvcl;

// The rows pin the mask rules: case folds both ways through the table, '*' spans any run, '?' is
// an ordinary character, a mask without a dot inside it never matches, and '|' separates masks
// with empty entries skipped.
TEST(MatchMaskList, Table) {
    struct Case { const char* name; const char* masks; bool match; };
    const Case cases[] = {
        {"abc.tmp", "*.tmp", true},
        {"ABC.TMP", "*.tmp", true},
        {"abc.tmp", "*.TMP", true},   // masks typed in capitals match too
        {"readme", "*.*", true},
        {"readme", "readme.*", false},  // a name without extension has no base part
        {".htaccess", "*.htaccess", true},
        {".htaccess", "x.htaccess", false},
        {"~a.doc", "~*.*", true},
        {"a.~mp", "*.~*", true},
        {"a.tm~", "*.*~", true},
        {"found.000", "found.0*", true},
        {"found.100", "found.0*", false},
        {"catalog.txt", "*log*.txt", true},
        {"logs.txt", "*log*.txt", true},
        {"blog.doc", "*log*.txt", false},
        {"a.tar.gz", "*.tar.gz", false},
        {"a.tar.gz", "*.gz", true},
        {"mscreate.dir", "mscreate.*", true},
        {"xmscreate.dir", "mscreate.*", false},
        {"abc.tmp", "*", false},        // too short
        {"abc.tmp", ".tmp", false},     // dot first
        {"abc.tmp", "abc.", false},     // dot last
        {"abc.tmp", "abctmp", false},   // no dot
        {"abc.tmp", "a?c.tmp", false},  // "?" is an ordinary character
        {"a?c.tmp", "a?c.tmp", true},
        {"abc.tmp", " *.tmp", false},   // a leading blank is part of the mask
        {"abc.tmp", "*.doc|*.tmp", true},
        {"abc.tmp", "*.doc||x|*.tmp", true},
        {"", "*.*", false},
        {"abc.tmp", "", false},
        {"name.", "*.*", true},         // a trailing dot gives no extension
        {"name.", "name.*", false},
    };
    const FoldTable fold = FoldTable::Ascii();
    for (const Case& c : cases) {
        EXPECT_EQ(MatchMaskList(c.name, c.masks, fold), c.match) << c.name << " / " << c.masks;
    }
}

TEST(CleanCategories, FirstEnabledCategoryInTestOrderTakesTheFile) {
    const FoldTable fold = FoldTable::Ascii();
    std::array<bool, kCategoryCount> all{};
    all.fill(true);
    struct Case { const char* name; uint32_t attributes; uint64_t size; int category; };
    // These indices are compared directly with what Classify returns, so they must follow the
    // matcher's category order.
    const int temp = 0, setup = 1, help = 2, chk = 3, log = 4, zero = 5;
    // 4ULL << 32 has all of its low 32 bits zero, while 5ULL << 30 does not, so together they
    // check that the zero-length test sees the full 64-bit size.
    const Case cases[] = {
        {"a.tmp", 0x20, 10, temp},
        {"a.tmp", 0x20, 0, temp},          // temp before zero length
        {"a.doc", 0x120, 10, temp},        // the temporary attribute
        {"mscreate.dir", 0x20, 10, setup},
        {"x.___", 0x20, 10, setup},
        {"x.gid", 0x20, 10, help},
        {"found.003", 0x20, 10, chk},
        {"chklist.ms", 0x20, 10, chk},
        {"setuplog.txt", 0x20, 10, log},
        {"setuplog.txt", 0x20, 0, log},    // log before zero length
        {"empty.doc", 0x20, 0, zero},
        {"image.iso", 0x20, 4ULL << 32, kNoCategory},  // 4 GiB is not zero length
        {"image.iso", 0x20, 5ULL << 30, kNoCategory},
        {"a.doc", 0x20, 10, kNoCategory},
    };
    CategoryMatcher matcher(DefaultJunkMasks(), all, fold);
    for (const Case& c : cases) EXPECT_EQ(matcher.Classify(c.name, c.attributes, c.size), c.category) << c.name;

    // With temp disabled, a.tmp of size 0 falls through to zero length, and a.doc, caught before
    // only by its 0x120 attributes, matches nothing.
    std::array<bool, kCategoryCount> noTemp = all;
    noTemp[temp] = false;
    CategoryMatcher without(DefaultJunkMasks(), noTemp, fold);
    EXPECT_EQ(without.Classify("a.tmp", 0x20, 0), zero);
    EXPECT_EQ(without.Classify("a.doc", 0x120, 10), kNoCategory);
    // CategoryTypeMessage maps a category to its message number; ZeroLength gives 1009.
    EXPECT_EQ(CategoryTypeMessage(CleanCategory::ZeroLength), 1009);
}
