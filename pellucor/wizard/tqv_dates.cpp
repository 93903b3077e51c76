// TQVDates, the calendar the schedule page opens to pick its start or end date.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

#include <commctrl.h>

namespace wizard {

namespace {

// Fallback names, used when the State entry for that month is empty.
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

HWND Picker() { return GetForms().dates; }

// Reads the calendar's current selection and reorders the SYSTEMTIME fields into Date's day,
// month, year order.
wiz::Date CalendarDate() {
    SYSTEMTIME time = {};
    SendDlgItemMessageA(Picker(), IDC_CALENDAR, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
    return {time.wDay, time.wMonth, time.wYear};
}

// Inverse of CalendarDate; each field is narrowed to WORD.
void SetCalendarDate(const wiz::Date& date) {
    SYSTEMTIME time = {};
    time.wDay = static_cast<WORD>(date.day);
    time.wMonth = static_cast<WORD>(date.month);
    time.wYear = static_cast<WORD>(date.year);
    SendDlgItemMessageA(Picker(), IDC_CALENDAR, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
}

// `SetCurDate`: the month name and the year of the calendar.
void SetCurDate() {
    const wiz::Date date = CalendarDate();
    // A month outside 1 to 12 is shown with January's name.
    const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
    const std::string& name = State().monthNames[month - 1];
    SetText(Picker(), IDC_CAL_MONTH, name.empty() ? kMonthNames[month - 1] : name);
    SetText(Picker(), IDC_CAL_YEAR, std::to_string(date.year));
}

// Hides the picker, announces PageClosed, then brings the schedule form forward if it is visible.
void ClosePicker() {
    ShowWindow(Picker(), SW_HIDE);
    SendPage(links::PageClosed);
    if (IsWindowVisible(GetForms().date)) SetForegroundWindow(GetForms().date);
}

// The pick is announced before the close, so PageDatePicked always arrives ahead of PageClosed.
void OkButtonClick() {
    SendPage(links::PageDatePicked);
    ClosePicker();
}

// The spins only say which arrow was pressed; their own position never moves (they stay
// in the middle of a rising range), so ">" always means the next month or year.
constexpr int kSpinLow = 0;
constexpr int kSpinMiddle = 50;
constexpr int kSpinHigh = 100;

// Only the sign of iDelta counts: a delta of 3 still moves by exactly one month or one year.
void SpinDelta(const NMUPDOWN* change) {
    if (change->iDelta == 0) return;
    const wiz::Date date = CalendarDate();
    const int delta = change->iDelta > 0 ? 1 : -1;
    SetCalendarDate(change->hdr.idFrom == IDC_CAL_MONTH_SPIN ? wiz::StepMonth(date, delta) : wiz::StepYear(date, delta));
    SetCurDate();
}

INT_PTR CALLBACK DatesProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: OkButtonClick(); return TRUE;
        case IDCANCEL: ClosePicker(); return TRUE;
        default: return FALSE;
        }
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == UDN_DELTAPOS) {
            SpinDelta(reinterpret_cast<const NMUPDOWN*>(lParam));
            SetWindowLongPtrA(form, DWLP_MSGRESULT, TRUE);  // the spin keeps its position
            return TRUE;
        }
        // A pick made on the calendar itself refreshes the month and year labels.
        if (header->idFrom == IDC_CALENDAR && header->code == MCN_SELCHANGE) SetCurDate();
        return FALSE;
    }
    case WM_CLOSE: ClosePicker(); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

// Each spin gets the range 0 to 100 and is parked at the middle, 50.
bool CreateDatesForm() {
    Forms& forms = MutableForms();
    forms.dates = MakeForm(pell::FormId::Dates, "TQVDates", IDD_TQVDATES, DatesProc);
    if (forms.dates == nullptr) return false;
    SendDlgItemMessageA(forms.dates, IDC_CALENDAR, MCM_SETFIRSTDAYOFWEEK, 0, 6);  // Sunday
    for (int spin : {IDC_CAL_MONTH_SPIN, IDC_CAL_YEAR_SPIN}) {
        SendDlgItemMessageA(forms.dates, spin, UDM_SETRANGE32, kSpinLow, kSpinHigh);
        SendDlgItemMessageA(forms.dates, spin, UDM_SETPOS32, 0, kSpinMiddle);
    }
    return true;
}

// datePickTarget records which date the pick will replace. The picker is centred over the schedule
// form; for an owner spanning 100 to 700 and a picker 200 wide, x = (100 + 700 - 200) / 2 = 300.
void OpenDatePicker(bool forStart) {
    State().datePickTarget = forStart;
    SetCalendarDate(forStart ? State().startDate : State().endDate);
    SetCurDate();
    HWND owner = GetForms().date;
    RECT ownerRect;
    RECT pickerRect;
    GetWindowRect(owner, &ownerRect);
    GetWindowRect(Picker(), &pickerRect);
    const int width = pickerRect.right - pickerRect.left;
    const int height = pickerRect.bottom - pickerRect.top;
    SetWindowPos(Picker(), HWND_TOP, (ownerRect.left + ownerRect.right - width) / 2,
                 (ownerRect.top + ownerRect.bottom - height) / 2, 0, 0, SWP_NOSIZE);
    ShowWindow(Picker(), SW_SHOW);
}

// Stores the calendar's date into the start or end date chosen by OpenDatePicker, then refreshes
// both date texts.
void ApplyPickedDate() {
    const wiz::Date picked = CalendarDate();
    if (State().datePickTarget) {
        State().startDate = picked;
    } else {
        State().endDate = picked;
    }
    ShowDateTexts();
}

}  // namespace wizard
