// A sender and a key that make every field of a built packet easy to find.
#pragma once

#include "protocol/wire.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fernwhit::wire::testing_support {

inline PacketKey CountingKey() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }

inline Sender AnnAt192_168_1_5() {
    Sender s;
    s.name = "Ann";
    s.address = (192u << 24) | (168u << 16) | (1u << 8) | 5u;
    s.status = 10;
    s.stateCode = 3;
    s.addressShown = true;
    s.confirmWanted = true;
    s.nameColour = 255;
    s.textColour = 0x00112233;
    s.headingColour = 4531068;
    return s;
}

// 7 March 2024, 14:05:09.
inline LocalTime MarchSeventh() { return LocalTime{7, 3, 2024, 14, 5, 9}; }

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A packet built unmasked and then masked, as it goes on the wire.
inline std::vector<uint8_t> OnTheWire(std::vector<uint8_t> packet) {
    Mask(packet.data(), packet.size());
    return packet;
}

}  // namespace fernwhit::wire::testing_support
