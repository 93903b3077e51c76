// What the messenger does with the network, without the network: sending to a
// destination text, every datagram that arrives, the users table and the half-second
// tick. The Windows side hands it datagrams and ticks and carries out what it asks of
// its host (sockets, sounds, the window, the agent). Platform-free.
#pragma once

#include "core/inbox_entry.h"
#include "core/users_table.h"
#include "options/messenger_options.h"
#include "protocol/wire.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fernwhit {

constexpr uint32_t kBroadcastAddress = 0xFFFFFFFFu;
constexpr uint32_t kLoopbackAddress = 0x7F000001u;

enum class SoundKind { Message, Join, Leave };

// Numbers of the texts the core shows (the control library's message table).
namespace text {
constexpr int kCannotSendToItself = 24;
constexpr int kUserNotFound = 25;
constexpr int kNoUsers = 26;
constexpr int kWaitingForAnswer = 28;
constexpr int kMessageFrom = 30;
constexpr int kRedirectedTo = 31;
constexpr int kDelivered = 32;
constexpr int kUser = 33;
constexpr int kFoundInNetwork = 34;
constexpr int kAnswerNotFollowed = 37;
constexpr int kNotFoundInNetwork = 38;
constexpr int kHasLeft = 39;
constexpr int kCheckingUser = 42;
constexpr int kHasJoined = 1535;
constexpr int kUsersOnline = 1571;
}  // namespace text

// The messenger's own texts (not translated).
constexpr char kDefaultUserName[] = "User";
constexpr char kBusyNoticeText[] = "The user is busy and cannot read your message now.";
constexpr char kUsersCountCaption[] = "Users in the network: ";
constexpr char kMarkupOpen[] = "-- ";
constexpr char kMarkupClose[] = " --";

// Ticks a status-bar text stays unless said otherwise.
constexpr int kStatusTicks = 130;

class CoreHost {
public:
    virtual ~CoreHost() = default;
    // One datagram to address:port; kBroadcastAddress broadcasts. True when sent whole.
    virtual bool SendTo(uint32_t address, const std::vector<uint8_t>& datagram) = 0;
    virtual std::optional<uint32_t> ResolveHost(const std::string& name) = 0;
    virtual wire::LocalTime Now() = 0;
    virtual std::string Text(int number) = 0;
    virtual void DebugLog(const std::string& line) = 0;
    // Status-bar part 3 (nothing without a window).
    virtual void ShowStatusText(const std::string& text) = 0;
    // The idle text and the clock; nothing without a window.
    virtual void ShowIdleText(const std::string& text) = 0;
    virtual void ShowClock(const wire::LocalTime& time, bool separator) = 0;
    virtual void RememberFocus() = 0;
    virtual bool WindowExists() = 0;
    virtual void AddInboxEntry(const InboxEntry& entry) = 0;
    virtual void PlayMessengerSound(SoundKind kind) = 0;
    // The table or the block list changed: publish it (users thread).
    virtual void UsersChanged() = 0;
    virtual bool AgentPresent() = 0;
    virtual void DeliverToAgent(const std::string& text, const std::string& addressee, const std::string& sender) = 0;
    virtual std::string AddressBoxText() = 0;
    virtual void SetAddressBoxText(const std::string& text) = 0;
};

struct LocalSubnet {
    uint32_t address;
    uint32_t mask;
};

// The address that reaches every host of the subnet; none for a /31 or /32.
std::optional<uint32_t> DirectedBroadcast(const LocalSubnet& subnet);

class MessengerCore {
public:
    MessengerCore(CoreHost& host, uint64_t seed) : host_(host), random_(seed) {}

    // The options, the block list and the own identity the core runs with.
    MessengerOptions options;
    std::vector<std::string> blockList;
    uint32_t ownAddress = kLoopbackAddress;
    std::string hostName;  // upper case; empty when unresolved
    // The networks this computer is on: an answer to one of their broadcast addresses
    // would reach every host there.
    std::vector<LocalSubnet> localSubnets;

    UsersTable users;

    // Counters of the half-second tick.
    int presenceCounter = 50;
    int confirmCountdown = 0;
    int checkCountdown = 0;
    int statusCountdown = 0;
    bool clockSeparator = false;

    // Record 0 from the options and the own identity; the table keeps only it.
    void ResetUsers();
    // Record 0 follows a change of the modes, state or name in the options.
    void RefreshOwnRecord();
    std::string OwnUserName() const;

    bool BuildAndSendPacket(uint8_t type, std::string_view text, std::string_view addressee, bool phrase = false,
                            uint8_t noticeKind = 0);
    bool SendPacket(std::vector<uint8_t> block, std::string_view destination);
    void OnDatagram(const uint8_t* data, std::size_t size, uint32_t source);
    void Tick();
    void StartUserCheck(const std::string& name);
    void ShowStatus(const std::string& text, int ticks = kStatusTicks);

    bool IsBlocked(std::string_view name, uint32_t address) const;
    // A redirect target that would send a message back to this messenger or to everybody.
    bool RedirectTargetRefused(std::string_view target);
    void ExpireUser(std::string_view name);
    std::string IdleText() const;

    const std::string& AwaitedAddressee() const { return awaitedAddressee_; }
    int32_t AwaitedMessageId() const { return awaitedId_; }
    const std::string& UserUnderCheck() const { return userUnderCheck_; }

private:
    struct Seen {
        uint32_t address;
        int32_t id;
        uint64_t tick;
    };

    wire::Sender OwnSender() const;
    std::optional<uint32_t> FindUserAddress(std::string_view name);
    bool ReplyAddressUsable(uint32_t address) const;
    bool IsOwnAddress(uint32_t address) const;
    bool IsNoPeerSource(uint32_t address) const;
    bool SendTo(uint32_t address, std::vector<uint8_t> block);
    bool SendBuilt(uint8_t type, std::string_view text, uint32_t address, int32_t messageId = 0, uint8_t kind = 0);
    bool SeenBefore(uint32_t address, int32_t id);
    void AddUser(const wire::ParsedPacket& packet, uint32_t address);
    void HandlePresence(const wire::ParsedPacket& p, bool blocked, uint32_t source);
    void HandleAnswer(const wire::ParsedPacket& p, bool blocked, uint32_t source);
    void HandleNotice(const wire::ParsedPacket& p, uint32_t source);
    void HandleMessage(const wire::Reception& r, bool blocked, uint32_t source);
    void HandleAgentMessage(const wire::ParsedPacket& p, bool blocked, uint32_t source);
    InboxEntry SystemEntry(std::string text, std::string sender, EntryKind kind) const;

    CoreHost& host_;
    wire::PacketRandom random_;
    std::string awaitedAddressee_;
    int32_t awaitedId_ = -1;
    int32_t idToConfirm_ = 0;
    std::string userUnderCheck_;
    uint64_t tickCount_ = 0;
    std::deque<Seen> seen_;
};

// Strict dotted IPv4 text (four decimal parts 0..255); nullopt for anything else.
std::optional<uint32_t> ParseDottedAddress(std::string_view text);
bool OnlyDigitsAndDots(std::string_view text);

}  // namespace fernwhit
