// The tray menu built in-process from prepared sources and walked item by item, and the
// tray icon's shell calls through a recorder.
#include "tray_menu.h"

#include "agent_ids.h"
#include "hot_keys.h"
#include "links/links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace agent;
using namespace agent::tray;

namespace {

// A separator is stored as this mark OR'ed with its id, so a plain command id never equals a
// separator. This also lets the separator carrying kMessengerSeparator be named in the expected
// lists.
constexpr UINT kSeparator = 0xFFFF0000;  // marks a separator in the id lists below

// One menu item as read back from Windows.
struct Item {
    UINT id = 0;
    std::string text;
    UINT state = 0;
    HMENU submenu = nullptr;
    HBITMAP bitmap = nullptr;
    bool separator = false;
};

// Reads each item by position, on this level only; submenus are walked by calling it again on
// Item::submenu.
std::vector<Item> Items(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[512] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STATE | MIIM_BITMAP | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        Item item;
        item.id = info.wID;
        item.text = text;
        item.state = info.fState;
        item.submenu = info.hSubMenu;
        item.bitmap = info.hbmpItem;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        items.push_back(item);
    }
    return items;
}

std::vector<UINT> Ids(HMENU menu) {
    std::vector<UINT> ids;
    for (const Item& item : Items(menu)) ids.push_back(item.separator ? kSeparator | item.id : item.id);
    return ids;
}

// Searches one level only and skips separators, whose ids could clash with commands. A missing id
// is recorded as a non-fatal failure and yields an empty Item with no submenu.
Item ItemWithId(HMENU menu, UINT id) {
    for (const Item& item : Items(menu)) {
        if (item.id == id && !item.separator) return item;
    }
    ADD_FAILURE() << "no item " << id;
    return {};
}

bool Grayed(const Item& item) { return (item.state & MFS_GRAYED) != 0; }

// In the menu texts checked below, date modes 1, 2, 3 and 6 read "Daily", "Weekly", "Monthly" and
// "At Startup".
AgentTaskEntry Task(const char* name, int32_t kind, uint8_t dateMode = 1, bool enabled = true) {
    AgentTaskEntry task;
    task.Name = name;
    task.Kind = kind;
    task.DateMode = dateMode;
    task.Enabled = enabled;
    return task;
}

// strncpy stops one byte short of each array's end; modifiers and key become the item's hot key.
rec::TrayItemRecord UserRecord(const char* caption, const std::string& path, uint8_t modifiers = 0, uint8_t key = 0) {
    rec::TrayItemRecord record;
    std::strncpy(record.Caption, caption, sizeof record.Caption - 1);
    std::strncpy(record.Path, path.c_str(), sizeof record.Path - 1);
    record.Modifiers = modifiers;
    record.Key = key;
    return record;
}

// The test program itself serves as a user item that gets a picture.
std::string ThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string BinFolder() {
    std::string path = ThisProgram();
    return path.substr(0, path.find_last_of('\\') + 1);
}

// Whether another window could take this combination now (then nobody holds it).
bool CombinationFree(UINT modifiers, UINT key) {
    // 0xBFFF is the top of the id range an application may use. With no window, the key belongs to
    // this thread and is given back at once.
    if (!RegisterHotKey(nullptr, 0xBFFF, modifiers, key)) return false;
    UnregisterHotKey(nullptr, 0xBFFF);
    return true;
}

// SetUp switches on every option the menu tests rely on. TearDown frees the menu, its bitmaps and
// the user items' keys before destroying the window they belong to.
class TrayMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A plain STATIC window is enough as the owner given to the menu code and the hot keys.
        window_ = CreateWindowExA(0, "STATIC", "tray test", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        sources_.instance = GetModuleHandleA(nullptr);
        sources_.window = window_;
        // With these bytes at 1 the first test sees each key text. The second range switches the
        // groups, which the second test turns off by setting it to 0.
        for (std::size_t offset = 756; offset <= 768; ++offset) sources_.options.SetByte(offset, 1);
        for (std::size_t offset = 776; offset <= 785; ++offset) sources_.options.SetByte(offset, 1);
        // 608 holds the task limit that decides whether Add new task is offered.
        sources_.options.SetInt(608, 50);
        sources_.perfomance = true;
        sources_.cleanerAvailable = true;
        sources_.messengerAvailable = true;
        sources_.lockAvailable = true;
    }
    void TearDown() override {
        DestroyMenu();
        FreeMenuBitmaps();
        ForgetUserItems(window_);
        DestroyWindow(window_);
    }
    // BuildMenu keeps one menu, which Menu() returns, so the previous menu and its bitmaps are
    // freed first.
    HMENU Build() {
        DestroyMenu();
        FreeMenuBitmaps();
        BuildMenu(sources_);
        return Menu();
    }

    HWND window_ = nullptr;
    MenuSources sources_;
};

// One task, one phrase and one user item, so that each group shows its items.
TEST_F(TrayMenuTest, EveryGroupOnGivesTheFullMenuInOrder) {
    sources_.tasks = {Task("a", 1)};
    sources_.phrases = std::vector<std::string>{"bob Hello"};
    sources_.userItems = {UserRecord("Notes", "C:\\notes.txt")};
    HMENU menu = Build();
    // The messenger's separator has an id of its own and is listed with the kSeparator mark; the
    // other separators carry id 0.
    const std::vector<UINT> expected = {
        item::kTitle, kSeparator, ids::kReport, ids::kMessageViewer, item::kExecuteTask, item::kAddTask,
        ids::kRemind, kSeparator | item::kMessengerSeparator, ids::kShowMessenger, item::kPhrases,
        item::kUsersOnline, kSeparator, ids::kChooseWallpaper, ids::kTools, ids::kCleaner, ids::kTogglePerfomance,
        item::kPlugIn, kSeparator, ids::kUserItemFirst, kSeparator, ids::kMainProgram, ids::kMainOptions, ids::kHelp,
        kSeparator, ids::kQuit};
    EXPECT_EQ(Ids(menu), expected);

    struct Text { UINT id; const char* text; };
    // Each of the agent's own items begins with a space, and a hot key follows a tab.
    const Text texts[] = {
        {item::kTitle, "Bellomiron Agent 1.60.001"},
        {ids::kReport, " Reports"},
        {ids::kMessageViewer, " Message viewer"},
        {item::kExecuteTask, " Execute task"},
        {item::kAddTask, " Add new task"},
        {ids::kRemind, " Remind...\tCtrl+Alt+R"},
        {ids::kShowMessenger, " Open Fernwhit\tCtrl+Alt+W"},
        {item::kPhrases, " Send Fernwhit phrase"},
        {item::kUsersOnline, " User(s) in online"},
        {ids::kChooseWallpaper, " Change Wallpaper\tCtrl+Alt+Y"},
        {ids::kTools, " Turn Off Tools"},
        {ids::kCleaner, " System Clean / Search files\tCtrl+Alt+X"},
        {ids::kTogglePerfomance, " Disable performance"},
        {item::kPlugIn, " Plug-ins"},
        {ids::kUserItemFirst, " Notes"},
        {ids::kMainProgram, " Open Bellomiron\tCtrl+Alt+Z"},
        {ids::kMainOptions, " Options"},
        {ids::kHelp, " Help"},
        {ids::kQuit, " Exit"},
    };
    for (const Text& t : texts) EXPECT_EQ(ItemWithId(menu, t.id).text, t.text) << t.id;

    // Popups keep their ids; every item of the agent's own shows a bitmap.
    for (UINT popup : {UINT(ids::kReport), item::kExecuteTask, item::kAddTask, item::kPhrases, item::kUsersOnline,
                       UINT(ids::kTools)})
        EXPECT_NE(ItemWithId(menu, popup).submenu, nullptr) << popup;
    // The user item is left out because its picture depends on the file it names.
    for (const Item& item : Items(menu)) {
        if (!item.separator && item.id != ids::kUserItemFirst) EXPECT_NE(item.bitmap, nullptr) << item.id;
    }
    EXPECT_TRUE((ItemWithId(menu, item::kTitle).state & MFS_DISABLED) != 0);
    EXPECT_FALSE(Grayed(ItemWithId(menu, ids::kQuit)));

    // The uptime text depends on the running system, so only its start is checked.
    const std::vector<Item> reports = Items(ItemWithId(menu, ids::kReport).submenu);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].id, item::kUptime);
    EXPECT_EQ(reports[0].text.rfind("OS works ", 0), 0u) << reports[0].text;
    EXPECT_TRUE(reports[1].separator);
    EXPECT_EQ(reports[2].id, static_cast<UINT>(ids::kOpenReports));
    EXPECT_EQ(reports[2].text, " Open reports\tCtrl+Alt+V");
}

// With the groups off and offset 526 set, only the title, the two task items, tools, performance
// and Exit remain, and Exit is grayed.
TEST_F(TrayMenuTest, GroupsOffAndNoMessengerLeaveTheFixedItems) {
    for (std::size_t offset = 776; offset <= 785; ++offset) sources_.options.SetByte(offset, 0);
    sources_.options.SetByte(526, 1);  // closing the agent forbidden
    // With perfomance false, the item reads " Enable performance".
    sources_.perfomance = false;
    const std::vector<UINT> expected = {item::kTitle, kSeparator, item::kExecuteTask, item::kAddTask, kSeparator,
                                        ids::kTools, ids::kTogglePerfomance, kSeparator, ids::kQuit};
    HMENU menu = Build();
    EXPECT_EQ(Ids(menu), expected);
    EXPECT_EQ(ItemWithId(menu, ids::kTogglePerfomance).text, " Enable performance");
    EXPECT_TRUE(Grayed(ItemWithId(menu, ids::kQuit)));

    // Groups on, but neither the messenger nor the cleaner library is there.
    for (std::size_t offset = 776; offset <= 785; ++offset) sources_.options.SetByte(offset, 1);
    sources_.messengerAvailable = false;
    sources_.cleanerAvailable = false;
    menu = Build();
    for (UINT absent : {UINT(ids::kShowMessenger), item::kPhrases, item::kUsersOnline, UINT(ids::kCleaner)}) {
        for (UINT id : Ids(menu)) EXPECT_NE(id, absent);
    }
    for (UINT id : Ids(menu)) EXPECT_NE(id, kSeparator | item::kMessengerSeparator);
}

// Modifiers 3 are MOD_ALT | MOD_CONTROL, so the key shows as "Ctrl+Alt+K" after the task's state.
TEST_F(TrayMenuTest, KeyTextsFollowTheirOptionsAndTheAllKeysSwitch) {
    sources_.tasks = {Task("k", 1)};
    sources_.tasks[0].HotKeyModifiers = 3;
    sources_.tasks[0].HotKeyKey = 'K';
    // Only the Open reports item loses its key text; the messenger item keeps its own.
    sources_.options.SetByte(756, 0);  // V off
    HMENU menu = Build();
    EXPECT_EQ(Items(ItemWithId(menu, ids::kReport).submenu)[2].text, " Open reports");
    EXPECT_EQ(ItemWithId(menu, ids::kShowMessenger).text, " Open Fernwhit\tCtrl+Alt+W");
    EXPECT_EQ(Items(ItemWithId(menu, item::kExecuteTask).submenu)[0].text,
              "Message - k\tEnabled,Daily, HotKey - Ctrl+Alt+K");

    // Offset 550 removes every key text, including those in the task texts and the tools submenu.
    sources_.options.SetByte(550, 1);  // every hot key off
    menu = Build();
    const auto noKeyIn = [](HMENU m) {
        for (const Item& item : Items(m)) {
            EXPECT_EQ(item.text.find("Ctrl+"), std::string::npos) << item.text;
            EXPECT_EQ(item.text.find("HotKey"), std::string::npos) << item.text;
        }
    };
    noKeyIn(menu);
    noKeyIn(ItemWithId(menu, item::kExecuteTask).submenu);
    noKeyIn(ItemWithId(menu, ids::kTools).submenu);
}

// Items are grouped by kind, here 1, 5, 6 and 8, keeping list order within a kind. Each id is
// kRunTaskFirst plus the task's index in sources_.tasks, so "first", at index 1, is shown first
// with base + 1.
TEST_F(TrayMenuTest, TasksAreGroupedByKindWithAlarmsGrayed) {
    sources_.tasks = {Task("load", 5, 6), Task("first", 1), Task("ring", 6, 2), Task("second", 1, 7, false),
                      Task("finder", 8, 3, false)};
    HMENU menu = Build();
    const std::vector<Item> tasks = Items(ItemWithId(menu, item::kExecuteTask).submenu);
    ASSERT_EQ(tasks.size(), 5u);
    const UINT base = ids::kRunTaskFirst;
    EXPECT_EQ(tasks[0].id, base + 1);
    EXPECT_EQ(tasks[0].text, "Message - first\tEnabled,Daily");
    EXPECT_EQ(tasks[1].id, base + 3);
    // The disabled task with date mode 7 reads "No auto start", while the disabled finder with
    // date mode 3 reads "Disabled,Monthly".
    EXPECT_EQ(tasks[1].text, "Message - second\tNo auto start");
    EXPECT_EQ(tasks[2].id, base + 0);
    EXPECT_EQ(tasks[2].text, "Load any file - load\tEnabled,At Startup");
    EXPECT_EQ(tasks[3].id, base + 2);
    EXPECT_EQ(tasks[3].text, "Alarm clock - ring\tEnabled,Weekly");
    // Only the alarm is grayed.
    EXPECT_TRUE(Grayed(tasks[3]));
    EXPECT_EQ(tasks[4].text, "Find process - finder\tDisabled,Monthly");
    for (const Item& t : tasks) EXPECT_NE(t.bitmap, nullptr);
    for (int i : {0, 1, 2, 4}) EXPECT_FALSE(Grayed(tasks[i]));

    // With no tasks, Execute task is grayed and has no submenu.
    sources_.tasks.clear();
    menu = Build();
    const Item execute = ItemWithId(menu, item::kExecuteTask);
    EXPECT_TRUE(Grayed(execute));
    EXPECT_EQ(execute.submenu, nullptr);
}

// 460 tasks under a limit of 500 are more than kMaxTaskItems. The rest get no item, and the last
// id stays below the first tools command, so task ids do not run into the tools' ids.
TEST_F(TrayMenuTest, TasksPastTheCommandRangeGetNoItem) {
    for (int i = 0; i < 460; ++i) sources_.tasks.push_back(Task(("t" + std::to_string(i)).c_str(), 1));
    sources_.options.SetInt(608, 500);
    HMENU menu = Build();
    const std::vector<Item> tasks = Items(ItemWithId(menu, item::kExecuteTask).submenu);
    ASSERT_EQ(tasks.size(), kMaxTaskItems);
    EXPECT_EQ(tasks.back().id, UINT(ids::kRunTaskFirst + kMaxTaskItems - 1));
    EXPECT_LT(tasks.back().id, UINT(ids::kToolsStandBy));
}

// 49 tasks under a limit of 50 still offer the seven kinds, at consecutive ids from kAddTaskFirst.
// The 50th task grays the item and drops its submenu.
TEST_F(TrayMenuTest, AddNewTaskIsGrayedAtTheTaskLimit) {
    sources_.options.SetInt(608, 50);  // the smallest limit the options offer
    for (int i = 0; i < 49; ++i) sources_.tasks.push_back(Task(("t" + std::to_string(i)).c_str(), 1));
    HMENU menu = Build();
    const std::vector<Item> kinds = Items(ItemWithId(menu, item::kAddTask).submenu);
    const char* names[] = {"Message", "Backup copies", "Dunvesta", "Turn off computer", "Load any file",
                           "Alarm clock", "Change wallpaper"};
    ASSERT_EQ(kinds.size(), 7u);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].id, ids::kAddTaskFirst + i);
        EXPECT_EQ(kinds[i].text, names[i]);
    }

    sources_.tasks.push_back(Task("last", 2));
    menu = Build();
    const Item add = ItemWithId(menu, item::kAddTask);
    EXPECT_TRUE(Grayed(add));
    EXPECT_EQ(add.submenu, nullptr);
}

TEST_F(TrayMenuTest, ToolsItemsTheirKeysTheLockGateAndTheCountdownText) {
    // With this byte off, Screen Saver alone shows no key text.
    sources_.options.SetByte(767, 0);  // F off
    // Without the lock, its item stays in the menu but is grayed.
    sources_.lockAvailable = false;
    HMENU menu = Build();
    const std::vector<Item> tools = Items(ItemWithId(menu, ids::kTools).submenu);
    struct Expect { UINT id; const char* text; };
    const Expect expected[] = {
        {510, "Stand by computer\tCtrl+Alt+A"}, {511, "Shut Down computer\tCtrl+Alt+C"},
        {512, "Restart computer\tCtrl+Alt+B"},  {513, "Log Off\tCtrl+Alt+D"},
        {514, "Turn Off Monitor\tCtrl+Alt+E"},  {515, "Screen Saver"},
        {516, "Lock Computer\tCtrl+Alt+G"},
    };
    ASSERT_EQ(tools.size(), 7u);
    for (std::size_t i = 0; i < tools.size(); ++i) {
        EXPECT_EQ(tools[i].id, expected[i].id);
        EXPECT_EQ(tools[i].text, expected[i].text);
        EXPECT_EQ(Grayed(tools[i]), expected[i].id == 516u);
    }
    sources_.lockAvailable = true;
    menu = Build();
    EXPECT_FALSE(Grayed(ItemWithId(ItemWithId(menu, ids::kTools).submenu, 516)));

    // A deferred shut-down shows in the tools item; the submenu stays attached.
    TurnOffCountdown countdown;
    countdown.Active = true;
    countdown.MinutesLeft = 5;
    countdown.Action = 1;
    // MinutesLeft 5 and Action 1 add "(In 5 min: ShutDown)" after the item's own text.
    EXPECT_TRUE(SetItemText(ids::kTools, ToolsItemText(countdown)));
    EXPECT_EQ(ItemWithId(menu, ids::kTools).text, " Turn Off Tools (In 5 min: ShutDown)");
    EXPECT_NE(ItemWithId(menu, ids::kTools).submenu, nullptr);
    // A rebuild during the deferral keeps the text.
    sources_.turnOff = countdown;
    menu = Build();
    EXPECT_EQ(ItemWithId(menu, ids::kTools).text, " Turn Off Tools (In 5 min: ShutDown)");
}

// remindersLeft 2 adds " - Total (2)" before the key text, and RemindItemText with 0 gives the
// plain text back.
TEST_F(TrayMenuTest, RemindAndUptimeTexts) {
    sources_.remindersLeft = 2;
    HMENU menu = Build();
    EXPECT_EQ(ItemWithId(menu, ids::kRemind).text, " Remind... - Total (2)\tCtrl+Alt+R");
    EXPECT_TRUE(SetItemText(ids::kRemind, RemindItemText(sources_.options, 0)));
    EXPECT_EQ(ItemWithId(menu, ids::kRemind).text, " Remind...\tCtrl+Alt+R");
    // SetItemText also reaches an item inside a submenu, here the uptime in the reports submenu,
    // which stays disabled.
    EXPECT_TRUE(SetItemText(item::kUptime, "OS works 1 Days, 01:01:01 h/m/s"));
    const Item uptime = Items(ItemWithId(menu, ids::kReport).submenu)[0];
    EXPECT_EQ(uptime.text, "OS works 1 Days, 01:01:01 h/m/s");
    EXPECT_TRUE((uptime.state & MFS_DISABLED) != 0);
}

// A phrase's first space splits the recipient from the text, and the two are joined with a tab. A
// phrase with no space is shown whole, and ids follow kPhraseFirst by position.
TEST_F(TrayMenuTest, PhrasesBecomeItemsOrLeaveTheItemGrayed) {
    sources_.phrases = std::vector<std::string>{"bob Good morning", "all Lunch at noon", "lonely"};
    HMENU menu = Build();
    const std::vector<Item> phrases = Items(ItemWithId(menu, item::kPhrases).submenu);
    ASSERT_EQ(phrases.size(), 3u);
    EXPECT_EQ(phrases[0].id, UINT(ids::kPhraseFirst));
    EXPECT_EQ(phrases[0].text, "bob\tGood morning");
    EXPECT_EQ(phrases[1].text, "all\tLunch at noon");
    EXPECT_EQ(phrases[2].id, UINT(ids::kPhraseFirst + 2));
    EXPECT_EQ(phrases[2].text, "lonely");
    // The window procedure reads a chosen phrase by its command from the whole menu.
    char chosen[64] = {};
    // MF_BYCOMMAND searches submenus too, so the top menu finds the phrase.
    GetMenuStringA(menu, ids::kPhraseFirst + 1, chosen, sizeof chosen, MF_BYCOMMAND);
    EXPECT_STREQ(chosen, "all\tLunch at noon");

    // No list, an empty list and a list holding only "ab" each leave the item grayed, with its
    // plain text and no submenu.
    const std::optional<std::vector<std::string>> cases[] = {
        std::nullopt, std::vector<std::string>{}, std::vector<std::string>{"ab"}};
    for (const auto& list : cases) {
        sources_.phrases = list;
        menu = Build();
        const Item item = ItemWithId(menu, item::kPhrases);
        EXPECT_TRUE(Grayed(item));
        EXPECT_EQ(item.submenu, nullptr);
        EXPECT_EQ(item.text, " Send Fernwhit phrase");
    }
}

TEST_F(TrayMenuTest, UsersOnlineFromTheMessengersBlock) {
    HMENU menu = Build();  // no block: the item keeps its text and has no names
    EXPECT_EQ(ItemWithId(menu, item::kUsersOnline).text, " User(s) in online");
    EXPECT_TRUE(Items(ItemWithId(menu, item::kUsersOnline).submenu).empty());

    // A mapping backed by the paging file, under the name the menu code opens; it lasts while this
    // handle is open.
    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(links::UsersOnlineBlock), links::kUsersOnlineBlockName);
    ASSERT_NE(block, nullptr);
    auto* users = static_cast<links::UsersOnlineBlock*>(MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(users, nullptr);
    // Names are separated by CR. The 0x01 byte in the second name is dropped from its text and
    // leaves that item disabled.
    std::memcpy(users->names, "ann\rb\x01ob\r", 9);
    users->count = 2;
    // Rebuilds the names in the menu already built, so the same item is read again.
    BuildUsersOnlineMenu();
    EXPECT_EQ(ItemWithId(menu, item::kUsersOnline).text, " 2 User(s) in online");
    std::vector<Item> names = Items(ItemWithId(menu, item::kUsersOnline).submenu);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].id, item::kUserOnlineFirst);
    EXPECT_EQ(names[0].text, " ann");
    EXPECT_EQ(names[1].text, " bob");
    EXPECT_TRUE((names[1].state & MFS_DISABLED) != 0);
    EXPECT_NE(names[1].bitmap, nullptr);

    // With count at 0 the submenu empties, even though the names are still in the block.
    users->count = 0;
    BuildUsersOnlineMenu();
    EXPECT_EQ(ItemWithId(menu, item::kUsersOnline).text, " 0 User(s) in online");
    EXPECT_TRUE(Items(ItemWithId(menu, item::kUsersOnline).submenu).empty());
    UnmapViewOfFile(users);
    CloseHandle(block);
}

TEST_F(TrayMenuTest, UserItemsTheirPicturesAndHotKeys) {
    const std::string oneIcon = BinFolder() + "doubles\\one_icon.exe";
    ASSERT_NE(GetFileAttributesA(oneIcon.c_str()), INVALID_FILE_ATTRIBUTES);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string notes = std::string(temp) + "tray_menu_test_notes.txt";
    HANDLE file = CreateFileA(notes.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // Modifiers 3 show as Ctrl+Alt, and 6, MOD_CONTROL | MOD_SHIFT, show as Ctrl+Shift; the first
    // item has no key.
    sources_.userItems = {UserRecord("One", oneIcon), UserRecord("Many", ThisProgram(), 3, 'Q'),
                          UserRecord("Text", notes, 6, 'J')};
    HMENU menu = Build();
    const Item one = ItemWithId(menu, ids::kUserItemFirst);
    const Item many = ItemWithId(menu, ids::kUserItemFirst + 1);
    const Item text = ItemWithId(menu, ids::kUserItemFirst + 2);
    EXPECT_EQ(one.text, " One");
    EXPECT_EQ(one.bitmap, nullptr);  // an exe with a single icon gets no picture
    EXPECT_EQ(many.text, " Many\tCtrl+Alt+Q");
    EXPECT_NE(many.bitmap, nullptr);
    EXPECT_EQ(text.text, " Text\tCtrl+Shift+J");
    EXPECT_NE(text.bitmap, nullptr);  // the icon its type is shown with

    ASSERT_EQ(UserItems().size(), 3u);
    EXPECT_EQ(UserItems()[0].hotKey, 0);
    // The second item's key is known by a global atom named with the prefix and "tray2"; the first
    // item has no key, so its hotKey is 0.
    EXPECT_EQ(UserItems()[1].hotKey, GlobalFindAtomA((std::string(hotkeys::kAtomPrefix) + "tray2").c_str()));
    // The combinations are taken now, so no one else can register them.
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_ALT, 'Q'));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_SHIFT, 'J'));

    // The next build gives the keys back first; with every key off none is taken again.
    sources_.options.SetByte(550, 1);
    // The rebuild gives the keys back before taking any. With offset 550 set none is taken, and
    // the text loses its key.
    menu = Build();
    EXPECT_EQ(ItemWithId(menu, ids::kUserItemFirst + 1).text, " Many");
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, 'Q'));
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_SHIFT, 'J'));
    EXPECT_EQ(UserItems()[1].hotKey, 0);
    DeleteFileA(notes.c_str());
}

TEST_F(TrayMenuTest, AUserItemKeyHeldElsewhereKeepsItsItemAndText) {
    // Another registration holds Ctrl+Alt+Q first, so the item still shows the key text but
    // records no key.
    ASSERT_TRUE(RegisterHotKey(nullptr, 0xBFFE, MOD_CONTROL | MOD_ALT, 'Q'));
    sources_.userItems = {UserRecord("Busy", "C:\\busy.txt", 3, 'Q')};
    HMENU menu = Build();
    EXPECT_EQ(ItemWithId(menu, ids::kUserItemFirst).text, " Busy\tCtrl+Alt+Q");
    ASSERT_EQ(UserItems().size(), 1u);
    EXPECT_EQ(UserItems()[0].hotKey, 0);
    UnregisterHotKey(nullptr, 0xBFFE);
}

TEST_F(TrayMenuTest, OnlyFiftyUserItemsReachTheirCommands) {
    // 52 records. The highest id in the user and phrase range is kUserItemLast, so the extra
    // records get no command and do not spill into phrase ids, and UserItems keeps only
    // kMaxUserItems.
    for (int i = 0; i < 52; ++i) sources_.userItems.push_back(UserRecord("u", "C:\\u.txt"));
    HMENU menu = Build();
    UINT highest = 0;
    for (UINT id : Ids(menu)) {
        if (id >= UINT(ids::kUserItemFirst) && id <= UINT(ids::kPhraseLast)) highest = std::max(highest, id);
    }
    EXPECT_EQ(highest, UINT(ids::kUserItemLast));
    EXPECT_EQ(UserItems().size(), kMaxUserItems);
}

// The shell calls of the icon, recorded.
struct NotifyCall {
    // The message and a copy of the data passed with it.
    DWORD message;
    NOTIFYICONDATAA data;
};
// Globals, because the recorder is a plain function pointer; g_answer is what each recorded call
// returns.
std::vector<NotifyCall> g_calls;
BOOL g_answer = TRUE;

BOOL WINAPI RecordNotify(DWORD message, PNOTIFYICONDATAA data) {
    NotifyCall call{message, {}};
    // Copies no more than the caller's cbSize, so a smaller structure is not read past its end.
    std::memcpy(&call.data, data, std::min<std::size_t>(data->cbSize, sizeof call.data));
    g_calls.push_back(call);
    return g_answer;
}

// Sends the icon's shell calls to RecordNotify. TearDown removes the icon before calling
// SetShellNotify(nullptr), so that deletion is recorded too.
class TrayIconTest : public TrayMenuTest {
protected:
    void SetUp() override {
        TrayMenuTest::SetUp();
        g_calls.clear();
        g_answer = TRUE;
        SetShellNotify(RecordNotify);
    }
    void TearDown() override {
        RemoveIcon(window_);
        SetShellNotify(nullptr);
        TrayMenuTest::TearDown();
    }
};

// The first update adds the icon with cbSize 88, icon id 1 and callback message 0x0401, one above
// WM_USER. Later updates modify it, and the frame call sends only a new icon. After the removal,
// neither RemoveIcon nor ShowIconFrame makes a call.
TEST_F(TrayIconTest, AddedOnceThenModifiedByStateAndFramesThenRemoved) {
    UpdateIcon(window_, sources_.instance, sources_.options, true);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].message, DWORD(NIM_ADD));
    const NOTIFYICONDATAA& added = g_calls[0].data;
    EXPECT_EQ(added.cbSize, 88u);
    EXPECT_EQ(added.hWnd, window_);
    EXPECT_EQ(added.uID, 1u);
    EXPECT_EQ(added.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(added.uCallbackMessage, 0x0401u);
    EXPECT_NE(added.hIcon, nullptr);
    EXPECT_STREQ(added.szTip, "Bellomiron Viewing Of Tasks enabled");
    EXPECT_TRUE(IconShown());

    // The last argument picks the tip, enabled or disabled.
    UpdateIcon(window_, sources_.instance, sources_.options, false);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].message, DWORD(NIM_MODIFY));
    EXPECT_STREQ(g_calls[1].data.szTip, "Bellomiron Viewing Of Tasks disabled");

    ShowIconFrame(window_, sources_.instance, "QV93");
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[2].message, DWORD(NIM_MODIFY));
    EXPECT_EQ(g_calls[2].data.uFlags, UINT(NIF_ICON));
    EXPECT_NE(g_calls[2].data.hIcon, nullptr);

    RemoveIcon(window_);
    ASSERT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(g_calls[3].message, DWORD(NIM_DELETE));
    EXPECT_EQ(g_calls[3].data.uID, 1u);
    RemoveIcon(window_);
    ShowIconFrame(window_, sources_.instance, "QV1");
    EXPECT_EQ(g_calls.size(), 4u);  // nothing to remove or animate any more
}

// Offset 525 hides the icon: the shown icon is deleted, and a further update makes no call. A
// failed add leaves IconShown false, so the next update tries NIM_ADD again.
TEST_F(TrayIconTest, TheHideOptionRemovesTheIconAndAFailedAddIsTriedAgain) {
    UpdateIcon(window_, sources_.instance, sources_.options, true);
    sources_.options.SetByte(525, 1);
    UpdateIcon(window_, sources_.instance, sources_.options, true);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].message, DWORD(NIM_DELETE));
    UpdateIcon(window_, sources_.instance, sources_.options, true);
    EXPECT_EQ(g_calls.size(), 2u);

    sources_.options.SetByte(525, 0);
    g_answer = FALSE;  // no notification area yet
    UpdateIcon(window_, sources_.instance, sources_.options, true);
    EXPECT_FALSE(IconShown());
    g_answer = TRUE;
    UpdateIcon(window_, sources_.instance, sources_.options, true);
    EXPECT_EQ(g_calls.back().message, DWORD(NIM_ADD));
    EXPECT_TRUE(IconShown());
}

// Built on TrayMenuTest rather than TrayIconTest, so the calls go to the real shell.
TEST_F(TrayMenuTest, TheShellTakesTheIconForReal) {
    UpdateIcon(window_, sources_.instance, sources_.options, true);
    EXPECT_TRUE(IconShown());
    UpdateIcon(window_, sources_.instance, sources_.options, false);
    ShowIconFrame(window_, sources_.instance, "QVTURN");
    RemoveIcon(window_);
    EXPECT_FALSE(IconShown());
}

}  // namespace
