/*
 * Turns a destination text into one or more addresses and sends masked packets, answers and files
 * every datagram that arrives, and keeps the users table in which record 0 is this messenger's
 * own. Outgoing text goes through BuildAndSendPacket, which builds the packet and hands it to
 * SendPacket; direct replies go through SendBuilt. Incoming datagrams pass OnDatagram's filters
 * and are handed to one handler per layout. Send paths start the confirm and check countdowns,
 * ShowStatus starts the status countdown, and each Tick call runs all three down and ages the
 * users. ResetUsers must run before RefreshOwnRecord has a record to fill.
 */
#include "core/messenger_core.h"

#include "messenger/messenger_constants.h"
#include "protocol/packet_sender.h"

#include <algorithm>
#include <cctype>

namespace fernwhit {

namespace {

// After pruning, SeenBefore adds one entry, so seen_ holds at most 256 message keys, oldest
// dropped first.
constexpr std::size_t kSeenCapacity = 256;
// An entry older than this many Tick calls is dropped before each lookup.
constexpr uint64_t kSeenTicks = 240;  // two minutes
// Tick resends the check on each odd countdown value, 99 down to 1: 50 resends besides the first
// one in StartUserCheck.
constexpr int kCheckTicks = 100;
// Tick reports the missing answer on the 120th call after the send, when the countdown reads
// exactly 1.
constexpr int kConfirmTicks = 120;
constexpr int kCheckStatusTicks = 60;

bool IsLoopback(uint32_t address) { return (address >> 24) == 127; }

}  // namespace

// Also true for empty text; every caller rejects texts shorter than two characters before asking.
// The cast keeps isdigit defined for chars with the high bit set.
bool OnlyDigitsAndDots(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

std::optional<uint32_t> ParseDottedAddress(std::string_view text) {
    uint32_t address = 0;
    int parts = 0;
    std::size_t i = 0;
    while (parts < 4) {
        std::size_t start = i;
        uint32_t part = 0;
        // The three-digit cap also keeps part at most 999, so it cannot overflow before the range
        // check.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 3) {
            part = part * 10 + static_cast<uint32_t>(text[i] - '0');
            ++i;
        }
        if (i == start || part > 255) return std::nullopt;
        address = (address << 8) | part;
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != '.') return std::nullopt;
            ++i;
        }
    }
    // Anything left after the fourth part makes the whole text invalid.
    if (i != text.size()) return std::nullopt;
    return address;
}

// The name in the settings wins; otherwise the host name if it has at least two characters,
// otherwise the fixed default.
std::string MessengerCore::OwnUserName() const {
    std::string name = messenger::FieldText(options.settings.UserName);
    if (name.empty()) name = hostName.size() >= 2 ? hostName : std::string(kDefaultUserName);
    // The same name in every layout: the narrowest name field keeps 29 characters.
    return name.substr(0, wire::kMaxNameLength);
}

// Only the version is set here; RefreshOwnRecord fills the rest of record 0 from the options.
void MessengerCore::ResetUsers() {
    UserRecord own;
    own.version = wire::kProtocolVersion;
    users.Reset(own);
    RefreshOwnRecord();
}

void MessengerCore::RefreshOwnRecord() {
    // Without ResetUsers there is no record 0 to refresh.
    if (users.Count() == 0) return;
    UserRecord& own = users[0];
    own.name = OwnUserName();
    own.address = ownAddress;
    own.status = messenger::SenderStatusOf(options.settings);
    own.stateCode = options.settings.TreeInfoMode;
    // Shown is the inverse of the HideOwnAddress setting.
    own.addressShown = options.settings.HideOwnAddress == 0;
}

wire::Sender MessengerCore::OwnSender() const {
    return wire::SenderFromSettings(options.settings, OwnUserName(), ownAddress);
}

// While statusCountdown is above zero, Tick does not put the idle text back over this one.
void MessengerCore::ShowStatus(const std::string& text, int ticks) {
    statusCountdown = ticks;
    host_.ShowStatusText(text);
}

// The count includes this messenger's own record.
std::string MessengerCore::IdleText() const {
    return std::to_string(users.Count()) + " " + host_.Text(text::kUsersOnline);
}

// An entry blocks by matching the name without regard to case, or by equalling the address's
// dotted text exactly. An empty name or a zero address skips its test, so IsBlocked({}, 0) is
// false.
bool MessengerCore::IsBlocked(std::string_view name, uint32_t address) const {
    const std::string dotted = address != 0 ? wire::DottedAddress(address) : std::string();
    for (const std::string& entry : blockList) {
        if (!name.empty() && EqualsIgnoringCase(entry, name)) return true;
        if (!dotted.empty() && entry == dotted) return true;
    }
    return false;
}

// Both failures show their own status text, so callers just return.
std::optional<uint32_t> MessengerCore::FindUserAddress(std::string_view name) {
    const int i = users.Find(name);
    if (i < 0) {
        ShowStatus(host_.Text(text::kUserNotFound));
        return std::nullopt;
    }
    if (users[static_cast<std::size_t>(i)].address == ownAddress) {
        ShowStatus(host_.Text(text::kCannotSendToItself));
        return std::nullopt;
    }
    return users[static_cast<std::size_t>(i)].address;
}

// Routes by the form of the destination text: the all-users word, a text shorter than two
// characters, a host-name prefix or a user name, or digits and dots. Every refusal shows a status
// text and returns false, except a failed host resolution, which returns false without one.
bool MessengerCore::SendPacket(std::vector<uint8_t> block, std::string_view destination) {
    const std::string dest(destination);
    std::vector<uint32_t> targets;
    if (LowerCase(dest) == messenger::kAllUsersWord) {
        if (users.Count() < 2) {
            ShowStatus(host_.Text(text::kNoUsers));
            return false;
        }
        // Unicast to each listed user; only records at this messenger's own address are skipped.
        for (const UserRecord& u : users.Users()) {
            if (u.address != ownAddress) targets.push_back(u.address);
        }
    } else if (dest.size() < 2) {
        // The empty destination that presence packets use lands here.
        targets.push_back(kBroadcastAddress);
    } else if (!OnlyDigitsAndDots(dest)) {
        std::optional<uint32_t> address;
        if (dest.compare(0, messenger::kHostNamePrefixLength, messenger::kHostNamePrefix) == 0) {
            address = host_.ResolveHost(dest.substr(messenger::kHostNamePrefixLength));
            // An unresolved host shows nothing here.
            if (!address) return false;
        } else {
            address = FindUserAddress(dest);
            if (!address) return false;
        }
        targets.push_back(*address);
    } else {
        // A typing slip such as 1.2.3.400 must not become a broadcast.
        const std::optional<uint32_t> address = ParseDottedAddress(dest);
        // Tested before the not-found case so that typing one's own address gives the matching
        // message.
        if (address && *address == ownAddress) {
            ShowStatus(host_.Text(text::kCannotSendToItself));
            return false;
        }
        if (!address || *address == kBroadcastAddress || *address == 0) {
            ShowStatus(host_.Text(text::kUserNotFound));
            return false;
        }
        targets.push_back(*address);
    }
    // A resolved host name can still name this computer; FindUserAddress has already refused its
    // own address.
    if (targets.size() == 1 && targets[0] == ownAddress) {
        ShowStatus(host_.Text(text::kCannotSendToItself));
        return false;
    }
    // The block is a by-value parameter, so masking leaves the caller's buffer as it was, and only
    // after every check has passed.
    wire::Mask(block.data(), block.size());
    host_.DebugLog("Send buffer length = " + std::to_string(block.size()));
    for (uint32_t address : targets) {
        // Sending stops at the first failure; targets earlier in the list have already received
        // the block.
        if (!host_.SendTo(address, block)) return false;
    }
    return true;
}

// Each call draws a fresh message id and key. After a successful send, a text packet is echoed to
// the inbox in the user's own colours when ShowSentMessages is set and a window exists. With
// WaitForReply, text and agent packets also start the wait that HandleAnswer ends and Tick
// reports.
bool MessengerCore::BuildAndSendPacket(uint8_t type, std::string_view text, std::string_view addressee, bool phrase,
                                       uint8_t noticeKind) {
    wire::PacketContent content;
    content.type = type;
    content.text = text;
    content.addressee = addressee;
    content.phrase = phrase;
    content.noticeKind = noticeKind;
    // The block test is by name only, since the address is passed as 0.
    content.addMe = wire::AddMeFlag(options.settings, IsBlocked(addressee, 0));
    content.messageId = random_.NextMessageId();
    std::vector<uint8_t> block = wire::BuildPacket(content, OwnSender(), host_.Now(), random_.NextKey());
    // An empty block means the packet could not be built.
    if (block.empty()) return false;
    // Presence ignores the addressee and is broadcast through the empty destination.
    const bool sent = SendPacket(std::move(block), type == wire::kPacketPresence ? std::string_view() : addressee);
    if (!sent) return false;
    const messenger::MessengerSettingsRecord& s = options.settings;
    if (type == wire::kPacketText && s.ShowSentMessages && host_.WindowExists()) {
        InboxEntry e;
        e.text = std::string(text);
        e.sender = OwnUserName();
        e.addressee = std::string(addressee);
        e.nameColour = s.NameColour;
        e.textColour = s.TextColour;
        e.headingColour = s.HeadingColour;
        host_.AddInboxEntry(e);
    }
    if ((type == wire::kPacketText || type == wire::kPacketAgentMessage) && s.WaitForReply) {
        awaitedAddressee_ = std::string(addressee);
        awaitedId_ = content.messageId;
        confirmCountdown = kConfirmTicks;
        ShowStatus(host_.Text(text::kWaitingForAnswer));
    }
    return true;
}

std::optional<uint32_t> DirectedBroadcast(const LocalSubnet& subnet) {
    if ((~subnet.mask) < 3u) return std::nullopt;
    return (subnet.address & subnet.mask) | ~subnet.mask;
}

namespace {
bool IsMulticast(uint32_t address) { return (address >> 28) == 0xE; }
// "This network" (0.0.0.0/8) and the reserved block (240.0.0.0/4, the limited broadcast
// included) are no host's source.
bool IsReserved(uint32_t address) { return (address >> 24) == 0 || (address >> 28) == 0xF; }
}  // namespace

// Besides its exact own address, this computer owns the address of any local subnet.
bool MessengerCore::IsOwnAddress(uint32_t address) const {
    if (address == ownAddress) return true;
    // A messenger on loopback shares this computer's loopback addresses with its peers.
    if (IsLoopback(address) && IsLoopback(ownAddress)) return false;
    return std::any_of(localSubnets.begin(), localSubnets.end(),
                       [address](const LocalSubnet& subnet) { return subnet.address == address; });
}

// A datagram from one of this computer's addresses, or from one no host can have, comes
// from no peer: it is neither answered nor shown, and its sender is not listed.
bool MessengerCore::IsNoPeerSource(uint32_t address) const { return IsReserved(address) || IsOwnAddress(address); }

// Used before every direct reply and before listing a user. Rules out reserved, own and multicast
// addresses and any local subnet's directed broadcast, each of which would reach this computer or
// many hosts.
bool MessengerCore::ReplyAddressUsable(uint32_t address) const {
    if (IsNoPeerSource(address) || IsMulticast(address)) return false;
    for (const LocalSubnet& subnet : localSubnets) {
        // A subnet with no directed broadcast gives nullopt, which never equals an address.
        if (DirectedBroadcast(subnet) == address) return false;
    }
    // A loopback address names this computer unless the messenger itself runs on loopback.
    return !IsLoopback(address) || IsLoopback(ownAddress);
}

// Unlike SendPacket, nothing is parsed and no status is shown: an unusable address just returns
// false. The addressee field carries the target's dotted address.
bool MessengerCore::SendBuilt(uint8_t type, std::string_view text, uint32_t address, int32_t messageId,
                              uint8_t kind) {
    if (!ReplyAddressUsable(address)) return false;
    const std::string dotted = wire::DottedAddress(address);
    wire::PacketContent content;
    content.type = type;
    content.text = text;
    content.addressee = dotted;
    content.noticeKind = kind;
    // A delivery confirmation must carry the id of the message it confirms; every other reply gets
    // a new id.
    content.messageId = type == wire::kPacketDelivered ? messageId : random_.NextMessageId();
    std::vector<uint8_t> block = wire::BuildPacket(content, OwnSender(), host_.Now(), random_.NextKey());
    if (block.empty()) return false;
    wire::Mask(block.data(), block.size());
    host_.DebugLog("Send buffer length = " + std::to_string(block.size()));
    return host_.SendTo(address, block);
}

// Entries are appended in tick order, so age pruning from the front stays correct. For example, an
// entry from tick 10 is dropped at tick 251, since 241 > 240. A repeat returns true without
// renewing its entry; a new key is recorded and returns false.
bool MessengerCore::SeenBefore(uint32_t address, int32_t id) {
    while (!seen_.empty() && (seen_.size() >= kSeenCapacity || tickCount_ - seen_.front().tick > kSeenTicks))
        seen_.pop_front();
    for (const Seen& s : seen_) {
        if (s.address == address && s.id == id) return true;
    }
    seen_.push_back({address, id, tickCount_});
    return false;
}

// System lines are addressed to all users and keep their text; RestoreOnSystemMessage decides
// whether they bring the window forward.
InboxEntry MessengerCore::SystemEntry(std::string textLine, std::string sender, EntryKind kind) const {
    InboxEntry e;
    e.text = std::move(textLine);
    e.sender = std::move(sender);
    e.addressee = messenger::kAllUsersWord;
    e.bringToFront = options.settings.RestoreOnSystemMessage != 0;
    e.keepText = true;
    e.kind = kind;
    return e;
}

// The record is listed under the address the caller passes, the datagram's source in every handler
// here. The limit is kMaxUsers unless MaxUsersOn is set.
void MessengerCore::AddUser(const wire::ParsedPacket& p, uint32_t address) {
    // A broadcast or multicast source would make every later message to this user a broadcast.
    if (!ReplyAddressUsable(address)) return;
    UserRecord u;
    u.name = p.senderName;
    u.timeToLive = UserTimeToLiveTicks(options.settings);
    u.address = address;
    u.version = p.version;
    u.addressShown = p.addressShown;
    u.stateCode = p.stateCode;
    u.status = p.senderStatus;
    std::size_t limit = kMaxUsers;
    // A negative MaxUsers counts as 0.
    if (options.settings.MaxUsersOn) limit = static_cast<std::size_t>(std::max<int32_t>(options.settings.MaxUsers, 0));
    const AddOutcome outcome = users.AddOrRefresh(u, limit);
    // A peer's answer every few seconds that changes nothing shown publishes nothing.
    if (outcome == AddOutcome::Refreshed) {
        host_.UsersChanged();
        return;
    }
    if (outcome == AddOutcome::Unchanged) return;
    // Any outcome other than Added stops here without a join line.
    if (outcome != AddOutcome::Added) return;
    host_.UsersChanged();
    // The joined name is read from the table's last record.
    const std::string name = users[users.Count() - 1].name;
    host_.AddInboxEntry(SystemEntry(std::string("<") + kMarkupOpen + name + " " + host_.Text(text::kHasJoined) +
                                        kMarkupClose + ">",
                                    name, EntryKind::System));
    if (options.settings.JoinLeaveSound) host_.PlayMessengerSound(SoundKind::Join);
}

// Settings filters run before any parsing, then wire::Receive decides the verdict. The block test
// is computed once and passed to every handler except notices.
void MessengerCore::OnDatagram(const uint8_t* data, std::size_t size, uint32_t source) {
    host_.DebugLog("Recive buffer length = " + std::to_string(size));
    const messenger::MessengerSettingsRecord& s = options.settings;
    if (s.RefuseAllCalls) return;
    if (s.AcceptWindowOn) {
        const wire::LocalTime now = host_.Now();
        if (InsideAcceptWindow(options.acceptWindow, now.hour, now.minute)) return;
    }
    const wire::Reception r = wire::Receive(data, size);
    if (r.verdict == wire::Verdict::TooShort || r.verdict == wire::Verdict::NotFromMessenger) {
        host_.DebugLog("Recive buffer not from FW");
        return;
    }
    // Every other non-packet verdict is dropped without a log line.
    if (r.verdict != wire::Verdict::Packet) return;
    const wire::ParsedPacket& p = r.packet;
    // Whatever version the packet claims, and by the datagram's source too: a blocked
    // user's messages forwarded by a redirecting peer, or a spoofed name, stay blocked.
    const bool blocked = IsBlocked(p.senderName, p.senderAddress) || IsBlocked({}, source);
    switch (p.layout) {
        case wire::Layout::Presence: HandlePresence(p, blocked, source); break;
        case wire::Layout::Answer: HandleAnswer(p, blocked, source); break;
        case wire::Layout::Notice: HandleNotice(p, source); break;
        case wire::Layout::Message:
            // Text messages get the whole reception because a redirect forwards its unmasked
            // bytes.
            if (p.type == wire::kPacketText) HandleMessage(r, blocked, source);
            else HandleAgentMessage(p, blocked, source);
            break;
    }
}

// Only with AnswerPresence set. A blocked sender still gets an answer unless NoLocalNameInList is
// set.
void MessengerCore::HandlePresence(const wire::ParsedPacket& p, bool blocked, uint32_t source) {
    const messenger::MessengerSettingsRecord& s = options.settings;
    if (!s.AnswerPresence) return;
    host_.DebugLog("Proceeding Accept...");
    if (blocked && s.NoLocalNameInList) return;
    if (IsOwnAddress(p.senderAddress) || IsNoPeerSource(source)) return;
    // Answered where the datagram came from: the announced address is the sender's word.
    SendBuilt(wire::kPacketPresenceAnswer, {}, source);
}

// A presence answer lists its sender under the source address, and a claimed address that differs
// is only logged. Any other answer is treated as a delivery confirmation.
void MessengerCore::HandleAnswer(const wire::ParsedPacket& p, bool blocked, uint32_t source) {
    host_.DebugLog("Proceeding Inquiry...");
    if (p.type == wire::kPacketPresenceAnswer) {
        if (blocked || IsOwnAddress(p.senderAddress) || IsNoPeerSource(source)) return;
        if (p.senderAddress != source)
            host_.DebugLog("Presence answer of " + p.senderName + " claims " + wire::DottedAddress(p.senderAddress) +
                           ", came from " + wire::DottedAddress(source));
        AddUser(p, source);
        return;
    }
    // A confirmation ends only the wait for the message it confirms.
    if (confirmCountdown > 0 && p.messageId == awaitedId_) {
        // The peer's name is cut to 30 characters for the status bar.
        ShowStatus(p.senderName.substr(0, 30) + " " + host_.Text(text::kDelivered) + " ");
        confirmCountdown = 0;
    }
}

// Check requests are answered and check answers accepted without the block test; SendBuilt still
// refuses an unusable reply address.
void MessengerCore::HandleNotice(const wire::ParsedPacket& p, uint32_t source) {
    host_.DebugLog("Proceeding Check/Sys...");
    const messenger::MessengerSettingsRecord& s = options.settings;
    switch (p.type) {
        case wire::kPacketCheck: SendBuilt(wire::kPacketCheckAnswer, {}, source); return;
        case wire::kPacketCheckAnswer: {
            if (checkCountdown <= 0) return;
            const int i = users.Find(userUnderCheck_);
            const bool fromChecked = EqualsIgnoringCase(p.senderName, userUnderCheck_) ||
                                     (i >= 0 && users[static_cast<std::size_t>(i)].address == source) ||
                                     ParseDottedAddress(userUnderCheck_) == source;
            if (!fromChecked) return;
            checkCountdown = 0;
            ShowStatus(host_.Text(text::kUser) + " " + userUnderCheck_ + " " + host_.Text(text::kFoundInNetwork));
            return;
        }
        case wire::kPacketBusy: {
            if (IsOwnAddress(p.senderAddress) || IsNoPeerSource(source)) return;
            if (s.MessageSound) host_.PlayMessengerSound(SoundKind::Message);
            InboxEntry e;
            e.text = p.text;
            e.sender = p.senderName;
            e.addressee = p.addressee;
            e.bringToFront = s.RestoreOnSystemMessage != 0;
            // The kind arrives from the peer and is cast without a range check.
            e.kind = static_cast<EntryKind>(p.noticeKind);
            host_.AddInboxEntry(e);
            return;
        }
        case wire::kPacketBusyText: {
            if (IsOwnAddress(p.senderAddress) || IsNoPeerSource(source)) return;
            // Busy answers are hidden while the address box holds the all-users word, unless
            // ShowBusyAnswersToAll is set.
            if (!s.ShowBusyAnswersToAll && EqualsIgnoringCase(host_.AddressBoxText(), messenger::kAllUsersWord))
                return;
            if (s.MessageSound) host_.PlayMessengerSound(SoundKind::Message);
            InboxEntry e;
            e.text = p.text;
            e.sender = p.senderName;
            e.addressee = p.addressee;
            e.nameColour = p.nameColour;
            e.textColour = p.textColour;
            e.headingColour = p.headingColour;
            e.bringToFront = true;
            e.addresseeMark = true;
            host_.AddInboxEntry(e);
            return;
        }
        default: return;
    }
}

// Order matters: drop, deduplicate, list, busy reply, confirm, then show or redirect. While busy,
// the message is shown without bringing the window forward, and only when AnswerPresence is set.
// With RedirectMode, the message is forwarded instead of shown.
void MessengerCore::HandleMessage(const wire::Reception& r, bool blocked, uint32_t source) {
    const wire::ParsedPacket& p = r.packet;
    const messenger::MessengerSettingsRecord& s = options.settings;
    if (blocked || IsOwnAddress(p.senderAddress) || IsNoPeerSource(source)) return;
    host_.DebugLog("Proceeding message...");
    // The same message again (a redirect loop, a duplicated datagram) is neither shown,
    // confirmed nor forwarded.
    if (SeenBefore(p.senderAddress, p.messageId)) return;
    // Every answer goes where the datagram came from: the sender field is the peer's
    // word and would let it aim this messenger's replies at a third host.
    if (p.addMe) AddUser(p, source);
    const bool busy = s.BusyMode != 0;
    if (busy) {
        const std::string answer = messenger::FieldText(s.BusyAnswer);
        // A custom busy answer is cut to the notice text limit; otherwise the fixed notice is sent
        // with kind 2.
        if (!answer.empty())
            SendBuilt(wire::kPacketBusyText, answer.substr(0, wire::kMaxNoticeTextLength), source);
        else
            SendBuilt(wire::kPacketBusy, kBusyNoticeText, source, 0, 2);
        // Busy with AnswerPresence off: the busy answer goes out, but the message is neither
        // sounded nor shown.
        if (!s.AnswerPresence) return;
    }
    if (s.MessageSound) host_.PlayMessengerSound(SoundKind::Message);
    // While busy no confirmation is sent, so a waiting sender gets none from here.
    if (p.confirmWanted && !busy) {
        idToConfirm_ = p.messageId;
        SendBuilt(wire::kPacketDelivered, {}, source, p.messageId);
    }
    InboxEntry e;
    e.text = p.text;
    e.sender = p.senderName;
    e.addressee = p.addressee;
    e.nameColour = p.nameColour;
    e.textColour = p.textColour;
    e.headingColour = p.headingColour;
    e.keepText = p.keepText;
    if (busy) {
        host_.AddInboxEntry(e);
        return;
    }
    if (s.RedirectMode) {
        const std::string target = messenger::FieldText(s.RedirectTarget);
        // Checked first so a redirect cannot point back here or at everybody. SendPacket masks its
        // own copy of the unmasked bytes. The note is added only after a successful send.
        if (!RedirectTargetRefused(target) && SendPacket(r.unmasked, target)) {
            InboxEntry note = SystemEntry(host_.Text(text::kMessageFrom) + " " + p.senderName + " " +
                                              host_.Text(text::kRedirectedTo) + " " + target,
                                          "   ", EntryKind::System);
            host_.AddInboxEntry(note);
        }
        return;
    }
    e.bringToFront = true;
    host_.AddInboxEntry(e);
    // The address box switches to the sender only when it does not hold the all-users word.
    if (s.AutoAcceptPrivateChats && !EqualsIgnoringCase(host_.AddressBoxText(), messenger::kAllUsersWord))
        host_.SetAddressBoxText(p.senderName);
}

// Takes the same filters as text messages, plus the agent's presence, and shares the same
// duplicate list. It confirms whenever asked, busy or not.
void MessengerCore::HandleAgentMessage(const wire::ParsedPacket& p, bool blocked, uint32_t source) {
    if (blocked || IsOwnAddress(p.senderAddress) || IsNoPeerSource(source) || !host_.AgentPresent()) return;
    if (SeenBefore(p.senderAddress, p.messageId)) return;
    if (p.confirmWanted) {
        idToConfirm_ = p.messageId;
        SendBuilt(wire::kPacketDelivered, {}, source, p.messageId);
    }
    host_.DebugLog("Agent message from " + p.senderName + " at " + wire::DottedAddress(p.senderAddress));
    // The block's text area holds 7499 characters and the NUL.
    host_.DeliverToAgent(p.text.substr(0, 7499), p.addressee, p.senderName);
}

// Refused: texts shorter than two characters, the all-users word, the own name, dotted text that
// fails to parse, and any resolved address ReplyAddressUsable rejects. An unknown user or an
// unresolved host is not refused here; SendPacket fails on it later.
bool MessengerCore::RedirectTargetRefused(std::string_view target) {
    if (target.size() < 2) return true;
    if (LowerCase(target) == messenger::kAllUsersWord) return true;
    if (EqualsIgnoringCase(target, OwnUserName())) return true;
    std::optional<uint32_t> address;
    if (OnlyDigitsAndDots(target)) {
        address = ParseDottedAddress(target);
        if (!address) return true;
    } else if (target.compare(0, messenger::kHostNamePrefixLength, messenger::kHostNamePrefix) == 0) {
        address = host_.ResolveHost(std::string(target.substr(messenger::kHostNamePrefixLength)));
    } else {
        const int i = users.Find(target);
        if (i >= 0) address = users[static_cast<std::size_t>(i)].address;
    }
    return address && !ReplyAddressUsable(*address);
}

// Tick decrements 1 to 0, and the tick after that removes the record with a left line. Unknown
// names are ignored.
void MessengerCore::ExpireUser(std::string_view name) {
    const int i = users.Find(name);
    if (i >= 0) users[static_cast<std::size_t>(i)].timeToLive = 1;
}

// The all-users word only reports a count and sends nothing. Any other name gets a first check
// now, then the resends from Tick until an answer clears checkCountdown.
void MessengerCore::StartUserCheck(const std::string& name) {
    if (LowerCase(name) == messenger::kAllUsersWord) {
        if (users.Count() >= 2)
            ShowStatus(kUsersCountCaption + std::to_string(users.Count()), kCheckStatusTicks);
        else
            ShowStatus(host_.Text(text::kNoUsers), kCheckStatusTicks);
        return;
    }
    ShowStatus(host_.Text(text::kCheckingUser), kCheckStatusTicks);
    BuildAndSendPacket(wire::kPacketCheck, " ", name);
    userUnderCheck_ = name;
    checkCountdown = kCheckTicks;
}

// Each call advances the duplicate clock, presence, the confirm and check waits, the status timer,
// the clock and user expiry, in that order. It ends with the idle text when nothing else holds the
// status bar.
void MessengerCore::Tick() {
    ++tickCount_;
    const messenger::MessengerSettingsRecord& s = options.settings;
    host_.RememberFocus();
    if (s.PeriodicSearch && !s.RefuseAllCalls) {
        // Starting at 50, the first searching tick sends at once; after that, counter 16 is
        // reached every 16th call.
        if (presenceCounter > 15) {
            BuildAndSendPacket(wire::kPacketPresence, {}, {});
            presenceCounter = 0;
        }
        ++presenceCounter;
    }
    // Reported only at exactly 1; a confirmation in HandleAnswer sets the countdown to 0 first, so
    // no failure line appears.
    if (s.WaitForReply && confirmCountdown == 1) {
        confirmCountdown = 0;
        host_.AddInboxEntry(SystemEntry(host_.Text(text::kAnswerNotFollowed) + " " + awaitedAddressee_, "",
                                        EntryKind::Failure));
    }
    if (confirmCountdown >= 1) --confirmCountdown;
    if (checkCountdown > 0) {
        --checkCountdown;
        // Odd values resend, so half the ticks of the check carry a new request.
        if (checkCountdown % 2 == 1) BuildAndSendPacket(wire::kPacketCheck, " ", userUnderCheck_);
        // An answer reaching HandleNotice sets the countdown to 0 outside Tick, so this not-found
        // line is skipped.
        if (checkCountdown == 0)
            host_.AddInboxEntry(SystemEntry("User " + userUnderCheck_ + " " + host_.Text(text::kNotFoundInNetwork), "",
                                            EntryKind::NotFound));
    }
    if (statusCountdown >= 1) --statusCountdown;
    host_.ShowClock(host_.Now(), clockSeparator);
    clockSeparator = !clockSeparator;
    // Only peers expire; a table holding just record 0 is skipped.
    if (users.Count() >= 2) {
        const std::size_t passEnd = users.Count();
        // After a removal the record that moved up is passed over until the next tick.
        for (std::size_t i = 0; i < passEnd && i < users.Count(); ++i) {
            UserRecord& u = users[i];
            // Records at the own address are never removed. Others count down by one per tick and
            // go once they reach 0.
            if (u.timeToLive != 0 || u.address == ownAddress) {
                --u.timeToLive;
                continue;
            }
            const std::string name = u.name;
            users.Remove(i);
            host_.UsersChanged();
            host_.AddInboxEntry(SystemEntry(std::string("<") + kMarkupOpen + name + " " +
                                                host_.Text(text::kHasLeft) + kMarkupClose + ">",
                                            name, EntryKind::System));
            if (s.JoinLeaveSound) host_.PlayMessengerSound(SoundKind::Leave);
        }
    }
    // The idle text returns only when no confirm wait, status text or check is pending.
    if (confirmCountdown == 0 && statusCountdown == 0 && checkCountdown == 0 && host_.WindowExists())
        host_.ShowIdleText(IdleText());
}

}  // namespace fernwhit
