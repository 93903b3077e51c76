// The messenger's two UDP sockets: one unbound for sending (broadcasts allowed), one
// bound to the own address and the port whose arrivals come to the hidden window.
#pragma once

#include "messenger_state.h"

#include <optional>
#include <string>
#include <vector>

namespace fernwhit {

// False only when the socket library does not start; a failed socket or bind is logged.
bool OpenNetwork(MessengerState& state);
void CloseNetwork(MessengerState& state);
// The own address from the host name (the host name is remembered in upper case);
// 127.0.0.1 when the name does not resolve.
uint32_t LocalAddress(std::string& hostName);
std::optional<uint32_t> ResolveHostName(const std::string& name);
// The address and mask of every interface.
std::vector<LocalSubnet> LocalSubnets();
// The interfaces' addresses read again: an address the computer gained or lost since the
// last reading is known (or no longer known) as its own. Logged when they changed.
void ReadOwnAddressesAgain(MessengerState& state);
bool SendDatagram(MessengerState& state, uint32_t address, const std::vector<uint8_t>& datagram);
// Reads one datagram and hands it to the core with its source address.
void ReceivePacket(MessengerState& state);

// The test setting FERNWHIT_LOOPBACK="<own address in 127.0.0.0/8>;<port>": the
// messenger takes that own address, and every datagram goes to loopback at the given
// port (a broadcast to 127.0.0.1, anything outside 127.0.0.0/8 is not sent). Wine binds
// a loopback socket to the whole loopback device, so test endpoints differ by port.
// False when the setting is absent or malformed.
bool ReadLoopbackSetting(MessengerState& state);

}  // namespace fernwhit
