// Names of the tray icon and menu bitmap resources (tray.rc).
#pragma once

namespace agent::res {

// Resource names rather than numeric ids: each name here must match a named icon or bitmap entry
// in the resource script exactly, since the name is the only link between the code and the
// resource.
constexpr const char* kIconMain = "MAINICON";
// UpdateIcon shows one of these two state icons according to its `perfomance` argument.
constexpr const char* kIconTasksOn = "TRAYON";    // the scheduler performs tasks
constexpr const char* kIconTasksOff = "TRAYOFF";  // it does not

// Bitmaps for the tray menu's item pictures. They are loaded from the module handle in
// MenuSources::instance, and the menu's owner window draws them through MeasureItemPicture and
// DrawItemPicture.
constexpr const char* kBitmapAddNewTask = "ADDNEWTASK";
constexpr const char* kBitmapAlarmClock = "ALARMCLOCK";
constexpr const char* kBitmapBackupCopies = "BACKUPCOPIES";
constexpr const char* kBitmapChangeWallpaper = "CHANGEWALLPAPER";
constexpr const char* kBitmapDisablePerfomance = "DISABLEPERFOMANCEOFTASK";
constexpr const char* kBitmapEnablePerfomance = "ENABLEPERFOMANCEOFTASK";
constexpr const char* kBitmapExecuteTask = "EXECUTETASK";
constexpr const char* kBitmapExit = "EXIT";
constexpr const char* kBitmapFindProcess = "FINDPROCESS";
constexpr const char* kBitmapHelp = "HALP";
constexpr const char* kBitmapCleaner = "HDDCL";
constexpr const char* kBitmapLoadAnyFile = "LOADANYFILE";
constexpr const char* kBitmapAgent = "BELLOMIRONAGENT";
constexpr const char* kBitmapOpenMainProgram = "OPENBELLOMIRON";
constexpr const char* kBitmapOptions = "OPTIONS";
constexpr const char* kBitmapPlugIn = "PLUGIN";
constexpr const char* kBitmapReport = "REPORT";
constexpr const char* kBitmapSendMessage = "SENDMESSAGE";
constexpr const char* kBitmapSendPhrase = "SENDPHRASE";
constexpr const char* kBitmapTurnOffComputer = "TURNOFFCOMPUTER";
constexpr const char* kBitmapTurnOffTools = "TURNOFFTOOLS";
constexpr const char* kBitmapUserOnline = "USERONLINE";
constexpr const char* kBitmapUserOnline2 = "USERONLINE2";
constexpr const char* kBitmapWindowsTime = "WINDOWSTIME";

}  // namespace agent::res
