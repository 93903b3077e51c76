// Exports of the system information, shutdown, lock and local-user helpers.
#define CONTROL_BUILDING_DLL
#include "control/control_api.h"

#include "core/lp_text.h"
#include "core/shutdown_plan.h"
#include "core/system_facts.h"
#include "export_guard.h"
#include "local_users.h"
#include "platform_info.h"
#include "power.h"
#include "run_time_link.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace control;

namespace {

// The timer and speaker ports, which only the 9x family lets a program reach.
class HardwarePorts : public SpeakerPorts {
public:
    // These are raw x86 port instructions. On the NT family they fault outside the kernel, so only
    // the 9x path in ctl_SpeakerBeep creates this class.
    uint8_t Read(uint16_t port) override {
        uint8_t value;
        __asm__ volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
        return value;
    }
    void Write(uint16_t port, uint8_t value) override { __asm__ volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }
    void Wait(uint32_t milliseconds) override { Sleep(milliseconds); }
};

// Each letter becomes a root such as "C:\" for GetDriveTypeA, and that drive type is matched
// against the wanted one.
void DriveLetters(CtlOut out, unsigned wanted) {
    ClearOut(out);
    GuardedVoid([&] {
        ToOut(out, DriveLettersOfType(
                       [](char letter) {
                           const char root[] = {letter, ':', '\\', '\0'};
                           return static_cast<unsigned>(GetDriveTypeA(root));
                       },
                       wanted));
    });
}

constexpr char kProcessorKey[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

// The processor key is read through a key of its own: the caller's current key stays
// open and current.
class ProcessorKey {
public:
    ProcessorKey() {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProcessorKey, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~ProcessorKey() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    ProcessorKey(const ProcessorKey&) = delete;
    ProcessorKey& operator=(const ProcessorKey&) = delete;
    explicit operator bool() const { return key_ != nullptr; }

    // The value is queried twice, first for its size and then for its data, and the vector is cut
    // to the size the second call reports.
    std::optional<std::vector<unsigned char>> Read(const char* name, DWORD& type) const {
        DWORD size = 0;
        if (RegQueryValueExA(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
        std::vector<unsigned char> data(size);
        if (size > 0 && RegQueryValueExA(key_, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        data.resize(size);
        return data;
    }
    std::string ReadString(const char* name) const {
        DWORD type = 0;
        const auto data = Read(name, type);
        if (!data) return {};
        std::string text(data->begin(), data->end());
        // Registry strings carry their NUL; assigning c_str() cuts the text at the first NUL,
        // which drops the terminator.
        if (type == REG_SZ || type == REG_EXPAND_SZ) text = text.c_str();
        return text;
    }
    int32_t ReadInteger(const char* name) const {
        DWORD type = 0;
        const auto data = Read(name, type);
        int32_t value = 0;
        // Up to four bytes are copied into a zeroed integer, so a missing value gives 0 and a
        // shorter value fills only the low bytes.
        if (data) std::memcpy(&value, data->data(), data->size() < sizeof value ? data->size() : sizeof value);
        return value;
    }

private:
    HKEY key_ = nullptr;
};

struct DiskSpace {
    int64_t available = 0;
    int64_t total = 0;
};

// Both figures stay 0 when the root is empty or a query fails.
DiskSpace QueryDiskSpace(CtlLp driveRoot) {
    const std::string root = FromLp(driveRoot);
    if (root.empty()) return {};
    // The first Windows 95 lacks the extended call.
    using GetDiskFreeSpaceExAFn = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    // The extended call is looked up at run time, so the library still loads where kernel32 lacks
    // it.
    if (auto spaceEx = ProcIn<GetDiskFreeSpaceExAFn>(GetModuleHandleA("kernel32.dll"), "GetDiskFreeSpaceExA")) {
        ULARGE_INTEGER available, total, free;
        if (!spaceEx(root.c_str(), &available, &total, &free)) return {};
        return {static_cast<int64_t>(available.QuadPart), static_cast<int64_t>(total.QuadPart)};
    }
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, clusters;
    if (!GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) return {};
    // Widened to 64 bits before multiplying. For example, 8 sectors of 512 bytes make 4,096-byte
    // clusters, and 1,000,000 free clusters make 4,096,000,000 bytes, past the 32-bit range.
    const int64_t clusterBytes = static_cast<int64_t>(sectorsPerCluster) * bytesPerSector;
    return {clusterBytes * freeClusters, clusterBytes * clusters};
}

}  // namespace

// Returns 0 whatever the outcome. The plan is built from the low byte of the force flag, the mode,
// the family name and whether the running platform is NT.
CtlBool __stdcall ctl_ShutDown(int force, unsigned char mode, CtlLp osFamily, CtlLp windowsFolder) {
    GuardedVoid([&] {
        const ShutdownPlan plan = PlanShutdown((force & 0xFF) != 0, mode, FromLp(osFamily), IsNtPlatform());
        power::CarryOut(plan, FromLp(windowsFolder));
    });
    return 0;
}

CtlBool __stdcall ctl_GrantShutdownAccess() {
    return Guarded<CtlBool>(0, [] { return power::GrantShutdownPrivilege() ? 1 : 0; });
}

void __stdcall ctl_LockComputer() { GuardedVoid([] { power::LockWorkstation(); }); }

void __stdcall ctl_CurUserName(CtlOut out, CtlLp osFamily) {
    ClearOut(out);
    GuardedVoid([&] {
        if (HidesUserName(FromLp(osFamily))) return;
        // GetUserNameA takes the buffer size in characters and updates it; on failure nothing is
        // written.
        char name[299];
        DWORD size = sizeof name;
        if (GetUserNameA(name, &size)) ToOut(out, name);
    });
}

// The list buffer must hold the user text plus its NUL; kUserListLimit keeps that within 9,990
// bytes.
CtlBool __stdcall ctl_GetLocalUserList(char* list) {
    return Guarded<CtlBool>(0, [&]() -> CtlBool {
        if (list == nullptr) return 0;
        const std::optional<std::string> users = users::LocalUserList();
        if (!users) return 0;
        std::memcpy(list, users->data(), users->size());
        list[users->size()] = '\0';
        return 1;
    });
}

CtlBool __stdcall ctl_isAdmin() {
    return Guarded<CtlBool>(0, [] { return users::CurrentUserIsAdmin() ? 1 : 0; });
}

void __stdcall ctl_SpeakerBeep(uint16_t divisor, int32_t milliseconds) {
    // A negative duration is treated as 0.
    const uint32_t duration = milliseconds > 0 ? static_cast<uint32_t>(milliseconds) : 0;
    // Port access raises a privileged-instruction fault on the NT family, which would
    // end the caller: there the system's beep plays the same tone.
    if (QuerySystemVersion().platform == kPlatform9x) {
        HardwarePorts ports;
        PlaySpeakerTone(ports, divisor, duration);
        return;
    }
    // The caller is held for the whole tone even where the beep returns at once (Wine).
    const DWORD start = GetTickCount();
    // SpeakerToneHertz gives 0 for divisor 0 or a tone out of range; then no beep plays, but the
    // wait below still runs.
    const uint32_t hertz = SpeakerToneHertz(divisor);
    if (hertz != 0) Beep(hertz, duration);
    // Unsigned subtraction keeps the elapsed time right even if the tick count wraps between the
    // two reads.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed < duration) Sleep(duration - elapsed);
}

// A thread is allowed to set the foreground window when it shares input with the foreground
// thread. This call attaches to that thread only for the SetForegroundWindow call, and skips the
// attach when the foreground is its own thread or there is no foreground window.
void __stdcall ctl_RestoreWindow(HWND window) {
    if (window == nullptr) return;
    const DWORD ownThread = GetCurrentThreadId();
    HWND foreground = GetForegroundWindow();
    const DWORD foregroundThread = foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const bool attached =
        foregroundThread != 0 && foregroundThread != ownThread && AttachThreadInput(ownThread, foregroundThread, TRUE);
    SetForegroundWindow(window);
    if (attached) AttachThreadInput(ownThread, foregroundThread, FALSE);
}

void __stdcall ctl_GetHddDrives(CtlOut out) { DriveLetters(out, kDriveFixed); }
void __stdcall ctl_GetFloppyDrives(CtlOut out) { DriveLetters(out, kDriveRemovable); }
void __stdcall ctl_GetCDDrives(CtlOut out) { DriveLetters(out, kDriveCdRom); }
void __stdcall ctl_GetNetDrives(CtlOut out) { DriveLetters(out, kDriveRemote); }

// Codes follow WindowsVersionCode, from 1 for 95 to 13 for XP, with 0 for any other version.
int32_t __stdcall ctl_GetWinVer() {
    const SystemVersion version = QuerySystemVersion();
    return WindowsVersionCode(version.major, version.minor, version.platform);
}

int32_t __stdcall ctl_GetProcNum() {
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    return static_cast<int32_t>(info.dwNumberOfProcessors);
}

void __stdcall ctl_GetProcLevel(CtlOut out) {
    ClearOut(out);
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    GuardedVoid([&] { ToOut(out, ProcessorLevelName(info.wProcessorLevel)); });
}

// Reads "~MHz" through a key of its own; the result is 0 when the key cannot be opened or the
// value is missing.
int32_t __stdcall ctl_GetCPUClock() {
    return Guarded<int32_t>(0, [] {
        ProcessorKey key;
        return key ? key.ReadInteger("~MHz") : 0;
    });
}

// The output is "name, identifier"; a missing value leaves its side empty, but the comma still
// appears.
void __stdcall ctl_GetCPUType(CtlOut out) {
    ClearOut(out);
    GuardedVoid([&] {
        ProcessorKey key;
        if (key) ToOut(out, key.ReadString("ProcessorNameString") + ", " + key.ReadString("Identifier"));
    });
}

// GlobalMemoryStatus gives dwTotalPhys in bytes, which MegabytesOfMemory turns into whole
// megabytes.
int32_t __stdcall ctl_GetPhysMem() {
    MEMORYSTATUS status = {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return MegabytesOfMemory(status.dwTotalPhys);
}

// A throw or a failed query gives 0 bytes.
int64_t __stdcall ctl_GetFreeSpace(CtlLp driveRoot) {
    return Guarded<int64_t>(0, [&] { return QueryDiskSpace(driveRoot).available; });
}

int64_t __stdcall ctl_GetTotalSpace(CtlLp driveRoot) {
    return Guarded<int64_t>(0, [&] { return QueryDiskSpace(driveRoot).total; });
}
