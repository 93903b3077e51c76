// System figures and names as the library reports them: version codes, processor
// levels, memory in megabytes, drive letters, local users and the PC speaker's tone.
#pragma once

#include "lp_text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace control {

constexpr unsigned kPlatform9x = 1;
constexpr unsigned kPlatformNt = 2;

// 1 Windows 95, 2 98, 3 Me, 10 NT 3.51, 11 NT 4.0, 12 2000, 13 XP, 0 anything else.
int WindowsVersionCode(unsigned major, unsigned minor, unsigned platform);

// "80386" ... "Pentium II/AMD K6-II(III) or better" for levels 3 to 6; empty otherwise.
std::string ProcessorLevelName(unsigned level);

// Whole megabytes, with 0.1 added before rounding.
int32_t MegabytesOfMemory(uint64_t bytes);

enum DriveType : unsigned { kDriveRemovable = 2, kDriveFixed = 3, kDriveRemote = 4, kDriveCdRom = 5 };

// The letters A to Z whose drive is of the wanted type, in order ("CD").
std::string DriveLettersOfType(const std::function<unsigned(char)>& typeOf, unsigned wanted);

// The 9x family has no logged-on user name to give.
bool HidesUserName(std::string_view osFamily);

// The local user list holds at most this many characters with its NUL, so the main
// program's 10,000-byte buffer never overflows.
constexpr long kUserListLimit = 9990;

// The account names as a CR list, ended before the name that would pass the limit.
std::string UserList(const std::vector<std::string>& names);

constexpr uint32_t kUserPrivilegeAdmin = 2;
inline bool IsAdministratorPrivilege(uint32_t privilege) { return privilege == kUserPrivilegeAdmin; }

// The PC's timer channel 2 and speaker gate, reachable only on the 9x family.
class SpeakerPorts {
public:
    virtual ~SpeakerPorts() = default;
    virtual uint8_t Read(uint16_t port) = 0;
    virtual void Write(uint16_t port, uint8_t value) = 0;
    virtual void Wait(uint32_t milliseconds) = 0;
};

constexpr uint32_t kTimerInputHertz = 1193182;

// Programs the timer with the divisor, opens the speaker gate for the duration, closes it.
void PlaySpeakerTone(SpeakerPorts& ports, uint16_t divisor, uint32_t milliseconds);

// The same tone's frequency for the system's beep; 0 where there is none it can play
// (divisor 0, or a tone outside 37 to 32,767 Hz).
uint32_t SpeakerToneHertz(uint16_t divisor);

// The privilege call succeeds even when the token does not hold the privilege; only a
// clear last error means it was granted.
constexpr uint32_t kErrorNotAllAssigned = 1300;
inline bool PrivilegeGranted(bool adjustSucceeded, uint32_t lastError) { return adjustSucceeded && lastError == 0; }

}  // namespace control
