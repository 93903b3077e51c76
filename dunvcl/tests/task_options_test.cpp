/*
 * Tests that OptionsFromRecord turns a stored cleaner task record, a carriage-return-separated
 * skip text and an OptionsEnvironment into SearchOptions. They check three things: text fields are
 * read only within their own arrays, each record field lands in its named option, and date bounds
 * become whole local days. Dates go through the environment's local-to-UTC hook, and an impossible
 * date is kept as a filter that passes nothing.
 */
#include "core/dir_source.h"
#include "core/task_options.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dunvcl;

namespace {

// Value-initialised, so every flag, number and text field starts at zero and each test sets only
// what it checks.
rec::CleanerTaskRecord Blank() { return rec::CleanerTaskRecord{}; }

}  // namespace

TEST(TaskOptions, TextFieldsStayInsideTheirBounds) {
    rec::CleanerTaskRecord r = Blank();
    std::memset(r.AfterFolder, 'x', sizeof r.AfterFolder);  // no NUL: would run into the flags
    r.SkipOnlyInCleanMode = 1;
    std::memset(r.SearchRoots, 'r', sizeof r.SearchRoots);
    const FoldTable fold = FoldTable::Ascii();
    OptionsEnvironment env{fold};
    const SearchOptions o = OptionsFromRecord(r, "", env);
    // The read stops at the field's own end, so the unterminated run gives exactly the field's
    // bytes and none of the flag stored after it.
    EXPECT_EQ(o.afterFolder, std::string(316, 'x'));
    EXPECT_EQ(o.roots, std::string(261, 'r'));
}

TEST(TaskOptions, FieldsByName) {
    rec::CleanerTaskRecord r = Blank();
    r.WorkMode = 1;
    std::strcpy(r.SearchRoots, "C:\\a;D:\\");
    r.CleanTemp = 1;
    r.CleanZeroLength = 1;  // stored before the log flag, tested after it
    r.CleanLog = 0;
    r.FindText = 0;
    std::strcpy(r.SearchText, "ignored");
    r.AttrFilterOn = 1;
    r.AttrExact = 1;
    r.AttrHidden = 1;
    r.AttrArchive = 1;
    r.AfterActionOn = 1;
    r.AfterAction = 101;
    r.CloseWhenDone = 1;
    const FoldTable fold = FoldTable::Ascii();
    OptionsEnvironment env{fold};
    env.fixedSkip = {"C:\\Windows\\"};
    const SearchOptions o = OptionsFromRecord(r, "SendTo\rSystem32\r", env);
    EXPECT_EQ(o.mode, 1);
    EXPECT_EQ(o.roots, "C:\\a;D:\\");
    // Only CleanTemp and CleanZeroLength are set, so the first and last of the six slots are true
    // and the log slot stays false.
    EXPECT_EQ(o.clean, (std::array<bool, 6>{true, false, false, false, false, true}));
    // FindText is off, so SearchText is dropped even though it holds text.
    EXPECT_TRUE(o.text.empty());
    EXPECT_TRUE(o.attributes.on && o.attributes.exact);
    // Hidden (0x2) and Archive (0x20) combine to 0x22.
    EXPECT_EQ(o.attributes.chosen, 0x22u);
    // Each piece of the skip text is folded to lower case, the empty piece after the last \r
    // yields nothing, and the fixed entries follow the task's own.
    EXPECT_EQ(o.skip.Entries(), (std::vector<std::string>{"sendto", "system32", "c:\\windows\\"}));
    EXPECT_TRUE(o.afterActionOn);
    EXPECT_EQ(o.afterAction, 101);
    EXPECT_TRUE(o.closeWhenDone);

    // Skip list only in clean mode: a file search keeps just the fixed entries.
    r.WorkMode = 3;
    r.SkipOnlyInCleanMode = 1;
    EXPECT_EQ(OptionsFromRecord(r, "SendTo\r", env).skip.Entries(), std::vector<std::string>{"c:\\windows\\"});
}

TEST(TaskOptions, DateBoundsAreLocalDaysAndBadDatesTakeNothing) {
    rec::CleanerTaskRecord r = Blank();
    r.DateFilterOn = 1;
    r.DateKind = 2;
    r.DateFromMonth = 3, r.DateFromDay = 1, r.DateFromYear = 2004;
    r.DateToMonth = 3, r.DateToDay = 2, r.DateToYear = 2004;
    const FoldTable fold = FoldTable::Ascii();
    OptionsEnvironment env{fold};
    // FILETIME counts 100-nanosecond ticks: 3600 × 10,000,000 = 36,000,000,000 per hour.
    const FileTime64 hour = 3600ULL * 10000000ULL;
    env.localToUtc = [](FileTime64 t) { return t - 2 * hour; };  // a zone two hours ahead
    SearchOptions o = OptionsFromRecord(r, "", env);
    EXPECT_EQ(o.date.from, *DayStart(2004, 3, 1) - 2 * hour);
    // The bound ends at the start of the day after DateTo, so all of 2 March is inside it.
    EXPECT_EQ(o.date.until, *DayStart(2004, 3, 3) - 2 * hour);

    r.DateToMonth = 2, r.DateToDay = 30;  // no such day
    o = OptionsFromRecord(r, "", env);
    EXPECT_TRUE(o.date.on);
    FileEntry e;
    e.written = *DayStart(2004, 3, 1);
    // A file written at the very start of the from-day still fails, so the broken range matches
    // nothing rather than turning the filter off.
    EXPECT_FALSE(PassesDate(o.date, e));
}
