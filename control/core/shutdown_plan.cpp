/*
 * Maps a shutdown mode to one ShutdownPlan without calling the system, so the step, flags,
 * privilege and delay can be checked and compared with operator== before anything runs.
 */
#include "shutdown_plan.h"

namespace control {

bool operator==(const ShutdownPlan& a, const ShutdownPlan& b) {
    return a.step == b.step && a.exitFlags == b.exitFlags && a.force == b.force &&
           a.needsPrivilege == b.needsPrivilege && a.sysCommand == b.sysCommand &&
           a.sysCommandParam == b.sysCommandParam && a.delayMs == b.delayMs;
}

ShutdownPlan PlanShutdown(bool force, unsigned mode, std::string_view osFamily, bool ntPlatform) {
    ShutdownPlan plan;
    // The force flag goes into the exit flags of every EndSession plan, but plan.force is set only
    // for stand-by.
    const uint32_t forceFlag = force ? static_cast<uint32_t>(kExitForce) : 0u;
    auto exitWith = [&](uint32_t flags) {
        plan.step = PowerStep::EndSession;
        plan.exitFlags = flags | forceFlag;
        // Only the exit path needs the privilege, and only when the system reports NT; e.g. a
        // forced restart on NT gives flags 2|4 = 6 with needsPrivilege true.
        plan.needsPrivilege = ntPlatform;
    };
    auto sysCommand = [&](uint32_t command, int32_t param) {
        plan.step = PowerStep::SysCommand;
        plan.sysCommand = command;
        plan.sysCommandParam = param;
        plan.delayMs = kSysCommandDelayMs;
    };
    switch (mode) {
    case kModePowerOff:
        // The 9x family has no separate power-off flag: shutting down switches off.
        exitWith(ntPlatform ? kExitPowerOff : kExitShutDown);
        break;
    case kModeRestart: exitWith(kExitReboot); break;
    case kModeLogOff: exitWith(kExitLogOff); break;
    case kModeStandBy:
        // Stand-by follows the family text, not ntPlatform, so "Me" takes the NT suspend step.
        plan.step = osFamily == "9x" ? PowerStep::Suspend9x : PowerStep::SuspendNt;
        plan.force = force;
        break;
    case kModeScreenSaver: sysCommand(kSysCommandScreenSave, 0); break;
    case kModeLock: plan.step = PowerStep::Lock; break;
    case kModeMonitorOff: sysCommand(kSysCommandMonitorPower, kMonitorPowerOff); break;
    // An unknown mode leaves step None and every field at its default.
    default: break;
    }
    return plan;
}

// E.g. "C:\Windows" gives "C:\Windows\System32\Rundll32.exe", started in "C:\Windows".
ProgramStart StandByThroughRundll(std::string_view windowsFolder) {
    return {std::string(windowsFolder) + "\\System32\\Rundll32.exe", "powrprof.dll,SetSuspendState",
            std::string(windowsFolder)};
}

}  // namespace control
