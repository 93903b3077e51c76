// The messenger window's layout, phrase checks, address list and keyboard table.
#include "window/window_ids.h"
#include "window/window_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace fernwhit {
namespace {

// With the tree, tree (x 1 to 131) and inbox (x 134 to 599) share the top 257 rows with a 3-pixel
// gap. Without it, the inbox starts at x 1 and ends at the same x 599. The four mode buttons step
// by 24 pixels: 501, 525, 549, 573.
TEST(WindowLayoutTable, ControlsFollowTheClientSizeAndTheTree) {
    const WindowLayout with = LayoutFor(600, 400, true);
    EXPECT_EQ(with.usersTree, (ControlRect{1, 0, 130, 257}));
    EXPECT_EQ(with.inbox, (ControlRect{134, 0, 465, 257}));
    EXPECT_EQ(with.sendFrame, (ControlRect{0, 261, 600, 117}));
    EXPECT_EQ(with.addressLabel, (ControlRect{3, 280, 50, 13}));
    EXPECT_EQ(with.addressBox, (ControlRect{77, 277, 418, 100}));
    EXPECT_EQ(with.modeButtons[0], (ControlRect{501, 277, 20, 21}));
    EXPECT_EQ(with.modeButtons[3], (ControlRect{573, 277, 20, 21}));
    EXPECT_EQ(with.outbox, (ControlRect{75, 301, 521, 70}));
    EXPECT_EQ(with.sendButton, (ControlRect{5, 303, 66, 33}));
    EXPECT_EQ(with.clearButton, (ControlRect{5, 337, 66, 33}));
    EXPECT_EQ(LayoutFor(600, 400, false).inbox, (ControlRect{1, 0, 598, 257}));
}

// Phrases(5) gives "bob\tphrase 0" up to "bob\tphrase 4", so it holds the "phrase 3" the duplicate
// cases need.
std::vector<std::string> Phrases(int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back("bob\tphrase " + std::to_string(i));
    return list;
}

// The table fixes the order of refusals: address, text length, empty text, phrase count, combined
// length, duplicate. A 204-character address with 50 characters passes where 205 fails. The
// duplicate check is exact on the address, so "BOB" passes.
TEST(PhraseChecks, EachRefusalInItsOrder) {
    using namespace ids::text;
    const std::string fifty(50, 'x');
    struct Case {
        std::string address, text;
        int existing;
        int32_t expected;
    } cases[] = {
        {"", "hi", 0, kFillAddress},
        {"", "", 0, kFillAddress},               // the address is tested first
        {"bob", fifty, 0, 0},                     // 50 characters are accepted
        {"bob", fifty + "x", 0, kPhraseTooLong},  // 51 are not
        {"bob", "", 0, kPhraseEmpty},
        {"bob", "hi", 26, 0},                     // the 27th phrase
        {"bob", "hi", 27, kTooManyPhrases},       // the 28th
        {std::string(205, 'a'), fifty, 0, kPhraseAndAddressTooLong},
        {std::string(204, 'a'), fifty, 0, 0},
        {"bob", "phrase 3", 5, kPhraseExists},
        {"BOB", "phrase 3", 5, 0},
    };
    for (const Case& c : cases) {
        // The address length and text identify the failing row.
        EXPECT_EQ(CheckNewPhrase(c.address, c.text, Phrases(c.existing)), c.expected)
            << c.address.size() << " " << c.text;
    }
}

TEST(PhraseChecks, ValueNamesCaptionsAndTheirSplit) {
    // The first space becomes the tab and the \x01 byte is dropped.
    EXPECT_EQ(PhraseCaptionFromValueName("bob see you at\x01 five"), "bob\tsee you at five");
    // A caption keeps at most 255 characters.
    EXPECT_EQ(PhraseCaptionFromValueName(std::string(300, 'a')).size(), 255u);
    EXPECT_EQ(CleanPhraseText("a\tb\rc"), "abc");
    PhraseParts parts;
    // Only the first tab splits; any later tab stays in the phrase.
    ASSERT_TRUE(SplitPhraseCaption("bob\tsee you\tthere", parts));
    EXPECT_EQ(parts.addressee, "bob");
    EXPECT_EQ(parts.phrase, "see you\tthere");
    ASSERT_TRUE(SplitPhraseCaption("\thi", parts));
    EXPECT_EQ(parts.addressee, "");
    // Without a tab there is no addressee: nothing is sent (an empty one would broadcast).
    EXPECT_FALSE(SplitPhraseCaption("no tab here", parts));
    // A lone tab is refused, while "\thi" splits into an empty addressee and "hi".
    EXPECT_FALSE(SplitPhraseCaption("\t", parts));
}

TEST(SentAddresses, ANewAddressJoinsTheListOnceAndOneCharacterNever) {
    std::vector<std::string> list{"all", "10.0.0.7"};
    // Appended at the end; the later refusals cover a case-insensitive duplicate ("BOB", "ALL"),
    // one character and empty.
    EXPECT_TRUE(AddSentAddress(list, "bob"));
    EXPECT_FALSE(AddSentAddress(list, "BOB"));
    EXPECT_FALSE(AddSentAddress(list, "x"));
    EXPECT_FALSE(AddSentAddress(list, ""));
    EXPECT_FALSE(AddSentAddress(list, "ALL"));
    EXPECT_EQ(list, (std::vector<std::string>{"all", "10.0.0.7", "bob"}));
}

TEST(KeyboardTable, NineteenKeysEachOnceAndTheHelpText) {
    const auto& keys = MessengerAccelerators();
    ASSERT_EQ(keys.size(), 19u);
    EXPECT_EQ(keys[0].command, ids::kKeyQuickSave);
    EXPECT_EQ(keys[1].command, ids::kKeySend);
    EXPECT_EQ(keys[4].virtualKey, 'R');
    EXPECT_EQ(keys[4].command, ids::kKeyRedirect);
    std::set<std::pair<int, int>> seen;
    // A repeated (key, modifiers) pair makes insert report false and names the command.
    for (const auto& k : keys) EXPECT_TRUE(seen.insert({k.virtualKey, k.modifiers}).second) << k.command;
    EXPECT_EQ(keys[18].command, ids::kKeyTreeInfoLast);
    const std::string help = HotKeyHelpText();
    // Lines end in "\n\r", in that order: 20 characters of text plus 2 make 22. The last 21
    // characters show the final line has no separator.
    EXPECT_EQ(help.substr(0, 22), "Enter - Send Message\n\r");
    EXPECT_NE(help.find("Ctrl+R - Redirect messages"), std::string::npos);
    EXPECT_EQ(help.substr(help.size() - 21), "Ctrl+L - Load message");
}

}  // namespace
}  // namespace fernwhit
