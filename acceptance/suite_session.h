// The installed suite in the acceptance prefix, as a user has it: its install folder,
// the task folder, the profile the user set up before, the programs started from their
// files, and the steps through the main window's wizard and the agent's tray menu.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace acceptance {

constexpr char kMessengerIp[] = "127.0.0.2";
constexpr char kPeerIp[] = "127.0.0.3";
constexpr uint32_t kPeerAddress = 0x7F000003;
constexpr char kUserName[] = "Ann";
constexpr char kPhrase[] = "Tea is ready";
constexpr char kAgentFile[] = "qvagent32.exe";
// Kinds in the wizard's chooser, in its order.
constexpr int kChooserMessage = 0;
constexpr int kChooserCleaning = 2;
// Tabs of the schedule page and of the cleaning page.
constexpr int kTimeTab = 2;
constexpr int kSearchTab = 3;
constexpr int kAdvancedTab = 5;

std::string InstallFolder();
std::string TaskFolder();
bool Running(const char* exe);
bool StartProgram(const std::string& folder, const std::string& file);

// The messenger kept to loopback (its own address, and the port every datagram goes
// to: `port` + 1), its user name and port, and one phrase to the peer. With
// `trayExtras` the options also put the message viewer and the phrases in the tray menu.
void PrepareProfile(uint16_t port, bool trayExtras);

// Starts the agent from the install folder, then the main program; true once both
// windows are up.
bool StartSuite();
HWND MainWindow();
HWND TaskList();

// The time of day `seconds` from now (only its hour, minute and second are meant).
SYSTEMTIME Later(int seconds);
// Opens a tab page: the first tab by a click, then the arrow keys.
void OpenTab(HWND form, int tab);
// The main window's "New" short cut and the kind chosen with the arrow keys; returns
// the chooser (still open) or null.
HWND OpenChooser(int chooserItem);
// On the schedule page: the name and an exact time; true when the kind's page follows.
bool FillSchedulePage(const std::string& name, const SYSTEMTIME& due, bool next = true);
// A right click on the agent's icon at the taskbar's right end; the menu or null.
HWND OpenTrayMenu();
HWND Button(HWND top, const std::string& caption);

}  // namespace acceptance
