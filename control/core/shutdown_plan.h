// What switching off, restarting, standing by, logging off, the screen saver, locking
// and monitor off come to on each platform, decided before any system call is made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace control {

enum ShutdownMode : unsigned {
    kModePowerOff = 1,
    kModeRestart = 2,
    kModeStandBy = 3,
    kModeLogOff = 4,
    kModeScreenSaver = 5,
    kModeLock = 6,
    kModeMonitorOff = 7,
};

// The system's exit flags.
enum ExitFlag : uint32_t {
    kExitLogOff = 0,
    kExitShutDown = 1,
    kExitReboot = 2,
    kExitForce = 4,
    kExitPowerOff = 8,
};

constexpr uint32_t kSysCommandScreenSave = 0xF140;
constexpr uint32_t kSysCommandMonitorPower = 0xF170;
constexpr int32_t kMonitorPowerOff = 2;
// The screen saver and monitor commands wait this long so that the user's last mouse
// move or key press does not undo them at once.
constexpr uint32_t kSysCommandDelayMs = 850;

enum class PowerStep {
    None,
    EndSession,   // exitFlags: log off, shut down, restart or power off
    Suspend9x,    // the power-state call of the 9x family
    SuspendNt,    // the power-management library's suspend call
    SysCommand,   // sysCommand and its lParam to the desktop window after delayMs
    Lock,
};

struct ShutdownPlan {
    PowerStep step = PowerStep::None;
    uint32_t exitFlags = 0;
    bool force = false;
    // On the NT platform the step is taken only when the shutdown privilege is granted.
    bool needsPrivilege = false;
    uint32_t sysCommand = 0;
    int32_t sysCommandParam = 0;
    uint32_t delayMs = 0;
};

bool operator==(const ShutdownPlan& a, const ShutdownPlan& b);

// osFamily is the caller's family text ("9x", "Me", "NT", "NT4", "NT5"); ntPlatform is
// what the system itself reports.
ShutdownPlan PlanShutdown(bool force, unsigned mode, std::string_view osFamily, bool ntPlatform);

// Stand-by where the power-management library is missing: its suspend entry started
// through the Windows folder's Rundll32.
struct ProgramStart {
    std::string file;
    std::string parameters;
    std::string folder;
};
ProgramStart StandByThroughRundll(std::string_view windowsFolder);

}  // namespace control
