/*
 * Turns raw system values into the library's answers: version codes, processor names, memory in
 * megabytes, drive letters, user lists and PC speaker tones. Port access goes through the
 * SpeakerPorts object passed in, so the tone sequence only writes, reads and waits through it.
 */
#include "system_facts.h"

#include <cmath>

namespace control {

int WindowsVersionCode(unsigned major, unsigned minor, unsigned platform) {
    // Version 4.0 exists on both platforms, so the platform picks code 1 or 11; any unlisted
    // version gives 0.
    if (major == 4 && minor == 0) return platform == kPlatform9x ? 1 : 11;
    if (major == 4 && minor == 10) return 2;
    if (major == 4 && minor == 90) return 3;
    if (major == 3 && minor == 51) return 10;
    if (major == 5 && minor == 0) return 12;
    if (major == 5 && minor == 1) return 13;
    return 0;
}

std::string ProcessorLevelName(unsigned level) {
    switch (level) {
    case 3: return "80386";
    case 4: return "80486";
    case 5: return "Pentium/Amd";
    case 6: return "Pentium II/AMD K6-II(III) or better";
    default: return {};
    }
}

int32_t MegabytesOfMemory(uint64_t bytes) {
    // Adding 0.1 before rounding makes a fraction of 0.4 or more round up: 63.4 MiB gives 64, 63.3
    // MiB gives 63.
    return static_cast<int32_t>(std::llround(static_cast<double>(bytes) / 1048576.0 + 0.1));
}

std::string DriveLettersOfType(const std::function<unsigned(char)>& typeOf, unsigned wanted) {
    std::string letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // typeOf is asked once for each letter from A to Z, so the letters come out in
        // alphabetical order.
        if (typeOf(letter) == wanted) letters.push_back(letter);
    }
    return letters;
}

// Only the "9x" and "Me" texts hide the user name; any other text, an unknown one included, shows
// it.
bool HidesUserName(std::string_view osFamily) { return osFamily == "9x" || osFamily == "Me"; }

void PlaySpeakerTone(SpeakerPorts& ports, uint16_t divisor, uint32_t milliseconds) {
    constexpr uint16_t kTimerControl = 0x43;
    constexpr uint16_t kTimerChannel2 = 0x42;
    constexpr uint16_t kSpeakerGate = 0x61;
    ports.Write(kTimerControl, 0xB6);  // channel 2, low then high byte, square wave
    ports.Write(kTimerChannel2, static_cast<uint8_t>(divisor & 0xFF));
    ports.Write(kTimerChannel2, static_cast<uint8_t>(divisor >> 8));
    // The two low gate bits connect the timer to the speaker; the other bits are read back and
    // kept, and the same two are cleared after the wait.
    ports.Write(kSpeakerGate, static_cast<uint8_t>(ports.Read(kSpeakerGate) | 3));
    ports.Wait(milliseconds);
    ports.Write(kSpeakerGate, static_cast<uint8_t>(ports.Read(kSpeakerGate) & ~3));
}

uint32_t SpeakerToneHertz(uint16_t divisor) {
    if (divisor == 0) return 0;
    // Divisor 0 is caught first to avoid dividing by zero, and results outside 37 to 32767 Hz also
    // read as 0.
    const uint32_t hertz = kTimerInputHertz / divisor;
    return hertz >= 37 && hertz <= 32767 ? hertz : 0;
}

std::string UserList(const std::vector<std::string>& names) {
    CrListBuilder list(kUserListLimit);
    for (const std::string& name : names) {
        // The list stops at the first name that does not fit, so it holds a leading run of the
        // names.
        if (!list.Add(name)) break;
    }
    return list.Text();
}

}  // namespace control
