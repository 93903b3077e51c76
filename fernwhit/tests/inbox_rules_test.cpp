// The inbox's entry layout, pending list, history numbering and debug log.
#include "inbox/inbox_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace fernwhit {
namespace {

using messenger::FirstRunSettings;
using messenger::MessengerSettingsRecord;

// The one instant every entry test renders; its minute of 5 shows as 05 in headings, and its
// seconds never appear in them.
const LocalTime kMarch7{2024, 3, 7, 14, 5, 9};

// Starts from the first-run settings and changes only the three heading switches, so colours and
// every other option keep their first-run values; tests that need more set it on the returned
// copy.
MessengerSettingsRecord Headings(bool date, bool time, bool whom) {
    MessengerSettingsRecord s = FirstRunSettings();
    s.HeadingDate = date;
    s.HeadingTime = time;
    s.HeadingWhom = whom;
    return s;
}

// The heading joins the date, the time and "to" plus the addressee, in that order, with one blank
// between the parts that are on. A part switched off leaves no blank behind, and all three off
// give an empty heading. The date is two digits each for month, day and year joined by dots; the
// time is hours and minutes only.
TEST(InboxEntry, HeadingFollowsItsThreeFlags) {
    struct Case {
        bool date, time, whom;
        const char* heading;
    } cases[] = {
        {false, false, false, ""},
        {true, true, false, "03.07.24 14:05"},
        {true, false, false, "03.07.24"},
        {false, true, false, "14:05"},
        {false, false, true, "to bob"},
        {true, true, true, "03.07.24 14:05 to bob"},
    };
    for (const Case& c : cases) {
        // The expected heading doubles as the failure label, so a failing case names itself.
        EXPECT_EQ(EntryHeading(Headings(c.date, c.time, c.whom), kMarch7, "bob"), c.heading) << c.heading;
    }
}

// With every heading part off an entry is exactly two segments: the sender's name, bold and in the
// name colour, then the text with its leading blanks trimmed, one line feed before it and two
// after, in the text colour and not bold.
TEST(InboxEntry, WithoutHeadingAnEntryIsNameLineFeedTextAndTwoLineFeeds) {
    InboxEntry e;
    e.text = "   hello";
    e.sender = "Ann";
    e.nameColour = 0x0000FF;
    e.textColour = 0x123456;
    const auto segments = EntrySegments(Headings(false, false, false), e, kMarch7);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].text, "Ann");
    EXPECT_TRUE(segments[0].bold);
    EXPECT_EQ(segments[0].colour, 0x0000FFu);
    EXPECT_EQ(segments[1].text, "\nhello\n\n");  // leading blanks go
    EXPECT_EQ(segments[1].colour, 0x123456u);
    EXPECT_FALSE(segments[1].bold);
}

// With the time on and the addressee mark set there are four segments: name, heading, mark, text.
// The heading gets a leading blank, brackets and the heading colour; the mark follows with two
// blanks in the name colour. SameColourForAll swaps the entry's own colours for the settings'
// colours. Kinds 1 to 3 put the fixed sender Fernwhit in place of the name and paint every segment
// in one colour per kind, and keepText false adds " (...)" after the text.
TEST(InboxEntry, HeadingMarkColoursAndSystemKinds) {
    MessengerSettingsRecord s = Headings(false, true, false);
    InboxEntry e;
    e.text = "hi";
    e.sender = "Bob";
    e.addresseeMark = true;
    e.headingColour = 7;
    e.nameColour = 8;
    e.textColour = 9;
    auto seg = EntrySegments(s, e, kMarch7);
    ASSERT_EQ(seg.size(), 4u);
    EXPECT_EQ(seg[1].text, " [14:05]");
    EXPECT_EQ(seg[1].colour, 7u);
    EXPECT_EQ(seg[2].text, "  (private)");
    EXPECT_EQ(seg[2].colour, 8u);

    s.SameColourForAll = 1;
    seg = EntrySegments(s, e, kMarch7);
    EXPECT_EQ(seg[0].colour, static_cast<uint32_t>(s.NameColour));
    // 255 is the first-run NameColour, checked so the swap is seen to take the settings' value and
    // not the entry's 8.
    EXPECT_EQ(seg[0].colour, 255u);
    EXPECT_EQ(seg[1].colour, static_cast<uint32_t>(s.HeadingColour));
    EXPECT_EQ(seg[3].colour, static_cast<uint32_t>(s.TextColour));

    // Expected colour for each system kind, indexed by kind minus one.
    const uint32_t kinds[] = {Rgb(100, 0, 0), Rgb(0, 0, 100), Rgb(0, 100, 100)};
    for (int kind = 1; kind <= 3; ++kind) {
        e.kind = static_cast<EntryKind>(kind);
        seg = EntrySegments(s, e, kMarch7);
        EXPECT_EQ(seg[0].text, "Fernwhit");
        for (const auto& part : seg) EXPECT_EQ(part.colour, kinds[kind - 1]) << kind;
    }

    // Kind goes back to Message first, so the last segment checked is ordinary message text with
    // only keepText changed.
    e.kind = EntryKind::Message;
    e.keepText = false;
    seg = EntrySegments(s, e, kMarch7);
    EXPECT_EQ(seg.back().text, "\nhi (...)\n\n");
}

// BreakIntoRows leaves a paragraph of at most the limit untouched and cuts a longer one into rows,
// inserting nothing but line feeds. A row ends after its last blank, space or tab; blanks right
// after a full row hang past its edge rather than starting the next row; a row with no usable
// blank is cut where it is full; blanks at a paragraph's start are no break point. Paragraphs are
// split at their own line breaks, which are kept.
TEST(InboxEntry, ParagraphsLongerThanTheLimitAreCutIntoRowsAtTheirBlanks) {
    struct Case {
        const char* what;
        std::string text, broken;
    };
    // Rows of ten characters, paragraphs of at most twenty left whole.
    const RowFit ten = [](const char*, std::size_t) { return std::size_t{10}; };
    const std::string x21(21, 'x'), x30(30, 'x');
    // Worked case: "aaaa bbbb cccc dddd eeee" is 24 characters, over the limit of 20; its first
    // ten end in a blank, so the row breaks after it, giving "aaaa bbbb ", "cccc dddd ", then
    // "eeee". In the leading-blanks case the first row is two blanks and eight x, cut at ten
    // because those blanks cannot end it.
    const Case cases[] = {
        {"empty", "", ""},
        {"short paragraphs and their breaks kept", "a b\r\nc\td\n\n\r", "a b\r\nc\td\n\n\r"},
        {"a paragraph of the limit itself", "aaaa bbbb cccc dddd", "aaaa bbbb cccc dddd"},
        {"prose: each row ends after its last blank", "aaaa bbbb cccc dddd eeee",
         "aaaa bbbb \ncccc dddd \neeee"},
        {"a word ending at the row's edge keeps it, the blanks after it hang",
         "aaaaaaaaaa  bbbbbbbbbb cc", "aaaaaaaaaa  \nbbbbbbbbbb \ncc"},
        {"a word longer than a row is cut where the row is full", "ab " + x21,
         "ab \n" + x21.substr(0, 10) + "\n" + x21.substr(0, 10) + "\nx"},
        {"blanks at the start are no place to end a row", "  " + x21, "  " + std::string(8, 'x') + "\n" +
                                                                        std::string(10, 'x') + "\nxxx"},
        {"tabs are blanks", "aaaa\tbbbb\tcccc\tdddd\teeee", "aaaa\tbbbb\t\ncccc\tdddd\t\neeee"},
        {"a long run of blanks is cut like a word", "a" + std::string(29, ' '),
         "a \n" + std::string(10, ' ') + "\n" + std::string(18, ' ')},
        {"each paragraph on its own, line breaks kept", "s\r\n" + x30 + "\n\nt",
         "s\r\n" + x30.substr(0, 10) + "\n" + x30.substr(0, 10) + "\n" + x30.substr(0, 10) + "\n\nt"},
        {"high characters count as letters", "a\n" + std::string(21, '\xE9'),
         "a\n" + std::string(10, '\xE9') + "\n" + std::string(10, '\xE9') + "\n\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BreakIntoRows(c.text, 20, ten), c.broken);
    }
    // A row too narrow for one character still takes one.
    EXPECT_EQ(BreakIntoRows("xxx", 2, [](const char*, std::size_t) { return std::size_t{0}; }), "x\nx\nx");
    // Every kind of long text: every row whole and no wider than the view but for a few
    // hanging blanks, nothing lost,
    // nothing added but the line feeds.
    std::string prose, words1000;
    // Words of one to nine letters, each followed by a blank, or by a comma and a blank when i is
    // a multiple of seven; built past 7531 characters and cut to exactly that below.
    for (int i = 0; prose.size() < 7531; ++i) prose += std::string(1 + i % 9, 'p') + (i % 7 ? " " : ", ");
    // Words of 1000 letters, far wider than a row of 80, so each of their rows is cut mid-word.
    for (int i = 0; words1000.size() < 7531; ++i) words1000 += std::string(1000, 'w') + " ";
    for (const std::string& text : {std::string(7531, 'x'), prose.substr(0, 7531), words1000.substr(0, 7531),
                                    std::string(7531, ' '), std::string(7531, '\t')}) {
        const std::string broken = BreakIntoRows(text, kLongestWrappedParagraph, [](const char*, std::size_t) {
            return std::size_t{80};
        });
        // row counts characters since the last line feed; longest keeps its highest value.
        std::size_t row = 0, longest = 0;
        for (char c : broken) {
            row = c == '\n' ? 0 : row + 1;
            longest = std::max(longest, row);
        }
        EXPECT_LE(longest, 80u + 16u);  // the blanks after a full row hang past its edge
        // At least one break per 96 characters: 7531 / 96 gives a floor of 78 line feeds.
        EXPECT_GE(std::count(broken.begin(), broken.end(), '\n'), 7531 / (80 + 16));
        // No input holds a line feed, so stripping them all must give the input back byte for
        // byte.
        std::string joined = broken;
        joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
        EXPECT_EQ(joined, text);
    }
}

// EndOfFirstLines returns the offset just past the rows-th line feed, or the text's length when it
// has fewer; only a line feed ends a line, a lone carriage return does not. Example: "a\nb\nc"
// with 2 rows ends at 4, after the second line feed; with 3 rows there are only two, so the answer
// is its length 5; with 0 rows it is 0.
TEST(InboxEntry, TheFirstLinesOfATextEndAfterALineFeed) {
    struct Case {
        const char* text;
        std::size_t rows;
        std::size_t end;
    } cases[] = {
        {"", 3, 0},          {"one line", 1, 8},    {"a\nb\nc", 0, 0},   {"a\nb\nc", 1, 2},
        {"a\nb\nc", 2, 4},   {"a\nb\nc", 3, 5},     {"\r\n\r\nx", 1, 2}, {"\r\r\n\n", 1, 3},
        {"\n\n\n\n", 4, 4}, {"\n\n\n\n", 5, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(EndOfFirstLines(c.text, c.rows), c.end) << c.text << " " << c.rows;
}

// ViewCost charges 1 per byte, and kSeparateCharacterCost for each line feed, tab, carriage
// return, control byte (0x01 and 0x1F both checked), soft hyphen 0xAD and each of 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D. Other high bytes such as 0x80, 0xE9 and 0xFF cost 1, so 7531 line feeds
// cost 7531 times the separate cost.
TEST(InboxEntry, WhatATextCostsTheViewCountsItsSeparateCharacters) {
    EXPECT_EQ(ViewCost(""), 0u);
    EXPECT_EQ(ViewCost("plain text"), 10u);
    EXPECT_EQ(ViewCost(std::string(7531, '\n')), 7531 * kSeparateCharacterCost);
    for (char c : {'\t', '\r', '\x01', '\x1F', '\xAD', '\x81', '\x8D', '\x8F', '\x90', '\x9D'})
        EXPECT_EQ(ViewCost(std::string(1, c)), kSeparateCharacterCost) << int(static_cast<unsigned char>(c));
    for (char c : {' ', 'a', '\xE9', '\x80', '\xFF'}) EXPECT_EQ(ViewCost(std::string(1, c)), 1u);
}

// ScanRichText measures RTF as the view would hold it: header groups, control words and ignorable
// destinations cost nothing, each letter or escape that yields one character is priced as ViewCost
// would, and par, line, tab, soft hyphen and control or undefined bytes take the separate price.
// longestParagraph counts characters between paragraph ends, one each whatever their cost. Worked
// case: "abc\par def\line gh\par" costs 3+3+2 letters plus three separate ends, and its longest
// paragraph is 3.
TEST(InboxEntry, RichTextIsMeasuredAsTheViewWouldHoldIt) {
    struct Case {
        const char* what;
        std::string rtf;
        std::size_t cost, longest;
    };
    // The blank after the last control word only ends that word and is not text, so a body of just
    // "}" costs 0.
    const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                             "{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 ";
    const Case cases[] = {
        {"tables and markup cost nothing", head + "}", 0, 0},
        {"letters, escapes and symbols", head + "ab\\'e9\\\\\\{\\}c\\par\n}", 7 + kSeparateCharacterCost, 7},
        {"paragraphs end at par and line", head + "abc\\par def\\line gh\\par}", 8 + 3 * kSeparateCharacterCost, 3},
        {"tabs, soft hyphens, control and undefined bytes count apart",
         head + "a\\tab b\\-c\\'01\\'81\\par}", 3 + 5 * kSeparateCharacterCost, 7},
        {"an ignorable destination holds no text", head + "{\\*\\generator Msftedit;}x\\par}",
         1 + kSeparateCharacterCost, 1},
        {"a long paragraph", head + std::string(5000, 'x') + "\\par}", 5000 + kSeparateCharacterCost, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RichTextShape shape = ScanRichText(c.rtf);
        EXPECT_EQ(shape.cost, c.cost);
        EXPECT_EQ(shape.longestParagraph, c.longest);
    }
}

// LongestLineAfterReplacing puts the insertion in place of [start, end) and returns the longest of
// the lines the edit touches, with "\r\n" as the break; lines elsewhere are not read. The middle
// line is 1990 letters, so ten letters inserted there give 2000. Appending a line of ten after
// "last" gives 10, not 1990, because only "last" and the new line are read.
TEST(OutboxLines, TheLongestLineAfterAPasteOrAKeyIsReadAroundTheSelection) {
    const std::string text = "first\r\n" + std::string(1990, 'a') + "\r\nlast";
    // Offset 7 is just past "first\r\n", so middle lies 1000 letters into the long line.
    const std::size_t middle = 7 + 1000;
    EXPECT_EQ(LongestLineAfterReplacing(text, middle, middle, std::string(10, 'b')), 2000u);
    EXPECT_EQ(LongestLineAfterReplacing(text, middle, middle, std::string(11, 'b')), 2001u);
    // The selection is replaced, line breaks and all.
    EXPECT_EQ(LongestLineAfterReplacing(text, 2, text.size() - 2, "x"), 5u);
    // Deleting the line break at 5..7 joins "first" to the long line: 5 + 1990 = 1995.
    EXPECT_EQ(LongestLineAfterReplacing(text, 5, 7, ""), 1995u);
    // A paste of many lines: its own longest, or its ends joined to the line around.
    EXPECT_EQ(LongestLineAfterReplacing(text, 0, 0, std::string(3000, 'c') + "\r\n"), 3000u);
    EXPECT_EQ(LongestLineAfterReplacing(text, text.size(), text.size(), "\r\n" + std::string(10, 'd')), 10u);
    // "last" plus 300000 letters on one line: 300004.
    EXPECT_EQ(LongestLineAfterReplacing(text, text.size(), text.size(), std::string(300000, 'e')), 300004u);
    // Positions past the end are the end.
    EXPECT_EQ(LongestLineAfterReplacing("ab", 9, 12, "c"), 3u);
}

// PendingEntries keeps at most 500 entries: Add reports true while there is room and false for
// each later one, which is dropped while the older ones stay. TakeAll hands back everything in
// arrival order and leaves the list empty.
TEST(PendingEntriesList, HoldsFiveHundredInArrivalOrderAndDropsTheRest) {
    PendingEntries pending;
    for (int i = 0; i < 501; ++i) {
        InboxEntry e;
        e.text = std::to_string(i);
        EXPECT_EQ(pending.Add(e), i < 500) << i;
    }
    EXPECT_EQ(pending.size(), 500u);
    const auto all = pending.TakeAll();
    ASSERT_EQ(all.size(), 500u);
    EXPECT_EQ(all.front().text, "0");
    EXPECT_EQ(all.back().text, "499");
    EXPECT_EQ(pending.size(), 0u);
}

// HistoryFolderOf gives the base folder while the HistoryFolder setting is empty, as at first run,
// and otherwise the setting with a backslash appended. FirstFreeHistoryNumber finds the lowest n
// from 1 whose history<n>.rtf is absent. ListHistoryFiles lists names from history1.rtf upward and
// stops at the first missing number, so with 1, 2 and 4 it lists two names and the free number is
// 3.
TEST(HistoryFiles, NumberingFolderAndMenuLimit) {
    MessengerSettingsRecord s = FirstRunSettings();
    EXPECT_EQ(HistoryFolderOf(s, "C:\\data\\"), "C:\\data\\");
    messenger::SetFieldText(s.HistoryFolder, "D:\\hist");
    EXPECT_EQ(HistoryFolderOf(s, "C:\\data\\"), "D:\\hist\\");

    std::set<std::string> files;
    // Captures files by reference, so every reassignment and insert below is seen by the same
    // function.
    const FileExistsFn exists = [&](const std::string& p) { return files.count(p) != 0; };
    EXPECT_EQ(FirstFreeHistoryNumber("F\\", exists), 1);
    files = {"F\\history1.rtf", "F\\history2.rtf", "F\\history4.rtf"};
    EXPECT_EQ(FirstFreeHistoryNumber("F\\", exists), 3);
    HistoryMenu menu = ListHistoryFiles("F\\", exists);
    EXPECT_EQ(menu.names, (std::vector<std::string>{"history1.rtf", "history2.rtf"}));
    EXPECT_FALSE(menu.limitReached);

    // The notice comes once the list reaches 98 files, before the menu is full.
    files.clear();
    // Numbers 1 to 97: all listed and the limit flag still off; the flag turns on with the 98th
    // file, and with files up to 120 the menu still stops at 99 names, history99.rtf last.
    for (int n = 1; n <= 97; ++n) files.insert("F\\" + HistoryFileName(n));
    menu = ListHistoryFiles("F\\", exists);
    EXPECT_EQ(menu.names.size(), 97u);
    EXPECT_FALSE(menu.limitReached);
    files.insert("F\\" + HistoryFileName(98));
    menu = ListHistoryFiles("F\\", exists);
    EXPECT_EQ(menu.names.size(), 98u);
    EXPECT_TRUE(menu.limitReached);
    for (int n = 99; n <= 120; ++n) files.insert("F\\" + HistoryFileName(n));
    menu = ListHistoryFiles("F\\", exists);
    EXPECT_EQ(menu.names.size(), 99u);
    EXPECT_EQ(menu.names.back(), "history99.rtf");
    EXPECT_TRUE(menu.limitReached);
}

// LogLine stamps day/month/year and hour:minute:second without zero padding, and ends each line
// with a line feed followed by a carriage return. At time t the stamp is 21 characters, so the
// "first" and "second" lines take 29 and 30, the 59 noted below, over the limit of 50 once "third"
// comes; the cut removes text up to and including the first line feed.
TEST(DebugLogText, LineFormatAndTheOldestLineDroppedPastTheLimit) {
    EXPECT_EQ(LogLine("Begin usersmenu", LocalTime{2024, 3, 7, 4, 5, 9}), "[7/3/2024 4:5:9] Begin usersmenu\n\r");
    DebugLog log(50);
    const LocalTime t{2024, 12, 31, 23, 59, 58};
    log.Add("first", t);
    log.Add("second", t);
    EXPECT_EQ(log.text(), LogLine("first", t) + LogLine("second", t));
    log.Add("third", t);  // 59 characters before it: the first line goes
    // The carriage return after a line feed stays at the head of the remaining text.
    EXPECT_EQ(log.text(), "\r" + LogLine("second", t) + LogLine("third", t));
}

// At its limit the log keeps appending: it is cut seldom and in one piece, never a line
// at a time (each cut rewrites the log file whole).
TEST(DebugLogText, AtTheLimitTheLogIsCutSeldomAndStaysBounded) {
    const LocalTime t{13, 12, 2026, 1, 2, 3};
    constexpr std::size_t kLimit = 1000000;
    DebugLog log(kLimit);
    int n = 0;
    // Each call yields a new line with a rising number, so no two lines match and any cut changes
    // the log's head.
    const auto line = [&n] { return "Recive buffer length = " + std::to_string(100000 + n++); };
    while (log.text().size() <= kLimit) log.Add(line(), t);
    // A cut drops the oldest text, so a change in the first 64 characters marks one cut; appending
    // alone leaves the head as it was.
    const auto head = [&log] { return log.text().substr(0, 64); };
    int cuts = 0;
    std::size_t longest = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string before = head();
        log.Add(line(), t);
        if (head() != before) ++cuts;
        longest = std::max(longest, log.text().size());
    }
    // A cut frees a quarter of the log: 20,000 lines of ~55 characters need four or five.
    EXPECT_LE(cuts, 6);
    // Between cuts the log may run past the limit, but never by more than one line's length.
    EXPECT_LE(longest, kLimit + LogLine(line(), t).size());
}

}  // namespace
}  // namespace fernwhit
