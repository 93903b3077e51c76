// The rules behind the messenger's options: the accept window, the window place, the
// address book and block list names, and the sender fields taken from the options.
#include "messenger/messenger_constants.h"
#include "options/accept_window.h"
#include "options/messenger_options.h"
#include "options/name_lists.h"
#include "options/window_place.h"
#include "protocol/packet_sender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fernwhit {
namespace {

using messenger::FirstRunSettings;
using messenger::MessengerSettingsRecord;
using messenger::SetFieldText;

// Each text must be exactly two digits, one separator of any kind, then two digits. So "9.30" (one
// hour digit), "11.0", a letter, a leading "x", a trailing blank and empty texts all fail. A
// window whose end comes before its start, such as 23.00 to 01.00, still parses, because parsing
// does not order the two times.
TEST(AcceptWindow, ParsesTwoDigitHoursAndMinutesWithAnySeparator) {
    struct Case {
        const char* from;
        const char* until;
        bool valid;
        AcceptWindow window;
    };
    for (const Case& c : {Case{"09.30", "11.05", true, {9, 30, 11, 5}}, Case{"09:30", "11-05", true, {9, 30, 11, 5}},
                          Case{"23.00", "01.00", true, {23, 0, 1, 0}}, Case{"9.30", "11.05", false, {}},
                          Case{"09.30", "11.0", false, {}}, Case{"09.3a", "11.05", false, {}},
                          Case{"x9.30", "11.05", false, {}}, Case{"09.30 ", "11.05", false, {}},
                          Case{"", "", false, {}}}) {
        SCOPED_TRACE(std::string(c.from) + " " + c.until);
        const auto w = ParseAcceptWindow(c.from, c.until);
        // ASSERT ends the whole test at the first validity mismatch, so the field checks below
        // never read an empty optional.
        ASSERT_EQ(w.has_value(), c.valid);
        if (!w) continue;
        EXPECT_EQ(w->fromHour, c.window.fromHour);
        EXPECT_EQ(w->fromMinute, c.window.fromMinute);
        EXPECT_EQ(w->untilHour, c.window.untilHour);
        EXPECT_EQ(w->untilMinute, c.window.untilMinute);
    }
}

// Both ends count as inside. When the end comes before the start, the window runs over midnight.
// With 23:00 to 01:00, the times 23:00, 00:30 and 01:00 are inside, while 22:59, 01:01 and noon
// are outside.
TEST(AcceptWindow, InsideIncludesBothEndsAndRunsOverMidnight) {
    struct Case {
        AcceptWindow window;
        int hour, minute;
        bool inside;
    };
    // Braces give fromHour, fromMinute, untilHour, untilMinute in that order, as in the parse
    // cases above.
    const AcceptWindow evening{22, 0, 23, 30};
    const AcceptWindow night{23, 0, 1, 0};
    for (const Case& c : {Case{evening, 21, 59, false}, Case{evening, 22, 0, true}, Case{evening, 23, 30, true},
                          Case{evening, 23, 31, false}, Case{evening, 22, 45, true}, Case{night, 22, 59, false},
                          Case{night, 23, 0, true}, Case{night, 0, 30, true}, Case{night, 1, 0, true},
                          Case{night, 1, 1, false}, Case{night, 12, 0, false}}) {
        EXPECT_EQ(InsideAcceptWindow(c.window, c.hour, c.minute), c.inside) << c.hour << ":" << c.minute;
    }
}

// CheckAcceptWindow parses the two texts only while AcceptWindowOn is 1. Valid texts keep the flag
// and fill options.acceptWindow, so "11.05" gives untilMinute 5. A bad text clears the flag in
// options.settings.
TEST(AcceptWindow, AMalformedWindowIsSwitchedOffInMemory) {
    MessengerOptions options;
    options.settings.AcceptWindowOn = 1;
    SetFieldText(options.settings.AcceptFrom, "09.30");
    SetFieldText(options.settings.AcceptUntil, "11.05");
    CheckAcceptWindow(options);
    EXPECT_EQ(options.settings.AcceptWindowOn, 1);
    EXPECT_EQ(options.acceptWindow.untilMinute, 5);

    SetFieldText(options.settings.AcceptFrom, "9.30");
    CheckAcceptWindow(options);
    EXPECT_EQ(options.settings.AcceptWindowOn, 0);

    // Off stays off, whatever the texts hold.
    SetFieldText(options.settings.AcceptFrom, "garbage");
    CheckAcceptWindow(options);
    EXPECT_EQ(options.settings.AcceptWindowOn, 0);
}

// Against 1024 x 768, the centred 400 x 350 default lands at (1024-400)/2 = 312 and (768-350)/2 =
// 209. A rectangle that overruns the bottom is reset only vertically. One that overruns the right
// edge is reset only horizontally. A 300 or 100 width resets the whole rectangle. Values near
// INT_MAX, whose sums with the size overflow int, still give the default.
TEST(WindowPlace, StoredRectangleIsMadeToFitTheScreen) {
    struct Case {
        const char* what;
        int left, top, width, height;
        WindowPlace expected;
    };
    // Screen 1024 x 768: centred 400 x 350 sits at 312, 209.
    for (const Case& c : {
             Case{"first run", -1, -1, 0, 0, {312, 209, 400, 350}},
             Case{"100 x 100 at 10, 10", 10, 10, 100, 100, {312, 209, 400, 350}},
             Case{"fits", 50, 60, 500, 400, {50, 60, 500, 400}},
             Case{"too low", 50, 500, 500, 400, {50, 209, 500, 350}},
             Case{"too far right", 700, 60, 500, 400, {312, 60, 400, 400}},
             Case{"only too narrow", 50, 60, 300, 400, {312, 209, 400, 350}},
             Case{"huge values", 2147483000, 2147483000, 2147483000, 2147483000, {312, 209, 400, 350}},
         }) {
        SCOPED_TRACE(c.what);
        // Starting from the first-run record means only the four window fields differ between
        // cases.
        MessengerSettingsRecord s = FirstRunSettings();
        s.WindowLeft = c.left;
        s.WindowTop = c.top;
        s.WindowWidth = c.width;
        s.WindowHeight = c.height;
        const WindowPlace p = PlaceFromSettings(s, 1024, 768);
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.top, c.expected.top);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
    }
}

TEST(NameLists, AddressListKeepsEachNameOnceAfterTheAllUsersWord) {
    const std::vector<std::string> names{"192.168.0.5", "192.168.0.5 ", "ALL", "192.168.0.5", "\\\\Host",
                                         "\\\\HOST", "\x01\x02", "10.0.\x07" "0.1", ""};
    const std::vector<std::string> expected{"all", "192.168.0.5", "192.168.0.5 ", "\\\\Host", "10.0.0.1"};
    EXPECT_EQ(AddressListFromNames(names), expected);
    EXPECT_EQ(AddressListFromNames({}), std::vector<std::string>{"all"});
}

// Block names are not compared with each other, so "Ann" and "ANN" both stay. Stripping control
// characters turns "\x1f" into an empty name, which is dropped, and turns "B\tob" into "Bob".
TEST(NameLists, BlockListKeepsDuplicatesButNoEmptyNames) {
    EXPECT_EQ(BlockListFromNames({"Ann", "ANN", "\x1f", "B\tob"}), (std::vector<std::string>{"Ann", "ANN", "Bob"}));
}

TEST(NameLists, OnlyAddressesAndMarkedHostNamesAreKept) {
    std::vector<std::string> list{"all", "192.168.0.5", "bob", "\\\\host", "\\host", "1.2.3.400", "10.0.0.7x"};
    AddBoxTextToList(list, "ab");      // two characters: not added
    AddBoxTextToList(list, "cyd");     // a user name: added to the list, not kept
    AddBoxTextToList(list, "BOB");     // already there
    AddBoxTextToList(list, "10.1.1.1");
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(AddressBookValues(list), (std::vector<std::string>{"192.168.0.5", "\\\\host", "1.2.3.400", "10.1.1.1"}));
    std::vector<std::string> longText{"all"};
    AddBoxTextToList(longText, std::string(300, '1'));
    EXPECT_EQ(longText.back(), std::string(250, '1'));
}

TEST(NameLists, DottedTextAndHostPrefix) {
    // Only the character set matters, so "..." counts as dotted, while empty text and a trailing
    // blank do not.
    EXPECT_TRUE(IsDottedText("10.0.0.7"));
    EXPECT_TRUE(IsDottedText("..."));
    EXPECT_FALSE(IsDottedText(""));
    EXPECT_FALSE(IsDottedText("10.0.0.7 "));
    EXPECT_TRUE(HasHostNamePrefix("\\\\pc"));
    EXPECT_FALSE(HasHostNamePrefix("\\pc"));
    EXPECT_FALSE(HasHostNamePrefix("//pc"));
    EXPECT_TRUE(EqualsIgnoringCase("Ann", "aNN"));
    EXPECT_FALSE(EqualsIgnoringCase("Ann", "Anne"));
}

// Ticks are twice the seconds, with the seconds held to 10..600. So 9, 0, -5 and INT_MIN all give
// 20, and 601 and INT_MAX give 1200.
TEST(MessengerOptions, UserTimeToLiveStaysInsideTheDialogsRange) {
    struct Case {
        int32_t seconds;
        int32_t ticks;
    };
    for (const Case c : {Case{60, 120}, Case{10, 20}, Case{600, 1200}, Case{0, 20}, Case{-5, 20}, Case{9, 20},
                         Case{601, 1200}, Case{2147483647, 1200}, Case{-2147483647 - 1, 20}}) {
        MessengerSettingsRecord s = FirstRunSettings();
        s.InactiveTimeout = c.seconds;
        EXPECT_EQ(UserTimeToLiveTicks(s), c.ticks) << c.seconds;
    }
}

// The name and the 32-bit address pass through as given, and stateCode follows TreeInfoMode. The
// other expected values are what the first-run record with RedirectMode 1 yields.
TEST(PacketSender, SenderFieldsComeFromTheOptions) {
    MessengerSettingsRecord s = FirstRunSettings();
    s.TreeInfoMode = 4;
    s.RedirectMode = 1;
    wire::Sender sender = wire::SenderFromSettings(s, "Ann", 0x0A000007);
    EXPECT_EQ(sender.name, "Ann");
    EXPECT_EQ(sender.address, 0x0A000007u);
    EXPECT_EQ(sender.status, 11);
    EXPECT_EQ(sender.stateCode, 4);
    EXPECT_FALSE(sender.addressShown);  // first run hides the own address
    EXPECT_TRUE(sender.confirmWanted);
    EXPECT_EQ(sender.nameColour, 255);
    EXPECT_EQ(sender.headingColour, 4531068);

    // In these five cases the flag is set only when AnswerPresence is 1 and either the sender is
    // not blocked or NoLocalNameInList is 0.
    struct Case {
        uint8_t answerPresence, noLocalName;
        bool blocked;
        bool addMe;
    };
    for (const Case c : {Case{1, 1, false, true}, Case{1, 1, true, false}, Case{1, 0, true, true},
                         Case{0, 0, false, false}, Case{0, 1, true, false}}) {
        s.AnswerPresence = c.answerPresence;
        s.NoLocalNameInList = c.noLocalName;
        EXPECT_EQ(wire::AddMeFlag(s, c.blocked), c.addMe);
    }
}

}  // namespace
}  // namespace fernwhit
