// Registry keys and value names of the suite, in one place for every program. Key paths
// are given as control's registry wrapper takes them (one leading backslash is dropped).
#pragma once

namespace rec::reg {

// HKEY_CURRENT_USER, the product key.
constexpr const char* kOptionsKey = "\\Software\\Corvel Corporation\\Bellomiron\\Options";
constexpr const char* kSoundKey = "\\Software\\Corvel Corporation\\Bellomiron\\Options\\Sound";
constexpr const char* kTaskIndexKey = "\\Software\\Corvel Corporation\\Bellomiron\\Task";

constexpr const char* kSettingsValue = "Settings";   // SettingsRecord, 1060 bytes
constexpr const char* kTrayItemsValue = "trayitems";  // TrayItemRecord x n
constexpr const char* kPositionValue = "Position";    // WindowPositionRecord, 120 bytes
constexpr const char* kFullScreenValue = "[fullscreen]";
constexpr const char* kWallpaperValue = "Wallpaper";
constexpr const char* kWallRandomValue = "Wallrandom";
constexpr const char* kWallProportionalValue = "Wallprop";
constexpr const char* kLastWallpaperValue = "[lastwallpaper]";
constexpr const char* kExecuteTaskValue = "[executetask]";
constexpr const char* kPerformanceValue = "perfomance";  // spelled so in every stored profile
constexpr const char* kLanguageValue = "[language]";
constexpr const char* kInstallDirValue = "[installdir]";
constexpr const char* kTcpIpValue = "[tcp-ip]";
constexpr int kDefaultTcpPort = 19505;
constexpr const char* kDefaultLanguage = "english";

// HKEY_CURRENT_USER, the messenger.
constexpr const char* kMessengerOptionsKey = "\\Software\\Corvel Corporation\\Fernwhit\\Options";
constexpr const char* kMessengerSettingsValue = "Settings216";  // 1692 bytes
constexpr const char* kSoundJoinValue = "Sound_Join";
constexpr const char* kSoundLeaveValue = "Sound_Leave";
constexpr const char* kSoundMessageValue = "Sound_Message";

// HKEY_CURRENT_USER, the disk cleaner.
constexpr const char* kCleanerOptionsKey = "\\Software\\Corvel Corporation\\Dunvesta\\Options";
constexpr const char* kCleanerSkipKey = "\\Software\\Corvel Corporation\\Dunvesta\\SkipFld";
constexpr const char* kCleanerRootHistoryKey = "\\Software\\Corvel Corporation\\Dunvesta\\oldpath";
constexpr const char* kCleanerMaskHistoryKey = "\\Software\\Corvel Corporation\\Dunvesta\\SearchExt";
constexpr const char* kCleanerTextHistoryKey = "\\Software\\Corvel Corporation\\Dunvesta\\SearchTxt";
constexpr const char* kCleanerSendToHistoryKey = "\\Software\\Corvel Corporation\\Dunvesta\\Resendto";

// HKEY_LOCAL_MACHINE.
constexpr const char* kMachineOptionsKey = "\\Software\\Corvel Corporation\\Bellomiron\\Options";
constexpr const char* kInstallPathValue = "[installpath]";
constexpr const char* kCommonTaskFolderValue = "[taskalldir]";
constexpr const char* kPolicyKey = "\\SYSTEM\\^Options";  // the caret is part of the name
constexpr const char* kPolicyCreateValue = "Create";
constexpr const char* kPolicyEditValue = "Edit";
constexpr const char* kPolicyShutdownValue = "Shutdown";
constexpr const char* kPolicyChangeValue = "Change";
constexpr const char* kPolicyAdminValue = "Admin";
constexpr const char* kRunKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunValue = "Bellomiron";
constexpr const char* kAgentFileName = "QVAGENT32.exe";

// Shell folders: "Personal" under HKEY_CURRENT_USER, "Common documents" under
// HKEY_LOCAL_MACHINE.
constexpr const char* kUserShellFoldersKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kMachineShellFoldersKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kPersonalFolderValue = "Personal";
constexpr const char* kCommonDocumentsValue = "Common documents";
constexpr const char* kUserTaskSubfolder = "\\My Task\\";
constexpr const char* kCommonTaskSubfolder = "\\Common Task\\";

// HKEY_CLASSES_ROOT: the task file type.
constexpr const char* kTaskExtensionKey = ".tsk";
constexpr const char* kTaskFileType = "tskfile";
constexpr const char* kTaskFileIconKey = "tskfile\\DefaultIcon";
constexpr const char* kTaskFileOpenKey = "tskfile\\shell\\open\\command";
constexpr const char* kTaskFileEditKey = "tskfile\\shell\\Edit task with Bellomiron\\command";

}  // namespace rec::reg
