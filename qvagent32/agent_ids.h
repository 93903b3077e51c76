// Command ids of the agent's tray menu and its timer ids.
#pragma once

namespace agent::ids {

constexpr int kHelp = 13;
constexpr int kQuit = 14;
constexpr int kCleaner = 15;
constexpr int kReport = 17;
constexpr int kOpenReports = 45;  // the reports submenu's item
constexpr int kShowMessenger = 19;
constexpr int kMainProgram = 20;
constexpr int kMainOptions = 21;
constexpr int kTogglePerfomance = 22;
constexpr int kChooseWallpaper = 23;
constexpr int kTools = 24;
constexpr int kMessageViewer = 25;
constexpr int kRemind = 27;
constexpr int kAddTaskFirst = 30;   // .. 37, kinds 1..8
constexpr int kAddTaskLast = 37;
constexpr int kRunTaskFirst = 50;   // .. 499, task table position id - 50
constexpr int kRunTaskLast = 499;
constexpr int kToolsStandBy = 510;
constexpr int kToolsShutDown = 511;
constexpr int kToolsRestart = 512;
constexpr int kToolsLogOff = 513;
constexpr int kMonitorPower = 514;
constexpr int kScreenSaver = 515;
constexpr int kToolsLock = 516;
constexpr int kUserItemFirst = 550;  // .. 599, user item id - 549
constexpr int kUserItemLast = 599;
constexpr int kPhraseFirst = 600;    // .. 699
constexpr int kPhraseLast = 699;

constexpr unsigned kTrayCallback = 0x0400 + 1;  // WM_USER+1

// The hot key Escape is while the tray menu is open (ids below 0xC000 are the program's own).
constexpr int kMenuEscapeHotKey = 1;

constexpr unsigned kSchedulerTimer = 0;

// Tools presets as the tools window numbers them.
constexpr int kPresetShutDown = 1;
constexpr int kPresetRestart = 2;
constexpr int kPresetStandBy = 3;
constexpr int kPresetLogOff = 4;
constexpr int kPresetLock = 5;

// ShutDown actions of control used directly by the agent.
constexpr unsigned char kShutDownScreenSaver = 5;
constexpr unsigned char kShutDownMonitorOff = 7;

}  // namespace agent::ids
