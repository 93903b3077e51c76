/*
 * Builds and reads the messenger's datagrams. BuildPacket picks the layout and size from the type
 * and zero-fills a block. It writes the shared header (key, identifier, version, type) and then
 * that layout's fields at fixed offsets; masking is left to the caller. Receive copies the
 * datagram and unmasks the copy. It then checks the identifier, the exact length and the type, in
 * that order, before ParseFields reads and bounds every field. PacketRandom supplies keys and
 * message ids from one running state.
 */
#include "protocol/wire.h"

#include "messenger/messenger_constants.h"

#include <algorithm>
#include <cstring>

namespace fernwhit::wire {
namespace {

// A text field: its offset and width in bytes, NUL included.
struct Field {
    std::size_t offset;
    std::size_t width;
};

namespace header {
// Bytes 0..9 hold the key, the identifier's 14 characters take 16..29 with its NUL at 30, the
// version takes four bytes from 32, and the type byte sits at 36.
constexpr std::size_t kIdentifier = 16;
constexpr std::size_t kVersion = 32;
constexpr std::size_t kType = 36;
}  // namespace header

namespace message {
// The name gets 31 bytes here but 30 in the answer and notice layouts; every layout cuts names to
// kMaxNameLength, so the extra byte always stays zero.
constexpr Field kName{37, 31};
constexpr std::size_t kTime = 68;
constexpr std::size_t kStatus = 74;
constexpr std::size_t kAddress = 76;
constexpr std::size_t kConfirmWanted = 80;
constexpr std::size_t kMessageId = 84;
constexpr std::size_t kKeepText = 88;
constexpr std::size_t kAddressShown = 89;
constexpr std::size_t kAddMe = 90;
constexpr std::size_t kNameColour = 92;
constexpr std::size_t kTextColour = 96;
constexpr std::size_t kHeadingColour = 100;
constexpr std::size_t kStateCode = 104;
constexpr Field kAddressee{105, 30};
constexpr std::size_t kPhrase = 135;
constexpr Field kText{156, 7532};
// 156 + 7532 = 7688: any shift of the text field that changes the layout's end breaks the build.
static_assert(kText.offset + kText.width == kMessageSize);
}  // namespace message

namespace answer {
constexpr Field kName{37, 30};
constexpr std::size_t kTime = 67;
constexpr std::size_t kAddress = 76;
constexpr std::size_t kMessageId = 80;
constexpr std::size_t kFormat = 84;
constexpr std::size_t kAddressShown = 85;
constexpr Field kAllUsersWord{87, 37};
constexpr std::size_t kStatus = 124;
constexpr std::size_t kStateCode = 128;
}  // namespace answer

namespace notice {
constexpr Field kName{37, 30};
constexpr std::size_t kTime = 67;
constexpr std::size_t kAddress = 76;
constexpr std::size_t kNameColour = 84;
constexpr std::size_t kTextColour = 88;
constexpr std::size_t kHeadingColour = 92;
constexpr Field kAddressee{96, 30};
constexpr std::size_t kBusyText = 126;
constexpr std::size_t kKind = 127;
constexpr Field kText{128, 424};
// 128 + 424 = 552, the notice size.
static_assert(kText.offset + kText.width == kNoticeSize);
}  // namespace notice

namespace presence {
constexpr Field kName{37, 31};
constexpr std::size_t kAddress = 68;
// 68 + 4 = 72: the address is the last field of an announcement.
static_assert(kAddress + 4 == kPresenceSize);
}  // namespace presence

constexpr std::size_t kKeyLength = 10;
constexpr std::size_t kIdentifierLength = sizeof kIdentifier - 1;
// Any other status byte a peer sends reads as 0 (accepting) after CheckedStatus.
constexpr int32_t kStatusBusy = 10;
constexpr int32_t kStatusRedirect = 11;

// Little-endian whatever the host: 0x01020304 is stored as 04 03 02 01. GetI32 reassembles the
// same order.
void PutI32(std::vector<uint8_t>& block, std::size_t offset, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetI32(const std::vector<uint8_t>& block, std::size_t offset) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(block[offset + i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

// Copies the text cut to `limit` characters and to the field's width less its NUL; the
// block is zero there already.
void PutText(std::vector<uint8_t>& block, Field field, std::string_view text, std::size_t limit) {
    // Example: a 40-character name with limit 29 in a 31-byte field copies min(40, 29, 30) = 29
    // bytes. The zero fill supplies the NUL and pads the rest.
    const std::size_t length = std::min({text.size(), limit, field.width - 1});
    if (length > 0) std::memcpy(block.data() + field.offset, text.data(), length);
}

std::string GetText(const std::vector<uint8_t>& block, Field field) {
    const char* start = reinterpret_cast<const char*>(block.data() + field.offset);
    // Only width - 1 bytes are searched and taken. A peer's field with no NUL yields at most that
    // many characters and never runs into the next field.
    const std::size_t width = field.width - 1;
    const void* nul = std::memchr(start, '\0', width);
    return std::string(start, nul != nullptr ? static_cast<const char*>(nul) - start : width);
}

void PutTime(std::vector<uint8_t>& block, std::size_t offset, const LocalTime& time) {
    // The year travels as one byte: 2024 & 0xFF = 232.
    const uint8_t bytes[6] = {time.day, time.month, static_cast<uint8_t>(time.year & 0xFF), time.hour, time.minute,
                             time.second};
    std::memcpy(block.data() + offset, bytes, sizeof bytes);
}

void PutHeader(std::vector<uint8_t>& block, const PacketKey& key, uint8_t type) {
    // The key must be in bytes 0..9 before Mask runs, since Mask reads its key from there.
    std::copy(key.begin(), key.end(), block.begin());
    std::memcpy(block.data() + header::kIdentifier, kIdentifier, kIdentifierLength);  // NUL at 30 from the zero fill
    PutI32(block, header::kVersion, kProtocolVersion);
    block[header::kType] = type;
}

// Only the builder uses this. Codes 0, 4, 5 and 12 and above return false, and BuildPacket then
// returns an empty vector.
bool LayoutOfType(uint8_t type, Layout& layout, std::size_t& size) {
    switch (type) {
    case kPacketText:
    case kPacketAgentMessage: layout = Layout::Message; size = kMessageSize; return true;
    case kPacketPresence: layout = Layout::Presence; size = kPresenceSize; return true;
    case kPacketPresenceAnswer:
    case kPacketDelivered: layout = Layout::Answer; size = kAnswerSize; return true;
    case kPacketBusy:
    case kPacketBusyText:
    case kPacketCheck:
    case kPacketCheckAnswer: layout = Layout::Notice; size = kNoticeSize; return true;
    default: return false;
    }
}

// The receiver chooses the layout from the datagram length alone; the type byte is checked against
// it afterwards.
bool LayoutOfLength(std::size_t size, Layout& layout) {
    switch (size) {
    case kPresenceSize: layout = Layout::Presence; return true;
    case kAnswerSize: layout = Layout::Answer; return true;
    case kNoticeSize: layout = Layout::Notice; return true;
    case kMessageSize: layout = Layout::Message; return true;
    default: return false;
    }
}

bool LayoutCarries(Layout layout, uint8_t type) {
    switch (layout) {
    case Layout::Presence: return true;  // any type byte counts as an announcement
    case Layout::Answer: return type == kPacketPresenceAnswer || type == kPacketDelivered;
    case Layout::Notice:
        return type == kPacketBusy || type == kPacketBusyText || type == kPacketCheck || type == kPacketCheckAnswer;
    case Layout::Message: return type == kPacketText || type == kPacketAgentMessage;
    }
    return false;
}

// Receive has already checked that at least 41 bytes are present, so byte 30, the NUL after the
// identifier, is in range.
bool HasIdentifier(const uint8_t* unmasked) {
    return std::memcmp(unmasked + header::kIdentifier, kIdentifier, kIdentifierLength) == 0 &&
           unmasked[header::kIdentifier + kIdentifierLength] == 0;
}

uint8_t CheckedStatus(uint8_t status) {
    return (status == kStatusBusy || status == kStatusRedirect) ? status : 0;
}
uint8_t CheckedStateCode(uint8_t code) { return code <= kMaxStateCode ? code : 0; }
uint8_t CheckedNoticeKind(uint8_t kind) { return kind <= kMaxNoticeKind ? kind : 0; }
// Keeps the 24 colour bits: 0xFF123456 reads as 0x123456.
int32_t CheckedColour(int32_t colour) { return colour & 0xFFFFFF; }

// Names end up in CR-separated lists and TAB-split menu texts.
std::string PrintableName(std::string name) {
    // Only bytes below 32 are replaced. Bytes of 128 and above count as unsigned and are kept.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return name;
}

// The block's size equals the layout's size, so every offset read here is in range. Fields a
// layout lacks keep the ParsedPacket defaults.
void ParseFields(const std::vector<uint8_t>& b, ParsedPacket& p) {
    switch (p.layout) {
    case Layout::Presence:
        p.senderName = GetText(b, presence::kName);
        p.senderAddress = static_cast<uint32_t>(GetI32(b, presence::kAddress));
        break;
    case Layout::Answer:
        p.senderName = GetText(b, answer::kName);
        p.senderAddress = static_cast<uint32_t>(GetI32(b, answer::kAddress));
        p.messageId = GetI32(b, answer::kMessageId);
        p.addressShown = b[answer::kAddressShown] != 0;
        p.senderStatus = b[answer::kStatus];
        p.stateCode = b[answer::kStateCode];
        break;
    case Layout::Notice:
        p.senderName = GetText(b, notice::kName);
        p.senderAddress = static_cast<uint32_t>(GetI32(b, notice::kAddress));
        p.nameColour = GetI32(b, notice::kNameColour);
        p.textColour = GetI32(b, notice::kTextColour);
        p.headingColour = GetI32(b, notice::kHeadingColour);
        p.addressee = GetText(b, notice::kAddressee);
        p.noticeKind = b[notice::kKind];
        p.text = GetText(b, notice::kText);
        break;
    case Layout::Message:
        p.senderName = GetText(b, message::kName);
        p.senderStatus = b[message::kStatus];
        p.senderAddress = static_cast<uint32_t>(GetI32(b, message::kAddress));
        p.confirmWanted = b[message::kConfirmWanted] != 0;
        p.messageId = GetI32(b, message::kMessageId);
        p.keepText = b[message::kKeepText] != 0;
        p.addressShown = b[message::kAddressShown] != 0;
        p.addMe = b[message::kAddMe] != 0;
        p.nameColour = GetI32(b, message::kNameColour);
        p.textColour = GetI32(b, message::kTextColour);
        p.headingColour = GetI32(b, message::kHeadingColour);
        p.stateCode = b[message::kStateCode];
        p.addressee = GetText(b, message::kAddressee);
        p.text = GetText(b, message::kText);
        break;
    }
    // Senders older than this version filled neither field.
    if (p.version < kProtocolVersion) {
        p.senderStatus = 0;
        p.stateCode = 0;
    }
    // The clamps run for every layout and after the version check, so zeroed or defaulted fields
    // pass through them unchanged.
    p.senderName = PrintableName(std::move(p.senderName));
    p.senderStatus = CheckedStatus(p.senderStatus);
    p.stateCode = CheckedStateCode(p.stateCode);
    p.noticeKind = CheckedNoticeKind(p.noticeKind);
    p.nameColour = CheckedColour(p.nameColour);
    p.textColour = CheckedColour(p.textColour);
    p.headingColour = CheckedColour(p.headingColour);
}

}  // namespace

std::vector<uint8_t> BuildPacket(const PacketContent& content, const Sender& sender, const LocalTime& time,
                                 const PacketKey& key) {
    Layout layout;
    std::size_t size;
    // An unbuildable type gives an empty vector, with no header written.
    if (!LayoutOfType(content.type, layout, size)) return {};
    // The zero fill leaves every byte the layout does not name at zero and gives every text field
    // its closing NUL.
    std::vector<uint8_t> b(size, 0);
    PutHeader(b, key, content.type);
    // The same 32 bits, reinterpreted so that PutI32 can write them.
    const auto address = static_cast<int32_t>(sender.address);
    switch (layout) {
    case Layout::Message:
        PutText(b, message::kName, sender.name, kMaxNameLength);
        PutTime(b, message::kTime, time);
        b[message::kStatus] = sender.status;
        PutI32(b, message::kAddress, address);
        b[message::kConfirmWanted] = sender.confirmWanted ? 1 : 0;
        PutI32(b, message::kMessageId, content.messageId);
        // Outgoing messages always carry 1 here, whatever the content.
        b[message::kKeepText] = 1;
        b[message::kAddressShown] = sender.addressShown ? 1 : 0;
        b[message::kAddMe] = content.addMe ? 1 : 0;
        PutI32(b, message::kNameColour, sender.nameColour);
        PutI32(b, message::kTextColour, sender.textColour);
        PutI32(b, message::kHeadingColour, sender.headingColour);
        b[message::kStateCode] = sender.stateCode;
        PutText(b, message::kAddressee, content.addressee, kMaxAddresseeLength);
        b[message::kPhrase] = content.phrase ? 1 : 0;
        PutText(b, message::kText, content.text, kMaxMessageTextLength);
        break;
    case Layout::Answer:
        PutText(b, answer::kName, sender.name, kMaxNameLength);
        PutTime(b, answer::kTime, time);
        PutI32(b, answer::kAddress, address);
        PutI32(b, answer::kMessageId, content.messageId);
        b[answer::kFormat] = 1;
        b[answer::kAddressShown] = sender.addressShown ? 1 : 0;
        // The word is cut to 36 characters, the field's width less its NUL.
        PutText(b, answer::kAllUsersWord, messenger::kAllUsersWord, answer::kAllUsersWord.width - 1);
        b[answer::kStatus] = sender.status;
        b[answer::kStateCode] = sender.stateCode;
        break;
    case Layout::Notice:
        PutText(b, notice::kName, sender.name, kMaxNameLength);
        PutTime(b, notice::kTime, time);
        PutI32(b, notice::kAddress, address);
        PutI32(b, notice::kNameColour, sender.nameColour);
        PutI32(b, notice::kTextColour, sender.textColour);
        PutI32(b, notice::kHeadingColour, sender.headingColour);
        PutText(b, notice::kAddressee, content.addressee, kMaxAddresseeLength);
        // Busy and busy-text notices share a layout; only this byte tells them apart inside the
        // block.
        b[notice::kBusyText] = content.type == kPacketBusyText ? 1 : 0;
        b[notice::kKind] = content.noticeKind;
        PutText(b, notice::kText, content.text, kMaxNoticeTextLength);
        break;
    case Layout::Presence:
        PutText(b, presence::kName, sender.name, kMaxNameLength);
        PutI32(b, presence::kAddress, address);
        break;
    }
    return b;
}

void Mask(uint8_t* data, std::size_t size) {
    if (data == nullptr || size <= 2 * kKeyLength) return;
    // The eleventh byte stays zero. Where p % 11 == 10, a byte is XORed with k alone.
    uint8_t key[kKeyLength + 1] = {};
    std::memcpy(key, data, kKeyLength);
    uint8_t k = 0;
    // k is the XOR of all ten key bytes.
    for (std::size_t i = 0; i < kKeyLength; ++i) k ^= key[i];
    // Masks bytes 10 through size - 11. For a 72-byte announcement that is bytes 10..61, leaving
    // the key and the last ten bytes in clear. Applying the same XOR twice restores the data.
    for (std::size_t p = kKeyLength; p <= size - 11; ++p) data[p] ^= static_cast<uint8_t>(k ^ key[p % 11]);
}

Verdict Recognise(const uint8_t* data, std::size_t size) {
    // Runs the full Receive, parsing included, and keeps only its verdict.
    return Receive(data, size).verdict;
}

Reception Receive(const uint8_t* data, std::size_t size) {
    Reception r;
    // Below 41 bytes the masked range cannot reach byte 30, so the identifier's NUL could not be
    // checked.
    if (data == nullptr || size < kMinimumLength) {
        r.verdict = Verdict::TooShort;
        return r;
    }
    // Unmasks a copy, so the caller's buffer stays as it arrived.
    r.unmasked.assign(data, data + size);
    Mask(r.unmasked.data(), size);
    Layout layout;
    // The identifier is checked first: a datagram from something else reads as NotFromMessenger
    // even when its length matches no layout.
    if (!HasIdentifier(r.unmasked.data())) {
        r.verdict = Verdict::NotFromMessenger;
    } else if (!LayoutOfLength(size, layout)) {
        r.verdict = Verdict::UnknownLength;
    } else if (!LayoutCarries(layout, r.unmasked[header::kType])) {
        r.verdict = Verdict::IgnoredType;
    } else {
        r.verdict = Verdict::Packet;
        r.packet.layout = layout;
        r.packet.type = r.unmasked[header::kType];
        // The version is read as sent. ParseFields zeroes status and state code for senders below
        // kProtocolVersion.
        r.packet.version = GetI32(r.unmasked, header::kVersion);
        ParseFields(r.unmasked, r.packet);
    }
    // Only a recognised packet keeps its unmasked bytes for forwarding.
    if (r.verdict != Verdict::Packet) r.unmasked.clear();
    return r;
}

std::string DottedAddress(uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// splitmix64: small, fast, and every seed gives a full-period stream.
uint64_t PacketRandom::Next() {
    // Each call first advances state_ by a fixed increment and then mixes it, so two generators
    // given one seed give the same stream.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

PacketKey PacketRandom::NextKey() {
    PacketKey key;
    // % 255 keeps each key byte within 0..254.
    for (uint8_t& byte : key) byte = static_cast<uint8_t>(Next() % 255);
    return key;
}

int32_t PacketRandom::NextMessageId() {
    // % 5,000,000 gives ids 0..4,999,999.
    return static_cast<int32_t>(Next() % (static_cast<uint64_t>(kMaxMessageId) + 1));
}

}  // namespace fernwhit::wire
