// A host that records what a messenger core asks for, and a small network of cores
// that hands datagrams between them (a broadcast reaches every core, the sender too).
#pragma once

#include "core/messenger_core.h"
#include "messenger/messenger_constants.h"
#include "protocol/wire.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fernwhit::testing_support {

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return (a << 24) | (b << 16) | (c << 8) | d; }

struct SentDatagram {
    uint32_t to;
    std::vector<uint8_t> bytes;
    wire::ParsedPacket Packet() const { return wire::Receive(bytes.data(), bytes.size()).packet; }
};

class RecordingHost : public CoreHost {
public:
    std::vector<SentDatagram> sent;
    std::vector<InboxEntry> entries;
    std::vector<std::string> statuses;
    std::vector<SoundKind> sounds;
    std::vector<std::string> log;
    std::string idleText;
    int usersChanged = 0;
    bool agent = true;
    bool window = true;
    struct Delivery {
        std::string text, addressee, sender;
    };
    std::vector<Delivery> delivered;
    std::map<std::string, uint32_t> hosts;
    std::string addressBox;
    wire::LocalTime now{7, 3, 2024, 14, 5, 9};
    bool sendFails = false;

    bool SendTo(uint32_t address, const std::vector<uint8_t>& datagram) override {
        if (sendFails) return false;
        sent.push_back({address, datagram});
        return true;
    }
    std::optional<uint32_t> ResolveHost(const std::string& name) override {
        auto it = hosts.find(name);
        if (it == hosts.end()) return std::nullopt;
        return it->second;
    }
    wire::LocalTime Now() override { return now; }
    std::string Text(int number) override { return "#" + std::to_string(number); }
    void DebugLog(const std::string& line) override { log.push_back(line); }
    void ShowStatusText(const std::string& text) override { statuses.push_back(text); }
    void ShowIdleText(const std::string& text) override { idleText = text; }
    void ShowClock(const wire::LocalTime&, bool) override {}
    void RememberFocus() override {}
    bool WindowExists() override { return window; }
    void AddInboxEntry(const InboxEntry& entry) override { entries.push_back(entry); }
    void PlayMessengerSound(SoundKind kind) override { sounds.push_back(kind); }
    void UsersChanged() override { ++usersChanged; }
    bool AgentPresent() override { return agent; }
    void DeliverToAgent(const std::string& text, const std::string& addressee, const std::string& sender) override {
        delivered.push_back({text, addressee, sender});
    }
    std::string AddressBoxText() override { return addressBox; }
    void SetAddressBoxText(const std::string& text) override { addressBox = text; }

    std::vector<SentDatagram> TakeSent() { return std::exchange(sent, {}); }
};

// One core with its host, at an address, named by its user name.
struct Node {
    RecordingHost host;
    MessengerCore core;
    Node(const std::string& name, uint32_t address, uint64_t seed) : core(host, seed) {
        messenger::SetFieldText(core.options.settings.UserName, name);
        core.ownAddress = address;
        core.ResetUsers();
    }
};

// Delivers every datagram the cores sent until the network is quiet (or a bound of
// rounds is passed, which a test reads as a storm). Returns the datagrams delivered.
inline int Deliver(std::vector<Node*> nodes, int maxDatagrams = 1000) {
    int delivered = 0;
    for (;;) {
        bool any = false;
        for (Node* from : nodes) {
            for (const SentDatagram& d : from->host.TakeSent()) {
                any = true;
                for (Node* to : nodes) {
                    if (d.to == kBroadcastAddress || d.to == to->core.ownAddress) {
                        to->core.OnDatagram(d.bytes.data(), d.bytes.size(), from->core.ownAddress);
                        if (++delivered >= maxDatagrams) return delivered;
                    }
                }
            }
        }
        if (!any) return delivered;
    }
}

// A datagram as a peer at `address` would send it.
inline std::vector<uint8_t> PeerPacket(uint8_t type, const std::string& name, uint32_t address,
                                        const std::string& text = {}, const std::string& addressee = {},
                                        int32_t id = 77, bool confirm = false, bool addMe = false) {
    wire::Sender s;
    s.name = name;
    s.address = address;
    s.confirmWanted = confirm;
    wire::PacketContent c;
    c.type = type;
    c.text = text;
    c.addressee = addressee;
    c.messageId = id;
    c.addMe = addMe;
    std::vector<uint8_t> b = wire::BuildPacket(c, s, wire::LocalTime{1, 1, 2024, 0, 0, 0}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    wire::Mask(b.data(), b.size());
    return b;
}

// ---- Kinds of message text a view must show in bounded time and memory ----------------

// Words of `letters` letters between blanks, no line break, the longest text long.
inline std::string WordsText(std::size_t letters) {
    std::string text;
    while (text.size() < wire::kMaxMessageTextLength) {
        text.append(std::min(letters, wire::kMaxMessageTextLength - text.size()), 'w');
        if (text.size() < wire::kMaxMessageTextLength) text += ' ';
    }
    return text;
}

// Ordinary prose without a line break: words of 1 to 12 letters, now and then a comma or
// a full stop, the longest text long.
inline std::string ProseText() {
    static const char* const words[] = {"the", "messenger", "shows", "a", "long", "paragraph", "of", "ordinary",
                                        "words", "without", "any", "line", "break", "in", "its", "view", "and",
                                        "keeps", "every", "character", "it", "was", "sent", "quite", "unchanged"};
    std::string text;
    uint32_t seed = 777;
    while (text.size() < wire::kMaxMessageTextLength) {
        seed = seed * 1103515245u + 12345u;
        std::string word = words[(seed >> 16) % (sizeof words / sizeof words[0])];
        if ((seed >> 8) % 13 == 0) word += (seed >> 4) % 2 ? "," : ".";
        text += word + " ";
    }
    text.resize(wire::kMaxMessageTextLength);
    return text;
}

// Characters a view keeps apart from the letters around them: control characters (NUL,
// which ends a text, and the line breaks left out), soft hyphens and the bytes this code
// page leaves undefined, in turn.
inline std::string ControlsText() {
    std::string cycle;
    for (int c = 1; c < 32; ++c)
        if (c != '\n' && c != '\r' && c != '\t') cycle += static_cast<char>(c);
    for (int c : {0xAD, 0x81, 0x8D, 0x8F, 0x90, 0x9D}) cycle += static_cast<char>(c);
    std::string text;
    while (text.size() < wire::kMaxMessageTextLength) text += cycle[text.size() % cycle.size()];
    return text;
}

struct TextKind {
    const char* name;
    std::string text;
};

inline std::vector<TextKind> TextKinds() {
    return {{"prose", ProseText()},
            {"words30", WordsText(30)},
            {"words1000", WordsText(1000)},
            {"linefeeds", std::string(wire::kMaxMessageTextLength, '\n')},
            {"tabs", std::string(wire::kMaxMessageTextLength, '\t')},
            {"controls", ControlsText()}};
}

}  // namespace fernwhit::testing_support
