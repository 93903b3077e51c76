/*
 * Shows a result model in a virtual list view whose window procedure it replaces. Model changes
 * can arrive on any thread: the observer methods set atomic flags and post one refresh message,
 * and ListProc hands that message to the pacer, which runs Refresh on the list's thread. Refresh
 * takes a snapshot of the model (a generation and row ids in display order), sets the item count
 * and selection from it, and redraws. Text requests and user selection changes go through that
 * snapshot, from positions to ids, so rows arriving mid-search don't confuse them. Create must run
 * before anything else; the destructor detaches from the model and restores the original
 * procedure.
 */
#include "win/result_list.h"

#include "records/cleaner_settings_registry.h"
#include "core/row_texts.h"
#include "win/cleaner_texts.h"

#include <commctrl.h>

namespace dunvcl {
namespace {

// Each entry goes to LocalText for the header of the column at the same index, so the order must
// match ColumnText's cases 0 to 7.
constexpr int kHeaderMessages[kResultColumns] = {1056, 1057, 1058, 1059, 1060, 1061, 1062, 1063};
// Widths in pixels, used for any column with no saved width.
constexpr int kDefaultWidths[kResultColumns] = {50, 100, 50, 50, 70, 70, 70, 70};
constexpr UINT kMsgRefresh = WM_APP + 40;  // posted to the list: the model has changed
constexpr UINT_PTR kRefreshTimer = 1;
constexpr DWORD kRefreshGapMs = 150;       // least time between two refreshes
// Name of the window property that holds the view pointer; ListProc finds its object through it.
constexpr const char* kViewProp = "DunvestaResultView";

// The 64-bit time is split into FILETIME's low and high halves: 0x0000000100000002 gives low 2 and
// high 1. If conversion fails, the UTC time is shown unchanged.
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

ResultListView::ResultListView() : pace_(kRefreshTimer, kRefreshGapMs) {}

// The model is detached first so it stops calling into this view. The property is removed before
// the old procedure returns, so a message arriving in between reaches DefWindowProc.
ResultListView::~ResultListView() {
    if (model_ != nullptr) model_->SetObserver(nullptr);
    if (list_ != nullptr && IsWindow(list_)) {
        KillTimer(list_, kRefreshTimer);
        RemovePropA(list_, kViewProp);
        SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc_));
    }
}

// Only the refresh message and the refresh timer are handled here; every other message goes to the
// list's own procedure.
LRESULT CALLBACK ResultListView::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = static_cast<ResultListView*>(GetPropA(list, kViewProp));
    if (view == nullptr) return DefWindowProcA(list, message, wParam, lParam);
    if (message == kMsgRefresh) {
        view->pace_.Request(list, [view] { view->Refresh(); });
        return 0;
    }
    if (message == WM_TIMER && wParam == kRefreshTimer) {
        view->Refresh();
        return 0;
    }
    return CallWindowProcA(view->listProc_, list, message, wParam, lParam);
}

bool ResultListView::Create(HWND parent, int id, const RECT& bounds, ResultModel& model) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                            bounds.left,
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
    // The property is set before the procedure is swapped, so ListProc always finds its view. The
    // observer is registered last, and Refresh then shows the rows the model already holds.
    thread_ = GetCurrentThreadId();
    SetPropA(list_, kViewProp, this);
    listProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ResultListView::ListProc)));
    model_ = &model;
    model.SetObserver(this);
    Refresh();
    return true;
}

void ResultListView::SyncSelection() {
    if (list_ == nullptr || model_ == nullptr) return;
    // Changes of the model not shown yet come first: the list then holds what is acted on.
    Flush();
    std::vector<uint32_t> ids;
    // Starts at -1 and asks for each next selected item until -1 returns. Positions beyond the
    // snapshot are skipped.
    for (int i = -1; (i = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;) {
        if (static_cast<std::size_t>(i) < shown_.ids.size()) ids.push_back(shown_.ids[i]);
    }
    // The generation lets the model match these ids to the snapshot they came from.
    model_->TakeSelectionIds(shown_.generation, ids);
}

void ResultListView::UserSelected(int first, int last, bool selected) {
    // applying_ drops the notifications that Refresh's own selection changes cause, so they are
    // not sent back to the model.
    if (applying_ || model_ == nullptr) return;
    const int count = static_cast<int>(shown_.ids.size());
    // A notification for item -1 means every row: with 5 rows shown, the ids at positions 0 to 4
    // are sent.
    if (first < 0) {
        first = 0;
        last = count - 1;
    }
    std::vector<uint32_t> ids;
    for (int i = first; i <= last && i < count; ++i) ids.push_back(shown_.ids[i]);
    model_->SelectIds(shown_.generation, ids, selected);
}

std::array<int, kResultColumns> ResultListView::ColumnWidths() const {
    std::array<int, kResultColumns> widths{};
    for (int c = 0; c < kResultColumns; ++c)
        widths[c] = static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, c, 0));
    return widths;
}

void ResultListView::Changed(bool selection) {
    if (selection) selectionChanged_ = true;
    // This may run on any thread. exchange posts only for the first change; Refresh clears
    // posted_, and later changes post again.
    if (!posted_.exchange(true)) PostMessageA(list_, kMsgRefresh, 0, 0);
}

void ResultListView::Refresh() {
    if (list_ == nullptr || model_ == nullptr) return;
    pace_.Starting(list_);
    // posted_ is cleared before TakeShown, so a change made during the take posts a new refresh
    // instead of being lost.
    posted_ = false;
    const bool selectionChanged = selectionChanged_.exchange(false);
    ResultModel::Shown shown = model_->TakeShown();
    // The list keeps its selection by position: when rows moved, it follows the rows.
    const bool moved = shown.generation != shown_.generation || shown.ids != shown_.ids;
    shown_ = std::move(shown);
    const int count = static_cast<int>(shown_.ids.size());
    applying_ = true;
    // The count is only set when it differs. NOSCROLL keeps the user's scroll position while rows
    // stream in.
    if (SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0) != count)
        SendMessageA(list_, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    if (selectionChanged || moved) {
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED;
        // If every row is selected and rows exist, one call with index -1 selects all. Otherwise
        // all are cleared and each position in selected is set: with 3 rows and {0, 2}, rows 0 and
        // 2.
        item.state = shown_.selected.size() == static_cast<std::size_t>(count) && count > 0 ? LVIS_SELECTED : 0;
        SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
        if (item.state == 0) {
            item.state = LVIS_SELECTED;
            for (uint32_t i : shown_.selected) SendMessageA(list_, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
        }
    }
    applying_ = false;
    // Rows may have come in above the ones shown: the visible ones are drawn again.
    InvalidateRect(list_, nullptr, FALSE);
}

bool ResultListView::OnNotify(const NMHDR& header) {
    if (header.hwndFrom != list_ || model_ == nullptr) return false;
    if (header.code == LVN_GETDISPINFOA || header.code == LVN_GETDISPINFOW) {
        // Both forms share the item's layout up to the text pointer and its size.
        auto& info = const_cast<NMLVDISPINFOA&>(reinterpret_cast<const NMLVDISPINFOA&>(header));
        // A request without a usable text buffer is still answered, with nothing written.
        if ((info.item.mask & LVIF_TEXT) == 0 || info.item.pszText == nullptr || info.item.cchTextMax <= 0) return true;
        const std::size_t index = static_cast<std::size_t>(info.item.iItem);
        const std::optional<ResultRow> row =
            index < shown_.ids.size() ? model_->RowById(shown_.generation, shown_.ids[index]) : std::nullopt;
        const std::string text = row ? ColumnText(*row, info.item.iSubItem) : std::string();
        if (header.code == LVN_GETDISPINFOA) {
            lstrcpynA(info.item.pszText, text.c_str(), info.item.cchTextMax);
        } else {
            auto* wide = reinterpret_cast<wchar_t*>(info.item.pszText);
            // The text is converted with the ANSI code page. When the buffer is too small the call
            // returns 0, and the last character is set to zero to end the text.
            const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, info.item.cchTextMax);
            if (n == 0) wide[info.item.cchTextMax - 1] = L'\0';
        }
        return true;
    }
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) != 0 && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) != 0)
            UserSelected(change.iItem, change.iItem, (change.uNewState & LVIS_SELECTED) != 0);
        // Selection notifications return false: they are recorded but not treated as answered.
        return false;
    }
    if (header.code == LVN_ODSTATECHANGED) {
        const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
        if (((change.uOldState ^ change.uNewState) & LVIS_SELECTED) != 0)
            UserSelected(change.iFrom, change.iTo, (change.uNewState & LVIS_SELECTED) != 0);
        return false;
    }
    return false;
}

// An insertion marks the selection changed only when the new row is selected. Removals, selections
// and clears always do.
void ResultListView::OnInserted(int, const ResultRow& row) { Changed(row.selected); }

void ResultListView::OnRemoved(int) { Changed(true); }

void ResultListView::OnSelected(int, bool) { Changed(true); }

void ResultListView::OnCleared() {
    Changed(true);
    // A new search starts on the list's thread: the empty list shows at once.
    if (GetCurrentThreadId() == thread_) Refresh();
}

}  // namespace dunvcl
