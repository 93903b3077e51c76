// A pair of UDP ports on loopback for a test's messenger (`port`) and its peer (`port + 1`).
// Process ids repeat across Wine prefixes and loopback ports are shared by every run on
// this machine, so the pair is picked at random where both are free.
#pragma once

#include <windows.h>
#include <winsock.h>

#include <cstdint>

namespace testing_support {

inline bool UdpPortFree(const char* ip, uint16_t port) {
    SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in own = {};
    own.sin_family = AF_INET;
    own.sin_port = htons(port);
    own.sin_addr.s_addr = inet_addr(ip);
    const bool free = bind(probe, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0;
    closesocket(probe);
    return free;
}

// 0 when no free pair was met; winsock must be started.
inline uint16_t FreePortPair(const char* messengerIp, const char* peerIp) {
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    uint32_t seed = static_cast<uint32_t>(counter.LowPart) ^ GetTickCount() ^ GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        const auto port = static_cast<uint16_t>(20000 + (seed >> 8) % 40000);
        if (UdpPortFree(messengerIp, port) && UdpPortFree(peerIp, static_cast<uint16_t>(port + 1))) return port;
    }
    return 0;
}

}  // namespace testing_support
