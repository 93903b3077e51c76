// Every packet type built against a golden table of its bytes: each named offset holds
// its value and every other byte is zero.
#include "protocol/wire.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fernwhit::wire {
namespace {

using namespace testing_support;

// Bytes placed at an offset in the expected packet; everything no span covers must be zero.
struct Span {
    std::size_t offset;
    std::vector<uint8_t> bytes;
};

// The bytes every layout starts with for the counting key and the given type.
std::vector<Span> Header(uint8_t type) {
    // Key at 0 to 9, the 14-byte identifier at 16 to 29, four bytes at 32 (where the receive test
    // writes the sender's version), type at 36 and the name from 37. Bytes 10 to 15 and 30 to 31
    // stay zero.
    return {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {16, Bytes("FERNWHITCORVEL")},
        {32, {0x0A, 0x4C, 0x03, 0x00}},
        {36, {type}},
        {37, Bytes("Ann")},
    };
}

void ExpectGolden(const std::vector<uint8_t>& packet, std::size_t size, const std::vector<Span>& header,
                  const std::vector<Span>& fields) {
    // The size is asserted first, so indexing packet below stays in range.
    ASSERT_EQ(packet.size(), size);
    std::vector<uint8_t> expected(size, 0);
    // Field spans overlay the header, so a field can overwrite a header byte.
    for (const auto* spans : {&header, &fields})
        for (const Span& span : *spans)
            for (std::size_t i = 0; i < span.bytes.size(); ++i) expected[span.offset + i] = span.bytes[i];
    for (std::size_t i = 0; i < size; ++i) EXPECT_EQ(packet[i], expected[i]) << "offset " << i;
}

const std::vector<uint8_t> kAddress{0x05, 0x01, 0xA8, 0xC0};  // 192.168.1.5
const std::vector<uint8_t> kTime{7, 3, 0xE8, 14, 5, 9};        // 2024 travels as 232
const std::vector<uint8_t> kNameColour{0xFF, 0, 0, 0};
// Read back as little-endian 32-bit values: 0x00112233 here, and 0x0045237C (4531068) for the
// heading colour, as the receive test expects.
const std::vector<uint8_t> kTextColour{0x33, 0x22, 0x11, 0};
const std::vector<uint8_t> kHeadingColour{0x7C, 0x23, 0x45, 0};
const std::vector<uint8_t> kMessageId{0x87, 0xD6, 0x12, 0x00};  // 1234567

std::vector<uint8_t> Build(uint8_t type, const char* text, const char* addressee, bool phrase = false,
                           uint8_t kind = 0, bool addMe = false) {
    PacketContent c;
    c.type = type;
    c.text = text;
    c.addressee = addressee;
    c.phrase = phrase;
    c.noticeKind = kind;
    c.addMe = addMe;
    c.messageId = 1234567;
    return BuildPacket(c, AnnAt192_168_1_5(), MarchSeventh(), CountingKey());
}

TEST(WireLayout, MessagePacketsOfTypesOneAndNine) {
    for (uint8_t type : {1, 9}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Only type 1 is built as a phrase, so byte 135 is 1 for it and 0 for type 9.
        const bool phrase = type == 1;
        // Message layout: 7688 bytes, with the addressee at 105, the phrase flag at 135 and text
        // from 156. Bytes 74 and 104 hold the sender status 10 and the state code 3 that the
        // receive test reads back.
        ExpectGolden(Build(type, "hello", "bob", phrase, 0, true), 7688, Header(type),
                     {{68, kTime},
                      {74, {10}},
                      {76, kAddress},
                      {80, {1}},
                      {84, kMessageId},
                      {88, {1}},
                      {89, {1}},
                      {90, {1}},
                      {92, kNameColour},
                      {96, kTextColour},
                      {100, kHeadingColour},
                      {104, {3}},
                      {105, Bytes("bob")},
                      {135, {static_cast<uint8_t>(phrase ? 1 : 0)}},
                      {156, Bytes("hello")}});
    }
}

TEST(WireLayout, PresencePacketCarriesOnlyNameAndAddress) {
    // Presence is 72 bytes: the header plus the address at 68. Text and addressee are dropped.
    ExpectGolden(Build(2, "ignored", "ignored"), 72, Header(2), {{68, kAddress}});
}

TEST(WireLayout, AnswerPacketsOfTypesThreeAndEight) {
    for (uint8_t type : {3, 8}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Answer layout: time at 67, not 68. The addressee is always "all" whatever was asked.
        // Status 10 and state 3 sit at 124 and 128.
        ExpectGolden(Build(type, "ignored", "ignored"), 140, Header(type),
                     {{67, kTime},
                      {76, kAddress},
                      {80, kMessageId},
                      {84, {1}},
                      {85, {1}},
                      {87, Bytes("all")},
                      {124, {10}},
                      {128, {3}}});
    }
}

TEST(WireLayout, NoticePacketsOfTypesSixSevenTenAndEleven) {
    struct Case {
        uint8_t type;
        const char* text;
        uint8_t kind;
        uint8_t busyTextFlag;
    };
    // Byte 126 is 1 only for type 7; byte 127 carries the notice kind as given. The text " " and
    // the empty text show a lone space is written while empty leaves only zeros.
    for (const Case c : {Case{6, "Busy now", 2, 0}, Case{7, "Back at 3", 0, 1}, Case{10, " ", 0, 0},
                         Case{11, "", 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ExpectGolden(Build(c.type, c.text, "bob", false, c.kind), 552, Header(c.type),
                     {{67, kTime},
                      {76, kAddress},
                      {84, kNameColour},
                      {88, kTextColour},
                      {92, kHeadingColour},
                      {96, Bytes("bob")},
                      {126, {c.busyTextFlag}},
                      {127, {c.kind}},
                      {128, Bytes(c.text)}});
    }
}

TEST(WireLayout, CodesWithoutALayoutBuildNothing) {
    // Any code without a layout builds an empty vector, not a header-only packet.
    for (int type : {0, 4, 5, 12, 13, 100, 255}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(Build(static_cast<uint8_t>(type), "x", "y").empty());
    }
}

TEST(WireLayout, SenderFlagsFollowTheSender) {
    // Without defaults for text or addressee, this checks only the flag bytes.
    Sender quiet = AnnAt192_168_1_5();
    quiet.addressShown = false;
    quiet.confirmWanted = false;
    PacketContent c;
    c.type = kPacketText;
    const auto message = BuildPacket(c, quiet, MarchSeventh(), CountingKey());
    // A quiet sender clears bytes 80, 89 and 90 of a message and byte 85 of an answer.
    EXPECT_EQ(message[80], 0);
    EXPECT_EQ(message[89], 0);
    EXPECT_EQ(message[90], 0);
    c.type = kPacketPresenceAnswer;
    EXPECT_EQ(BuildPacket(c, quiet, MarchSeventh(), CountingKey())[85], 0);
}

TEST(WireLayout, LongTextsAreCutAndKeepTheirTerminator) {
    Sender s = AnnAt192_168_1_5();
    s.name = std::string(40, 'N');
    const std::string addressee(150, 'a');
    const std::string text(9000, 't');
    struct Case {
        uint8_t type;
        std::size_t nameEnd;       // first byte after the cut name
        std::size_t addresseeAt;   // 0: no addressee field
        std::size_t textAt;        // 0: no text field
        std::size_t textLength;
    };
    // A 40-character name is cut to 29: bytes 37 to 65, with byte 66 zero. A 150-character
    // addressee is cut to 29. Text fills its field up to the packet's last byte: 156 + 7531 = 7687
    // in a 7688-byte message, 128 + 423 = 551 in a 552-byte notice.
    for (const Case c : {Case{1, 37 + 29, 105, 156, 7531}, Case{2, 37 + 29, 0, 0, 0}, Case{3, 37 + 29, 0, 0, 0},
                         Case{7, 37 + 29, 96, 128, 423}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PacketContent content;
        content.type = c.type;
        content.text = text;
        content.addressee = addressee;
        const auto p = BuildPacket(content, s, MarchSeventh(), CountingKey());
        EXPECT_EQ(p[c.nameEnd - 1], 'N');
        EXPECT_EQ(p[c.nameEnd], 0);
        if (c.addresseeAt != 0) {
            EXPECT_EQ(p[c.addresseeAt + 28], 'a');
            EXPECT_EQ(p[c.addresseeAt + 29], 0);
        }
        if (c.textAt != 0) {
            EXPECT_EQ(p[c.textAt + c.textLength - 1], 't');
            EXPECT_EQ(p[c.textAt + c.textLength], 0);
            // The text's terminator is the packet's final byte.
            EXPECT_EQ(c.textAt + c.textLength + 1, p.size());
        }
    }
}

TEST(WireLayout, PacketRandomDrawsKeysBelow255AndIdsInRange) {
    // A fixed seed makes the 2000 draws repeatable.
    PacketRandom random(42);
    bool sawHighKeyByte = false;
    for (int i = 0; i < 2000; ++i) {
        for (uint8_t b : random.NextKey()) {
            EXPECT_LE(b, 254);
            sawHighKeyByte |= b > 200;
        }
        const int32_t id = random.NextMessageId();
        EXPECT_GE(id, 0);
        EXPECT_LE(id, 4999999);
    }
    // At least one byte above 200 shows the keys use the upper range, not just a narrow low band.
    EXPECT_TRUE(sawHighKeyByte);
    // Two packets in a row never share a key, unlike keys re-seeded from the clock.
    EXPECT_NE(random.NextKey(), random.NextKey());
}

TEST(WireLayout, DottedAddressPutsTheFirstOctetFirst) {
    // The two extremes check that every octet is converted on its own.
    EXPECT_EQ(DottedAddress(AnnAt192_168_1_5().address), "192.168.1.5");
    EXPECT_EQ(DottedAddress(0xFFFFFFFFu), "255.255.255.255");
    EXPECT_EQ(DottedAddress(0), "0.0.0.0");
}

}  // namespace
}  // namespace fernwhit::wire
