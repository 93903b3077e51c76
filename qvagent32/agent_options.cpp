/*
 * Fills the agent's state from the system and the registry. DetectOSFamily decides NT or 9x and
 * binds control's NT-only exports. LoadAgentOptions then rebuilds the task folders, the options
 * record, the install folder and the close policy, taking down the tray menu and hot keys first
 * and registering them again at the end. DetectOSFamily must run first, because IsNtFamily reads
 * the family text it writes and LoadAgentOptions calls nt.isAdmin on NT. FirstRunOptions supplies
 * the record when none is stored, and SchedulerOptionsOf turns the record's bytes into the
 * scheduler's view.
 */
#include "agent_options.h"

#include "records/records_registry.h"
#include "records/registry_names.h"
#include "agent_ui_hooks.h"
#include "links/links.h"

#include <cstring>
#include <vector>

namespace agent {

namespace {

// IsNtFamily counts any text other than "9x" or "Me" as NT; this is the text written when the
// platform id reports NT.
constexpr const char* kNtFamily = "NT";

// The FARPROC from GetProcAddress is cast through void* so it can become any function pointer
// type; a missing export gives null.
template <class Fn>
Fn BindExport(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The common folder is touched only on NT: an options value wins, otherwise the machine's common
// documents folder plus "Common Task\" is used, and on 9x the folder keeps what it held. The
// personal folder is built from the user's Personal shell folder, and LoadAgentOptions may later
// replace it with the record's user folder.
void LoadTaskFolders(AgentState& state) {
    if (IsNtFamily(state)) {
        state.commonTaskFolder.clear();
        {
            ctl::RegKey machine(HKEY_LOCAL_MACHINE, rec::reg::kMachineOptionsKey, false);
            if (machine.Has(rec::reg::kCommonTaskFolderValue)) state.commonTaskFolder = machine.ReadString(rec::reg::kCommonTaskFolderValue);
        }
        if (state.commonTaskFolder.empty()) {
            ctl::RegKey shell(HKEY_LOCAL_MACHINE, rec::reg::kMachineShellFoldersKey, false);
            const std::string documents = shell.ReadString(rec::reg::kCommonDocumentsValue);
            if (!documents.empty()) state.commonTaskFolder = documents + "\\Common Task\\";
        }
        // An empty folder stays empty, because WithBackslash adds nothing to empty text.
        state.commonTaskFolder = WithBackslash(state.commonTaskFolder);
    }
    // Recomputed on every load, so a user folder removed from the options stops counting.
    state.personalTaskFolder.clear();
    {
        ctl::RegKey shell(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey, false);
        const std::string personal = shell.ReadString(rec::reg::kPersonalFolderValue);
        if (!personal.empty()) state.personalTaskFolder = personal + "\\My Task\\";
    }
    state.personalTaskFolder = WithBackslash(state.personalTaskFolder);
}

// Without a stored record the first-run defaults are used and settingsFound stays false; AgentMain
// reads that flag to start the first configuration.
void LoadSettingsRecord(AgentState& state) {
    rec::SettingsRecord record;
    state.settingsFound = rec::LoadSettingsRecord(record);
    if (!state.settingsFound) {
        state.options = FirstRunOptions();
        return;
    }
    // The record is copied byte for byte into the options array, so both must be exactly
    // kSettingsSize bytes; the assertion stops any build where they differ.
    static_assert(sizeof record == kSettingsSize);
    std::memcpy(state.options.bytes.data(), &record, kSettingsSize);
}

// A folder counts as an installation only when all three companion files are in it.
bool HoldsInstallation(const std::string& folder) {
    return FileExists(folder + links::kAgentFile) && FileExists(folder + links::kMainProgramFile) &&
           FileExists(folder + links::kControlFile);
}

// A stored path of three or more characters (e.g. "C:\") wins. A shorter one makes the current
// directory the candidate, and the agent's own folder is the last resort.
void LoadInstallFolder(AgentState& state) {
    std::string folder;
    {
        ctl::RegKey machine(HKEY_LOCAL_MACHINE, rec::reg::kMachineOptionsKey, state.isAdmin);
        folder = machine.ReadString(rec::reg::kInstallPathValue);
        if (folder.size() < 3) {
            char current[MAX_PATH] = {};
            GetCurrentDirectoryA(MAX_PATH, current);
            const std::string candidate = WithBackslash(current);
            if (HoldsInstallation(candidate)) {
                folder = candidate;
                // Only an administrator stores the folder that was found, and never a network path
                // that starts with two backslashes.
                if (state.isAdmin && candidate.rfind("\\\\", 0) != 0) machine.WriteString(rec::reg::kInstallPathValue, candidate);
            } else {
                // Neither the registry nor the current folder knows: the agent's own folder
                // is where its companions are, not the root of the current drive.
                folder = OwnFolder();
            }
        }
    }
    state.installFolder = WithBackslash(folder);
}

// With no policy value, restricted stays true, so every non-administrator is forbidden to close
// the agent unless the value exists and reads false. The byte is only ever set here, never
// cleared, so a record that already forbids closing keeps doing so.
void ApplyShutdownPolicy(AgentState& state) {
    bool restricted = true;
    ctl::RegKey policy(HKEY_LOCAL_MACHINE, rec::reg::kPolicyKey, false);
    if (policy.Has(rec::reg::kPolicyShutdownValue)) restricted = policy.ReadBool(rec::reg::kPolicyShutdownValue);
    if (restricted && !state.isAdmin) state.options.SetByte(opt::ForbidAgentClose, 1);
}

}  // namespace

// For example, "C:\Tasks" becomes "C:\Tasks\", while "C:\Tasks\" and "" come back unchanged.
std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// True only for an existing directory; empty text gives false without asking the system.
bool FolderExists(const std::string& folder) {
    if (folder.empty()) return false;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// True only for an existing entry that is not a directory.
bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Cuts the running program's path after its last backslash, so "C:\App\agent.exe" gives "C:\App\".
// A failed call (length 0) or a path with no backslash gives empty text.
std::string OwnFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    const std::size_t slash = folder.find_last_of('\\');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// On NT the four exports are looked up by name in the already loaded control library. If any one
// is missing, all four are dropped and the family is forced to "9x". So whenever IsNtFamily is
// true after this call, all four pointers are non-null.
void DetectOSFamily(AgentState& state) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    state.majorVersion = version.dwMajorVersion;
    state.osFamily = version.dwPlatformId == VER_PLATFORM_WIN32_NT ? kNtFamily : "9x";
    state.nt = NtFunctions{};
    if (!IsNtFamily(state)) return;
    HMODULE control = GetModuleHandleA(links::kControlFile);
    // A handle value of 31 or less is treated as a failure, just like null.
    if (reinterpret_cast<ULONG_PTR>(control) > 31) {
        state.nt.lockComputer = BindExport<ctl::LockComputerFn>(control, "LockComputer");
        state.nt.grantShutdownAccess = BindExport<ctl::GrantShutdownAccessFn>(control, "GrantShutdownAccess");
        state.nt.getLocalUserList = BindExport<ctl::GetLocalUserListFn>(control, "GetLocalUserList");
        state.nt.isAdmin = BindExport<ctl::IsAdminFn>(control, "isAdmin");
    }
    if (!state.nt.lockComputer || !state.nt.grantShutdownAccess || !state.nt.getLocalUserList || !state.nt.isAdmin) {
        state.nt = NtFunctions{};
        state.osFamily = "9x";
    }
}

// Bytes not named here stay zero from the array's initializer. Offsets 776 to 795 are first all
// set to 1, then four of them go back to 0, so 786 (the uptime-menu byte) starts off. The
// double-click target 0 selects the main program.
AgentOptions FirstRunOptions() {
    AgentOptions options;
    for (std::size_t offset : {524, 525, 526, 528, 529, 530, 537, 540, 551}) options.SetByte(offset, 0);
    for (std::size_t offset : {527, 531, 534, 538, 539, 541, 542, 552}) options.SetByte(offset, 1);
    options.SetInt(592, 5);
    options.SetInt(opt::MaxTasks, 50);
    options.SetInt(612, 5555);
    options.SetInt(opt::TrayDoubleClickTarget, 0);
    options.SetInt(624, 0);
    options.SetInt(628, 60);
    for (std::size_t offset = 776; offset <= 795; ++offset) options.SetByte(offset, 1);
    for (std::size_t offset : {780, 782, 783, 786}) options.SetByte(offset, 0);
    return options;
}

// Bytes are read as flags, with any non-zero value meaning on. Numbers go through
// AgentOptions::Int, which maps an out-of-range value to its first-run value. Performance comes
// from the registry switch kept in the state, not from the record.
SchedulerOptions SchedulerOptionsOf(const AgentState& state) {
    const AgentOptions& o = state.options;
    SchedulerOptions options;
    options.Performance = state.perfomance;
    options.AnimateIcon = o.Byte(524) != 0;
    options.TrayIconHidden = o.Byte(525) != 0;
    options.HourlyChime = o.Byte(551) != 0;
    options.UptimeInMenu = o.Byte(786) != 0;
    options.TaskIntervalOn = o.Byte(opt::TaskIntervalOn) != 0;
    options.TaskIntervalSeconds = o.Int(592);
    options.AutoLockOn = o.Byte(535) != 0;
    options.AutoLockMinutes = o.Int(588);
    // LockWorkStation exists from NT 5 on.
    options.LockAvailable = IsNtFamily(state) && state.majorVersion >= 5 && state.nt.lockComputer != nullptr;
    return options;
}

// The order of steps matters. Task folders load before the record, so the record's user folder,
// when it names an existing directory, can override the personal folder. isAdmin must be known
// before LoadInstallFolder and ApplyShutdownPolicy, because both read it.
void LoadAgentOptions(AgentState& state) {
    ui::DestroyTrayMenu();
    ui::UnregisterHotKeys();
    LoadTaskFolders(state);
    state.isAdmin = IsNtFamily(state) ? state.nt.isAdmin() != 0 : true;
    LoadSettingsRecord(state);
    ui::UpdateTrayIcon();
    // Read within its 261-byte field, so a field with no terminating NUL cannot run past it.
    const std::string userFolder = state.options.Text(opt::UserTaskFolder, 261);
    if (FolderExists(userFolder)) state.personalTaskFolder = WithBackslash(userFolder);
    LoadInstallFolder(state);
    state.language = "english";
    ApplyShutdownPolicy(state);
    ui::RegisterHotKeys();
}

}  // namespace agent
