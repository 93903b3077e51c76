/*
 * Checks the text helpers behind the task list and status bar without any window: periodicity,
 * date and time columns, kind words and images, sort orders, caption parsing and the clock.
 * TestWords replaces the program's message and month lookups with ones that echo the number. An
 * expected "#5431" therefore means the helper asked for message 5431, not any real wording. Packet
 * fixes the start time at 09:05:00 and the end at 17:30, and the time cases below depend on these
 * values.
 */
#include "list_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rec::TaskMainPacket;

pell::ListWords TestWords() {
    pell::ListWords words;
    words.message = [](int32_t number) { return "#" + std::to_string(number); };
    words.monthName = [](int month) { return "M" + std::to_string(month); };
    return words;
}

TaskMainPacket Packet(int32_t kind, uint8_t dateMode) {
    TaskMainPacket main;
    main.Kind = kind;
    main.DateMode = dateMode;
    main.TimeHour = 9;
    main.TimeMinute = 5;
    main.TimeSecond = 0;
    main.EndHour = 17;
    main.EndMinute = 30;
    return main;
}

// The date mode picks the text, and only modes 1 and 2 read EveryN. An EveryN of 0 or 1 gives the
// singular, and larger counts are spelled out. Mode 0 gives an empty text.
TEST(ListTexts, Periodicity) {
    struct Case {
        uint8_t mode;
        int32_t every;
        const char* text;
    };
    const Case cases[] = {{1, 0, "Every day"},   {1, 1, "Every day"},       {1, 3, "Every 3 days"},
                          {2, 1, "Every week"},  {2, 2, "Every 2 weeks"},   {3, 0, "Monthly"},
                          {4, 0, "Annually"},    {5, 0, "Once"},            {6, 0, "At Startup"},
                          {7, 0, "Not Auto Start"}, {0, 0, ""}};
    for (const Case& c : cases) {
        TaskMainPacket main = Packet(1, c.mode);
        main.EveryN = c.every;
        EXPECT_EQ(pell::PeriodicityText(main), c.text) << int(c.mode) << " " << c.every;
    }
}

// With no end date, the finish column is message 5431. Setting EndDateOn shows day, month word and
// year with no "of", unlike the begin date. TimeMode 1, 2 and 3 give the start time, "After" it,
// or a start-end span. An alarm with date mode 6 still shows its time. LastLogText falls back to
// the time text only when the log is empty.
TEST(ListTexts, DatesAndTimes) {
    const pell::ListWords words = TestWords();
    TaskMainPacket main = Packet(1, 1);
    main.StartDay = 5;
    main.StartMonth = 1;
    main.StartYear = 2003;
    EXPECT_EQ(pell::BeginDateText(main, words), "5 of M1 2003");
    EXPECT_EQ(pell::FinishDateText(main, words), "#5431");
    main.EndDateOn = 1;
    main.EndDay = 31;
    main.EndMonth = 12;
    main.EndYear = 2004;
    EXPECT_EQ(pell::FinishDateText(main, words), "31 M12 2004");

    main.TimeOn = 1;
    main.TimeMode = 1;
    EXPECT_EQ(pell::TimeText(main, words), "09:05:00");
    main.TimeMode = 2;
    EXPECT_EQ(pell::TimeText(main, words), "After 09:05:00");
    main.TimeMode = 3;
    EXPECT_EQ(pell::TimeText(main, words), "09:05:00-17:30:00");
    main.TimeOn = 0;
    EXPECT_EQ(pell::TimeText(main, words), "At Loading");  // date mode up to 5
    main.DateMode = 6;
    EXPECT_EQ(pell::TimeText(main, words), "#5431");
    TaskMainPacket alarm = Packet(rec::KindAlarm, 6);
    EXPECT_EQ(pell::TimeText(alarm, words), "09:05:00");

    EXPECT_EQ(pell::LastLogText(main, ""), "09:05:00");
    EXPECT_EQ(pell::LastLogText(main, "Started 12/12/2026"), "Started 12/12/2026");
}

// Kinds 1 to 8 give words that NewModeText turns into messages 1108 to 1115, except kind 3, which
// shows the same fixed name as "HDD Cleaner". The images skip 4, so kind 5 uses image 5, and kind
// 9 gives -1. An unknown word gives an empty text.
TEST(ListTexts, KindWordsAndImages) {
    const pell::ListWords words = TestWords();
    const char* expected[8] = {"#1108", "#1109", "Dunvesta", "#1111", "#1112", "#1113", "#1114", "#1115"};
    const int images[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int kind = 1; kind <= 8; ++kind) {
        EXPECT_EQ(pell::NewModeText(pell::KindWord(kind), words), expected[kind - 1]);
        EXPECT_EQ(pell::KindImage(kind), images[kind - 1]);
    }
    EXPECT_EQ(pell::KindImage(9), -1);
    EXPECT_EQ(pell::NewModeText("HDD Cleaner", words), "Dunvesta");
    EXPECT_EQ(pell::NewModeText("all", words), "#6025");
    EXPECT_EQ(pell::NewModeText("nonsense", words), "");
}

// Row 4 has kind 42, which no kind word names. It sorts last by type and by name, and first by
// date because its year is the earliest.
std::vector<pell::SortRow> Rows() {
    // kind, start day, month, year, name
    return {{5, 1, 2, 2004, "beta"}, {1, 3, 1, 2004, "Alpha"}, {5, 1, 2, 2004, "gamma"}, {2, 2, 1, 2003, "delta"},
            {42, 1, 1, 2000, "odd"}};
}

// Type orders by kind: Alpha (1), delta (2), the two kind-5 rows in table order, then 42. Name
// ignores case, so "Alpha" comes before "beta".
TEST(ListTexts, DisplayOrder) {
    using Order = std::vector<std::size_t>;
    EXPECT_EQ(pell::DisplayOrder(Rows(), "Type"), (Order{1, 3, 0, 2, 4}));
    // Earliest start first; equal dates (rows 0 and 2) the later row first.
    EXPECT_EQ(pell::DisplayOrder(Rows(), "Date"), (Order{4, 3, 1, 2, 0}));
    EXPECT_EQ(pell::DisplayOrder(Rows(), "Name"), (Order{1, 0, 3, 2, 4}));
    // Two tasks keep their table order.
    std::vector<pell::SortRow> two = {{5, 1, 1, 2004, "b"}, {1, 1, 1, 2003, "a"}};
    EXPECT_EQ(pell::DisplayOrder(two, "Type"), (Order{0, 1}));
    EXPECT_EQ(pell::DisplayOrder(two, "Date"), (Order{0, 1}));
}

// ReturnName keeps the text after the first ". ", so "12. a.b" keeps its inner dot, and text with
// no dot gives nothing. DrivesText ends every drive, the last one too, with "; ". StatusClockText
// pads hour and minute to two digits and drops an empty joining word together with its space.
TEST(ListTexts, CaptionsAndClock) {
    EXPECT_EQ(pell::ReturnName("3. Backup"), "Backup");
    EXPECT_EQ(pell::ReturnName("12. a.b"), "a.b");
    EXPECT_EQ(pell::ReturnName("no dot"), "");
    EXPECT_EQ(pell::DrivesText({'C', 'D'}), "C:\\; D:\\; ");
    EXPECT_EQ(pell::DrivesText({}), "");
    EXPECT_EQ(pell::StatusClockText("Sunday", 5, "of", "January", 2003, 9, 7), "Sunday, 5 of January 2003, 09:07");
    EXPECT_EQ(pell::StatusClockText("Monday", 1, "", "May", 2026, 0, 0), "Monday, 1 May 2026, 00:00");
}

}  // namespace
