// The messenger's datagrams: four layouts told apart by their exact length, nine packet
// types, a per-packet key that masks the payload, and bounded parsing of whatever
// arrives. Platform-free: every byte from the network is treated as hostile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fernwhit::wire {

constexpr int32_t kProtocolVersion = 216074;
constexpr char kIdentifier[] = "FERNWHITCORVEL";

// Layout sizes; a datagram of any other length is not a packet.
constexpr std::size_t kPresenceSize = 72;
constexpr std::size_t kAnswerSize = 140;
constexpr std::size_t kNoticeSize = 552;
constexpr std::size_t kMessageSize = 7688;

// Below this the masked range cannot reach the identifier's NUL at byte 30.
constexpr std::size_t kMinimumLength = 41;

enum class Layout : uint8_t { Presence, Answer, Notice, Message };

enum PacketType : uint8_t {
    kPacketText = 1,
    kPacketPresence = 2,
    kPacketPresenceAnswer = 3,
    kPacketBusy = 6,
    kPacketBusyText = 7,
    kPacketDelivered = 8,
    kPacketAgentMessage = 9,
    kPacketCheck = 10,
    kPacketCheckAnswer = 11,
};

// Longest texts a packet carries, one byte short of each field for its NUL. Names are
// cut to the same length in every layout so a user is one name everywhere.
constexpr std::size_t kMaxNameLength = 29;
constexpr std::size_t kMaxAddresseeLength = 29;
constexpr std::size_t kMaxMessageTextLength = 7531;
constexpr std::size_t kMaxNoticeTextLength = 423;

constexpr int32_t kMaxMessageId = 4999999;
constexpr uint8_t kMaxStateCode = 5;
constexpr uint8_t kMaxNoticeKind = 3;

using PacketKey = std::array<uint8_t, 10>;

// The sender's local time when the packet is built.
struct LocalTime {
    uint8_t day = 0;
    uint8_t month = 0;
    int year = 0;  // travels modulo 256
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};

// What every packet says about its sender.
struct Sender {
    std::string name;
    uint32_t address = 0;  // IPv4, first octet most significant
    uint8_t status = 0;    // 0 accepting, 10 busy, 11 redirect
    uint8_t stateCode = 0;
    bool addressShown = true;
    bool confirmWanted = false;
    int32_t nameColour = 0;
    int32_t textColour = 0;
    int32_t headingColour = 0;
};

// What one packet carries besides its sender.
struct PacketContent {
    uint8_t type = 0;
    std::string_view text;
    std::string_view addressee;
    bool phrase = false;
    uint8_t noticeKind = 0;
    bool addMe = false;
    int32_t messageId = 0;  // a delivery confirmation echoes the confirmed message's id
};

// The unmasked packet of the type, every byte the layout does not name left zero; empty
// for the codes that build nothing (0, 4, 5, 12 and above). Texts longer than their
// field are cut.
std::vector<uint8_t> BuildPacket(const PacketContent& content, const Sender& sender, const LocalTime& time,
                                 const PacketKey& key);

// Masks or unmasks in place with the key in bytes 0..9; the same step both ways. The
// key and the last ten bytes stay in clear, and 20 bytes or fewer are left alone.
void Mask(uint8_t* data, std::size_t size);

enum class Verdict {
    Packet,            // recognised and of a type its layout carries
    TooShort,          // fewer than 41 bytes
    NotFromMessenger,  // identifier wrong after unmasking
    UnknownLength,     // not one of the four layout sizes
    IgnoredType,       // a layout whose type byte it does not carry
};

Verdict Recognise(const uint8_t* data, std::size_t size);

// Every field a receiver reads, cut to its field and checked: status, state code and
// notice kind outside their ranges read as 0, colours keep their 24 colour bits, control
// characters in the sender name read as '?'.
struct ParsedPacket {
    Layout layout = Layout::Presence;
    uint8_t type = 0;
    int32_t version = 0;
    std::string senderName;
    uint32_t senderAddress = 0;
    uint8_t senderStatus = 0;
    uint8_t stateCode = 0;
    bool addressShown = false;
    bool confirmWanted = false;
    int32_t messageId = 0;
    bool keepText = false;
    bool addMe = false;
    int32_t nameColour = 0;
    int32_t textColour = 0;
    int32_t headingColour = 0;
    std::string addressee;
    uint8_t noticeKind = 0;
    std::string text;
};

struct Reception {
    Verdict verdict = Verdict::TooShort;
    ParsedPacket packet;            // filled for Verdict::Packet
    std::vector<uint8_t> unmasked;  // the datagram unmasked, as a redirect forwards it
};

Reception Receive(const uint8_t* data, std::size_t size);

// Dotted form of an address field value.
std::string DottedAddress(uint32_t address);

// Key bytes and message ids from one generator seeded once: seeding per packet from the
// clock repeats both within one clock step.
class PacketRandom {
public:
    explicit PacketRandom(uint64_t seed) : state_(seed) {}
    PacketKey NextKey();      // each byte 0..254
    int32_t NextMessageId();  // 0..4,999,999

private:
    uint64_t Next();
    uint64_t state_;
};

}  // namespace fernwhit::wire
