/*
 * Builds the tray icon's popup menu and keeps the tray icon itself up to date. GatherSources
 * collects what the menu shows from the agent state: options, tasks, user items, phrases, and the
 * turn-off and reminder state. BuildMenu assembles the main popup and its submenus into one
 * process-wide MenuState, which later calls such as SetItemText, BuildUsersOnlineMenu and
 * DestroyMenu reach by item id. Item pictures are owner-drawn, and each bitmap is recorded in
 * MenuState, so MeasureItemPicture and DrawItemPicture accept only this build's bitmaps and
 * FreeMenuBitmaps deletes them together. The icon functions go through a replaceable notify
 * function and track whether the icon is shown.
 */
#include "tray_menu.h"

#include "agent_core_bridge.h"
#include "agent_ids.h"
#include "agent_links.h"
#include "core/date_texts.h"
#include "core/tray_texts.h"
#include "hot_keys.h"
#include "links/links.h"
#include "messenger/messenger_constants.h"
#include "records/records_registry.h"
#include "tray_resources.h"

#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace agent::tray {

namespace {

constexpr const char* kProgramTitle = "Bellomiron Agent ";
constexpr const char* kVersion = "1.60.001";
constexpr const char* kMessengerName = "Fernwhit";
constexpr const char* kMainProgramName = "Bellomiron";
constexpr const char* kViewerText = " Message viewer";
constexpr const char* kRemindText = " Remind...";
constexpr const char* kPlugInText = " Plug-ins";
constexpr const char* kOpenReportsText = " Open reports";
constexpr const char* kUsersOnlineText = " User(s) in online";
// Caps the summed length of the phrase names, each counted with one extra character; names past
// the cap are not listed.
constexpr std::size_t kPhraseListLimit = 4990;
constexpr UINT kIconId = 1;
constexpr DWORD kNotifyIconSize = 88;  // the first layout, understood by every shell
// Indices into the agent's option bytes and integers; kGroupsFirst is the first of one on/off byte
// per Group.
constexpr std::size_t kHideTrayIcon = 525;
constexpr std::size_t kForbidAgentClose = 526;
constexpr std::size_t kMaxTasks = 608;
constexpr std::size_t kGroupsFirst = 776;

// The order matters because each value is added to kGroupsFirst; for example, GroupRemind is 8 and
// so reads option byte 784.
enum Group {
    GroupWallpaper, GroupCleaner, GroupMessenger, GroupUsersOnline, GroupPlugIn,
    GroupReports, GroupViewer, GroupPhrases, GroupRemind, GroupMainProgram,
};

// Submenu handles belong to main once attached to it. namedBitmaps caches resource bitmaps by
// name, and bitmaps lists every bitmap that FreeMenuBitmaps deletes.
struct MenuState {
    HMENU main = nullptr;
    HMENU reports = nullptr;
    HMENU tasks = nullptr;
    HMENU addTask = nullptr;
    HMENU tools = nullptr;
    HMENU phrases = nullptr;
    HMENU users = nullptr;
    HINSTANCE instance = nullptr;
    std::map<std::string, HBITMAP> namedBitmaps;
    std::vector<HBITMAP> bitmaps;  // every bitmap of the build, deleted together
    std::vector<UserItem> userItems;
    HWND userItemWindow = nullptr;
    bool iconShown = false;
    ShellNotifyFn notify = Shell_NotifyIconA;
};

// A function-local static, created on first use and shared by every function here.
MenuState& State() {
    static MenuState state;
    return state;
}

// Looks up a numbered text with the language name english and returns it as a string.
std::string Message(std::int32_t number) {
    ctl::Out256 out;
    ctl_GetMessage(out.get(), number, 0, ctl::Lp("english").get(), nullptr);
    return out.str();
}

bool GroupOn(const AgentOptions& options, Group group) { return options.Byte(kGroupsFirst + group) != 0; }

std::string KeySuffix(const AgentOptions& options, char letter) {
    // The tab puts the key text in the menu's right-aligned accelerator column; nothing is added
    // when that fixed key is off.
    return hotkeys::FixedKeyOn(options, letter) ? "\t" + FixedHotKeyText(letter) : std::string();
}

HBITMAP LoadMenuBitmap(HINSTANCE instance, const char* name) {
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

HBITMAP NamedBitmap(const char* name) {
    // A null result is cached too, so a missing resource is looked up only once; only non-null
    // handles enter the delete list.
    MenuState& s = State();
    auto found = s.namedBitmaps.find(name);
    if (found != s.namedBitmaps.end()) return found->second;
    HBITMAP bitmap = LoadMenuBitmap(s.instance, name);
    s.namedBitmaps[name] = bitmap;
    if (bitmap != nullptr) s.bitmaps.push_back(bitmap);
    return bitmap;
}

// The menu asks its owner to draw the picture (DrawItemPicture), which leaves the
// picture's background out on the normal and the highlighted row alike; a bitmap the
// menu drew itself would show its background as a square, inverted when highlighted.
void SetBitmap(HMENU menu, UINT position, HBITMAP bitmap) {
    // Without a bitmap the item keeps its text only.
    if (bitmap == nullptr) return;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_DATA;
    // HBMMENU_CALLBACK makes the menu send measure and draw requests, and the handle travels in
    // the item data for PictureOf.
    info.hbmpItem = HBMMENU_CALLBACK;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(bitmap);
    SetMenuItemInfoA(menu, position, TRUE, &info);
}

// The picture an item's data holds, when it is one of this build's.
HBITMAP PictureOf(ULONG_PTR data) {
    // Item data that is not one of the listed handles, such as 0 on items without a picture,
    // yields null, so those items get nothing drawn.
    const auto bitmap = reinterpret_cast<HBITMAP>(data);
    const std::vector<HBITMAP>& bitmaps = State().bitmaps;
    return std::find(bitmaps.begin(), bitmaps.end(), bitmap) != bitmaps.end() ? bitmap : nullptr;
}

void AppendItem(HMENU menu, UINT id, const std::string& text, UINT flags = 0, const char* bitmap = nullptr) {
    AppendMenuA(menu, MF_STRING | flags, id, text.c_str());
    // The item just appended is the last one, at position count minus one.
    if (bitmap != nullptr) SetBitmap(menu, GetMenuItemCount(menu) - 1, NamedBitmap(bitmap));
}

// A popup item that keeps its own id, so its text can be found and changed later.
void AppendPopup(HMENU menu, UINT id, const std::string& text, HMENU submenu, const char* bitmap) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
    info.fType = MFT_STRING;
    info.wID = id;
    info.hSubMenu = submenu;
    info.dwTypeData = const_cast<char*>(text.c_str());
    // Inserting at the current count appends the popup at the end.
    InsertMenuItemA(menu, GetMenuItemCount(menu), TRUE, &info);
    if (bitmap != nullptr) SetBitmap(menu, GetMenuItemCount(menu) - 1, NamedBitmap(bitmap));
}

void AppendSeparator(HMENU menu, UINT id = 0) { AppendMenuA(menu, MF_SEPARATOR, id, nullptr); }

// Searches depth-first through submenus for the first non-separator item with this id. owner and
// position are written only when it returns true.
bool FindItem(HMENU menu, UINT id, HMENU* owner, UINT* position) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // The item's own id is checked before its submenu, so a popup added by AppendPopup is
        // found by its id and can be renamed.
        if (info.wID == id && (info.fType & MFT_SEPARATOR) == 0) {
            *owner = menu;
            *position = static_cast<UINT>(i);
            return true;
        }
        if (info.hSubMenu != nullptr && FindItem(info.hSubMenu, id, owner, position)) return true;
    }
    return false;
}

// Kinds 1 to 8 each have a picture; any other kind gets none.
const char* KindBitmap(int32_t kind) {
    switch (kind) {
    case 1: return res::kBitmapSendMessage;
    case 2: return res::kBitmapBackupCopies;
    case 3: return res::kBitmapCleaner;
    case 4: return res::kBitmapTurnOffComputer;
    case 5: return res::kBitmapLoadAnyFile;
    case 6: return res::kBitmapAlarmClock;
    case 7: return res::kBitmapChangeWallpaper;
    case 8: return res::kBitmapFindProcess;
    default: return nullptr;
    }
}

TaskItemWords TaskWords() {
    TaskItemWords words;
    words.enabled = Message(1136);
    words.disabled = Message(1137);
    words.daily = Message(1138);
    words.weekly = Message(1139);
    words.monthly = Message(1140);
    words.annually = Message(1141);
    words.once = Message(1142);
    words.atStartup = Message(1143);
    words.noAutoStart = Message(1144);
    return words;
}

// The outer loop over kinds groups the items by kind, yet each id stays kRunTaskFirst plus the
// task's index in the list, so a command maps back to its task wherever the item sits. For
// example, with tasks [kind 3 A, kind 1 B], B is listed first with id first+1 and A follows with
// id first+0.
HMENU BuildTasksMenu(const MenuSources& sources) {
    HMENU menu = CreatePopupMenu();
    const TaskItemWords words = TaskWords();
    const bool keysOn = sources.options.Byte(hotkeys::kAllHotKeysOff) == 0;
    // Only the first kMaxTaskItems tasks are listed, and tasks whose kind is outside 1 to 8 never
    // appear.
    const std::size_t listed = std::min(sources.tasks.size(), kMaxTaskItems);
    for (int32_t kind = 1; kind <= 8; ++kind) {
        const std::string kindName = Message(1107 + kind);
        for (std::size_t i = 0; i < listed; ++i) {
            const AgentTaskEntry& task = sources.tasks[i];
            if (task.Kind != kind) continue;
            const std::string key =
                task.HotKeyModifiers != 0 && keysOn ? HotKeyText(task.HotKeyModifiers, task.HotKeyKey) : std::string();
            // Kind 6 items are listed but greyed.
            const UINT flags = kind == 6 ? MF_GRAYED : 0;
            AppendItem(menu, static_cast<UINT>(ids::kRunTaskFirst + i),
                       TaskItemText(kindName, task.Name, task.Enabled, task.DateMode, words, key), flags,
                       KindBitmap(kind));
        }
    }
    return menu;
}

// Offers kinds 1 to 7, with kind 1 at kAddTaskFirst; kind 8 cannot be added from here.
HMENU BuildAddTaskMenu() {
    HMENU menu = CreatePopupMenu();
    for (int32_t kind = 1; kind <= 7; ++kind)
        AppendItem(menu, static_cast<UINT>(ids::kAddTaskFirst + kind - 1), Message(1107 + kind), 0, KindBitmap(kind));
    return menu;
}

HMENU BuildToolsMenu(const MenuSources& sources) {
    struct ToolItem {
        int id;
        std::int32_t message;
        char key;
    };
    // Menu order follows this table rather than the message numbers; the letter selects the fixed
    // hot key shown beside each item.
    static const ToolItem kTools[] = {
        {ids::kToolsStandBy, 1126, 'A'}, {ids::kToolsShutDown, 1128, 'C'}, {ids::kToolsRestart, 1127, 'B'},
        {ids::kToolsLogOff, 1129, 'D'},  {ids::kMonitorPower, 1130, 'E'},  {ids::kScreenSaver, 1131, 'F'},
        {ids::kToolsLock, 1134, 'G'},
    };
    HMENU menu = CreatePopupMenu();
    for (const ToolItem& tool : kTools) {
        // The lock item stays listed but is greyed where locking is unavailable.
        const UINT flags = tool.id == ids::kToolsLock && !sources.lockAvailable ? MF_GRAYED : 0;
        AppendItem(menu, static_cast<UINT>(tool.id), Message(tool.message) + KeySuffix(sources.options, tool.key), flags,
                   res::kBitmapTurnOffComputer);
    }
    return menu;
}

// The phrases submenu, or none when no phrase item results.
HMENU BuildPhrasesMenu(const MenuSources& sources) {
    if (!sources.phrases) return nullptr;
    std::size_t listLength = 0;
    // The length counts each name plus one; a total of 3 or less gives no submenu, for example a
    // single two-character name.
    for (const std::string& name : *sources.phrases) listLength += name.size() + 1;
    if (listLength <= 3) return nullptr;
    HMENU menu = CreatePopupMenu();
    std::size_t used = 0;
    int k = 0;
    for (const std::string& name : *sources.phrases) {
        used += name.size() + 1;
        // The limit is tested before empty names are skipped, so empty names still use up part of
        // it; ids run consecutively over the non-empty names only.
        if (used > kPhraseListLimit || static_cast<std::size_t>(k) >= kMaxPhraseItems) break;
        if (name.empty()) continue;
        AppendItem(menu, static_cast<UINT>(ids::kPhraseFirst + k++), PhraseItemText(name));
    }
    // When every name was empty or beyond the limit, the empty popup is destroyed and the caller
    // shows a greyed item instead.
    if (k == 0) {
        ::DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

bool IsExePath(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t dot = path.find_last_of('.');
    // The extension is what follows the last dot, and only when that dot comes after the last
    // slash; "C:\\dir.v2\\run" therefore has none.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The extension is lowered first, so "EXE" matches as well.
    return extension.find("exe") != std::string::npos;
}

// The colour bitmap of the item's icon: an exe's first small icon when it holds two or
// more, any other file's associated icon.
HBITMAP UserItemPicture(HINSTANCE instance, const std::string& path) {
    HICON icon = nullptr;
    if (IsExePath(path)) {
        // The first call, with index -1, only counts the icons; the small icon at index 0 is taken
        // only when there are at least two.
        if (ExtractIconExA(path.c_str(), -1, nullptr, nullptr, 0) >= 2) ExtractIconExA(path.c_str(), 0, nullptr, &icon, 1);
    } else {
        char buffer[MAX_PATH] = {};
        lstrcpynA(buffer, path.c_str(), MAX_PATH);
        // The index is passed by address and may be changed by the call.
        WORD index = 1;
        icon = ExtractAssociatedIconA(instance, buffer, &index);
    }
    if (icon == nullptr) return nullptr;
    ICONINFO info = {};
    HBITMAP colour = nullptr;
    // GetIconInfo hands the caller its own mask and colour bitmaps: the mask is deleted here, the
    // colour bitmap goes to the caller, and the icon is destroyed either way.
    if (GetIconInfo(icon, &info)) {
        colour = info.hbmColor;
        if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    }
    DestroyIcon(icon);
    return colour;
}

// Hot keys from the previous build are unregistered from the window recorded then, before this
// build's window is recorded. Item ids are kUserItemFirst plus the index, and hot-key numbers
// start at 1. Pictures go on the shared delete list but never into the name cache.
void AppendUserItems(HMENU menu, const MenuSources& sources) {
    MenuState& s = State();
    ForgetUserItems(s.userItemWindow);
    s.userItemWindow = sources.window;
    if (sources.userItems.empty()) return;
    AppendSeparator(menu);
    const bool keysOn = sources.options.Byte(hotkeys::kAllHotKeysOff) == 0;
    const std::size_t count = std::min(sources.userItems.size(), kMaxUserItems);
    for (std::size_t i = 0; i < count; ++i) {
        const rec::TrayItemRecord& record = sources.userItems[i];
        const int number = static_cast<int>(i) + 1;
        // hotKey stays 0 unless a key is registered for the item below.
        UserItem item{record.Path, record.Modifiers, record.Key, 0};
        std::string text = std::string(" ") + record.Caption;
        if (record.Modifiers != 0 && keysOn) {
            text += "\t" + HotKeyText(record.Modifiers, record.Key);
            item.hotKey = hotkeys::RegisterTrayItemKey(sources.window, number, record.Modifiers, record.Key);
        }
        AppendMenuA(menu, MF_STRING, static_cast<UINT>(ids::kUserItemFirst + i), text.c_str());
        HBITMAP picture = UserItemPicture(sources.instance, item.path);
        if (picture != nullptr) {
            s.bitmaps.push_back(picture);
            SetBitmap(menu, GetMenuItemCount(menu) - 1, picture);
        }
        s.userItems.push_back(std::move(item));
    }
}

// Every call uses the same window and id, which is how the shell matches add, modify and delete to
// one icon.
NOTIFYICONDATAA IconData(HWND window) {
    NOTIFYICONDATAA data = {};
    data.cbSize = kNotifyIconSize;
    data.hWnd = window;
    data.uID = kIconId;
    return data;
}

HICON LoadSmallIcon(HINSTANCE instance, const char* name) {
    // Loads at the system's small-icon size, the size the tray shows.
    return static_cast<HICON>(
        LoadImageA(instance, name, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
}

}  // namespace

// Gathers everything BuildMenu reads from the agent state, so building the menu needs nothing else
// from it.
MenuSources GatherSources(const AgentState& state) {
    MenuSources sources;
    sources.instance = state.instance;
    sources.window = state.window;
    sources.options = state.options;
    sources.perfomance = state.perfomance;
    sources.cleanerAvailable = state.cleanerAvailable;
    sources.messengerAvailable = state.messengerAvailable;
    // LockWorkStation exists from NT 5 on.
    sources.lockAvailable = IsNtFamily(state) && state.majorVersion >= 5;
    sources.tasks = core::TaskEntries();
    sources.userItems = rec::LoadTrayItems();
    sources.phrases = rec::LoadRegistryList(messenger::kPhrasesKey);
    sources.turnOff = core::TurnOffState();
    sources.remindersLeft = core::RemindersLeft();
    return sources;
}

void DestroyMenu() {
    MenuState& s = State();
    // With no menu there is nothing to destroy.
    if (s.main == nullptr) return;
    // Destroying the main popup takes every attached submenu with it.
    ::DestroyMenu(s.main);
    // Every handle is cleared so SetItemText and BuildUsersOnlineMenu see no menu; bitmaps are
    // freed separately by FreeMenuBitmaps.
    s.main = s.reports = s.tasks = s.addTask = s.tools = s.phrases = s.users = nullptr;
}

void FreeMenuBitmaps() {
    MenuState& s = State();
    for (HBITMAP bitmap : s.bitmaps) DeleteObject(bitmap);
    s.bitmaps.clear();
    // The name cache is cleared with the list so no deleted handle is handed out again.
    s.namedBitmaps.clear();
}

void ForgetUserItems(HWND window) {
    MenuState& s = State();
    // Each key is unregistered from the window passed in, then the list is emptied.
    for (const UserItem& item : s.userItems) hotkeys::UnregisterTrayItemKey(window, item.hotKey);
    s.userItems.clear();
}

HMENU Menu() { return State().main; }

bool MeasureItemPicture(MEASUREITEMSTRUCT* item) {
    // Returns false for non-menu items and for data that is not one of this build's pictures, so
    // the caller can handle those itself.
    if (item == nullptr || item->CtlType != ODT_MENU) return false;
    HBITMAP picture = PictureOf(item->itemData);
    BITMAP info = {};
    if (picture == nullptr || GetObjectA(picture, sizeof info, &info) == 0) return false;
    // The item takes the bitmap's own size.
    item->itemWidth = static_cast<UINT>(info.bmWidth);
    item->itemHeight = static_cast<UINT>(info.bmHeight);
    return true;
}

bool DrawItemPicture(const DRAWITEMSTRUCT* item) {
    if (item == nullptr || item->CtlType != ODT_MENU) return false;
    HBITMAP picture = PictureOf(item->itemData);
    BITMAP info = {};
    if (picture == nullptr || GetObjectA(picture, sizeof info, &info) == 0) return false;
    HDC source = CreateCompatibleDC(item->hDC);
    HGDIOBJ old = SelectObject(source, picture);
    // The picture's background is the colour of its top-left pixel.
    const COLORREF background = GetPixel(source, 0, 0);
    const RECT& area = item->rcItem;
    // The picture is centred in the item rectangle; for a width of 20 and a 16-pixel bitmap, x is
    // left plus 2.
    const int x = area.left + (area.right - area.left - info.bmWidth) / 2;
    const int y = area.top + (area.bottom - area.top - info.bmHeight) / 2;
    // Pixels of the background colour are not copied, so the row's own colour shows through.
    TransparentBlt(item->hDC, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth, info.bmHeight,
                   background);
    // The old object is restored before the DC is deleted, leaving the bitmap free to be selected
    // again on the next draw.
    SelectObject(source, old);
    DeleteDC(source);
    return true;
}
const std::vector<UserItem>& UserItems() { return State().userItems; }

std::string ToolsItemText(const TurnOffCountdown& turnOff) {
    // The countdown suffix is added only while a turn-off is active, built from the minutes left
    // and the action.
    return " " + Message(1123) + (turnOff.Active ? TurnOffSuffix(turnOff.MinutesLeft, turnOff.Action) : std::string());
}

std::string RemindItemText(const AgentOptions& options, int32_t remindersLeft) {
    // With reminders left, the count and a closing bracket follow the numbered text, so 2 gives
    // the text then "2)"; otherwise the fixed text is used. Either way the hot-key suffix ends it.
    const std::string text =
        remindersLeft > 0 ? " " + Message(1135) + std::to_string(remindersLeft) + ")" : std::string(kRemindText);
    return text + KeySuffix(options, 'R');
}

std::string UptimeItemText() { return UptimeText(GetTickCount()); }

void BuildMenu(const MenuSources& sources) {
    MenuState& s = State();
    s.instance = sources.instance;
    const AgentOptions& o = sources.options;
    HMENU main = CreatePopupMenu();
    // main is stored at once because SetItemText, reached from BuildUsersOnlineMenu at the end,
    // searches from State().main.
    s.main = main;

    // The title row is disabled, so it shows the name and version but cannot be chosen.
    AppendItem(main, item::kTitle, std::string(kProgramTitle) + kVersion, MF_DISABLED, res::kBitmapAgent);
    AppendSeparator(main);
    if (GroupOn(o, GroupReports)) {
        s.reports = CreatePopupMenu();
        AppendItem(s.reports, item::kUptime, UptimeItemText(), MF_DISABLED, res::kBitmapWindowsTime);
        AppendSeparator(s.reports);
        AppendItem(s.reports, ids::kOpenReports, kOpenReportsText + KeySuffix(o, 'V'), 0, res::kBitmapReport);
        AppendPopup(main, ids::kReport, " " + Message(1100), s.reports, res::kBitmapReport);
    }
    if (GroupOn(o, GroupViewer)) AppendItem(main, ids::kMessageViewer, kViewerText, 0, res::kBitmapSendMessage);

    const std::string executeText = " " + Message(1101);
    // With no tasks the item is greyed and has no submenu, leaving s.tasks null.
    if (sources.tasks.empty()) {
        AppendItem(main, item::kExecuteTask, executeText, MF_GRAYED, res::kBitmapExecuteTask);
    } else {
        s.tasks = BuildTasksMenu(sources);
        AppendPopup(main, item::kExecuteTask, executeText, s.tasks, res::kBitmapExecuteTask);
    }
    const std::string addText = " " + Message(1102);
    // Compared as signed 64-bit values, so a negative limit greys the item too; a limit of 10 with
    // 10 tasks greys it.
    if (static_cast<int64_t>(sources.tasks.size()) >= o.Int(kMaxTasks)) {
        AppendItem(main, item::kAddTask, addText, MF_GRAYED, res::kBitmapAddNewTask);
    } else {
        s.addTask = BuildAddTaskMenu();
        AppendPopup(main, item::kAddTask, addText, s.addTask, res::kBitmapAddNewTask);
    }
    if (GroupOn(o, GroupRemind))
        AppendItem(main, ids::kRemind, RemindItemText(o, sources.remindersLeft), 0, res::kBitmapAlarmClock);

    if (sources.messengerAvailable) {
        // The messenger separator appears only when at least one messenger group will add an item
        // after it.
        if (GroupOn(o, GroupMessenger) || GroupOn(o, GroupUsersOnline) || GroupOn(o, GroupPhrases))
            AppendSeparator(main, item::kMessengerSeparator);
        if (GroupOn(o, GroupMessenger))
            AppendItem(main, ids::kShowMessenger, " " + Message(1104) + " " + kMessengerName + KeySuffix(o, 'W'), 0,
                       res::kBitmapSendMessage);
        if (GroupOn(o, GroupPhrases)) {
            const std::string text = " " + Message(1121) + " " + kMessengerName + " " + Message(1125);
            s.phrases = BuildPhrasesMenu(sources);
            // No phrase submenu means a greyed phrases item with the same text.
            if (s.phrases != nullptr) {
                AppendPopup(main, item::kPhrases, text, s.phrases, res::kBitmapSendPhrase);
            } else {
                AppendItem(main, item::kPhrases, text, MF_GRAYED, res::kBitmapSendPhrase);
            }
        }
        if (GroupOn(o, GroupUsersOnline)) {
            // The users popup starts empty and is filled at the end of BuildMenu.
            s.users = CreatePopupMenu();
            AppendPopup(main, item::kUsersOnline, kUsersOnlineText, s.users, res::kBitmapUserOnline);
        }
    }

    AppendSeparator(main);
    if (GroupOn(o, GroupWallpaper))
        AppendItem(main, ids::kChooseWallpaper, " " + Message(1122) + KeySuffix(o, 'Y'), 0,
                   res::kBitmapChangeWallpaper);
    // The tools popup is always added; its text carries the turn-off countdown when one is active.
    s.tools = BuildToolsMenu(sources);
    AppendPopup(main, ids::kTools, ToolsItemText(sources.turnOff), s.tools, res::kBitmapTurnOffTools);
    if (sources.cleanerAvailable && GroupOn(o, GroupCleaner))
        AppendItem(main, ids::kCleaner, " " + Message(1124) + KeySuffix(o, 'X'), 0, res::kBitmapCleaner);
    // The toggle's text and picture follow the current performance state.
    AppendItem(main, ids::kTogglePerfomance, " " + Message(sources.perfomance ? 1133 : 1132), 0,
               sources.perfomance ? res::kBitmapDisablePerfomance : res::kBitmapEnablePerfomance);
    if (GroupOn(o, GroupPlugIn)) AppendItem(main, item::kPlugIn, kPlugInText, 0, res::kBitmapPlugIn);

    // User items come after the plug-in item and before the main-program group.
    AppendUserItems(main, sources);

    if (GroupOn(o, GroupMainProgram)) {
        AppendSeparator(main);
        AppendItem(main, ids::kMainProgram, " " + Message(1104) + " " + kMainProgramName + KeySuffix(o, 'Z'), 0,
                   res::kBitmapOpenMainProgram);
        AppendItem(main, ids::kMainOptions, " " + Message(1001), 0, res::kBitmapOptions);
        AppendItem(main, ids::kHelp, " " + Message(1106), 0, res::kBitmapHelp);
    }
    AppendSeparator(main);
    // Quit is greyed while the forbid-close option byte is set.
    AppendItem(main, ids::kQuit, " " + Message(1107), o.Byte(kForbidAgentClose) != 0 ? MF_GRAYED : 0,
               res::kBitmapExit);

    // This runs last because it renames the users popup through SetItemText, which can find the
    // popup only once it is attached to main.
    if (s.users != nullptr) BuildUsersOnlineMenu();
}

void BuildUsersOnlineMenu() {
    MenuState& s = State();
    if (s.users == nullptr) return;
    for (int i = GetMenuItemCount(s.users) - 1; i >= 0; --i) {
        // Only items with ids at or above kUserOnlineFirst, the previously listed names, are
        // removed.
        if (GetMenuItemID(s.users, i) >= item::kUserOnlineFirst) DeleteMenu(s.users, static_cast<UINT>(i), MF_BYPOSITION);
    }
    // The mapping is opened only to see whether the shared block exists and is closed at once.
    // Without the block the old names are gone but the caption is left as it was.
    HANDLE block = OpenFileMappingA(FILE_MAP_READ, FALSE, links::kUsersOnlineBlockName);
    if (block == nullptr) return;
    CloseHandle(block);
    std::int32_t count = 0;
    const std::vector<std::string> names = UsersOnline(&count);
    // The caption is rewritten with the count returned by UsersOnline.
    SetItemText(item::kUsersOnline, " " + std::to_string(count) + kUsersOnlineText);
    UINT id = item::kUserOnlineFirst;
    for (const std::string& name : names) AppendItem(s.users, id++, " " + name, MF_DISABLED, res::kBitmapUserOnline2);
}

bool SetItemText(UINT id, const std::string& text) {
    HMENU owner = nullptr;
    UINT position = 0;
    // Returns false when no menu is built or no item has this id.
    if (State().main == nullptr || !FindItem(State().main, id, &owner, &position)) return false;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(text.c_str());
    return SetMenuItemInfoA(owner, position, TRUE, &info) != FALSE;
}

void UpdateIcon(HWND window, HINSTANCE instance, const AgentOptions& options, bool perfomance) {
    MenuState& s = State();
    // When the hide option is set, the icon is removed instead of being updated.
    if (options.Byte(kHideTrayIcon) != 0) {
        RemoveIcon(window);
        return;
    }
    NOTIFYICONDATAA data = IconData(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = ids::kTrayCallback;
    data.hIcon = LoadSmallIcon(instance, perfomance ? res::kIconTasksOn : res::kIconTasksOff);
    const std::string tip = kTipPrefix + Message(perfomance ? 5432 : 5431);
    // The tip is cut to 63 characters plus the terminator.
    lstrcpynA(data.szTip, tip.c_str(), 64);
    // Once added, the icon is only changed; a shell that lost it (restarted) gets it again.
    if (!s.iconShown || !s.notify(NIM_MODIFY, &data)) s.iconShown = s.notify(NIM_ADD, &data) != FALSE;
    // Each update loads a fresh icon and destroys it after the notify call, so no icon handle is
    // kept between updates.
    if (data.hIcon != nullptr) DestroyIcon(data.hIcon);
}

void RemoveIcon(HWND window) {
    MenuState& s = State();
    // Nothing is sent for an icon that was never added. iconShown is cleared whatever the delete
    // call returns.
    if (!s.iconShown) return;
    NOTIFYICONDATAA data = IconData(window);
    s.notify(NIM_DELETE, &data);
    s.iconShown = false;
}

void ShowIconFrame(HWND window, HINSTANCE instance, const char* iconName) {
    MenuState& s = State();
    // Only swaps the picture of an icon already shown; a frame that fails to load leaves the
    // current picture in place.
    if (!s.iconShown) return;
    NOTIFYICONDATAA data = IconData(window);
    data.uFlags = NIF_ICON;
    data.hIcon = LoadSmallIcon(instance, iconName);
    if (data.hIcon == nullptr) return;
    s.notify(NIM_MODIFY, &data);
    DestroyIcon(data.hIcon);
}

bool IconShown() { return State().iconShown; }

// Passing null restores Shell_NotifyIconA.
void SetShellNotify(ShellNotifyFn notify) { State().notify = notify != nullptr ? notify : Shell_NotifyIconA; }

}  // namespace agent::tray
