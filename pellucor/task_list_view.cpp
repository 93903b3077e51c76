/*
 * Fills and reads the main window's task list: eight columns, check boxes and one coloured picture
 * per task kind. PrintAll rebuilds every row from TheApp().tasks in the order DisplayOrder gives.
 * It numbers each caption and stores the row's table index in its lParam. TaskAtRow reads that
 * index back and checks it against the caption's name, falling back to a name lookup. The
 * file-level filling flag lets OnTaskListNotify tell the check boxes PrintAll sets from the ones
 * the user clicks, which go to OnTaskCheckChanged. PrepareTaskList gives the list the columns,
 * check boxes and pictures the rest relies on.
 */
#include "task_list_view.h"

#include "app_state.h"
#include "control/control.hpp"
#include "list_texts.h"
#include "main_window.h"
#include "resource.h"
#include "task_commands.h"
#include "task_table.h"

#include <commctrl.h>

#include <vector>

namespace pell {
namespace {

// Set while the list is filled: the check boxes set then are no user's change.
bool filling = false;

// Their order matches the column numbers 0 to 7 that PrintAll fills through SetCell.
constexpr const char* kColumnCaptions[8] = {"Task name",  "Location",    "Task mode", "Periodicity",
                                            "Begin date", "Finish date", "Time",      "Last log"};

// One small picture per kind, told apart by colour.
HIMAGELIST MakeKindImages() {
    // A picture's index equals its colour's position here, 0 to 8; the index KindImage returns
    // picks one.
    static const COLORREF colours[9] = {RGB(0x30, 0x70, 0xC0), RGB(0x20, 0x90, 0x40), RGB(0xC0, 0x80, 0x20),
                                        RGB(0xB0, 0x20, 0x20), RGB(0x80, 0x80, 0x80), RGB(0x60, 0x40, 0xA0),
                                        RGB(0xD0, 0xB0, 0x10), RGB(0x20, 0xA0, 0xA0), RGB(0x50, 0x50, 0x50)};
    // 24-bit 16x16 pictures, room for all nine from the start.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 9, 0);
    HDC screen = GetDC(nullptr);
    for (COLORREF colour : colours) {
        // Each picture is a 16x16 square of window colour with a 12x12 coloured square inset by 2
        // pixels.
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, 16, 16};
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        HBRUSH brush = CreateSolidBrush(colour);
        RECT inner = {2, 2, 14, 14};
        FillRect(dc, &inner, brush);
        DeleteObject(brush);
        // The bitmap is deselected and its DC deleted before ImageList_Add copies it, so it can be
        // deleted right after.
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(images, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return images;
}

ListWords Words() {
    ListWords words;
    // The month name is looked up at each call in the language current then, so a language change
    // shows at the next fill.
    words.message = [](int32_t number) { return Text(number); };
    words.monthName = [](int month) {
        const App& app = TheApp();
        ctl::Language language{app.options.currentLanguage, app.options.languageText};
        return language.MonthName(month);
    };
    return words;
}

void SetCell(HWND list, int item, int column, const std::string& text) {
    LVITEMA cell = {};
    cell.iSubItem = column;
    // The control copies the text during the synchronous call, so a pointer into the caller's
    // string is enough.
    cell.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&cell));
}

void SetChecked(HWND list, int item, bool checked) {
    LVITEMA state = {};
    state.stateMask = LVIS_STATEIMAGEMASK;
    // State image 1 is the unchecked box, 2 the checked one.
    state.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendMessageA(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
}

std::string LocationText(const TaskTableEntry& entry) {
    // On the 9x family every task shows as All Users, whatever its location.
    if (TheApp().options.NineXFamily()) return "All Users";
    return entry.location == 1 ? "All Users" : "Current User";
}

}  // namespace

void PrepareTaskList(HWND list) {
    // The check-box style gives each item the state images that SetChecked and OnTaskListNotify
    // work with.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(MakeKindImages()));
    for (int column = 0; column < 8; ++column) {
        LVCOLUMNA info = {};
        info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        // The name column is 130 pixels wide, the other seven 90.
        info.cx = column == 0 ? 130 : 90;
        info.pszText = const_cast<char*>(kColumnCaptions[column]);
        info.iSubItem = column;
        SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&info));
    }
}

void PrintAll() {
    App& app = TheApp();
    HWND list = TaskListView();
    if (list == nullptr) return;
    // The selected row number is kept, not its task: row index 4 is selected again when at least
    // five rows are refilled.
    const int selected = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    // Set before any item exists, so the change notices caused by SetChecked and SelectTaskItem
    // are ignored; cleared only at the end.
    filling = true;
    // Drawn once when filled, not once per cell.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // displayList gets the task names in display order, one per row.
    app.displayList.clear();

    std::vector<SortRow> rows;
    for (const TaskTableEntry& entry : app.tasks)
        rows.push_back({entry.main.Kind, entry.main.StartDay, entry.main.StartMonth, entry.main.StartYear, entry.name});
    const ListWords words = Words();
    int position = 0;
    for (std::size_t index : DisplayOrder(rows, app.options.sortKey)) {
        const TaskTableEntry& entry = app.tasks[index];
        // Captions carry the 1-based position, e.g. "3. Backup"; RowTaskName passes the caption to
        // ReturnName.
        const std::string caption = std::to_string(position + 1) + ". " + entry.name;
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = position;
        item.pszText = const_cast<char*>(caption.c_str());
        item.iImage = KindImage(entry.main.Kind);
        // The table index, read back by TaskAtRow.
        item.lParam = static_cast<LPARAM>(index);
        // The row's cells and check box go to the index the control returns for it.
        const int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        SetChecked(list, at, entry.enabled);
        SetCell(list, at, 1, LocationText(entry));
        SetCell(list, at, 2, NewModeText(KindWord(entry.main.Kind), words));
        SetCell(list, at, 3, PeriodicityText(entry.main));
        SetCell(list, at, 4, BeginDateText(entry.main, words));
        SetCell(list, at, 5, FinishDateText(entry.main, words));
        SetCell(list, at, 6, TimeText(entry.main, words));
        SetCell(list, at, 7, LastLogText(entry.main, entry.lastLog));
        app.displayList.push_back(entry.name);
        ++position;
    }
    if (selected >= 0 && selected < position) SelectTaskItem(selected);
    // Redraw is switched back on and the whole list invalidated, so the rows filled while it was
    // off get painted.
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    filling = false;
}

void SelectTaskItem(int index) {
    HWND list = TaskListView();
    LVITEMA state = {};
    // Both selected and focused, so the row is the current one for the keyboard too.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
}

namespace {

int SelectedRow() {
    return static_cast<int>(
        SendMessageA(TaskListView(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string RowTaskName(int row) {
    // The control cuts a longer caption to 299 characters plus the terminator.
    char caption[300] = {};
    LVITEMA item = {};
    item.iSubItem = 0;
    item.pszText = caption;
    item.cchTextMax = sizeof(caption);
    SendMessageA(TaskListView(), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return ReturnName(caption);
}

}  // namespace

std::string SelectedTaskName() {
    const int selected = SelectedRow();
    return selected < 0 ? std::string() : RowTaskName(selected);
}

TaskTableEntry* TaskAtRow(int row) {
    // A negative row, as from an empty selection, gives null; so does a caption that yields no
    // name.
    if (row < 0) return nullptr;
    const std::string name = RowTaskName(row);
    if (name.empty()) return nullptr;
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    std::vector<TaskTableEntry>& tasks = TheApp().tasks;
    // The stored index counts only when it is in range and that entry's name matches exactly,
    // which tells apart names that differ only in case.
    if (SendMessageA(TaskListView(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && item.lParam >= 0 &&
        static_cast<std::size_t>(item.lParam) < tasks.size() && tasks[item.lParam].name == name)
        return &tasks[item.lParam];
    // The table was read again since the list was filled.
    return FindTaskByName(name);
}

TaskTableEntry* SelectedTask() { return TaskAtRow(SelectedRow()); }

LRESULT OnTaskListNotify(NMHDR* notice) {
    if (notice == nullptr || notice->idFrom != IDC_TASK_LIST) return 0;
    switch (notice->code) {
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(notice);
        // Only a check box that had a state before and changed it is the user's doing;
        // selection changes and the list's own filling are not.
        if (filling || !(change->uChanged & LVIF_STATE)) return 0;
        // Bits 12 to 15 hold the state image: 0 none yet, 1 unchecked, 2 checked. Unchecking gives
        // old 2 and new 1, so OnTaskCheckChanged gets false; an item's first box, from old 0, is
        // skipped.
        const UINT oldImage = (change->uOldState & LVIS_STATEIMAGEMASK) >> 12;
        const UINT newImage = (change->uNewState & LVIS_STATEIMAGEMASK) >> 12;
        if (oldImage == 0 || newImage == 0 || oldImage == newImage) return 0;
        if (TaskTableEntry* entry = TaskAtRow(change->iItem)) OnTaskCheckChanged(*entry, newImage == 2);
        return 0;
    }
    default:
        return 0;
    }
}

void ShowListPopup(int x, int y) {
    // The popup is the first submenu of the menu resource.
    HMENU menus = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LIST_POPUP));
    if (menus == nullptr) return;
    // (-1, -1) is what WM_CONTEXTMENU sends for a keyboard request; the menu then opens at the
    // list's top-left client corner.
    if (x == -1 && y == -1) {
        POINT corner = {0, 0};
        ClientToScreen(TaskListView(), &corner);
        x = corner.x;
        y = corner.y;
    }
    // Commands go to the main window, and the menu is destroyed once tracking returns.
    TrackPopupMenu(GetSubMenu(menus, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, MainWindow(), nullptr);
    DestroyMenu(menus);
}

}  // namespace pell
