/*
 * Tests the link blocks shared through named memory: the block names, how FillPhraseBlock splits
 * an "addressee<TAB>phrase" text into its fields, how FillMessageBlock and ReadMessageBlock encode
 * and decode lines, and how ReadUsersOnline splits the names field by its count. Several tests
 * first fill a block with non-zero bytes, to prove that filling zeroes every unused byte. Others
 * leave fields with no NUL at all, to prove that reading stops at each field's end.
 */
#include "links/links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using links::FillMessageBlock;
using links::FillPhraseBlock;
using links::MessageBlock;
using links::PhraseBlock;
using links::UsersOnlineBlock;

// The phrase and message names are 11 and 12 bytes long and begin with the byte 0xA9, while the
// users-online name is plain text.
TEST(LinkNames, SharedMemoryNamesStartWithTheSingleByteSign) {
    EXPECT_EQ(std::string("\xA9 QV_PHRASE", 11), links::kPhraseBlockName);
    EXPECT_EQ(0xA9, static_cast<unsigned char>(links::kPhraseBlockName[0]));
    EXPECT_EQ(0xA9, static_cast<unsigned char>(links::kMessageBlockName[0]));
    EXPECT_EQ(12u, std::strlen(links::kMessageBlockName));
    EXPECT_STREQ("FW_USERONLINE", links::kUsersOnlineBlockName);
}

TEST(PhraseBlockFill, AddresseeBeforeTheSeparatorAndPhraseLedByOneBlank) {
    PhraseBlock block;
    std::memset(&block, 0x5A, sizeof block);
    // The text before the tab is the addressee and the text after it becomes the phrase.
    ASSERT_TRUE(FillPhraseBlock(block, "bob\tSee you at noon"));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&block);
    EXPECT_EQ(1, bytes[0]);
    // Byte 0 is the valid flag and the phrase field starts at byte 1, with one blank added in
    // front of the text.
    EXPECT_EQ(0, std::memcmp(bytes + 1, " See you at noon\0", 17));
    // The addressee field begins at byte 258, so the phrase field spans bytes 1..257.
    EXPECT_EQ(0, std::memcmp(bytes + 258, "bob\0", 4));
    // Everything else is zero, not what the memory held before.
    for (std::size_t i = 1 + 17; i < 258; ++i) ASSERT_EQ(0, bytes[i]) << i;
    for (std::size_t i = 258 + 4; i < sizeof block; ++i) ASSERT_EQ(0, bytes[i]) << i;
}

TEST(PhraseBlockFill, RefusesShortTextsAndTextsWithoutSeparator) {
    // "" and "a" are too short, and the last two have no tab, since a space is not the separator.
    for (const char* text : {"", "a", "bob hello", "no separator at all"}) {
        PhraseBlock block{};
        EXPECT_FALSE(FillPhraseBlock(block, text)) << text;
        EXPECT_EQ(0, block.valid);
    }
}

TEST(PhraseBlockFill, LongFieldsAreCutAndStayTerminated) {
    PhraseBlock block;
    // 150 'u' becomes a 99-character addressee and 400 'p' becomes a 256-character phrase: each
    // field keeps one byte for its NUL.
    ASSERT_TRUE(FillPhraseBlock(block, std::string(150, 'u') + "\t" + std::string(400, 'p')));
    EXPECT_EQ(99u, std::strlen(block.addressee));
    EXPECT_EQ(256u, std::strlen(block.phrase));
}

TEST(MessageBlockCodec, LinesEndInCrAndReadBackWithoutControlCharacters) {
    MessageBlock block;
    std::memset(&block, 0x7F, sizeof block);
    // Each line is followed by CR, so the empty last line adds a bare CR: 6 + 8 + 1 = 15 bytes,
    // then NUL. The 0x01 is stored as given.
    FillMessageBlock(block, {"first", "sec\x01ond", ""}, "alice");
    EXPECT_EQ(0, std::memcmp(block.text, "first\rsec\x01ond\r\r\0", 16));
    EXPECT_EQ(0, block.text[16]);
    EXPECT_STREQ("alice", block.addressee);
    EXPECT_EQ(0, block.sender[0]);
    // The fill leaves sender zeroed, so the test writes it by hand the way the other side would.
    std::memcpy(block.sender, "carol", 6);

    const links::ReceivedMessage read = links::ReadMessageBlock(block);
    // On reading, the 0x01 inside "sec\x01ond" is dropped.
    EXPECT_EQ((std::vector<std::string>{"first", "second", ""}), read.lines);
    EXPECT_EQ("alice", read.addressee);
    EXPECT_EQ("carol", read.sender);
}

TEST(MessageBlockCodec, ReadingStaysInsideFieldsWithoutTerminator) {
    MessageBlock block;
    std::memset(&block, 'x', sizeof block);
    const links::ReceivedMessage read = links::ReadMessageBlock(block);
    ASSERT_EQ(1u, read.lines.size());
    // With no CR and no NUL, the whole 7500-byte text field reads as one line, and each 100-byte
    // name field is read whole.
    EXPECT_EQ(7500u, read.lines[0].size());
    EXPECT_EQ(100u, read.addressee.size());
    EXPECT_EQ(100u, read.sender.size());
}

TEST(MessageBlockCodec, LongTextIsCutToTheField) {
    MessageBlock block;
    FillMessageBlock(block, {std::string(8000, 'm')}, std::string(300, 'a'));
    // 8000 characters are cut to 7499, which leaves the NUL inside the 7500-byte field.
    EXPECT_EQ(7499u, std::strlen(block.text));
    EXPECT_EQ(99u, std::strlen(block.addressee));
}

TEST(UsersOnline, NamesFollowTheCountAndSkipControlBytes) {
    UsersOnlineBlock block{};
    // Names are separated by CR. The tab in "b\tob" is skipped, but the byte 0xA9 is kept as part
    // of a name.
    std::memcpy(block.names, "alice\rb\tob\r\xA9van\r", 16);
    block.count = 3;
    EXPECT_EQ((std::vector<std::string>{"alice", "bob", "\xA9van"}), links::ReadUsersOnline(block));
    block.count = 0;
    EXPECT_TRUE(links::ReadUsersOnline(block).empty());
    // A zero or negative count gives no names, whatever the field holds.
    block.count = -4;
    EXPECT_TRUE(links::ReadUsersOnline(block).empty());
}

TEST(UsersOnline, AFullFieldWithoutTerminatorIsReadOnlyToItsEnd) {
    UsersOnlineBlock block;
    // The names field holds no NUL anywhere, so only the CR at index 9 ends a name.
    std::memset(block.names, 'n', sizeof block.names);
    block.names[9] = '\r';
    block.count = 1;
    const auto names = links::ReadUsersOnline(block);
    ASSERT_EQ(1u, names.size());  // the unterminated tail is no name
    EXPECT_EQ(std::string(9, 'n'), names[0]);
}

}  // namespace
