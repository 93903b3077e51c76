/*
 * Runs the messenger's UDP traffic. It starts the socket library, learns the own address and the
 * interface subnets, opens a send socket and a receive socket, sends datagrams (sending only to
 * loopback under the test setting) and hands each received datagram to the core. Addresses are
 * kept in host byte order as 32-bit numbers and converted only where they meet the socket calls.
 * OpenNetwork must run after the hidden window exists, because arrivals are posted to that window,
 * and CloseNetwork undoes it.
 */
#include "messenger_network.h"

#include "messenger_window_hooks.h"

#include <iphlpapi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace fernwhit {

namespace {

constexpr int kReceiveLimit = 9999;  // a longer datagram reads as an error and is dropped

sockaddr_in AddressOf(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

bool IsLoopback(uint32_t address) { return (address >> 24) == 127; }

}  // namespace

bool ReadLoopbackSetting(MessengerState& state) {
    const char* value = std::getenv("FERNWHIT_LOOPBACK");
    if (!value || !*value) return false;
    const std::string text(value);
    const std::size_t split = text.find(';');
    if (split == std::string::npos) return false;
    const std::optional<uint32_t> own = ParseDottedAddress(text.substr(0, split));
    // atoi gives 0 for a port that is not a number, and the range check below refuses it.
    const int port = std::atoi(text.c_str() + split + 1);
    if (!own || !IsLoopback(*own) || port <= 0 || port > 65535) return false;
    state.loopbackOnly = true;
    state.loopbackPort = static_cast<uint16_t>(port);
    state.core->ownAddress = *own;
    return true;
}

uint32_t LocalAddress(std::string& hostName) {
    hostName.clear();
    char name[256] = {};
    // Passing one byte less than the buffer keeps a terminating zero even when the name fills it.
    if (gethostname(name, sizeof name - 1) != 0) return kLoopbackAddress;
    const hostent* host = gethostbyname(name);
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list || !host->h_addr_list[0])
        return kLoopbackAddress;
    // The name is upper-cased and stored only after the lookup succeeds, so on failure hostName
    // stays empty.
    for (char* c = name; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    hostName = name;
    uint32_t networkOrder = 0;
    // Only the first address listed for the host is used.
    std::memcpy(&networkOrder, host->h_addr_list[0], 4);
    return ntohl(networkOrder);
}

std::vector<LocalSubnet> LocalSubnets() {
    std::vector<LocalSubnet> subnets;
    ULONG size = 0;
    // The first call asks only for the size. Any other answer than "buffer too small" leaves the
    // list empty.
    if (GetIpAddrTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER || size == 0) return subnets;
    std::vector<uint8_t> buffer(size);
    auto* table = reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data());
    if (GetIpAddrTable(table, &size, FALSE) != NO_ERROR) return subnets;
    for (DWORD i = 0; i < table->dwNumEntries; ++i)
        subnets.push_back({ntohl(table->table[i].dwAddr), ntohl(table->table[i].dwMask)});
    return subnets;
}

std::optional<uint32_t> ResolveHostName(const std::string& name) {
    // Names made only of digits and dots get no lookup and return nothing, and so does an empty
    // name.
    if (name.empty() || OnlyDigitsAndDots(name)) return std::nullopt;
    const hostent* host = gethostbyname(name.c_str());
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list || !host->h_addr_list[0])
        return std::nullopt;
    uint32_t networkOrder = 0;
    std::memcpy(&networkOrder, host->h_addr_list[0], 4);
    return ntohl(networkOrder);
}

void ReadOwnAddressesAgain(MessengerState& state) {
    if (!state.networkStarted || !state.core) return;
    std::vector<LocalSubnet> now = LocalSubnets();
    std::vector<LocalSubnet>& known = state.core->localSubnets;
    const auto same = [](const LocalSubnet& a, const LocalSubnet& b) { return a.address == b.address && a.mask == b.mask; };
    // Compares the lists in order, so the same entries in a different order count as a change and
    // are logged.
    if (now.size() == known.size() && std::equal(now.begin(), now.end(), known.begin(), same)) return;
    std::string list;
    for (const LocalSubnet& subnet : now) list += " " + wire::DottedAddress(subnet.address);
    WriteDebugLog(state, "Own addresses now:" + list);
    known = std::move(now);
}

// Order: start the library, learn the own address (unless the loopback setting set it), read the
// subnets, then open the sockets. Only a failed start returns false. networkStarted is set right
// after that start, so CloseNetwork pairs it with WSACleanup.
bool OpenNetwork(MessengerState& state) {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return false;
    state.networkStarted = true;
    MessengerCore& core = *state.core;
    if (!state.loopbackOnly) core.ownAddress = LocalAddress(core.hostName);
    core.localSubnets = LocalSubnets();
    state.sendSocket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    state.receiveSocket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    const BOOL on = TRUE;
    if (state.sendSocket != INVALID_SOCKET) {
        // SO_BROADCAST is needed before sendto accepts the broadcast address.
        setsockopt(state.sendSocket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
        setsockopt(state.sendSocket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    }
    if (state.receiveSocket != INVALID_SOCKET) {
        setsockopt(state.receiveSocket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
        // Binds to the own address at the options port, so arrivals on other interfaces are not
        // received on this socket.
        sockaddr_in own = AddressOf(core.ownAddress, state.port);
        if (bind(state.receiveSocket, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0)
            WriteDebugLog(state, "Cannot bind the receive socket, error " + std::to_string(WSAGetLastError()));
        // Each readable datagram posts WM_SOCKETNOTIFY to the hidden window. This call also makes
        // the socket non-blocking.
        WSAAsyncSelect(state.receiveSocket, state.hidden, WM_SOCKETNOTIFY, FD_READ);
    }
    return true;
}

void CloseNetwork(MessengerState& state) {
    if (state.receiveSocket != INVALID_SOCKET) {
        // Notices stop before the close, so none arrive for a closed socket.
        WSAAsyncSelect(state.receiveSocket, state.hidden, 0, 0);
        closesocket(state.receiveSocket);
    }
    if (state.sendSocket != INVALID_SOCKET) closesocket(state.sendSocket);
    // Both handles are reset, so a second call closes nothing again.
    state.receiveSocket = state.sendSocket = INVALID_SOCKET;
    if (state.networkStarted) WSACleanup();
    state.networkStarted = false;
}

bool SendDatagram(MessengerState& state, uint32_t address, const std::vector<uint8_t>& datagram) {
    if (state.sendSocket == INVALID_SOCKET) return false;
    sockaddr_in to = AddressOf(address, state.port);
    if (state.loopbackOnly) {
        if (address != kBroadcastAddress && !IsLoopback(address)) {
            WriteDebugLog(state, "Loopback only: nothing sent to " + wire::DottedAddress(address));
            return false;
        }
        to = AddressOf(address == kBroadcastAddress ? kLoopbackAddress : address, state.loopbackPort);
    }
    const int sent = sendto(state.sendSocket, reinterpret_cast<const char*>(datagram.data()),
                            static_cast<int>(datagram.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    return sent == static_cast<int>(datagram.size());
}

// Reads one datagram for each notice. On an error, from stays zeroed, so the core gets size 0 and
// address 0.
void ReceivePacket(MessengerState& state) {
    if (state.receiveSocket == INVALID_SOCKET || !state.core) return;
    std::vector<uint8_t> buffer(kReceiveLimit + 1);
    sockaddr_in from{};
    int fromLength = sizeof from;
    const int count = recvfrom(state.receiveSocket, reinterpret_cast<char*>(buffer.data()), kReceiveLimit, 0,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    // An error or an oversized datagram reads as a count below the shortest packet.
    const std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
    state.core->OnDatagram(buffer.data(), size, ntohl(from.sin_addr.s_addr));
}

}  // namespace fernwhit
