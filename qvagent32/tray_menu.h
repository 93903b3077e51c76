// The tray icon and the tray menu: what the menu is built from, and the handles that
// live from one build to the next.
#pragma once

#include "agent_state.h"
#include "core/scheduler.h"
#include "core/task_entry.h"
#include "records/settings_record.h"

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

namespace agent::tray {

// Item ids that only the menu uses (the commands are in agent_ids.h).
namespace item {
constexpr UINT kTitle = 11;
constexpr UINT kExecuteTask = 12;
constexpr UINT kAddTask = 8;
constexpr UINT kPhrases = 18;
constexpr UINT kPlugIn = 29;
constexpr UINT kMessengerSeparator = 38;
constexpr UINT kUsersOnline = 39;
constexpr UINT kUptime = 40;
constexpr UINT kUserOnlineFirst = 1000;
}  // namespace item

// Tasks past this table position get no item: their ids would reach the tools commands.
constexpr std::size_t kMaxTaskItems = 450;
// User items past this number get no item: their ids would reach the phrase commands.
constexpr std::size_t kMaxUserItems = 50;
constexpr std::size_t kMaxPhraseItems = 100;

// Everything one build reads.
struct MenuSources {
    HINSTANCE instance = nullptr;  // holds the menu bitmaps
    HWND window = nullptr;         // receives the user items' hot keys
    AgentOptions options;
    bool perfomance = true;
    bool cleanerAvailable = false;
    bool messengerAvailable = false;
    bool lockAvailable = false;  // the system can lock the workstation
    std::vector<AgentTaskEntry> tasks;
    std::vector<rec::TrayItemRecord> userItems;
    std::optional<std::vector<std::string>> phrases;  // none: the list does not exist
    TurnOffCountdown turnOff;
    int32_t remindersLeft = 0;
};

// The agent's copy of a user item.
struct UserItem {
    std::string path;
    uint8_t modifiers = 0;
    uint8_t key = 0;
    ATOM hotKey = 0;
};

// Reads the sources from the agent's state, the task table and the registry.
MenuSources GatherSources(const AgentState& state);

// Throws the menu away (the user items' hot keys stay until the next build).
void DestroyMenu();
void FreeMenuBitmaps();
// Builds the whole menu; the previous one must be destroyed first.
void BuildMenu(const MenuSources& sources);
HMENU Menu();
// The menu's pictures are drawn by its owner window: the answers to its WM_MEASUREITEM
// and WM_DRAWITEM. False for an item that is no picture of the menu's.
bool MeasureItemPicture(MEASUREITEMSTRUCT* item);
bool DrawItemPicture(const DRAWITEMSTRUCT* item);
const std::vector<UserItem>& UserItems();
// Unregisters the user items' keys and forgets the items.
void ForgetUserItems(HWND window);

// Refills the users-online submenu from the messenger's block.
void BuildUsersOnlineMenu();
// Sets the text of an item of the menu or of one of its submenus; a popup keeps its
// submenu. False when the menu or the item does not exist.
bool SetItemText(UINT id, const std::string& text);

// The texts of the items whose text changes while the menu lives.
std::string ToolsItemText(const TurnOffCountdown& turnOff);
std::string RemindItemText(const AgentOptions& options, int32_t remindersLeft);
std::string UptimeItemText();

// The notification-area icon. Shows the state icon and tip of `perfomance`, or removes
// the icon when the options hide it.
void UpdateIcon(HWND window, HINSTANCE instance, const AgentOptions& options, bool perfomance);
void RemoveIcon(HWND window);
// One animation frame: an icon resource of the agent.
void ShowIconFrame(HWND window, HINSTANCE instance, const char* iconName);
bool IconShown();

// The call the icon functions make; tests put a recorder in its place.
using ShellNotifyFn = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAA data);
void SetShellNotify(ShellNotifyFn notify);

constexpr const char* kTipPrefix = "Bellomiron Viewing Of Tasks ";

}  // namespace agent::tray
