/*
 * Carries out a ShutdownPlan by dispatching its step to one system call: ExitWindowsEx,
 * SetSystemPowerState, SetSuspendState or a rundll start, WM_SYSCOMMAND to the desktop window, or
 * LockWorkStation. Functions that not every system has are looked up when used, and a missing one
 * makes the step do nothing. Each helper checks the dry-run file just before its call, so a
 * recorded line means the call would have been made with those arguments. On NT the shutdown
 * privilege is enabled first for session ends that need it, and always for standby.
 */
#include "power.h"

#include "core/system_facts.h"
#include "platform_info.h"
#include "run_time_link.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace control::power {
namespace {

// When this variable names a file, the call that would switch off, restart, stand by,
// log off, lock or blank the screen is appended to that file as one line instead of
// being made. The test suite sets it: under Wine such a call ends every process of
// the session. It can only hold an action back, never cause one.
constexpr char kDryRunVariable[] = "CONTROL_POWER_DRYRUN";

// A length of 0 means the variable is unset or empty. When the value is too long for the buffer,
// GetEnvironmentVariableA returns the size it needs, which is at least sizeof file. Nothing is
// recorded then, but the call is still held back. A failure to open or write the file is likewise
// ignored.
bool RecordedInsteadOfMade(const std::string& call) {
    char file[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA(kDryRunVariable, file, sizeof file);
    if (length == 0) return false;
    if (length < sizeof file) {
        HANDLE handle = CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            const std::string line = call + "\r\n";
            DWORD written = 0;
            WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            CloseHandle(handle);
        }
    }
    return true;
}

// Formats in upper-case hex with a 0x prefix, so 255 becomes "0xFF". Sixteen bytes hold any 32-bit
// value.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

void ExitWithFlags(uint32_t flags) {
    if (RecordedInsteadOfMade("ExitWindowsEx " + std::to_string(flags))) return;
    ExitWindowsEx(flags, 0);
}

void Suspend9x(bool force) {
    using SetSystemPowerStateFn = BOOL(WINAPI*)(BOOL, BOOL);
    auto setPowerState = ProcIn<SetSystemPowerStateFn>(GetModuleHandleA("kernel32.dll"), "SetSystemPowerState");
    if (setPowerState == nullptr) return;
    if (RecordedInsteadOfMade("SetSystemPowerState 1 " + std::to_string(force ? 1 : 0))) return;
    setPowerState(TRUE, force ? TRUE : FALSE);
}

void SuspendNt(bool force, const std::string& windowsFolder) {
    GrantShutdownPrivilege();
    // Called directly, so that the machine stands by rather than hibernates and the
    // force flag is the caller's.
    using SetSuspendStateFn = BOOLEAN(WINAPI*)(BOOLEAN, BOOLEAN, BOOLEAN);
    LoadedLibrary powrprof("powrprof.dll");
    if (auto setSuspendState = powrprof.Proc<SetSuspendStateFn>("SetSuspendState")) {
        if (RecordedInsteadOfMade("SetSuspendState 0 " + std::to_string(force ? 1 : 0) + " 0")) return;
        setSuspendState(FALSE, force ? TRUE : FALSE, FALSE);
        return;
    }
    const ProgramStart start = StandByThroughRundll(windowsFolder);
    if (RecordedInsteadOfMade("ShellExecute open " + start.file + " " + start.parameters + " " + start.folder)) return;
    ShellExecuteA(nullptr, "open", start.file.c_str(), start.parameters.c_str(), start.folder.c_str(), SW_SHOWNORMAL);
}

void SysCommand(uint32_t command, int32_t param, uint32_t delayMs) {
    // The delay runs before the dry-run check, so tests wait for it too.
    Sleep(delayMs);
    if (RecordedInsteadOfMade("SendMessage WM_SYSCOMMAND " + Hex(command) + " " + std::to_string(param))) return;
    SendMessageA(GetDesktopWindow(), WM_SYSCOMMAND, command, param);
}

}  // namespace

bool GrantShutdownPrivilege() {
    // Only the NT platform has token privileges, so other systems need nothing enabled.
    if (!IsNtPlatform()) return true;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool granted = false;
    if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        const bool adjusted = AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) != FALSE;
        // AdjustTokenPrivileges can return success without assigning the privilege. The last error
        // must therefore be read straight after it and judged together with the return value.
        granted = PrivilegeGranted(adjusted, GetLastError());
    }
    CloseHandle(token);
    return granted;
}

void LockWorkstation() {
    using LockWorkStationFn = BOOL(WINAPI*)();
    auto lock = ProcIn<LockWorkStationFn>(GetModuleHandleA("user32.dll"), "LockWorkStation");
    if (lock == nullptr) return;
    if (RecordedInsteadOfMade("LockWorkStation")) return;
    lock();
}

void CarryOut(const ShutdownPlan& plan, const std::string& windowsFolder) {
    switch (plan.step) {
    case PowerStep::None: return;
    case PowerStep::EndSession:
        // A plan that needs the privilege is dropped when the privilege cannot be enabled, rather
        // than attempted.
        if (plan.needsPrivilege && !GrantShutdownPrivilege()) return;
        ExitWithFlags(plan.exitFlags);
        return;
    case PowerStep::Suspend9x: Suspend9x(plan.force); return;
    case PowerStep::SuspendNt: SuspendNt(plan.force, windowsFolder); return;
    case PowerStep::SysCommand: SysCommand(plan.sysCommand, plan.sysCommandParam, plan.delayMs); return;
    case PowerStep::Lock: LockWorkstation(); return;
    }
}

}  // namespace control::power
