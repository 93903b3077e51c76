/*
 * Connects the agent to its two companion programs through window messages, program starts and
 * named shared blocks. The main program gets link commands posted to its window; when no window is
 * found, its file is started with a verb. The messenger is started from the install folder, and
 * its process is kept so that only that process is ended on quit; after a start, a timer polls for
 * its window. Phrases and messages go out through the outbox queue. Incoming messages and the
 * online user list are read from blocks the messenger created, copied before parsing.
 */
#include "agent_links.h"

#include "agent_options.h"
#include "agent_ui_hooks.h"
#include "links/links.h"
#include "messenger_outbox.h"
#include "process_ops.h"

#include <shellapi.h>

#include <cstring>

namespace agent {

namespace {

// A 50 ms poll tried up to 100 times gives a new messenger about five seconds to open its window.
constexpr UINT_PTR kMessengerPollTimer = 2;
constexpr UINT kMessengerPollMs = 50;
constexpr int kMessengerPollTries = 100;
// Set by ShowMessenger and counted down by MessengerPollTick.
int messengerPollsLeft = 0;

// A block another process created, opened read-only; the view must hold `size` bytes.
class ForeignBlock {
public:
    // Passing 0 maps the whole mapping, and VirtualQuery checks that the region holds at least
    // size bytes. A smaller region leaves view null, so callers treat it as absent.
    ForeignBlock(const char* name, std::size_t size) {
        mapping_ = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
        if (mapping_ == nullptr) return;
        view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
        MEMORY_BASIC_INFORMATION info = {};
        if (view_ != nullptr && (VirtualQuery(view_, &info, sizeof info) == 0 || info.RegionSize < size)) {
            UnmapViewOfFile(view_);
            view_ = nullptr;
        }
    }
    // The view is unmapped before its mapping handle is closed.
    ~ForeignBlock() {
        if (view_ != nullptr) UnmapViewOfFile(view_);
        if (mapping_ != nullptr) CloseHandle(mapping_);
    }
    ForeignBlock(const ForeignBlock&) = delete;
    ForeignBlock& operator=(const ForeignBlock&) = delete;
    const void* view() const { return view_; }

private:
    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
};

// The path is the install folder plus the relative file; NotifyMainProgram compares the result
// with 32 to tell success.
int32_t StartInstalled(const AgentState& state, const char* file, const char* verb, const char* folder, int show) {
    const std::string path = state.installFolder + file;
    return ctl_ExecuteFile(path.c_str(), verb, folder, show);
}

// The messenger this agent started, the only one it ends by force when it quits.
StartedProcess& OwnMessenger() {
    static StartedProcess messenger;
    return messenger;
}

// Starts the install folder's messenger and keeps its process. False when it did not start.
bool OpenMessengerFile(const AgentState& state) {
    const std::string path = state.installFolder + links::kMessengerFile;
    SHELLEXECUTEINFOA start = {};
    start.cbSize = sizeof start;
    // NOCLOSEPROCESS returns the process handle kept below, and FLAG_NO_UI keeps a failed start
    // from opening an error box.
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    start.lpVerb = "open";
    start.lpFile = path.c_str();
    start.lpParameters = "";
    start.lpDirectory = state.installFolder.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&start)) return false;
    OwnMessenger().Keep(start.hProcess);
    return true;
}

// Tells the messenger's hidden window to close, waiting no longer than a link's time-out.
void DestroyMessengerWindow(HWND messenger) {
    // SMTO_ABORTIFHUNG plus the link time-out means a hung messenger cannot freeze the agent. A
    // null window sends nothing.
    if (messenger != nullptr)
        SendMessageTimeoutA(messenger, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, kLinkSendTimeoutMs, nullptr);
}

// The messenger's hidden window of that process, else null.
HWND MessengerWindowOf(DWORD process) {
    // Walks every window with the messenger's class and caption, so a messenger of another process
    // is passed over.
    HWND window = nullptr;
    while ((window = FindWindowExA(nullptr, window, links::kMessengerClass, links::kMessengerCaption)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process) return window;
    }
    return nullptr;
}

void CALLBACK MessengerPollTick(HWND window, UINT, UINT_PTR id, DWORD) {
    AgentState& state = Agent();
    HWND messenger = FindMessengerWindow();
    // The timer stops once the window appears or the tries run out. A timeout marks the messenger
    // unavailable, so ShowMessenger does nothing until StartMessengerProgram checks again.
    if (messenger != nullptr || --messengerPollsLeft <= 0) KillTimer(window, id);
    if (messenger != nullptr) {
        PostMessageA(messenger, links::WM_LINKCOMMAND, links::CmdShowMessenger, 0);
    } else if (messengerPollsLeft <= 0) {
        state.messengerAvailable = false;
    }
}

}  // namespace

HWND FindMainWindow() { return FindWindowA(links::kMainClass, links::kMainCaption); }
HWND FindMessengerWindow() { return FindWindowA(links::kMessengerClass, links::kMessengerCaption); }

// True when the post succeeded or the program started; the verb is used only for the start.
bool NotifyMainProgram(AgentState& state, std::int32_t command, std::int32_t argument, const char* verb) {
    HWND main = FindMainWindow();
    // Posted: nothing waits for the answer, so a main program that stopped answering holds
    // up nothing here.
    if (main != nullptr)
        return PostMessageA(main, links::WM_LINKCOMMAND, static_cast<WPARAM>(command), argument) != 0;
    return StartInstalled(state, links::kMainProgramFile, verb, "", SW_SHOWNORMAL) > 32;
}

void PostToMainWindow(std::int32_t command) {
    HWND main = FindMainWindow();
    if (main != nullptr) PostMessageA(main, links::WM_LINKCOMMAND, static_cast<WPARAM>(command), links::LinkTag);
}

void StartMainProgram(const AgentState& state) {
    StartInstalled(state, links::kMainProgramFile, "", state.installFolder.c_str(), SW_SHOWNORMAL);
}

void OpenMainOptions(const AgentState& state) {
    StartInstalled(state, links::kMainProgramFile, links::kVerbSetOptions, state.installFolder.c_str(), SW_HIDE);
}

// Kinds 1..8 pick verbs 0..7, so kind 3 uses kAddTaskVerbs[2]; other kinds start nothing.
void StartAddTask(const AgentState& state, int kind) {
    if (kind < 1 || kind > 8) return;
    StartInstalled(state, links::kMainProgramFile, links::kAddTaskVerbs[kind - 1], state.installFolder.c_str(),
                   SW_SHOWNORMAL);
}

void StartFirstConfiguration(const AgentState& state) {
    StartInstalled(state, links::kMainProgramFile, links::kVerbFirstConfig, state.installFolder.c_str(), SW_HIDE);
}

void OpenHelpFile(const AgentState& state) {
    StartInstalled(state, links::kHelpFile, "", state.installFolder.c_str(), SW_SHOWNORMAL);
}

// Unavailable when the file is missing. Available when the option is off or a messenger window
// already exists. Otherwise the start's outcome decides.
void StartMessengerProgram(AgentState& state) {
    state.messengerAvailable = false;
    if (!FileExists(state.installFolder + links::kMessengerFile)) return;
    state.messengerAvailable = true;
    if (state.options.Byte(opt::StartMessenger) == 0 || FindMessengerWindow() != nullptr) return;
    state.messengerAvailable = OpenMessengerFile(state);
}

void ShowMessenger(AgentState& state) {
    if (!state.messengerAvailable) return;
    HWND messenger = FindMessengerWindow();
    if (messenger != nullptr) {
        PostMessageA(messenger, links::WM_LINKCOMMAND, links::CmdShowMessenger, 0);
        return;
    }
    if (!OpenMessengerFile(state)) {
        state.messengerAvailable = false;
        return;
    }
    // Waits for the new messenger's window on a timer rather than in a sleeping loop, so
    // the scheduler keeps its seconds meanwhile.
    messengerPollsLeft = kMessengerPollTries;
    // Calling SetTimer again with this id replaces the running timer, so a second request restarts
    // the count.
    SetTimer(state.window, kMessengerPollTimer, kMessengerPollMs, MessengerPollTick);
}

void CloseMessenger(AgentState& state) {
    if (!state.messengerAvailable) return;
    // The flag is cleared before the menu is destroyed and rebuilt, so the new menu is built with
    // it off.
    state.messengerAvailable = false;
    DestroyMessengerWindow(FindMessengerWindow());
    ui::DestroyTrayMenu();
    ui::RebuildTrayMenu();
}

void EndMessenger(AgentState&) {
    // Only the messenger this agent started is closed: one the user started keeps
    // running, and another process of that name may belong to another user's session.
    StartedProcess& own = OwnMessenger();
    // Nothing happens when this agent started no messenger or it has already exited.
    if (!own.Running()) return;
    DestroyMessengerWindow(MessengerWindowOf(own.Id()));
    own.End();
}

bool SendPhraseToMessenger(HMENU phrasesMenu, int itemId) {
    if (phrasesMenu == nullptr) return false;
    char text[254] = {};
    // The text holds at most 253 characters. An item id not in the menu leaves it empty for
    // FillPhraseBlock to judge.
    GetMenuStringA(phrasesMenu, static_cast<UINT>(itemId), text, sizeof text, MF_BYCOMMAND);
    links::PhraseBlock phrase;
    if (!links::FillPhraseBlock(phrase, text)) return false;
    // The empty task name makes a dropped phrase log under the messenger's section.
    QueueForMessenger(links::kPhraseBlockName, &phrase, sizeof phrase, "");
    return true;
}

bool SendMessageToMessenger(const std::vector<std::string>& lines, const std::string& addressee,
                            const std::string& taskName) {
    if (lines.empty()) return false;
    links::MessageBlock message;
    links::FillMessageBlock(message, lines, addressee);
    QueueForMessenger(links::kMessageBlockName, &message, sizeof message, taskName);
    return true;
}

bool ReadIncomingMessage(IncomingMessage& message) {
    // Fails unless the block exists and maps at least kMessageBlockSize bytes.
    ForeignBlock block(links::kMessageBlockName, links::kMessageBlockSize);
    if (block.view() == nullptr) return false;
    // Copied first: the other process may still write while we parse.
    links::MessageBlock copy;
    std::memcpy(&copy, block.view(), sizeof copy);
    links::ReceivedMessage read = links::ReadMessageBlock(copy);
    message.lines = std::move(read.lines);
    message.sender = std::move(read.sender);
    return true;
}

std::vector<std::string> UsersOnline(std::int32_t* count) {
    // Zeroed first, so the count reads 0 whenever the block cannot be read.
    if (count != nullptr) *count = 0;
    ForeignBlock block(links::kUsersOnlineBlockName, sizeof(links::UsersOnlineBlock));
    if (block.view() == nullptr) return {};
    links::UsersOnlineBlock copy;
    std::memcpy(&copy, block.view(), sizeof copy);
    if (count != nullptr) *count = copy.count;
    return links::ReadUsersOnline(copy);
}

}  // namespace agent
