// Any datagram, masked or not: recognition and parsing stay inside the datagram and the
// fields, and a recognised packet forwards to the bytes it came as.
#include "protocol/wire.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace fernwhit::wire;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckParsed(const ParsedPacket& p) {
    Check(p.senderName.size() <= 30);
    Check(p.addressee.size() <= 29);
    Check(p.text.size() <= 7531);
    Check(p.senderStatus == 0 || p.senderStatus == 10 || p.senderStatus == 11);
    Check(p.stateCode <= 5 && p.noticeKind <= 3);
    Check((p.nameColour & ~0xFFFFFF) == 0 && (p.textColour & ~0xFFFFFF) == 0 && (p.headingColour & ~0xFFFFFF) == 0);
    for (char c : p.senderName) Check(static_cast<unsigned char>(c) >= 32);
}

void ReceiveCopy(const uint8_t* data, std::size_t size) {
    // An exact-size heap copy, so reading one byte past the datagram is caught.
    std::vector<uint8_t> datagram(data, data + size);
    const Reception r = Receive(datagram.data(), datagram.size());
    if (r.verdict != Verdict::Packet) return;
    CheckParsed(r.packet);
    std::vector<uint8_t> again = r.unmasked;
    Mask(again.data(), again.size());
    Check(again == datagram);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 10000) return 0;
    ReceiveCopy(data, size);
    // The same bytes as an unmasked block of each layout with a valid header, so the
    // fuzzer reaches the field parsers without having to find the masking first.
    static const std::size_t kSizes[] = {kPresenceSize, kAnswerSize, kNoticeSize, kMessageSize};
    if (size < 2) return 0;
    const std::size_t layoutSize = kSizes[data[0] % 4];
    std::vector<uint8_t> block(layoutSize, 0);
    std::memcpy(block.data(), data + 1, std::min(size - 1, layoutSize));
    std::memcpy(block.data() + 16, kIdentifier, sizeof kIdentifier);
    Mask(block.data(), block.size());
    ReceiveCopy(block.data(), block.size());
    return 0;
}
