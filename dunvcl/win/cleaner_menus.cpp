// The cleaner window's menus, pop-up menu and accelerators.
#include "win/cleaner_window.h"

#include "win/cleaner_texts.h"

#include <commctrl.h>

namespace dunvcl {
namespace {

// Each row gives a command id, the caption InitMenuPopup writes back every time the item's menu
// opens, and whether the command removes or moves result rows. Commands absent from this table,
// such as the Backup items and Find duplicates, keep the state they were built with.
struct FixedItem {
    int id;
    const char* text;
    bool destructive;
};

// Action items get these texts whenever their menu opens.
const FixedItem kFixedItems[] = {
    {kCmdOpen, "Open file\tCtrl+Enter", false},      {kCmdPopupOpen, "Open file\tCtrl+Enter", false},
    {kCmdOpenWith, "Open with...", false},            {kCmdPopupOpenWith, "Open with...", false},
    {kCmdEdit, "Edit\tF4", false},                    {kCmdPopupEdit, "Edit\tF4", false},
    {kCmdExplore, "Explore file\tCtrl+E", false},     {kCmdPopupExplore, "Explore file\tCtrl+E", false},
    {kCmdProperties, "Properties\tAlt+Enter", false}, {kCmdPopupProperties, "Properties\tAlt+Enter", false},
    {kCmdDeleteFromDisk, "From Disk", true},          {kCmdDeleteToBin, "To Recycle Bin", true},
    {kCmdDeleteFromList, "From list\tCtrl+Del", true}, {kCmdMoveToFolder, "Specified folder\tAlt+M", true},
    {kCmdMoveToTemp, "Temp folder\tAlt+T", true},      {kCmdCopyToFolder, "Specified folder\tAlt+C", false},
    {kCmdCopyToTemp, "Temp folder", false},
};

// For example, WithKey(1031, "Enter") gives the local text of message 1031, a tab, then "Enter".
// The tab makes Windows right-align the key name in the menu.
std::string WithKey(int number, const char* key) {
    std::string text = LocalText(number);
    if (key != nullptr) text += std::string("\t") + key;
    return text;
}

// grey builds the item disabled. This state persists only for commands that InitMenuPopup does not
// rewrite.
void Add(HMENU menu, int id, int number, const char* key = nullptr, bool grey = false) {
    AppendMenuA(menu, MF_STRING | (grey ? MF_GRAYED : 0), id, WithKey(number, key).c_str());
}

void Separator(HMENU menu) { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }

// The item's id is the sub-menu handle. Once attached, the sub-menu is destroyed along with its
// parent.
void AddSub(HMENU menu, HMENU sub, int number) {
    AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), LocalText(number).c_str());
}

// The three sub-menus "Delete", "Copy" and "Move".
void AddActionSubMenus(HMENU menu) {
    // This runs once for the Action menu and once for the pop-up, so each menu gets its own three
    // sub-menus but the same command ids. Copy and Move reuse message numbers 1045 to 1047 for
    // their items; only the ids differ.
    HMENU del = CreatePopupMenu();
    Add(del, kCmdDeleteFromDisk, 1042);
    Add(del, kCmdDeleteToBin, 1043);
    Add(del, kCmdDeleteFromList, 1044, "Ctrl+Del");
    AddSub(menu, del, 1033);
    HMENU copy = CreatePopupMenu();
    Add(copy, kCmdCopyToFolder, 1045, "Alt+C");
    Add(copy, kCmdCopyToBackup, 1046, nullptr, true);
    Add(copy, kCmdCopyToTemp, 1047);
    AddSub(menu, copy, 1034);
    HMENU move = CreatePopupMenu();
    Add(move, kCmdMoveToFolder, 1045, "Alt+M");
    Add(move, kCmdMoveToBackup, 1046, "Alt+B", true);
    Add(move, kCmdMoveToTemp, 1047, "Alt+T");
    AddSub(menu, move, 1035);
}

}  // namespace

// Returns the menu bar, which the window owns. The Action menu is kept in s.actionMenu, and the
// right-click pop-up in s.popup. The pop-up is attached to nothing, so DestroyCleaner destroys it
// separately.
HMENU BuildMenus(CleanerState& s) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    Add(file, kCmdOpenFolder, 1018, "Ctrl+O");
    Separator(file);
    Add(file, kCmdExit, 1019);
    AddSub(bar, file, 1012);

    HMENU mode = CreatePopupMenu();
    Add(mode, kCmdModeClean, 1002, "Ctrl+F1");
    Add(mode, kCmdModeSearch, 1003, "Ctrl+F2");
    Add(mode, kCmdFindDuplicates, 1020, "Ctrl+F3", true);
    AddSub(bar, mode, 1013);

    HMENU view = CreatePopupMenu();
    Add(view, kCmdSelectAll, 1021, "Ctrl+A");
    Add(view, kCmdSelectColumns, 1022, nullptr, true);
    Separator(view);
    Add(view, kCmdViewFile, 1023, "F3", true);
    Add(view, kCmdEdit, 1024, "F4");
    Add(view, kCmdOpen, 1025, "Ctrl+Enter");
    Add(view, kCmdOpenWith, 1026);
    Add(view, kCmdExplore, 1027, "Ctrl+E");
    Add(view, kCmdProperties, 1028, "Alt+Enter");
    Separator(view);
    Add(view, kCmdShowOptions, 1029, "F10");
    AddSub(bar, view, 1014);

    HMENU action = CreatePopupMenu();
    Add(action, kCmdBackground, 1030, "F12");
    Separator(action);
    Add(action, kCmdStart, 1031, "Enter");
    Add(action, kCmdStop, 1032, "Esc");
    Separator(action);
    AddActionSubMenus(action);
    AddSub(bar, action, 1015);
    // Kept so the end-of-search handler can rename the Start item by command id.
    s.actionMenu = action;

    HMENU explore = CreatePopupMenu();
    Add(explore, kCmdExploreTemp, 1036, "Ctrl+T");
    Add(explore, kCmdExploreProgramFiles, 1037, "Ctrl+P");
    Add(explore, kCmdExploreDocuments, 1039);
    AddSub(bar, explore, 1016);

    HMENU help = CreatePopupMenu();
    Add(help, kCmdAbout, 1041);
    Add(help, kCmdHelp, 1017, "F1");
    // The Help item and the Help sub-menu take the same message number, 1017.
    AddSub(bar, help, 1017);

    // The pop-up has its own ids for Open, View, Edit, Select all, Explore and Properties. Its
    // Delete, Copy and Move items send the same commands as the Action menu.
    s.popup = CreatePopupMenu();
    Add(s.popup, kCmdPopupOpen, 1025, "Ctrl+Enter");
    Add(s.popup, kCmdPopupOpenWith, 1026);
    Add(s.popup, kCmdPopupView, 1023, "F3", true);
    Add(s.popup, kCmdPopupEdit, 1024, "F4");
    Separator(s.popup);
    Add(s.popup, kCmdPopupSelectAll, 1021, "Ctrl+A");
    Separator(s.popup);
    AddActionSubMenus(s.popup);
    Separator(s.popup);
    Add(s.popup, kCmdPopupExplore, 1027, "Ctrl+E");
    Add(s.popup, kCmdPopupProperties, 1028, "Alt+Enter");
    return bar;
}

// The key names written into the captions come from Add's arguments, not from this table. A
// caption can name a key that has no row here.
HACCEL BuildAccelerators() {
    constexpr BYTE kVirt = FVIRTKEY;
    ACCEL keys[] = {
        {kVirt, VK_RETURN, kCmdStart},
        {kVirt, VK_ESCAPE, kCmdStop},
        {kVirt | FCONTROL, 'O', kCmdOpenFolder},
        {kVirt | FCONTROL, VK_F1, kCmdModeClean},
        {kVirt | FCONTROL, VK_F2, kCmdModeSearch},
        {kVirt | FCONTROL, 'A', kCmdSelectAll},
        {kVirt, VK_F4, kCmdEdit},
        {kVirt, VK_F10, kCmdShowOptions},
        {kVirt, VK_F12, kCmdBackground},
        {kVirt | FCONTROL, VK_RETURN, kCmdOpen},
        {kVirt | FALT, VK_RETURN, kCmdProperties},
        {kVirt | FCONTROL, 'E', kCmdExplore},
        {kVirt | FCONTROL, VK_DELETE, kCmdDeleteFromList},
        {kVirt | FALT, 'C', kCmdCopyToFolder},
        {kVirt | FALT, 'M', kCmdMoveToFolder},
        {kVirt | FALT, 'T', kCmdMoveToTemp},
        {kVirt | FCONTROL, 'T', kCmdExploreTemp},
        {kVirt, VK_F1, kCmdHelp},
        {kVirt | FCONTROL, 'P', kCmdExploreProgramFiles},
    };
    // The count is taken from the array, so adding a row needs no other change.
    return CreateAcceleratorTableA(keys, static_cast<int>(sizeof keys / sizeof keys[0]));
}

// Any id that is not in kFixedItems, for example kCmdStart, counts as not destructive.
bool IsDestructiveCommand(int id) {
    for (const FixedItem& item : kFixedItems) {
        if (item.id == id) return item.destructive;
    }
    return false;
}

// Runs on WM_INITMENUPOPUP for each menu or sub-menu about to open. The list is flushed before the
// list view is asked how many rows are selected.
void InitMenuPopup(HMENU menu) {
    CleanerState* s = Cleaner();
    if (s == nullptr) return;
    s->list.Flush();
    const bool selection = SendMessageA(s->list.Handle(), LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    const bool busy = s->search && s->search->Busy();
    // Items are walked by position. A sub-menu entry has id 0xFFFFFFFF from GetMenuItemID and
    // matches no row. Its items are handled when that sub-menu opens and sends its own
    // WM_INITMENUPOPUP.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        for (const FixedItem& item : kFixedItems) {
            if (static_cast<UINT>(item.id) != id) continue;
            // Rows that a running search or its after-action still works on are not
            // removed or moved under it.
            const bool on = selection && !(item.destructive && busy);
            // Example: with two rows selected and a search busy, "From Disk" is greyed but "Temp
            // folder" under Copy is enabled. With no rows selected, both are greyed. The caption
            // is replaced by the table's text.
            ModifyMenuA(menu, i, MF_BYPOSITION | MF_STRING | (on ? MF_ENABLED : MF_GRAYED), id, item.text);
        }
    }
}

}  // namespace dunvcl
