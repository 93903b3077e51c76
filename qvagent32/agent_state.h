// The agent's one state record, owned by its user-interface thread.
#pragma once

#include "control/control.hpp"
#include "records/settings_record.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace agent {

constexpr std::size_t kSettingsSize = rec::kSettingsRecordSize;

// Byte offsets of the options record fields the start-up, links and window procedure read.
namespace opt {
constexpr std::size_t UserTaskFolder = 261;    // char[261]
constexpr std::size_t ForbidAgentClose = 526;
constexpr std::size_t AskLoadAgent = 528;
constexpr std::size_t UpdateReminder = 530;
constexpr std::size_t TaskIntervalOn = 534;
constexpr std::size_t TrayDoubleClickOn = 540;
constexpr std::size_t DisableHotKeys = 550;
constexpr std::size_t StartMessenger = 553;
constexpr std::size_t MaxTasks = 608;          // i32
constexpr std::size_t TrayDoubleClickTarget = 620;  // i32
constexpr std::size_t OtherProgramPath = 796;  // char[261]
}  // namespace opt

// The agent's copy of the options record, read by byte offset.
struct AgentOptions {
    std::array<std::uint8_t, kSettingsSize> bytes{};
    std::uint8_t Byte(std::size_t offset) const { return bytes[offset]; }
    void SetByte(std::size_t offset, std::uint8_t value) { bytes[offset] = value; }
    // A number outside the span the options dialog offers reads as its first-run value.
    std::int32_t Int(std::size_t offset) const { return rec::SettingsNumberAt(bytes.data(), offset); }
    void SetInt(std::size_t offset, std::int32_t value) { std::memcpy(bytes.data() + offset, &value, sizeof value); }
    // A NUL-terminated text field, bounded by its size.
    std::string Text(std::size_t offset, std::size_t size) const {
        const char* field = reinterpret_cast<const char*>(bytes.data() + offset);
        return std::string(field, strnlen(field, size));
    }
};

// control's exports that exist only in the NT build of the library, bound by name.
struct NtFunctions {
    ctl::LockComputerFn lockComputer = nullptr;
    ctl::GrantShutdownAccessFn grantShutdownAccess = nullptr;
    ctl::GetLocalUserListFn getLocalUserList = nullptr;
    ctl::IsAdminFn isAdmin = nullptr;
};

struct AgentState {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;

    std::string windowsFolder;
    std::string osFamily = "9x";
    DWORD majorVersion = 0;
    NtFunctions nt;
    bool isAdmin = true;

    std::string personalTaskFolder;  // each folder ends in a backslash
    std::string commonTaskFolder;
    std::string installFolder;
    std::string language = "english";

    AgentOptions options;
    bool settingsFound = false;
    bool perfomance = true;
    bool cleanerAvailable = false;

    // The messenger: whether its items and sends are offered.
    bool messengerAvailable = false;

    // Alternates low power (first) and on for the monitor command.
    bool monitorLow = false;
};

AgentState& Agent();

bool IsNtFamily(const AgentState& state);

}  // namespace agent
