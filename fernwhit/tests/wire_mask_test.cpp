// Masking: a worked fixture, the clear ranges and the round trip at every length.
#include "protocol/wire.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace fernwhit::wire {
namespace {

using namespace testing_support;

TEST(WireMask, FixtureWithTheCountingKey) {
    // Key 01..0A: k = 0x0B, and position p is masked with k ^ K[p mod 11].
    std::vector<uint8_t> block(72, 0);
    const PacketKey key = CountingKey();
    std::copy(key.begin(), key.end(), block.begin());
    Mask(block.data(), block.size());
    const std::vector<uint8_t> masks{0x0B, 0x0A, 0x09, 0x08, 0x0F, 0x0E, 0x0D, 0x0C, 0x03, 0x02, 0x01, 0x0B};
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 10, block.begin() + 22), masks);

    PacketContent presence;
    presence.type = kPacketPresence;
    const auto wire = OnTheWire(BuildPacket(presence, AnnAt192_168_1_5(), MarchSeventh(), key));
    const std::vector<uint8_t> identifier{0x4B, 0x49, 0x51, 0x4C, 0x56, 0x43, 0x43,
                                          0x5D, 0x4B, 0x40, 0x5C, 0x5B, 0x49, 0x4F};
    EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 16, wire.begin() + 30), identifier);
    EXPECT_EQ(wire[30], 0x02);
    EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 32, wire.begin() + 36), (std::vector<uint8_t>{0x01, 0x46, 0x0A, 0x08}));
    // The name's tail and the address travel in clear.
    const auto built = BuildPacket(presence, AnnAt192_168_1_5(), MarchSeventh(), key);
    // Bytes 62 to 71 are the last ten of the 72-byte presence: the name's tail and the address,
    // left in clear.
    EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 62, wire.end()), std::vector<uint8_t>(built.begin() + 62, built.end()));
}

TEST(WireMask, MasksOnlyBetweenTheKeyAndTheLastTenBytesAndUndoesItself) {
    // 21 is the smallest size that masks anything, just offset 10. Masking is its own inverse, so
    // a second Mask must restore the block.
    for (std::size_t size : {21u, 41u, 72u, 140u, 552u, 7688u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> original(size);
        for (std::size_t i = 0; i < size; ++i) original[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint8_t> masked = original;
        Mask(masked.data(), masked.size());
        for (std::size_t i = 0; i < size; ++i) {
            const bool clear = i < 10 || i >= size - 10;
            if (clear) {
                ASSERT_EQ(masked[i], original[i]) << "offset " << i;
            }
        }
        // Without this check, a Mask that did nothing would pass the clear-range and round-trip
        // checks.
        EXPECT_NE(masked, original);
        Mask(masked.data(), masked.size());
        EXPECT_EQ(masked, original);
    }
}

TEST(WireMask, TwentyBytesOrFewerStayAsTheyAre) {
    // With ten key bytes and ten clear tail bytes, 20 or fewer leaves nothing to mask.
    for (std::size_t size : {0u, 1u, 10u, 20u}) {
        std::vector<uint8_t> block(size, 0x5A);
        for (std::size_t i = 0; i < size && i < 10; ++i) block[i] = static_cast<uint8_t>(i + 1);
        const auto before = block;
        Mask(block.data(), block.size());
        EXPECT_EQ(block, before) << size;
    }
    Mask(nullptr, 100);  // nothing to do, and no crash
}

TEST(WireMask, AForwardedPacketGoesOutExactlyAsItCameIn) {
    PacketContent message;
    message.type = kPacketText;
    message.text = "forward me";
    message.addressee = "bob";
    // Keys with bytes 254, 0 and 200 still give a round trip where re-masking the unmasked block
    // reproduces the wire bytes exactly.
    const auto wire = OnTheWire(BuildPacket(message, AnnAt192_168_1_5(), MarchSeventh(), PacketKey{9, 200, 3, 254, 0, 17, 99, 1, 2, 3}));
    const Reception received = Receive(wire.data(), wire.size());
    ASSERT_EQ(received.verdict, Verdict::Packet);
    EXPECT_EQ(OnTheWire(received.unmasked), wire);
}

}  // namespace
}  // namespace fernwhit::wire
