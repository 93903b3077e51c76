/*
 * Drives MessengerCore end to end through test Nodes. Each Node pairs a core with a fake host that
 * records what the core does: datagrams sent with their destination, status texts, inbox entries,
 * sounds, log lines, agent deliveries and user-table changes. Incoming traffic is fed with
 * OnDatagram together with the source address the network would report, which may differ from the
 * address a packet claims, and time moves only when Tick is called. PeerPacket builds a masked
 * datagram from a peer and Packet() parses a sent one back, so tests compare fields, not raw
 * bytes. Network tests let Deliver carry sent datagrams between the nodes of one simulated LAN.
 */
#include "core/messenger_core.h"
#include "core/user_info.h"
#include "tests/core_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fernwhit {
namespace {

using namespace testing_support;

// kA is Ann's own address; kB and kC belong to Bob's and Cy's nodes in the network tests, while
// kBob is a user known only by a table entry, with no node behind it.
constexpr uint32_t kA = Ip(10, 0, 0, 1);
constexpr uint32_t kB = Ip(10, 0, 0, 2);
constexpr uint32_t kC = Ip(10, 0, 0, 3);
constexpr uint32_t kBob = Ip(10, 0, 0, 9);

// Lists a user directly with a time to live of 120, so names resolve without a presence exchange;
// the ASSERT fails the test if the entry was not new, but returns only from this helper.
void AddKnownUser(MessengerCore& core, const std::string& name, uint32_t address) {
    UserRecord u;
    u.name = name;
    u.address = address;
    u.timeToLive = 120;
    ASSERT_EQ(core.users.AddOrRefresh(u), AddOutcome::Added);
}

// How BuildAndSendPacket turns the destination box into addresses: an empty box or "x" broadcasts,
// dotted text goes to that address, table names match without regard to case, and \\name asks the
// host's name table. Unknown names, malformed dotted text and the broadcast address typed out are
// refused with #25 rather than broadcast; the own address, typed or through a table user, is
// refused with #24. An unknown \\name sends nothing and no status is checked for it.
TEST(MessengerSend, DestinationsResolveOrAreRefused) {
    struct Case {
        const char* destination;
        std::vector<uint32_t> to;
        const char* status;  // "" when none
    };
    const Case cases[] = {
        {"", {kBroadcastAddress}, ""},
        {"x", {kBroadcastAddress}, ""},
        {"10.0.0.7", {Ip(10, 0, 0, 7)}, ""},
        {"bob", {kBob}, ""},
        {"BOB", {kBob}, ""},
        {"carol", {}, "#25"},
        {"10.0.0.1", {}, "#24"},       // own dotted address
        {"1.2.3.400", {}, "#25"},      // a slip, never a broadcast
        {"1..2.3", {}, "#25"},
        {"255.255.255.255", {}, "#25"},
        {"\\\\pc7", {Ip(10, 0, 0, 8)}, ""},
        {"\\\\nowhere", {}, ""},
        {"me", {}, "#24"},             // a table user at the own address
    };
    // A fresh node per case, so the sent datagrams and statuses belong to this destination alone;
    // the call must return true exactly when something was sent.
    for (const Case& c : cases) {
        Node a("Ann", kA, 1);
        AddKnownUser(a.core, "Bob", kBob);
        AddKnownUser(a.core, "me", kA);
        a.host.hosts["pc7"] = Ip(10, 0, 0, 8);
        const bool ok = a.core.BuildAndSendPacket(wire::kPacketText, "hi", c.destination);
        std::vector<uint32_t> to;
        for (const SentDatagram& d : a.host.sent) to.push_back(d.to);
        EXPECT_EQ(to, c.to) << c.destination;
        EXPECT_EQ(ok, !c.to.empty()) << c.destination;
        if (*c.status) {
            ASSERT_FALSE(a.host.statuses.empty()) << c.destination;
            EXPECT_EQ(a.host.statuses.back(), c.status) << c.destination;
        }
    }
}

// "ALL" in any letter case sends one datagram per listed user in table order, leaving out every
// entry at the own address, here the alias; with nobody else listed it fails with #26 and sends
// nothing.
TEST(MessengerSend, AllUsersSkipsOwnAddressAndNeedsSomebody) {
    Node a("Ann", kA, 1);
    EXPECT_FALSE(a.core.BuildAndSendPacket(wire::kPacketText, "hi", "ALL"));
    EXPECT_EQ(a.host.statuses.back(), "#26");
    EXPECT_TRUE(a.host.sent.empty());
    AddKnownUser(a.core, "Bob", kBob);
    AddKnownUser(a.core, "alias", kA);
    AddKnownUser(a.core, "Cy", kC);
    EXPECT_TRUE(a.core.BuildAndSendPacket(wire::kPacketText, "hi", "all"));
    ASSERT_EQ(a.host.sent.size(), 2u);
    EXPECT_EQ(a.host.sent[0].to, kBob);
    EXPECT_EQ(a.host.sent[1].to, kC);
}

// With WaitForReply on, the packet asks for confirmation, the countdown starts at 120 ticks,
// AwaitedMessageId holds its id and the status reads #28. Every datagram is kMessageSize bytes and
// goes out masked, so raw bytes 16 to 29 do not hold the plain text they are compared with.
// ShowSentMessages echoes the message into the sender's own inbox. A failing host send and type 4,
// which has no layout, both make the call return false.
TEST(MessengerSend, PacketsGoMaskedAndAConfirmedSendWaits) {
    Node a("Ann", kA, 1);
    a.core.options.settings.WaitForReply = 1;
    a.core.options.settings.ShowSentMessages = 1;
    ASSERT_TRUE(a.core.BuildAndSendPacket(wire::kPacketText, "hello", "10.0.0.2"));
    const SentDatagram& d = a.host.sent.at(0);
    ASSERT_EQ(d.bytes.size(), wire::kMessageSize);
    EXPECT_NE(std::string(d.bytes.begin() + 16, d.bytes.begin() + 30), "FERNWHITCORVEL");
    const wire::ParsedPacket p = d.Packet();
    EXPECT_EQ(p.senderName, "Ann");
    EXPECT_EQ(p.text, "hello");
    EXPECT_TRUE(p.confirmWanted);
    EXPECT_EQ(a.core.confirmCountdown, 120);
    EXPECT_EQ(a.core.AwaitedMessageId(), p.messageId);
    EXPECT_EQ(a.host.statuses.back(), "#28");
    ASSERT_EQ(a.host.entries.size(), 1u);  // the sent message echoed into the inbox
    EXPECT_EQ(a.host.entries[0].sender, "Ann");
    a.host.sendFails = true;
    EXPECT_FALSE(a.core.BuildAndSendPacket(wire::kPacketText, "again", "10.0.0.2"));
    EXPECT_FALSE(a.core.BuildAndSendPacket(4, "no layout", "10.0.0.2"));
}

// Filters run before any handling: RefuseAllCalls leaves a presence unanswered; with
// AcceptWindowOn, datagrams arriving from 22:00 to 23:30, both ends included, are dropped while
// 21:59 and 23:31 pass; datagrams bearing the own name from the own address are neither answered
// nor shown; bytes that do not parse as a packet are only logged.
TEST(MessengerReceive, FiltersDropBeforeAnythingIsHandled) {
    const auto presence = PeerPacket(wire::kPacketPresence, "Bob", kBob);
    {
        Node a("Ann", kA, 1);
        a.core.options.settings.RefuseAllCalls = 1;
        a.core.OnDatagram(presence.data(), presence.size(), kBob);
        EXPECT_TRUE(a.host.sent.empty());
    }
    struct WindowCase {
        int hour, minute;
        bool dropped;
    };
    for (const WindowCase& c : {WindowCase{21, 59, false}, {22, 0, true}, {23, 30, true}, {23, 31, false}}) {
        Node a("Ann", kA, 1);
        a.core.options.settings.AcceptWindowOn = 1;
        a.core.options.acceptWindow = AcceptWindow{22, 0, 23, 30};
        a.host.now.hour = static_cast<uint8_t>(c.hour);
        a.host.now.minute = static_cast<uint8_t>(c.minute);
        a.core.OnDatagram(presence.data(), presence.size(), kBob);
        EXPECT_EQ(a.host.sent.empty(), c.dropped) << c.hour << ":" << c.minute;
    }
    {
        Node a("Ann", kA, 1);
        const auto own = PeerPacket(wire::kPacketPresence, "Ann", kA);
        a.core.OnDatagram(own.data(), own.size(), kA);
        const auto ownText = PeerPacket(wire::kPacketText, "Ann", kA, "x");
        a.core.OnDatagram(ownText.data(), ownText.size(), kA);
        EXPECT_TRUE(a.host.sent.empty());
        EXPECT_TRUE(a.host.entries.empty());
        std::vector<uint8_t> junk(40, 0x41);
        a.core.OnDatagram(junk.data(), junk.size(), kBob);
        EXPECT_EQ(a.host.log.back(), "Recive buffer not from FW");
    }
}

// Each case blocks Bob one way: by name in either letter case under differing version numbers, or
// by a dotted address that matches the source, even when the packet claims kBob. A blocked text
// gives no entry, no reply and no table entry; the count of 1 is the own record alone.
TEST(MessengerReceive, BlockListHoldsForEveryVersionNameAddressAndSource) {
    struct Case {
        const char* entry;
        int32_t version;
        uint32_t source;
    };
    const Case cases[] = {
        {"BOB", 216074, kBob}, {"bob", 216110, kBob}, {"10.0.0.9", 999999, kBob}, {"10.0.0.5", 216200, Ip(10, 0, 0, 5)},
    };
    for (const Case& c : cases) {
        Node a("Ann", kA, 1);
        a.core.blockList = {c.entry};
        auto text = PeerPacket(wire::kPacketText, "Bob", kBob, "hi", "Ann", 5, true, true);
        // Mask is applied before and after the write, so the version at offset 32 lands in plain
        // bytes and the datagram still arrives masked.
        wire::Mask(text.data(), text.size());
        std::memcpy(text.data() + 32, &c.version, 4);
        wire::Mask(text.data(), text.size());
        a.core.OnDatagram(text.data(), text.size(), c.source);
        EXPECT_TRUE(a.host.entries.empty()) << c.entry;
        EXPECT_TRUE(a.host.sent.empty()) << c.entry;
        EXPECT_EQ(a.core.users.Count(), 1u) << c.entry;
    }
}

// busy x answer-presence x redirect x confirm, for one incoming text message.
TEST(MessengerReceive, TextMessageFlow) {
    // Each row holds the reply types sent back to the source in order, whether a copy went to the
    // redirect target, the number of inbox entries and whether a sound played. Busy with no answer
    // text always replies kPacketBusy and never confirms; busy with AnswerPresence off also shows
    // nothing. A redirected message is confirmed to its sender, forwarded and leaves one System
    // entry.
    struct Case {
        bool busy, answerPresence, redirect, confirm;
        std::vector<uint8_t> replies;  // types sent back to the sender, in order
        bool forwarded;
        int entries;
        bool sound;
    };
    const Case cases[] = {
        {false, true, false, true, {wire::kPacketDelivered}, false, 1, true},
        {false, true, false, false, {}, false, 1, true},
        {true, false, false, true, {wire::kPacketBusy}, false, 0, false},  // busy answer and nothing else
        {true, true, false, true, {wire::kPacketBusy}, false, 1, true},    // never confirmed while busy
        {false, true, true, true, {wire::kPacketDelivered}, true, 1, true},  // confirmed before it is forwarded
    };
    for (const Case& c : cases) {
        Node a("Ann", kA, 1);
        auto& s = a.core.options.settings;
        s.BusyMode = c.busy;
        s.AnswerPresence = c.answerPresence;
        s.RedirectMode = c.redirect;
        // The target is Cy's address kC, which the loop below takes as the forwarded copy.
        messenger::SetFieldText(s.RedirectTarget, "10.0.0.3");
        const auto text = PeerPacket(wire::kPacketText, "Bob", kBob, "hi", "Ann", 5, c.confirm);
        a.core.OnDatagram(text.data(), text.size(), kBob);
        std::vector<uint8_t> replies;
        bool forwarded = false;
        for (const SentDatagram& d : a.host.sent) {
            if (d.to == kBob) replies.push_back(d.Packet().type);
            if (d.to == kC) {
                forwarded = true;
                EXPECT_EQ(d.bytes, text);  // forwarded byte for byte
            }
        }
        const std::string label = std::to_string(c.busy) + std::to_string(c.answerPresence) +
                                  std::to_string(c.redirect) + std::to_string(c.confirm);
        EXPECT_EQ(replies, c.replies) << label;
        EXPECT_EQ(forwarded, c.forwarded) << label;
        EXPECT_EQ(static_cast<int>(a.host.entries.size()), c.entries) << label;
        EXPECT_EQ(!a.host.sounds.empty(), c.sound) << label;
        if (c.redirect) EXPECT_EQ(a.host.entries.at(0).kind, EntryKind::System);
        if (!c.busy && !c.redirect) {
            EXPECT_EQ(a.host.entries.at(0).text, "hi");
            EXPECT_EQ(a.host.entries.at(0).sender, "Bob");
        }
    }
}

// A busy answer text turns the reply into kPacketBusyText carrying that text. On the receiving
// side, with ShowBusyAnswersToAll off, the notice is hidden while the address box holds "ALL" and
// shown once the box names the busy user.
TEST(MessengerReceive, BusyAnswerTextGoesBackAsTypeSeven) {
    Node a("Ann", kA, 1);
    a.core.options.settings.BusyMode = 1;
    messenger::SetFieldText(a.core.options.settings.BusyAnswer, "In a meeting");
    const auto text = PeerPacket(wire::kPacketText, "Bob", kBob, "hi");
    a.core.OnDatagram(text.data(), text.size(), kBob);
    ASSERT_EQ(a.host.sent.size(), 1u);
    EXPECT_EQ(a.host.sent[0].Packet().type, wire::kPacketBusyText);
    EXPECT_EQ(a.host.sent[0].Packet().text, "In a meeting");

    Node b("Bob", kBob, 2);
    b.core.options.settings.ShowBusyAnswersToAll = 0;
    b.host.addressBox = "ALL";
    const auto& reply = a.host.sent[0].bytes;
    b.core.OnDatagram(reply.data(), reply.size(), kA);
    EXPECT_TRUE(b.host.entries.empty());  // busy answers to everybody are not shown by default
    b.host.addressBox = "Ann";
    b.core.OnDatagram(reply.data(), reply.size(), kA);
    ASSERT_EQ(b.host.entries.size(), 1u);
    EXPECT_EQ(b.host.entries[0].text, "In a meeting");
}

// Every datagram that asks for an answer, and the answer it gets.
struct ReplyCase {
    const char* what;
    uint8_t type;
    bool confirm;
    const char* busyAnswer;  // nullptr: not busy
    uint8_t reply;
};
// Presence and check get their own answer types, confirmed text and agent messages get
// kPacketDelivered, and text while busy gets kPacketBusy, or kPacketBusyText when an answer text
// is set; an empty busyAnswer means busy without text.
constexpr ReplyCase kReplyCases[] = {
    {"presence", wire::kPacketPresence, false, nullptr, wire::kPacketPresenceAnswer},
    {"check", wire::kPacketCheck, false, nullptr, wire::kPacketCheckAnswer},
    {"confirmed text", wire::kPacketText, true, nullptr, wire::kPacketDelivered},
    {"confirmed agent message", wire::kPacketAgentMessage, true, nullptr, wire::kPacketDelivered},
    {"text while busy", wire::kPacketText, false, "", wire::kPacketBusy},
    {"text while busy with an answer", wire::kPacketText, false, "In a meeting", wire::kPacketBusyText},
};

// Ann's interface: kA on 10.0.0.0/24, a second address on that subnet and one on
// another subnet of the same interface.
constexpr uint32_t kASecond = Ip(10, 0, 0, 77);
// A third own address, on another subnet of the same interface; with kA and kASecond it makes the
// three local /24 subnets.
constexpr uint32_t kAOtherSubnet = Ip(192, 168, 5, 1);
const std::vector<LocalSubnet> kAnnsSubnets = {
    {kA, Ip(255, 255, 255, 0)}, {kASecond, Ip(255, 255, 255, 0)}, {kAOtherSubnet, Ip(255, 255, 255, 0)}};

// Ann at kA, busy when the case says so, with a datagram of the case from `source`
// claiming `claimed`.
void ReceiveCase(Node& a, const ReplyCase& c, uint32_t claimed, uint32_t source, int32_t id) {
    // The local subnets go in first, so own-address and directed-broadcast checks have something
    // to compare against. The datagram claims `claimed`, asks to be added and carries the id
    // given, which callers raise each time so the duplicate filter never swallows a case.
    a.core.localSubnets = kAnnsSubnets;
    if (c.busyAnswer) {
        a.core.options.settings.BusyMode = 1;
        messenger::SetFieldText(a.core.options.settings.BusyAnswer, c.busyAnswer);
    }
    const auto datagram = PeerPacket(c.type, "Mallory", claimed, "hi", "Ann", id, c.confirm, true);
    a.core.OnDatagram(datagram.data(), datagram.size(), source);
}

// Every answerable datagram is sent twice, once claiming a bystander's address and once the
// broadcast address; each time exactly one answer, of the type the table expects, must go to kBob,
// the source.
TEST(MessengerReceive, RepliesGoToTheSourceNotToTheClaimedAddress) {
    // Every datagram claims a victim's address (or the broadcast address) at offset 76
    // or 68; every answer must go back where the datagram came from.
    int32_t id = 500;
    for (const ReplyCase& c : kReplyCases) {
        for (uint32_t claimed : {Ip(10, 0, 0, 66), kBroadcastAddress}) {
            SCOPED_TRACE(std::string(c.what) + (claimed == kBroadcastAddress ? " claiming broadcast" : ""));
            Node a("Ann", kA, 1);
            ReceiveCase(a, c, claimed, kBob, ++id);
            ASSERT_EQ(a.host.sent.size(), 1u);
            EXPECT_EQ(a.host.sent[0].to, kBob);
            EXPECT_EQ(a.host.sent[0].Packet().type, c.reply);
        }
    }
    // An answer to a presence, and a message asking to be added, list the peer at its
    // source: later messages to that name go there too.
    Node a("Ann", kA, 1);
    // A presence answer claiming another address and an add-me text from Cy are each listed at
    // their source: index 0 is the own record, so Bob lands at 1 with kBob and Cy at 2 with kC.
    const auto answer = PeerPacket(wire::kPacketPresenceAnswer, "Bob", Ip(10, 0, 0, 66));
    a.core.OnDatagram(answer.data(), answer.size(), kBob);
    const auto addMe = PeerPacket(wire::kPacketText, "Cy", Ip(10, 0, 0, 67), "add me", "Ann", 9, false, true);
    a.core.OnDatagram(addMe.data(), addMe.size(), kC);
    ASSERT_EQ(a.core.users.Count(), 3u);
    EXPECT_EQ(a.core.users[1].address, kBob);
    EXPECT_EQ(a.core.users[2].address, kC);
}

TEST(MessengerReceive, BusyNoticesFromNoPeerSourcesAreNeitherShownNorBroughtForward) {
    // Ann's own addresses (loopback among them, as the system lists it), an address no
    // host can have, or a notice claiming to come from Ann herself: no entry, no sound, no
    // window brought forward.
    std::vector<LocalSubnet> subnets = kAnnsSubnets;
    // Loopback is added here so it counts among Ann's own addresses.
    subnets.push_back({Ip(127, 0, 0, 1), Ip(255, 0, 0, 0)});
    struct Source {
        const char* what;
        uint32_t source, claimed;
    };
    // Both busy notice types are refused from each of these: every own address including loopback,
    // 0/8, 240/4, the limited broadcast, and a peer whose notice claims Ann's own address.
    // MessageSound is turned on below so a notice getting past the filter would leave a sound.
    const Source refused[] = {
        {"own address", kA, kBob},
        {"own second address", kASecond, kBob},
        {"own address on another subnet", kAOtherSubnet, kBob},
        {"own loopback address", Ip(127, 0, 0, 1), kBob},
        {"this network 0/8", Ip(0, 0, 0, 1), kBob},
        {"reserved 240/4", Ip(240, 0, 0, 1), kBob},
        {"limited broadcast", kBroadcastAddress, kBob},
        {"a peer claiming Ann's address", kBob, kA},
    };
    for (uint8_t type : {wire::kPacketBusy, wire::kPacketBusyText}) {
        for (const Source& r : refused) {
            SCOPED_TRACE(std::string(type == wire::kPacketBusy ? "busy " : "busy with text ") + r.what);
            Node a("Ann", kA, 1);
            a.core.localSubnets = subnets;
            a.core.options.settings.MessageSound = 1;
            const auto notice = PeerPacket(type, "Mallory", r.claimed, "In a meeting", "Ann", 9);
            a.core.OnDatagram(notice.data(), notice.size(), r.source);
            EXPECT_TRUE(a.host.entries.empty());
            EXPECT_TRUE(a.host.sounds.empty());
        }
        // From a peer, the same notice is shown.
        Node a("Ann", kA, 1);
        a.core.localSubnets = subnets;
        // The same notice from Bob at his own address passes and gives one entry.
        const auto notice = PeerPacket(type, "Bob", kBob, "In a meeting", "Ann", 9);
        a.core.OnDatagram(notice.data(), notice.size(), kBob);
        EXPECT_EQ(a.host.entries.size(), 1u);
    }
}

TEST(MessengerReceive, NoAnswerToABroadcastMulticastOwnOrReservedSource) {
    // A forged source address that reaches many hosts (or this one) must not make this
    // messenger answer them or list them; a message from one of its own addresses, or
    // from an address no peer can have, is not shown either.
    struct Source {
        const char* what;
        uint32_t address;
        bool shown;
    };
    // Directed broadcasts of either own subnet and multicast sources get no answer and no table
    // entry, yet their texts are still shown; own addresses, 240/4 up to its top and 0/8 are
    // neither answered, listed nor shown.
    const Source sources[] = {
        {"directed broadcast of the own subnet", Ip(10, 0, 0, 255), true},
        {"directed broadcast of the other subnet", Ip(192, 168, 5, 255), true},
        {"multicast", Ip(224, 0, 0, 1), true},
        {"multicast, top of the range", Ip(239, 255, 255, 250), true},
        {"own address", kA, false},
        {"own second address on the subnet", kASecond, false},
        {"own address on another subnet of the interface", kAOtherSubnet, false},
        {"reserved 240/4", Ip(240, 0, 0, 1), false},
        {"reserved 240/4, top", Ip(255, 255, 255, 254), false},
        {"this network 0/8", Ip(0, 0, 0, 1), false},
        {"this network 0/8, top", Ip(0, 255, 255, 255), false},
    };
    int32_t id = 700;
    for (const Source& source : sources) {
        for (const ReplyCase& c : kReplyCases) {
            SCOPED_TRACE(std::string(c.what) + " from the " + source.what);
            Node a("Ann", kA, 1);
            ReceiveCase(a, c, Ip(10, 0, 0, 66), source.address, ++id);
            EXPECT_TRUE(a.host.sent.empty());
            EXPECT_EQ(a.core.users.Count(), 1u);
            // Only text and agent messages make entries or agent deliveries, so only they are
            // checked for silence from sources that are not shown.
            if (!source.shown && (c.type == wire::kPacketText || c.type == wire::kPacketAgentMessage)) {
                EXPECT_TRUE(a.host.entries.empty());
                EXPECT_TRUE(a.host.delivered.empty());
            }
        }
        // A presence answer from each source, which from a peer would list Bob, adds nobody.
        SCOPED_TRACE(source.what);
        Node a("Ann", kA, 1);
        a.core.localSubnets = kAnnsSubnets;
        const auto answer = PeerPacket(wire::kPacketPresenceAnswer, "Bob", Ip(10, 0, 0, 66));
        a.core.OnDatagram(answer.data(), answer.size(), source.address);
        EXPECT_EQ(a.core.users.Count(), 1u);
    }
    // A messenger on loopback shares the computer's loopback addresses with its peers.
    Node onLoopback("Ann", Ip(127, 0, 0, 2), 1);
    onLoopback.core.localSubnets = {{Ip(127, 0, 0, 1), Ip(255, 0, 0, 0)}};
    const auto check = PeerPacket(wire::kPacketCheck, "Bob", Ip(127, 0, 0, 3), " ");
    onLoopback.core.OnDatagram(check.data(), check.size(), Ip(127, 0, 0, 1));
    ASSERT_EQ(onLoopback.host.sent.size(), 1u);
    EXPECT_EQ(onLoopback.host.sent[0].to, Ip(127, 0, 0, 1));
    // A /31 has no broadcast address: both its ends are hosts.
    EXPECT_EQ(DirectedBroadcast({Ip(10, 0, 0, 4), Ip(255, 255, 255, 254)}), std::nullopt);
    // For a /24 every host bit set to one gives the directed broadcast ending in 255; the /31
    // above has none and gives nullopt.
    EXPECT_EQ(DirectedBroadcast({Ip(10, 9, 9, 7), Ip(255, 255, 255, 0)}), Ip(10, 9, 9, 255));
}

// Each node's first Tick broadcasts a presence, and after Deliver every table holds all three
// names, the own one included. A confirmed text to "BOB" reaches Bob, whose delivered answer stops
// Ann's countdown and sets the status to Bob's name and #32; a text to "all" reaches Bob and Cy
// while Ann, with ShowSentMessages off, gets no echo.
TEST(MessengerNetwork, ThreeMessengersFindEachOtherAndChat) {
    Node a("Ann", kA, 1), b("Bob", kB, 2), c("Cy", kC, 3);
    std::vector<Node*> lan{&a, &b, &c};
    for (Node* n : lan) n->core.Tick();  // first tick announces
    Deliver(lan);
    for (Node* n : lan) {
        EXPECT_EQ(n->core.users.Count(), 3u);
        // Clears the join notices so the counts below see only messages.
        n->host.entries.clear();
    }
    a.core.options.settings.WaitForReply = 1;
    a.core.options.settings.ShowSentMessages = 0;
    ASSERT_TRUE(a.core.BuildAndSendPacket(wire::kPacketText, "hello", "BOB"));
    Deliver(lan);
    ASSERT_EQ(b.host.entries.size(), 1u);
    EXPECT_EQ(b.host.entries.back().text, "hello");
    EXPECT_EQ(a.core.confirmCountdown, 0);
    EXPECT_EQ(a.host.statuses.back(), "Bob #32 ");
    ASSERT_TRUE(a.core.BuildAndSendPacket(wire::kPacketText, "to all", "all"));
    Deliver(lan);
    EXPECT_EQ(b.host.entries.size(), 2u);
    EXPECT_EQ(c.host.entries.size(), 1u);
    EXPECT_TRUE(a.host.entries.empty());
}

// Bob redirects to Cy and Cy back to Bob. Ann's text makes one entry at each and the loop ends
// there, in fewer than ten deliveries; Cy's entry names Ann and Bob's address.
// RedirectTargetRefused turns down an empty target, "x", ALL, the node's own name, its own address
// and loopback, while Cy's address is accepted.
TEST(MessengerNetwork, RedirectLoopsEndAndForwardsKeepTheSender) {
    Node a("Ann", kA, 1), b("Bob", kB, 2), c("Cy", kC, 3);
    std::vector<Node*> lan{&a, &b, &c};
    b.core.options.settings.RedirectMode = 1;
    messenger::SetFieldText(b.core.options.settings.RedirectTarget, "10.0.0.3");
    c.core.options.settings.RedirectMode = 1;
    messenger::SetFieldText(c.core.options.settings.RedirectTarget, "10.0.0.2");
    a.core.options.settings.WaitForReply = 1;
    a.core.options.settings.AnswerPresence = 0;  // no add-me: only the message's own entries
    ASSERT_TRUE(a.core.BuildAndSendPacket(wire::kPacketText, "ping", "10.0.0.2"));
    const int delivered = Deliver(lan);
    EXPECT_LT(delivered, 10);  // no storm
    ASSERT_EQ(b.host.entries.size(), 1u);
    ASSERT_EQ(c.host.entries.size(), 1u);
    EXPECT_EQ(c.host.entries[0].text, "#30 Ann #31 10.0.0.2");
    EXPECT_EQ(a.core.confirmCountdown, 0);  // B confirmed to its source, Ann

    // Targets that would loop back at once are refused.
    for (const char* target : {"", "x", "ALL", "Bob", "10.0.0.2", "127.0.0.1"})
        EXPECT_TRUE(b.core.RedirectTargetRefused(target)) << target;
    EXPECT_FALSE(b.core.RedirectTargetRefused("10.0.0.3"));
}

// Two copies with the same id from the same sender make one entry and one delivered answer; a new
// id is shown again.
TEST(MessengerNetwork, ADuplicatedMessageIsShownOnce) {
    Node a("Ann", kA, 1);
    const auto text = PeerPacket(wire::kPacketText, "Bob", kBob, "once", "Ann", 123, true);
    a.core.OnDatagram(text.data(), text.size(), kBob);
    a.core.OnDatagram(text.data(), text.size(), kBob);
    EXPECT_EQ(a.host.entries.size(), 1u);
    EXPECT_EQ(a.host.sent.size(), 1u);
    const auto other = PeerPacket(wire::kPacketText, "Bob", kBob, "twice", "Ann", 124);
    a.core.OnDatagram(other.data(), other.size(), kBob);
    EXPECT_EQ(a.host.entries.size(), 2u);
}

// A delivered answer for another id leaves the countdown at 120. The wait then runs down one per
// Tick; only the 120th tick adds a Failure entry naming the unanswered address with #37 and zeroes
// the countdown. If WaitForReply is turned off mid-wait the countdown still reaches 0 but no entry
// is made.
TEST(MessengerConfirmation, OnlyTheAwaitedIdEndsTheWaitAndTick120Reports) {
    Node a("Ann", kA, 1);
    a.core.options.settings.WaitForReply = 1;
    a.core.options.settings.ShowSentMessages = 0;
    ASSERT_TRUE(a.core.BuildAndSendPacket(wire::kPacketText, "hi", "10.0.0.2"));
    const int32_t id = a.core.AwaitedMessageId();
    const auto wrong = PeerPacket(wire::kPacketDelivered, "Bob", kB, {}, {}, id + 1);
    a.core.OnDatagram(wrong.data(), wrong.size(), kB);
    EXPECT_EQ(a.core.confirmCountdown, 120);
    for (int tick = 1; tick < 120; ++tick) a.core.Tick();
    EXPECT_TRUE(a.host.entries.empty());
    a.core.Tick();
    ASSERT_EQ(a.host.entries.size(), 1u);
    EXPECT_EQ(a.host.entries[0].text, "#37 10.0.0.2");
    EXPECT_EQ(a.host.entries[0].kind, EntryKind::Failure);
    EXPECT_EQ(a.core.confirmCountdown, 0);

    // Switched off during the wait: no entry, the countdown still runs down.
    Node b("Bob", kB, 2);
    b.core.options.settings.WaitForReply = 1;
    b.core.options.settings.ShowSentMessages = 0;
    ASSERT_TRUE(b.core.BuildAndSendPacket(wire::kPacketText, "hi", "10.0.0.1"));
    b.core.options.settings.WaitForReply = 0;
    for (int tick = 0; tick < 130; ++tick) b.core.Tick();
    EXPECT_TRUE(b.host.entries.empty());
    EXPECT_EQ(b.core.confirmCountdown, 0);
}

// StartUserCheck sends one check and sets checkCountdown to 100; answers from other names leave it
// running. Over those 100 ticks 50 more checks go out, then a failure entry names the user as
// typed. An answer from the checked user ends the check with a status naming him, and "All"
// instead reports the table's count, 2 with the own record.
TEST(MessengerCheck, FiftyResendsThenAFailureAndOnlyTheCheckedUserAnswers) {
    Node a("Ann", kA, 1);
    a.core.options.settings.PeriodicSearch = 0;
    AddKnownUser(a.core, "Bob", kBob);
    a.core.StartUserCheck("bob");
    EXPECT_EQ(a.host.TakeSent().size(), 1u);
    const auto stranger = PeerPacket(wire::kPacketCheckAnswer, "Eve", Ip(10, 0, 0, 66));
    a.core.OnDatagram(stranger.data(), stranger.size(), Ip(10, 0, 0, 66));
    EXPECT_EQ(a.core.checkCountdown, 100);
    for (int tick = 0; tick < 100; ++tick) a.core.Tick();
    EXPECT_EQ(a.host.TakeSent().size(), 50u);
    ASSERT_EQ(a.host.entries.size(), 1u);
    EXPECT_EQ(a.host.entries[0].text, "User bob #38");

    a.core.StartUserCheck("Bob");
    const auto answer = PeerPacket(wire::kPacketCheckAnswer, "Bob", kBob);
    a.core.OnDatagram(answer.data(), answer.size(), kBob);
    EXPECT_EQ(a.core.checkCountdown, 0);
    EXPECT_EQ(a.host.statuses.back(), "#33 Bob #34");

    a.core.StartUserCheck("All");
    EXPECT_EQ(a.host.statuses.back(), std::string(kUsersCountCaption) + "2");
}

TEST(MessengerTick, PresenceCadenceAndPause) {
    Node a("Ann", kA, 1);
    std::vector<int> announced;
    for (int tick = 1; tick <= 45; ++tick) {
        if (tick == 20) a.core.options.settings.PeriodicSearch = 0;
        if (tick == 30) a.core.options.settings.PeriodicSearch = 1;
        a.core.Tick();
        // TakeSent empties the record, so each tick's sends are judged alone.
        if (!a.host.TakeSent().empty()) announced.push_back(tick);
    }
    // First tick, then every 16 ticks; paused 20..29, so the counter waits at 4.
    EXPECT_EQ(announced, (std::vector<int>{1, 17, 43}));
}

// Both users answer a presence and are listed with a time to live of 120 ticks. On tick 121 Bob
// expires with a leave entry and Cy, moved up into his slot, is only reached on the next tick, so
// users go one per tick. Once the table holds only the own record no pass runs: its time to live
// stays put and the idle text gives the count 1 with #1571.
TEST(MessengerTick, SilentUsersExpireOneTickAfterTheirTimeToLive) {
    Node a("Ann", kA, 1);
    a.core.options.settings.PeriodicSearch = 0;
    a.core.options.settings.InactiveTimeout = 60;
    for (const char* name : {"Bob", "Cy"}) {
        const uint32_t address = name[0] == 'B' ? kB : kC;
        const auto answer = PeerPacket(wire::kPacketPresenceAnswer, name, address);
        a.core.OnDatagram(answer.data(), answer.size(), address);
    }
    ASSERT_EQ(a.core.users.Count(), 3u);
    EXPECT_EQ(a.core.users[1].timeToLive, 120);
    a.host.entries.clear();
    for (int tick = 1; tick <= 120; ++tick) a.core.Tick();
    EXPECT_EQ(a.core.users.Count(), 3u);
    a.core.Tick();  // 121st: Bob goes, Cy moves up and waits a tick
    EXPECT_EQ(a.core.users.Count(), 2u);
    EXPECT_EQ(a.core.users[1].name, "Cy");
    a.core.Tick();
    EXPECT_EQ(a.core.users.Count(), 1u);
    ASSERT_EQ(a.host.entries.size(), 2u);
    EXPECT_EQ(a.host.entries[0].text, "<-- Bob #39 -->");
    EXPECT_EQ(a.host.entries[0].sender, "Bob");
    const int32_t ownTtl = a.core.users[0].timeToLive;
    a.core.Tick();  // only the own record: no pass
    EXPECT_EQ(a.core.users[0].timeToLive, ownTtl);
    EXPECT_EQ(a.host.idleText, "1 #1571");
}

// Names are unique without regard to case: the first one heard keeps the slot and alone gets a
// join entry. A renewed answer resets the time to live to 120 without publishing, while a new
// status is published once. An add-me from a listed name at another address is ignored; MaxUsersOn
// caps the table, own record included, at MaxUsers; and 2100 answers fill it no further than
// kMaxUsers.
TEST(MessengerUsers, TableRules) {
    Node a("Ann", kA, 1);
    const auto ann = PeerPacket(wire::kPacketPresenceAnswer, "Zoe", kB);
    a.core.OnDatagram(ann.data(), ann.size(), kB);
    const auto zoeUpper = PeerPacket(wire::kPacketPresenceAnswer, "ZOE", kC);
    a.core.OnDatagram(zoeUpper.data(), zoeUpper.size(), kC);
    EXPECT_EQ(a.core.users.Count(), 2u);  // only the first one heard of
    EXPECT_EQ(a.host.entries.size(), 1u);
    EXPECT_EQ(a.host.entries[0].text, "<-- Zoe #1535 -->");
    a.core.users[1].timeToLive = 3;
    const int published = a.host.usersChanged;
    a.core.OnDatagram(ann.data(), ann.size(), kB);
    EXPECT_EQ(a.core.users[1].timeToLive, 120);  // refreshed
    // Only a change a view shows is published, not every renewed answer.
    EXPECT_EQ(a.host.usersChanged, published);
    std::vector<uint8_t> busy = ann;
    wire::Mask(busy.data(), busy.size());
    busy[124] = 10;  // SenderStatus of the answer layout: busy
    wire::Mask(busy.data(), busy.size());
    a.core.OnDatagram(busy.data(), busy.size(), kB);
    EXPECT_EQ(a.core.users[1].status, 10);
    EXPECT_EQ(a.host.usersChanged, published + 1);
    // add-me from the same name at another address is not added
    const auto addMe = PeerPacket(wire::kPacketText, "Zoe", kC, "hi", "Ann", 9, false, true);
    a.core.OnDatagram(addMe.data(), addMe.size(), kC);
    EXPECT_EQ(a.core.users.Count(), 2u);

    a.core.options.settings.MaxUsersOn = 1;
    a.core.options.settings.MaxUsers = 2;
    const auto more = PeerPacket(wire::kPacketPresenceAnswer, "Max", Ip(10, 0, 1, 1));
    a.core.OnDatagram(more.data(), more.size(), Ip(10, 0, 1, 1));
    EXPECT_EQ(a.core.users.Count(), 2u);

    // Whatever the options say, the table stops at 2000.
    a.core.options.settings.MaxUsersOn = 0;
    for (uint32_t i = 0; i < 2100; ++i) {
        const uint32_t address = Ip(10, 1, 0, 0) + i;
        const auto p = PeerPacket(wire::kPacketPresenceAnswer, "u" + std::to_string(i), address);
        a.core.OnDatagram(p.data(), p.size(), address);
    }
    EXPECT_EQ(a.core.users.Count(), kMaxUsers);
}

// Every name is 29 letters, so each takes 30 with its carriage return: 49 names use 1470
// characters, 1471 with the closing NUL, within 1500, and a 50th would need 1501. Names past that
// are dropped while count still reports all 60.
TEST(MessengerUsers, OnlineTextCutsNamesButCountsEveryone) {
    std::vector<UserRecord> users(60);
    for (std::size_t i = 0; i < users.size(); ++i) users[i].name = std::string(29, static_cast<char>('a' + i % 26));
    const UsersOnlineText t = BuildUsersOnlineText(users);
    EXPECT_EQ(t.count, 60);
    EXPECT_EQ(t.names.size(), 49u * 30u);  // 49 names and their CRs fit with the NUL
    EXPECT_LE(t.names.size() + 1, 1500u);
    EXPECT_EQ(t.names.back(), '\r');
    EXPECT_EQ(BuildUsersOnlineText({}).names, "");
}

// Agent messages reach the host even while busy, with the text cut from 7531 to 7499 characters,
// and are confirmed with the message's id. A node whose host reports no agent delivers nothing,
// and an agent message from its own name and address is not delivered either.
TEST(MessengerAgent, AgentMessagesAreDeliveredAndConfirmedEvenWhenBusy) {
    Node a("Ann", kA, 1);
    a.core.options.settings.BusyMode = 1;
    const std::string longText(7531, 'x');
    const auto p = PeerPacket(wire::kPacketAgentMessage, "Bob", kBob, longText, "Ann", 41, true);
    a.core.OnDatagram(p.data(), p.size(), kBob);
    ASSERT_EQ(a.host.delivered.size(), 1u);
    EXPECT_EQ(a.host.delivered[0].text.size(), 7499u);
    EXPECT_EQ(a.host.delivered[0].addressee, "Ann");
    EXPECT_EQ(a.host.delivered[0].sender, "Bob");
    ASSERT_EQ(a.host.sent.size(), 1u);
    EXPECT_EQ(a.host.sent[0].Packet().type, wire::kPacketDelivered);
    EXPECT_EQ(a.host.sent[0].Packet().messageId, 41);

    Node b("Bob", kB, 2);
    b.host.agent = false;
    b.core.OnDatagram(p.data(), p.size(), kBob);
    const auto own = PeerPacket(wire::kPacketAgentMessage, "Bob", kB, "x", "", 42);
    b.host.agent = true;
    b.core.OnDatagram(own.data(), own.size(), kB);
    EXPECT_TRUE(b.host.delivered.empty());
}

TEST(MessengerAddress, StrictDottedText) {
    EXPECT_EQ(ParseDottedAddress("192.168.1.5"), Ip(192, 168, 1, 5));
    EXPECT_EQ(ParseDottedAddress("0.0.0.0"), 0u);
    for (const char* bad : {"1.2.3", "1.2.3.4.", "1..2.3", "256.1.1.1", "1.2.3.4000", "", "a.b.c.d", "1.2.3.-4"})
        EXPECT_FALSE(ParseDottedAddress(bad).has_value()) << bad;
}

}  // namespace
}  // namespace fernwhit

namespace fernwhit {
namespace {

// VersionText splits 216074 as 2.16.074, the last three digits and the two before them set off by
// dots; 42 and negative numbers come out unchanged. UserInfoText joins its lines with "\n\r"; the
// address reads (hidden) when addressShown is off, and the computer name shows only when the
// address is shown and the second argument equals the user's address. A default record reads
// "Accepting messages" and "Online".
TEST(MessengerUserInfo, VersionHiddenAddressStatusAndState) {
    EXPECT_EQ(VersionText(216074), "2.16.074");
    EXPECT_EQ(VersionText(42), "42");
    EXPECT_EQ(VersionText(-216074), "-216074");
    UserRecord u;
    u.name = "Bob";
    u.address = testing_support::Ip(10, 0, 0, 9);
    u.version = 216074;
    EXPECT_EQ(UserInfoText(u, 1, "PC"),
              "User name: Bob\n\rAddress: 10.0.0.9\n\rComputer: (hidden)\n\rStatus: Accepting messages\n\r"
              "State: Online\n\rVersion: 2.16.074");
    u.addressShown = false;
    u.status = messenger::kStatusBusy;
    u.stateCode = 3;
    EXPECT_EQ(UserInfoText(u, u.address, "PC"),
              "User name: Bob\n\rAddress: (hidden)\n\rComputer: (hidden)\n\rStatus: Busy\n\rState: Away\n\r"
              "Version: 2.16.074");
    u.addressShown = true;
    EXPECT_NE(UserInfoText(u, u.address, "PC").find("Computer: PC"), std::string::npos);
}

// The users tree's pictures: busy and redirect win, the state shows when asked for.
TEST(MessengerUserInfo, TreePictures) {
    struct Case {
        uint8_t status, state;
        bool stateImages;
        int image;
    };
    // Busy and redirect statuses pick their picture whatever the state; otherwise, with state
    // pictures on, states 2 to 5 each have a picture while 0, 1 and 9 fall back to the plain user,
    // and with them off every state is plain.
    const Case cases[] = {
        {0, 1, true, image::kPlainUser},          {0, 0, true, image::kPlainUser},
        {0, 2, true, image::kNotSpeaking},        {0, 3, true, image::kAway},
        {0, 4, true, image::kBackLater},          {0, 5, true, image::kDoNotDisturb},
        {0, 9, true, image::kPlainUser},          {0, 5, false, image::kPlainUser},
        {messenger::kStatusBusy, 5, true, image::kBusy}, {messenger::kStatusRedirect, 2, false, image::kRedirect},
    };
    for (const Case& c : cases) {
        UserRecord u;
        u.status = c.status;
        u.stateCode = c.state;
        EXPECT_EQ(TreeImageFor(u, c.stateImages), c.image) << int(c.status) << "/" << int(c.state);
    }
}

}  // namespace
}  // namespace fernwhit
