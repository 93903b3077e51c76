// The main window as the hub of the program: the link commands of the agent and the
// page requests of the program's own dialogs, and the commands it sends the agent.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pell {

void OnLinkCommand(int32_t command, int32_t argument);
void OnPageRequest(int32_t pageCode);
// Another area acts on a page code that concerns its own controls.
void RegisterPageHandler(int32_t pageCode, std::function<void()> handler);

// Sends a command to the agent and waits for it to be handled; starts the agent when
// it is not running (the command then is not delivered). Always true.
bool AgentReloadIni(int32_t command, int32_t argument);
// Sends a command to a running agent and waits for it to be handled; false when no
// agent runs (none is started).
bool TellRunningAgent(int32_t command, int32_t argument);

// The users online as the messenger publishes them; none when the block is absent
// (the recipient list then keeps what it has). With users, "All" comes first.
std::optional<std::vector<std::string>> UsersOnline();

// Commands of the main window's menus and tool bar.
void ExecuteSelectedTask();
void RefreshTasks();
void ChangeTaskLocation();
void ExploreTaskFolder();
void OpenHelpFile();
void OpenWebSite();
void ShowAboutBox();

// File dialog filters of the page requests.
constexpr const char* kFilterArchiver = "WinRar (winrar.exe)|winrar.exe";
constexpr const char* kFilterFiles =
    "All files (*.*)|*.*|Executable files (*.exe)|*.exe|MS Word files (*.doc)|*.doc|MS Word files (*.rtf)|*.rtf|"
    "Text files (*.txt)|*.txt";
constexpr const char* kFilterText = "Text files (*.txt)|*.TXT";
constexpr const char* kFilterSound = "Wav files (*.wav)|*.WAV";

}  // namespace pell
