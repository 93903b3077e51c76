// Recognition of datagrams and bounded parsing of every field a receiver reads.
#include "protocol/wire.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fernwhit::wire {
namespace {

using namespace testing_support;

std::vector<uint8_t> Unmasked(uint8_t type, const char* text = "hi", const char* addressee = "bob") {
    PacketContent c;
    c.type = type;
    c.text = text;
    c.addressee = addressee;
    // The highest id NextMessageId can draw, together with addMe and notice kind 2, so each
    // appears in the read-back.
    c.messageId = 4999999;
    c.addMe = true;
    c.noticeKind = 2;
    return BuildPacket(c, AnnAt192_168_1_5(), MarchSeventh(), CountingKey());
}

// A valid header in an unmasked block of any size, masked for that size.
std::vector<uint8_t> HeaderOnly(std::size_t size, uint8_t type = kPacketPresence) {
    // Starts from a 7688-byte message block, so truncating to any smaller size keeps a valid
    // header and growing pads with zeros. Masking comes last because the clear tail depends on the
    // final size.
    std::vector<uint8_t> block = Unmasked(kPacketText);
    block.resize(size, 0);
    block[36] = type;
    Mask(block.data(), block.size());
    return block;
}

TEST(WireReceive, RecognitionTable) {
    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        Verdict verdict;
    };
    // Under 41 bytes is too short; only 72, 140, 552 and 7688 have layouts. A 72-byte block takes
    // any type byte (77 here), but the other sizes reject types not theirs.
    std::vector<Case> cases = {
        {"empty", {}, Verdict::TooShort},
        {"40 bytes with a valid header", HeaderOnly(40), Verdict::TooShort},
        {"41 bytes with a valid header", HeaderOnly(41), Verdict::UnknownLength},
        {"141 bytes", HeaderOnly(141, kPacketDelivered), Verdict::UnknownLength},
        {"780 bytes", HeaderOnly(780, kPacketText), Verdict::UnknownLength},
        {"9999 bytes", HeaderOnly(9999, kPacketText), Verdict::UnknownLength},
        {"presence", OnTheWire(Unmasked(kPacketPresence)), Verdict::Packet},
        {"answer", OnTheWire(Unmasked(kPacketDelivered)), Verdict::Packet},
        {"notice", OnTheWire(Unmasked(kPacketCheck)), Verdict::Packet},
        {"message", OnTheWire(Unmasked(kPacketAgentMessage)), Verdict::Packet},
        {"presence with any type byte", HeaderOnly(72, 77), Verdict::Packet},
        {"answer of type 6", HeaderOnly(140, kPacketBusy), Verdict::IgnoredType},
        {"notice of type 1", HeaderOnly(552, kPacketText), Verdict::IgnoredType},
        {"notice of type 8", HeaderOnly(552, kPacketDelivered), Verdict::IgnoredType},
        {"message of type 3", HeaderOnly(7688, kPacketPresenceAnswer), Verdict::IgnoredType},
        {"message of type 0", HeaderOnly(7688, 0), Verdict::IgnoredType},
    };
    auto wrongLetter = Unmasked(kPacketPresence);
    // Offset 20 is inside the identifier at 16 to 29.
    wrongLetter[20] = 'X';
    cases.push_back({"wrong letter", OnTheWire(wrongLetter), Verdict::NotFromMessenger});
    auto noNul = Unmasked(kPacketPresence);
    // Offset 30 must be the identifier's NUL.
    noNul[30] = 'X';
    cases.push_back({"no NUL after the identifier", OnTheWire(noNul), Verdict::NotFromMessenger});
    // An unmasked block fails the identifier check after unmasking.
    cases.push_back({"not masked", Unmasked(kPacketPresence), Verdict::NotFromMessenger});
    cases.push_back({"anything", std::vector<uint8_t>(552, 0x41), Verdict::NotFromMessenger});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reception r = Receive(c.datagram.data(), c.datagram.size());
        EXPECT_EQ(r.verdict, c.verdict);
        // Recognise must reach the same verdict as Receive, and a refused datagram gives no
        // unmasked bytes.
        EXPECT_EQ(Recognise(c.datagram.data(), c.datagram.size()), c.verdict);
        if (r.verdict != Verdict::Packet) {
            EXPECT_TRUE(r.unmasked.empty());
        }
    }
    // A null pointer counts as too short, whatever the size.
    EXPECT_EQ(Receive(nullptr, 7688).verdict, Verdict::TooShort);
}

TEST(WireReceive, EveryTypeReadsBackWhatWasBuilt) {
    struct Case {
        uint8_t type;
        Layout layout;
    };
    for (const Case c : {Case{1, Layout::Message}, Case{9, Layout::Message}, Case{2, Layout::Presence},
                         Case{3, Layout::Answer}, Case{8, Layout::Answer}, Case{6, Layout::Notice},
                         Case{7, Layout::Notice}, Case{10, Layout::Notice}, Case{11, Layout::Notice}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The CR LF pair shows text is read back unchanged.
        const auto wire = OnTheWire(Unmasked(c.type, "line 1\r\nline 2"));
        const Reception r = Receive(wire.data(), wire.size());
        ASSERT_EQ(r.verdict, Verdict::Packet);
        const ParsedPacket& p = r.packet;
        EXPECT_EQ(p.layout, c.layout);
        EXPECT_EQ(p.type, c.type);
        EXPECT_EQ(p.version, kProtocolVersion);
        EXPECT_EQ(p.senderName, "Ann");
        EXPECT_EQ(DottedAddress(p.senderAddress), "192.168.1.5");
        const bool message = c.layout == Layout::Message;
        const bool answer = c.layout == Layout::Answer;
        const bool notice = c.layout == Layout::Notice;
        // Fields a layout lacks read as zero or empty. Confirm, keep-text and add-me appear only
        // in messages, while colours, addressee and text appear in messages and notices.
        EXPECT_EQ(p.senderStatus, message || answer ? 10 : 0);
        EXPECT_EQ(p.stateCode, message || answer ? 3 : 0);
        EXPECT_EQ(p.messageId, message || answer ? 4999999 : 0);
        EXPECT_EQ(p.addressShown, message || answer);
        EXPECT_EQ(p.confirmWanted, message);
        EXPECT_EQ(p.keepText, message);
        EXPECT_EQ(p.addMe, message);
        EXPECT_EQ(p.nameColour, message || notice ? 255 : 0);
        EXPECT_EQ(p.textColour, message || notice ? 0x00112233 : 0);
        EXPECT_EQ(p.headingColour, message || notice ? 4531068 : 0);
        EXPECT_EQ(p.addressee, message || notice ? "bob" : "");
        EXPECT_EQ(p.text, message || notice ? "line 1\r\nline 2" : "");
        EXPECT_EQ(p.noticeKind, notice ? 2 : 0);
    }
}

TEST(WireReceive, OlderSendersReadAsAcceptingWithStateZero) {
    for (uint8_t type : {kPacketText, kPacketPresenceAnswer}) {
        // Versions below 216074, including 0 and negatives, read status and state as 0 though the
        // bytes hold 10 and 3. At or above 216074, they read as sent.
        for (int32_t version : {216073, 1, 0, -5, 216074, 216110, 999999999}) {
            SCOPED_TRACE(version);
            auto block = Unmasked(type);
            std::memcpy(block.data() + 32, &version, 4);  // little-endian on every build
            const auto wire = OnTheWire(block);
            const Reception r = Receive(wire.data(), wire.size());
            ASSERT_EQ(r.verdict, Verdict::Packet);
            EXPECT_EQ(r.packet.version, version);
            const bool old = version < 216074;
            EXPECT_EQ(r.packet.senderStatus, old ? 0 : 10);
            EXPECT_EQ(r.packet.stateCode, old ? 0 : 3);
        }
    }
}

// Every byte outside the header 0x41, no NUL anywhere in a text field.
std::vector<uint8_t> Hostile(std::size_t size, uint8_t type) {
    std::vector<uint8_t> block(size, 0x41);
    const auto header = Unmasked(type);
    // The first 37 bytes cover key, identifier, version and type; the name field onward is all
    // 'A'.
    std::copy(header.begin(), header.begin() + 37, block.begin());
    block[36] = type;
    Mask(block.data(), block.size());
    return block;
}

TEST(WireReceive, HostileFieldsStayInsideTheirBoundsAndRanges) {
    struct Case {
        std::size_t size;
        uint8_t type;
        std::size_t name;
        std::size_t addressee;
        std::size_t text;
    };
    // With no NUL, every read stops one byte short of its field. A presence or message name spans
    // 37 to 67 and reads 30; an answer or notice name spans 37 to 66 and reads 29. Message text
    // spans 156 to 7687 and reads 7531.
    for (const Case c : {Case{72, 2, 30, 0, 0}, Case{140, 3, 29, 0, 0}, Case{552, 7, 29, 29, 423},
                         Case{7688, 1, 30, 29, 7531}}) {
        SCOPED_TRACE(c.size);
        const auto wire = Hostile(c.size, c.type);
        const Reception r = Receive(wire.data(), wire.size());
        ASSERT_EQ(r.verdict, Verdict::Packet);
        const ParsedPacket& p = r.packet;
        EXPECT_EQ(p.senderName, std::string(c.name, 'A'));
        EXPECT_EQ(p.addressee, std::string(c.addressee, 'A'));
        EXPECT_EQ(p.text, std::string(c.text, 'A'));
        EXPECT_EQ(p.senderStatus, 0);  // 65 is no status
        EXPECT_EQ(p.stateCode, 0);     // nor a state code
        EXPECT_EQ(p.noticeKind, 0);    // nor a notice kind
        if (c.size == 552 || c.size == 7688) {
            // Four 'A' bytes give 0x414141: only three colour bytes are read.
            EXPECT_EQ(p.nameColour, 0x414141);
        }
    }
}

TEST(WireReceive, ControlCharactersInTheSenderNameReadAsQuestionMarks) {
    PacketContent c;
    c.type = kPacketPresence;
    Sender s = AnnAt192_168_1_5();
    s.name = "Ev\re\tX\x01";
    const auto wire = OnTheWire(BuildPacket(c, s, MarchSeventh(), CountingKey()));
    const Reception r = Receive(wire.data(), wire.size());
    ASSERT_EQ(r.verdict, Verdict::Packet);
    // Carriage return, tab and \x01 each become '?', keeping the name at seven characters.
    EXPECT_EQ(r.packet.senderName, "Ev?e?X?");
}

TEST(WireReceive, StatusStateAndKindOutsideTheirRangesReadAsZero) {
    struct Case {
        uint8_t status, state;
        uint8_t expectStatus, expectState;
    };
    // Status 10 and 11 survive, while 1, 12 and 255 read as 0. State 1, 4 and 5 survive, while 6
    // and 255 read as 0. The two are judged apart: status 255 with state 4 keeps the 4.
    for (const Case c : {Case{0, 0, 0, 0}, Case{10, 5, 10, 5}, Case{11, 1, 11, 1}, Case{12, 6, 0, 0},
                         Case{1, 255, 0, 0}, Case{255, 4, 0, 4}}) {
        auto block = Unmasked(kPacketText);
        block[74] = c.status;
        block[104] = c.state;
        const auto wire = OnTheWire(block);
        const Reception r = Receive(wire.data(), wire.size());
        ASSERT_EQ(r.verdict, Verdict::Packet);
        EXPECT_EQ(r.packet.senderStatus, c.expectStatus);
        EXPECT_EQ(r.packet.stateCode, c.expectState);
    }
    for (int kind = 0; kind < 256; ++kind) {
        auto block = Unmasked(kPacketBusy);
        block[127] = static_cast<uint8_t>(kind);
        const auto wire = OnTheWire(block);
        // All 256 values are tried: 0 to 3 are kept and 4 to 255 read as 0.
        EXPECT_EQ(Receive(wire.data(), wire.size()).packet.noticeKind, kind <= 3 ? kind : 0);
    }
}

}  // namespace
}  // namespace fernwhit::wire
