#include "win/result_list.h"

#include "records/cleaner_settings_registry.h"
#include "core/row_texts.h"
#include "win/cleaner_texts.h"

#include <commctrl.h>

namespace dunvcl {
namespace {

constexpr int kHeaderMessages[kResultColumns] = {1056, 1057, 1058, 1059, 1060, 1061, 1062, 1063};
constexpr int kDefaultWidths[kResultColumns] = {50, 100, 50, 50, 70, 70, 70, 70};

std::string LocalTimeText(FileTime64 time) {
    FILETIME utc{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    FILETIME local{};
    if (!FileTimeToLocalFileTime(&utc, &local)) local = utc;
    return FileTimeText(ToCivil((static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime));
}

}  // namespace

std::array<int, kResultColumns> ReadColumnWidths() {
    std::array<int, kResultColumns> widths{};
    const rec::CleanerOptions options = rec::LoadCleanerOptions();
    for (int c = 0; c < kResultColumns; ++c) widths[c] = options.ColumnWidths[c].value_or(kDefaultWidths[c]);
    return widths;
}

std::string ColumnText(const ResultRow& row, int column) {
    switch (column) {
        case 0: return row.name;
        case 1: return row.folder;
        case 2: return row.type;
        case 3: return SizeText(row.size);
        case 4: return AttributeLetters(row.attributes);
        case 5: return LocalTimeText(row.created);
        case 6: return LocalTimeText(row.written);
        case 7: return LocalTimeText(row.accessed);
        default: return {};
    }
}

ResultListView::~ResultListView() {
    if (model_ != nullptr) model_->SetObserver(nullptr);
}

bool ResultListView::Create(HWND parent, int id, const RECT& bounds, ResultModel& model) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, bounds.left,
                            bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (list_ == nullptr) return false;
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    const std::array<int, kResultColumns> widths = ReadColumnWidths();
    for (int c = 0; c < kResultColumns; ++c) {
        std::string header = LocalText(kHeaderMessages[c]);
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = widths[c];
        column.pszText = header.data();
        column.iSubItem = c;
        SendMessageA(list_, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    model_ = &model;
    model.SetObserver(this);
    return true;
}

void ResultListView::SyncSelection() {
    if (list_ == nullptr || model_ == nullptr) return;
    const int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const bool selected = (SendMessageA(list_, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        model_->Select(static_cast<std::size_t>(i), selected);
    }
}

std::array<int, kResultColumns> ResultListView::ColumnWidths() const {
    std::array<int, kResultColumns> widths{};
    for (int c = 0; c < kResultColumns; ++c)
        widths[c] = static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, c, 0));
    return widths;
}

void ResultListView::OnInserted(int index, const ResultRow& row) {
    std::string text = ColumnText(row, 0);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = index;
    item.pszText = text.data();
    item.stateMask = LVIS_SELECTED;
    item.state = row.selected ? LVIS_SELECTED : 0;
    const int at = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (int c = 1; c < kResultColumns; ++c) {
        std::string sub = ColumnText(row, c);
        LVITEMA subItem{};
        subItem.iSubItem = c;
        subItem.pszText = sub.data();
        SendMessageA(list_, LVM_SETITEMTEXTA, at, reinterpret_cast<LPARAM>(&subItem));
    }
}

void ResultListView::OnRemoved(int index) { SendMessageA(list_, LVM_DELETEITEM, index, 0); }

void ResultListView::OnSelected(int index, bool selected) {
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = selected ? LVIS_SELECTED : 0;
    SendMessageA(list_, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}

void ResultListView::OnCleared() { SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0); }

}  // namespace dunvcl
