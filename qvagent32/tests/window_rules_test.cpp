// Placement corrections, the report's column split, remind times and the message
// viewer's store.
#include "core/window_rules.h"

#include <gtest/gtest.h>

namespace agent {
namespace {

// Each case uses a 1024x768 screen and a 530x230 default. A size below the default grows to it,
// and a window crossing an edge takes the default size on that axis and is centred there: width
// 800 at left 300 ends at 1100 > 1024, so it becomes 530 wide at left (1024-530)/2 = 247.
TEST(WindowPlacementRules, SizedWindowsAsTheReportAndViewerLoadThem) {
    struct Case {
        const char* what;
        StoredPlacement stored;
        WindowPlacement want;  // width, height, top, left
    };
    const Case cases[] = {
        {"nothing stored: default size, centred", {}, {530, 230, (768 - 230) / 2, (1024 - 530) / 2}},
        {"too narrow grows to the default", {400, 300, 10, 20}, {530, 300, 10, 20}},
        {"kept as stored", {600, 400, 100, 200}, {600, 400, 100, 200}},
        {"past the right edge: centred, default width", {800, 300, 10, 300}, {530, 300, 10, (1024 - 530) / 2}},
        {"negative left: centred, default width", {600, 300, 10, -5}, {530, 300, 10, (1024 - 530) / 2}},
        {"past the bottom: centred, default height", {600, 500, 300, 10}, {600, 230, (768 - 230) / 2, 10}},
        {"exactly at the edge stays", {530, 230, 768 - 230, 1024 - 530}, {530, 230, 768 - 230, 1024 - 530}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case ends exactly at the right and bottom edges and is kept, so only going past
        // an edge counts.
        const WindowPlacement got = PlaceSizedWindow(c.stored, 530, 230, 1024, 768);
        EXPECT_EQ(c.want.width, got.width);
        EXPECT_EQ(c.want.height, got.height);
        EXPECT_EQ(c.want.top, got.top);
        EXPECT_EQ(c.want.left, got.left);
    }
}

// The stored size is nullopt and the window keeps the size it is given; only its position is
// corrected.
TEST(WindowPlacementRules, FixedWindowsOnlyMove) {
    WindowPlacement got = PlaceFixedWindow({}, 390, 220, 1024, 768);
    EXPECT_EQ((1024 - 390) / 2, got.left);
    EXPECT_EQ((768 - 220) / 2, got.top);
    got = PlaceFixedWindow({std::nullopt, std::nullopt, 600, 700}, 390, 220, 1024, 768);
    EXPECT_EQ((1024 - 390) / 2, got.left);  // 700 + 390 is past the edge
    EXPECT_EQ((768 - 220) / 2, got.top);    // 600 + 220 too
    got = PlaceFixedWindow({std::nullopt, std::nullopt, 5, 6}, 390, 220, 1024, 768);
    EXPECT_EQ(6, got.left);
    EXPECT_EQ(5, got.top);
    EXPECT_EQ(390, got.width);
}

// Arguments are the stored width, the default and the limit: a missing value, 0 or anything over
// the limit (531 > 530) gives the default, while 530 and 1 are kept.
TEST(WindowPlacementRules, ColumnWidths) {
    EXPECT_EQ(30, ColumnWidth(std::nullopt, 30, 530));
    EXPECT_EQ(30, ColumnWidth(0, 30, 530));
    EXPECT_EQ(80, ColumnWidth(531, 80, 530));
    EXPECT_EQ(530, ColumnWidth(530, 80, 530));
    EXPECT_EQ(1, ColumnWidth(1, 200, 530));
}

TEST(ReportLineSplit, FieldsBetweenTheBrackets) {
    using Fields = std::array<std::string, 4>;
    // Each field is the text between a "[" and its "]". Blanks inside the brackets are kept, and
    // the " \r" after the last one is dropped.
    EXPECT_EQ((Fields{"Backup", "12/12/2026", "19:05:01", "Started "}),
              SplitReportLine("[Backup] [12/12/2026] [19:05:01] [Started ] \r"));
    EXPECT_EQ((Fields{"", "12/12/2026", "19:05:01", "x"}), SplitReportLine("[] [12/12/2026] [19:05:01] [x]"));
    // An unclosed bracket takes the rest of the line, and fields not found stay empty.
    EXPECT_EQ((Fields{"cut", "", "", ""}), SplitReportLine("[cut"));
    EXPECT_EQ((Fields{"a", "b", "", ""}), SplitReportLine("[a] [b]"));
    EXPECT_EQ((Fields{}), SplitReportLine(""));
    EXPECT_EQ((Fields{}), SplitReportLine("["));
}

TEST(RemindTimes, MinutesOnATwentyFourHourDial) {
    struct Case {
        int hour, minute, add, wantHour, wantMinute;
    };
    // Minutes wrap around the day: 23:45 + 90 is 25:15, so 01:15; 24*60+5 from midnight gives
    // 00:05; -20 from 00:10 wraps back to 23:50.
    const Case cases[] = {{23, 45, 90, 1, 15}, {10, 0, 0, 10, 0}, {0, 0, 24 * 60 + 5, 0, 5}, {0, 10, -20, 23, 50}};
    for (const Case& c : cases) {
        uint8_t hour = 0, minute = 0;
        AddRemindMinutes(c.hour, c.minute, c.add, hour, minute);
        EXPECT_EQ(c.wantHour, hour);
        EXPECT_EQ(c.wantMinute, minute);
    }
    // An empty or partly numeric string gives 0, a minus sign is accepted, and too large a value
    // is clamped to INT32_MAX.
    EXPECT_EQ(90, EditNumber("90"));
    EXPECT_EQ(0, EditNumber(""));
    EXPECT_EQ(0, EditNumber("9x"));
    EXPECT_EQ(-5, EditNumber("-5"));
    EXPECT_EQ(INT32_MAX, EditNumber("99999999999999"));
}

TEST(AlarmEnd, SameDayOrAcrossMidnight) {
    const ClockTime opened{2026, 12, 12, 23, 50, 0, 0};
    const ClockTime nextDay{2026, 12, 13, 0, 10, 0, 0};
    // The arguments after the opening time are the begin and end hour, minute and second. An end
    // of 00:10 that falls before the 23:50 begin is taken on the next day, 13 December.
    EXPECT_EQ(MomentOf(nextDay), AlarmEndMoment(opened, 23, 50, 0, 0, 10, 0));
    const ClockTime morning{2026, 12, 12, 7, 0, 0, 0};
    EXPECT_EQ(MomentOf(ClockTime{2026, 12, 12, 7, 30, 0, 0}), AlarmEndMoment(morning, 7, 0, 0, 7, 30, 0));
    // Opened after midnight for an alarm that began the evening before: ends today.
    const ClockTime late{2026, 12, 13, 0, 5, 0, 0};
    EXPECT_EQ(MomentOf(nextDay), AlarmEndMoment(late, 23, 50, 0, 0, 10, 0));
    // Each field is padded to two digits.
    EXPECT_EQ("07:05:09", ClockText(7, 5, 9));
    EXPECT_EQ("23:59:59", ClockText(23, 59, 59));
}

// Builds a one-line entry; incoming defaults to false.
ViewerEntry Entry(const std::string& title, bool incoming = false) {
    ViewerEntry entry;
    entry.title = title;
    entry.incoming = incoming;
    entry.lines = {"line"};
    return entry;
}

// The 501st Add drops the oldest, "m0". Current moves to the newest at index 499, and all 500 stay
// unread because CountSecond was never called.
TEST(MessageStoreTest, FiveHundredAtMostTheOldestGoes) {
    MessageStore store;
    for (int i = 0; i < 500; ++i) store.Add(Entry("m" + std::to_string(i)));
    EXPECT_EQ(500u, store.Entries().size());
    store.Add(Entry("newest"));
    EXPECT_EQ(500u, store.Entries().size());
    EXPECT_EQ("m1", store.Entries().front().title);
    EXPECT_EQ("newest", store.CurrentEntry()->title);
    EXPECT_EQ(499, store.Current());
    EXPECT_EQ(500u, store.Unread());
}

// The store starts empty, so paging, counting and CurrentEntry have nothing to act on.
TEST(MessageStoreTest, PagingAndReadingAfterSixSeconds) {
    MessageStore store;
    EXPECT_EQ(nullptr, store.CurrentEntry());
    EXPECT_FALSE(store.Previous());
    EXPECT_FALSE(store.CountSecond());
    store.Add(Entry("a"));
    store.Add(Entry("b"));
    // After two adds the current entry is the last one, "b", so Next has nowhere to go.
    EXPECT_FALSE(store.Next());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.CountSecond());
    // The sixth call on an unread current entry marks it read and returns true.
    EXPECT_TRUE(store.CountSecond());
    EXPECT_TRUE(store.Entries()[1].read);
    EXPECT_FALSE(store.CountSecond());  // read already
    EXPECT_EQ(1u, store.Unread());
    EXPECT_TRUE(store.Previous());
    EXPECT_EQ("a", store.CurrentEntry()->title);
    // Paging restarts the countdown at 6 for the new current entry.
    EXPECT_EQ(6, store.ReadCountdown());
    store.Clear();
    // Clear resets Current to -1, the same value as an empty store.
    EXPECT_EQ(-1, store.Current());
    EXPECT_TRUE(store.Entries().empty());
}

}  // namespace
}  // namespace agent
