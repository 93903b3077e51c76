// Registry keys and value names the agent's start-up and links use.
#pragma once

namespace agent::reg {
constexpr const char* kOptionsKey = "\\Software\\Corvel Corporation\\Bellomiron\\Options";  // HKCU and HKLM
constexpr const char* kPolicyKey = "\\SYSTEM\\^Options";                                     // HKLM
constexpr const char* kUserShellFolders = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Same path as kUserShellFolders except for the case of its first segment; registry key names are
// compared without regard to case.
constexpr const char* kMachineShellFolders = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The names that follow are value names looked up inside the keys above, not further keys.
constexpr const char* kSettings = "Settings";
constexpr const char* kPerfomance = "perfomance";
constexpr const char* kExecuteTask = "[executetask]";
constexpr const char* kInstallPath = "[installpath]";
constexpr const char* kTaskAllDir = "[taskalldir]";
constexpr const char* kPolicyShutdown = "Shutdown";
constexpr const char* kPersonal = "Personal";
constexpr const char* kCommonDocuments = "Common documents";
constexpr const char* kTrayItems = "trayitems";
}  // namespace agent::reg
