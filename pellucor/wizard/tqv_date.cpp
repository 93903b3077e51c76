// TQVDate, the schedule page: name, dates, days, time, conditions, follow-up actions,
// events, power options and comments, common to every kind of task.
#include "wizard/forms_internal.h"

#include "app_state.h"
#include "control/control.hpp"
#include "links/links.h"
#include "records/registry_names.h"
#include "wizard_ids.h"

#include <commctrl.h>

namespace wizard {

// ApplyKind is declared here because FormShow, inside the anonymous namespace below, calls it
// before its definition near the end of the file.
void ApplyKind(int wizardKind);

namespace {

// Dialog templates for the tab pages, in tab-index order. CreateTabPages pairs them with kTabNames
// by index, and Page(tab) reads datePages by that same index, so the two arrays and the wiz::Tab
// constants must stay in one order.
constexpr int kDatePageTemplates[wiz::kTabCount] = {IDD_DATE_MAIN,      IDD_DATE_DAYS,     IDD_DATE_TIME,
                                                    IDD_DATE_CONDITIONS, IDD_DATE_ADDITION, IDD_DATE_EVENTS,
                                                    IDD_DATE_POWER,     IDD_DATE_COMMENTS};
const char* const kTabNames[wiz::kTabCount] = {"Main",     "Days",   "Time",  "Conditions",
                                               "Addition", "Events", "Power", "Comments"};
// Fallback English month names, used wherever the matching entry of State().monthNames is empty.
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Rows of the "Start task" list. The selected row index is what StartTaskPosition returns and what
// ScheduleState.startTask and DayControlsFor receive, so reordering these rows changes the meaning
// of stored positions.
const std::vector<std::string> kStartTaskItems = {"Every day", "Every week",        "Every month",   "Every year",
                                                  "Once",      "At System startup", "Not auto start"};
// afterRunChoice holds the selected index into this list, so the order here is part of the stored
// value.
const std::vector<std::string> kAfterRunItems = {"Remove tasks from disk", "Remove tasks to Recycle Bin",
                                                 "Remove tasks to Temp folder", "Enable task", "Disable task"};
// chainCondition holds the selected index into this list.
const std::vector<std::string> kChainItems = {"Performance has passed successfully", "Error in performance",
                                              "In any case"};

// Returns the handle CreateTabPages stored in datePages for the given tab; the accessors below
// only name each tab index.
HWND Page(int tab) { return GetForms().datePages[tab]; }
HWND MainPage() { return Page(wiz::TabMain); }
HWND DaysPage() { return Page(wiz::TabDays); }
HWND TimePage() { return Page(wiz::TabTime); }
HWND ConditionsPage() { return Page(wiz::TabConditions); }
HWND AdditionPage() { return Page(wiz::TabAddition); }
HWND EventsPage() { return Page(wiz::TabEvents); }
HWND PowerPage() { return Page(wiz::TabPower); }
HWND CommentsPage() { return Page(wiz::TabComments); }

// Builds the hotkey combo rows in a fixed order: digits, letters, named keys, then F1 to F12.
// hotKeyChoice is an index into this order, so index 10 is "A", index 36 is "SPACE" and index 45
// is "F1".
std::vector<std::string> HotKeyNames() {
    std::vector<std::string> names;
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (const char* name : {"SPACE", "ENTER", "ESC", "DEL", "INS", "HOME", "END", "PGUP", "PGDN"}) {
        names.emplace_back(name);
    }
    for (int f = 1; f <= 12; ++f) names.push_back("F" + std::to_string(f));
    return names;
}

// The time spins of each choice, with their labels.
constexpr int kExactControls[] = {IDC_EXACT_HOUR,  IDC_EXACT_HOUR_SPIN,   IDC_EXACT_MINUTE, IDC_EXACT_MINUTE_SPIN,
                                  IDC_EXACT_SECOND, IDC_EXACT_SECOND_SPIN, IDC_LABEL_HMS};
constexpr int kAfterControls[] = {IDC_AFTER_HOUR, IDC_AFTER_HOUR_SPIN, IDC_AFTER_MINUTE, IDC_AFTER_MINUTE_SPIN,
                                  IDC_LABEL_HM_AFTER};
constexpr int kPeriodControls[] = {IDC_FROM_HOUR,    IDC_FROM_HOUR_SPIN,    IDC_FROM_MINUTE, IDC_FROM_MINUTE_SPIN,
                                   IDC_UNTIL_HOUR,   IDC_UNTIL_HOUR_SPIN,   IDC_UNTIL_MINUTE,
                                   IDC_UNTIL_MINUTE_SPIN, IDC_LABEL_UPTO, IDC_LABEL_HM_PERIOD};
constexpr int kRepeatControls[] = {IDC_REPEAT_HOURS,       IDC_REPEAT_HOURS_SPIN, IDC_REPEAT_MINUTES,
                                   IDC_REPEAT_MINUTES_SPIN, IDC_REPEAT_TIMES,     IDC_REPEAT_TIMES_SPIN,
                                   IDC_LABEL_REPEAT_HM,    IDC_LABEL_TIMES};
// The four time-choice radios. ChosenTime and WriteSchedulePage address this group by its first id
// and a count of 4; this array is used only to enable or disable all four together.
constexpr int kTimeChoices[] = {IDC_TIME_EXACT, IDC_TIME_AFTER, IDC_TIME_PERIOD, IDC_TIME_ATLOAD};

// Applies one enabled state to every id in a fixed array; N is deduced from the array's size.
template <std::size_t N>
void EnableAll(HWND page, const int (&ids)[N], bool enabled) {
    for (int id : ids) Enable(page, id, enabled);
}

// Maps the position of the selected radio to a TimeChoice: 0 is Exact, 1 After, 2 Period, 3
// AtLoading. Any other return value falls to Exact. The mapping in WriteSchedulePage must stay the
// inverse of this one.
wiz::TimeChoice ChosenTime() {
    switch (RadioChoice(TimePage(), IDC_TIME_EXACT, 4)) {
    case 1: return wiz::TimeChoice::After;
    case 2: return wiz::TimeChoice::Period;
    case 3: return wiz::TimeChoice::AtLoading;
    default: return wiz::TimeChoice::Exact;
    }
}

// `Check1`: the repeat spins follow their box.
void Check1() { EnableAll(TimePage(), kRepeatControls, Checked(TimePage(), IDC_REPEAT_ON) && IsWindowEnabled(GetDlgItem(TimePage(), IDC_REPEAT_ON))); }

// `SetTime`: only the spins of the chosen time are live.
void SetTime() {
    // For the alarm kind the spins keep whatever enabled state they already have. The repeat spins
    // are never touched here; Check1 handles them.
    if (State().wizardKind == wiz::kAlarmWizardKind) return;
    // TimeControlsFor decides which of the three spin groups is live for the chosen radio, and
    // each group is then switched on or off as a whole.
    const wiz::TimeControls controls = wiz::TimeControlsFor(ChosenTime());
    EnableAll(TimePage(), kExactControls, controls.exact);
    EnableAll(TimePage(), kAfterControls, controls.after);
    EnableAll(TimePage(), kPeriodControls, controls.period);
}

// Greys every control on the time page, including the choice radios and the repeat box. SetMode
// calls this when the selected start-task row allows no time of day.
void DisableTime() {
    EnableAll(TimePage(), kExactControls, false);
    EnableAll(TimePage(), kAfterControls, false);
    EnableAll(TimePage(), kPeriodControls, false);
    EnableAll(TimePage(), kRepeatControls, false);
    EnableAll(TimePage(), kTimeChoices, false);
    Enable(TimePage(), IDC_REPEAT_ON, false);
}

// IDC_REPEAT_ON must be enabled before Check1 runs, because Check1 enables the repeat spins only
// when that box is both checked and enabled. For the alarm kind the function returns at once, so
// the page stays as earlier calls left it.
void EnableTime() {
    if (State().wizardKind == wiz::kAlarmWizardKind) return;
    EnableAll(TimePage(), kTimeChoices, true);
    Enable(TimePage(), IDC_REPEAT_ON, true);
    SetTime();
    Check1();
}

int StartTaskPosition() { return ListBoxSelection(DaysPage(), IDC_STARTTASK_LIST); }

// The daily and monthly groups are each shown or hidden as a unit by SetMode.
constexpr int kDailyControls[] = {IDC_DAILY_GROUP, IDC_EVERY_LABEL, IDC_EVERY_N, IDC_EVERY_N_SPIN, IDC_EVERY_UNIT};
constexpr int kMonthlyControls[] = {IDC_MONTHLY_GROUP, IDC_BY_WEEKDAY, IDC_BY_MONTHDAY, IDC_WEEK_OF_MONTH};

// `SetMode` and the monthly rule: the day controls of the chosen "Start task" entry.
void SetMode() {
    HWND days = DaysPage();
    // DayControlsFor combines the start-task row, the by-month-day radio and the wizard kind into
    // the enable and show flags applied below.
    const wiz::DayControls controls =
        wiz::DayControlsFor(StartTaskPosition(), Checked(days, IDC_BY_MONTHDAY), State().wizardKind);
    // Assumes seven weekday check boxes with consecutive ids starting at IDC_WEEKDAY_FIRST;
    // ReadSchedulePage and WriteSchedulePage use the same layout.
    for (int i = 0; i < 7; ++i) Enable(days, IDC_WEEKDAY_FIRST + i, controls.weekdaysEnabled);
    Enable(days, IDC_DAYS_LIST, controls.daysOfMonthEnabled);
    Enable(days, IDC_MONTHS_LIST, controls.monthsEnabled);
    Enable(days, IDC_WEEK_OF_MONTH, controls.weekOfMonthEnabled);
    for (int id : kDailyControls) Show(days, id, controls.dailyGroupShown);
    for (int id : kMonthlyControls) Show(days, id, controls.monthlyGroupShown);
    // One group serves both the daily and the weekly rows; only its captions change.
    SetText(days, IDC_DAILY_GROUP, controls.weeklyCaption ? "Weekly" : "Daily");
    SetText(days, IDC_EVERY_LABEL, "Every");
    SetText(days, IDC_EVERY_UNIT, controls.weeklyCaption ? "Week(s)" : "Day(s)");
    // The time page follows the day mode, so any change of start row or monthly rule also re-runs
    // EnableTime or DisableTime.
    if (controls.timeEnabled) {
        EnableTime();
    } else {
        DisableTime();
    }
}

// Like the other OnClick handlers below, this makes dependent controls follow their check box.
// WriteSchedulePage calls each handler after setting the boxes, so loaded values leave the page in
// a consistent enabled state.
void EndOnClick() {
    const bool on = Checked(MainPage(), IDC_END_ON);
    Enable(MainPage(), IDC_END_TEXT, on);
    Enable(MainPage(), IDC_END_CHANGE, on);
}

void SoundOnClick() {
    const bool on = Checked(ConditionsPage(), IDC_SOUND_ON);
    Enable(ConditionsPage(), IDC_SOUND_LIST, on);
    Enable(ConditionsPage(), IDC_SOUND_BROWSE, on);
}

void LockOnClick() {
    const bool on = Checked(ConditionsPage(), IDC_LOCK_ON);
    for (int id : {IDC_LOCK_PASSWORD, IDC_LOCK_CONFIRM_LABEL, IDC_LOCK_CONFIRM}) Enable(ConditionsPage(), id, on);
}

void AfterOnClick() { Enable(AdditionPage(), IDC_AFTER_LIST, Checked(AdditionPage(), IDC_AFTER_ON)); }

void ChainOnClick() {
    const bool on = Checked(AdditionPage(), IDC_CHAIN_ON);
    Enable(AdditionPage(), IDC_CHAIN_CONDITION, on);
    Enable(AdditionPage(), IDC_CHAIN_LIST, on);
}

void SaverOnClick() {
    const bool on = Checked(EventsPage(), IDC_SAVER_ON);
    Enable(EventsPage(), IDC_SAVER_MINUTES, on);
    Enable(EventsPage(), IDC_SAVER_MINUTES_SPIN, on);
}

void HotKeyOnClick() {
    const bool on = Checked(EventsPage(), IDC_HOTKEY_ON);
    for (int id : {IDC_HOTKEY_CTRL, IDC_HOTKEY_ALT, IDC_HOTKEY_SHIFT, IDC_HOTKEY_PLUS, IDC_HOTKEY_KEY}) {
        Enable(EventsPage(), id, on);
    }
}

// The clicked box's index is its id's offset from IDC_HOTKEY_CTRL, so the Ctrl, Alt and Shift ids
// must be consecutive and in that order. For example, Alt gives 1. ModifiersAfterClick receives
// the boxes as they stand after the click and returns the set to write back.
void ModifierClick(int id) {
    HWND page = EventsPage();
    std::array<bool, 3> boxes = {Checked(page, IDC_HOTKEY_CTRL), Checked(page, IDC_HOTKEY_ALT),
                                 Checked(page, IDC_HOTKEY_SHIFT)};
    const int clicked = id - IDC_HOTKEY_CTRL;
    boxes = wiz::ModifiersAfterClick(boxes, clicked, boxes[clicked]);
    SetChecked(page, IDC_HOTKEY_CTRL, boxes[0]);
    SetChecked(page, IDC_HOTKEY_ALT, boxes[1]);
    SetChecked(page, IDC_HOTKEY_SHIFT, boxes[2]);
}

// Keeps the tab strip and the visible page in step by selecting the tab, then showing only the
// page at that index. TabCtrl_SetCurSel sends no TCN_SELCHANGE, so calling this from the tab
// notification does not loop.
void SelectTab(int tab) {
    HWND tabs = GetDlgItem(GetForms().date, IDC_WIZ_TABS);
    TabCtrl_SetCurSel(tabs, tab);
    for (int i = 0; i < wiz::kTabCount; ++i) ShowWindow(Page(i), i == tab ? SW_SHOW : SW_HIDE);
}

// Returns true only for an existing path that is not a directory; any GetFileAttributesA failure
// counts as absent. It is handed to CheckSchedule as the file test.
bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// "Next >>": the checks in their order, then the page of the kind.
void NextButtonClick() {
    // The page is first read into plain ScheduleState data, so the checks run without touching any
    // controls.
    const wiz::ScheduleState state = ReadSchedulePage();
    wiz::ScheduleCheckContext context;
    context.wizardKind = State().wizardKind;
    context.taskNames = State().taskNames;
    // When editing, CheckSchedule receives the name of the task being edited; for a new task it
    // receives an empty string.
    context.ownName = pell::TheApp().editMode ? State().editName : std::string();
    context.fileExists = FileExists;
    const wiz::CheckResult result = wiz::CheckSchedule(state, context);
    // On failure the form stays open. CheckBox reports the result, and when the result names a tab
    // (tab >= 0) that page is brought forward.
    if (!result.ok()) {
        CheckBox(GetForms().date, result);
        if (result.tab >= 0) SelectTab(result.tab);
        return;
    }
    // On success the order is: put the kind's page in this form's place, persist the sound list,
    // close this form, then post PageOpened. If the kind has no page, nothing happens and the form
    // stays.
    HWND kindPage = KindPageWindow(State().wizardKind);
    if (kindPage == nullptr) return;
    ShowInPlaceOf(kindPage, GetForms().date);
    SaveMusic();
    CloseForm(GetForms().date);
    PostPage(links::PageOpened);
}

// Back does nothing while editing; FormShow also greys the button in that mode.
void BackButtonClick() {
    if (pell::TheApp().editMode) return;
    PostPage(links::PageBack);
}

// Subclass procedure on the name edit. A WM_CHAR that NameKeyAccepted rejects is answered with 0
// before default handling, so the character never reaches the edit.
LRESULT CALLBACK NameEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_CHAR && !wiz::NameKeyAccepted(static_cast<char>(wParam))) return 0;
    return DefSubclassProc(edit, message, wParam, lParam);
}

// One dispatcher serves every tab page, so control ids must be distinct across pages. The
// start-task list acts only on LBN_SELCHANGE; the buttons act on any notification code.
void PageCommand(int id, int code) {
    switch (id) {
    case IDC_TIME_EXACT:
    case IDC_TIME_AFTER:
    case IDC_TIME_PERIOD:
    case IDC_TIME_ATLOAD: SetTime(); break;
    case IDC_REPEAT_ON: Check1(); break;
    case IDC_STARTTASK_LIST:
        if (code == LBN_SELCHANGE) SetMode();
        break;
    case IDC_BY_WEEKDAY:
    case IDC_BY_MONTHDAY: SetMode(); break;
    case IDC_END_ON: EndOnClick(); break;
    case IDC_START_CHANGE: OpenDatePicker(true); break;
    case IDC_END_CHANGE: OpenDatePicker(false); break;
    case IDC_SOUND_ON: SoundOnClick(); break;
    case IDC_SOUND_BROWSE: SendPage(links::PageBrowseSound); break;
    case IDC_LOCK_ON: LockOnClick(); break;
    case IDC_AFTER_ON: AfterOnClick(); break;
    case IDC_CHAIN_ON: ChainOnClick(); break;
    case IDC_SAVER_ON: SaverOnClick(); break;
    case IDC_HOTKEY_ON: HotKeyOnClick(); break;
    case IDC_HOTKEY_CTRL:
    case IDC_HOTKEY_ALT:
    case IDC_HOTKEY_SHIFT: ModifierClick(id); break;
    case IDC_COMMENTS_LOAD: SendPage(links::PageLoadText); break;
    case IDC_COMMENTS_SAVE: SendPage(links::PageSaveText); break;
    case IDC_COMMENTS_CLEAR: SetText(CommentsPage(), IDC_COMMENTS, ""); break;
    default: break;
    }
}

// Shared procedure for all tab pages. Every WM_COMMAND is reported as handled, whatever its id.
INT_PTR CALLBACK DatePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND: PageCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    default: return FALSE;
    }
}

// An add-task verb opens this page without the chooser: its kind comes as a preset.
void FormShow() {
    pell::App& app = pell::TheApp();
    // The preset applies only while no kind is chosen (wizardKind 0), so a kind already set by the
    // chooser is never overwritten.
    if (State().wizardKind == 0 && app.wizardPreset != 0) ApplyKind(app.wizardPreset);
    Enable(GetForms().date, IDC_WIZ_BACK, !app.editMode);
}

INT_PTR CALLBACK DateFormProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_WIZ_NEXT: NextButtonClick(); return TRUE;
        case IDC_WIZ_BACK: BackButtonClick(); return TRUE;
        case IDCANCEL: CloseForm(form); return TRUE;
        default: return FALSE;
        }
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only a tab change made by the user arrives here; programmatic changes go through
        // SelectTab directly.
        if (header->idFrom == IDC_WIZ_TABS && header->code == TCN_SELCHANGE) {
            SelectTab(TabCtrl_GetCurSel(header->hwndFrom));
            return TRUE;
        }
        return FALSE;
    }
    case WM_SHOWWINDOW:
        // wParam is nonzero when the form is being shown. Returning FALSE leaves default
        // processing in place.
        if (wParam) FormShow();
        return FALSE;
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

// One-time setup, run after the pages exist. It must come before any WriteSchedulePage call, which
// checks rows in the lists filled here: 31 day rows and 12 month rows, the same counts
// ReadSchedulePage reads back.
void SetupControls() {
    HWND days = DaysPage();
    CheckListSetup(days, IDC_DAYS_LIST, {56});
    std::vector<std::vector<std::string>> dayRows;
    for (int d = 1; d <= 31; ++d) dayRows.push_back({std::to_string(d)});
    CheckListFill(days, IDC_DAYS_LIST, dayRows, false);
    CheckListSetup(days, IDC_MONTHS_LIST, {104});
    std::vector<std::vector<std::string>> monthRows;
    for (const char* month : kMonthNames) monthRows.push_back({month});
    CheckListFill(days, IDC_MONTHS_LIST, monthRows, true);
    ListBoxFill(days, IDC_STARTTASK_LIST, kStartTaskItems);
    ComboFill(days, IDC_WEEK_OF_MONTH, {"first", "second", "third", "fourth", "last"});
    // everyN runs from 1 to 9999.
    SetSpinRange(days, IDC_EVERY_N_SPIN, 1, 9999);

    HWND time = TimePage();
    // Hour spins run from 0 to 23, and minute and second spins from 0 to 59; repeat times, set
    // below, run from 1 to 9999.
    SetSpinRange(time, IDC_EXACT_HOUR_SPIN, 0, 23);
    SetSpinRange(time, IDC_EXACT_MINUTE_SPIN, 0, 59);
    SetSpinRange(time, IDC_EXACT_SECOND_SPIN, 0, 59);
    SetSpinRange(time, IDC_AFTER_HOUR_SPIN, 0, 23);
    SetSpinRange(time, IDC_AFTER_MINUTE_SPIN, 0, 59);
    SetSpinRange(time, IDC_FROM_HOUR_SPIN, 0, 23);
    SetSpinRange(time, IDC_FROM_MINUTE_SPIN, 0, 59);
    SetSpinRange(time, IDC_UNTIL_HOUR_SPIN, 0, 23);
    SetSpinRange(time, IDC_UNTIL_MINUTE_SPIN, 0, 59);
    SetSpinRange(time, IDC_REPEAT_HOURS_SPIN, 0, 23);
    SetSpinRange(time, IDC_REPEAT_MINUTES_SPIN, 0, 59);
    SetSpinRange(time, IDC_REPEAT_TIMES_SPIN, 1, 9999);

    // Password and confirmation are each capped at 255 characters.
    SendDlgItemMessageA(ConditionsPage(), IDC_LOCK_PASSWORD, EM_LIMITTEXT, 255, 0);
    SendDlgItemMessageA(ConditionsPage(), IDC_LOCK_CONFIRM, EM_LIMITTEXT, 255, 0);
    ComboFill(AdditionPage(), IDC_AFTER_LIST, kAfterRunItems);
    ComboFill(AdditionPage(), IDC_CHAIN_CONDITION, kChainItems);
    CheckListSetup(AdditionPage(), IDC_CHAIN_LIST, {420});
    ComboFill(EventsPage(), IDC_HOTKEY_KEY, HotKeyNames());
    SetSpinRange(EventsPage(), IDC_SAVER_MINUTES_SPIN, 1, 999);
    // The name is capped at wiz::kMaxTaskName characters, and its keystrokes are filtered by
    // NameEditProc through this subclass.
    SendDlgItemMessageA(MainPage(), IDC_NAME, EM_LIMITTEXT, wiz::kMaxTaskName, 0);
    SetWindowSubclass(GetDlgItem(MainPage(), IDC_NAME), NameEditProc, 1, 0);
    // Comments are capped at 1700 characters in total.
    SendDlgItemMessageA(CommentsPage(), IDC_COMMENTS, EM_LIMITTEXT, 1700, 0);
}

}  // namespace

// The form is created first and its pages second. Either failure returns false; if the pages fail,
// forms.date is already set. SetupControls depends on datePages, so it runs only after
// CreateTabPages succeeds.
bool CreateDateForm() {
    Forms& forms = MutableForms();
    forms.date = MakeForm(pell::FormId::Date, "TQVDate", IDD_TQVDATE, DateFormProc);
    if (forms.date == nullptr) return false;
    if (!CreateTabPages(forms.date, IDC_WIZ_TABS, kTabNames, kDatePageTemplates, wiz::kTabCount, DatePageProc,
                        forms.datePages.data()))
        return false;
    SetupControls();
    SelectTab(0);
    return true;
}

// Public entry for SetMode, so other files can re-apply the day and time rules.
void RefreshDayControls() { SetMode(); }

// Start and end dates are kept in State, not in controls, and are shown as text here.
void ShowDateTexts() {
    const WizardState& state = State();
    const std::string year = Text(wiz::TextYear);
    // A month outside 1 to 12 yields an empty name. Otherwise the name comes from State, or from
    // the English fallback when that entry is empty; for example, month 3 with an empty
    // monthNames[2] gives "March".
    const auto month = [&](int m) {
        if (m < 1 || m > 12) return std::string();
        return state.monthNames[m - 1].empty() ? std::string(kMonthNames[m - 1]) : state.monthNames[m - 1];
    };
    SetText(MainPage(), IDC_START_TEXT, wiz::DateText(state.startDate, month(state.startDate.month), year));
    SetText(MainPage(), IDC_END_TEXT, wiz::DateText(state.endDate, month(state.endDate.month), year));
}

// Reads every tab into a ScheduleState without validating anything; checking is left to
// CheckSchedule.
wiz::ScheduleState ReadSchedulePage() {
    wiz::ScheduleState s;
    s.name = GetText(MainPage(), IDC_NAME);
    s.start = State().startDate;
    s.end = State().endDate;
    s.endDateOn = Checked(MainPage(), IDC_END_ON);
    HWND days = DaysPage();
    s.startTask = StartTaskPosition();
    s.everyN = GetNumber(days, IDC_EVERY_N, 1);
    for (int i = 0; i < 7; ++i) s.weekdays[i] = Checked(days, IDC_WEEKDAY_FIRST + i);
    for (int i = 0; i < 31; ++i) s.days[i] = CheckListChecked(days, IDC_DAYS_LIST, i);
    for (int i = 0; i < 12; ++i) s.months[i] = CheckListChecked(days, IDC_MONTHS_LIST, i);
    s.monthByDay = Checked(days, IDC_BY_MONTHDAY);
    s.weekOfMonth = ComboSelection(days, IDC_WEEK_OF_MONTH);
    // A missing week-of-month selection is stored as 0, the "first" row.
    if (s.weekOfMonth < 0) s.weekOfMonth = 0;
    HWND time = TimePage();
    s.timeChoice = ChosenTime();
    s.exact = {GetNumber(time, IDC_EXACT_HOUR, 0), GetNumber(time, IDC_EXACT_MINUTE, 0),
               GetNumber(time, IDC_EXACT_SECOND, 0)};
    // The after and period times carry no seconds spin, so their second is always 0.
    s.after = {GetNumber(time, IDC_AFTER_HOUR, 0), GetNumber(time, IDC_AFTER_MINUTE, 0), 0};
    s.periodFrom = {GetNumber(time, IDC_FROM_HOUR, 0), GetNumber(time, IDC_FROM_MINUTE, 0), 0};
    s.periodUntil = {GetNumber(time, IDC_UNTIL_HOUR, 0), GetNumber(time, IDC_UNTIL_MINUTE, 0), 0};
    s.repeatOn = Checked(time, IDC_REPEAT_ON);
    s.repeatHours = GetNumber(time, IDC_REPEAT_HOURS, 0);
    s.repeatMinutes = GetNumber(time, IDC_REPEAT_MINUTES, 0);
    s.repeatTimes = GetNumber(time, IDC_REPEAT_TIMES, 1);
    HWND conditions = ConditionsPage();
    s.soundOn = Checked(conditions, IDC_SOUND_ON);
    s.sound = GetText(conditions, IDC_SOUND_LIST);
    s.lockOn = Checked(conditions, IDC_LOCK_ON);
    s.lockPassword = GetText(conditions, IDC_LOCK_PASSWORD);
    s.lockConfirm = GetText(conditions, IDC_LOCK_CONFIRM);
    s.askBeforeRun = Checked(conditions, IDC_ASK);
    s.allUsers = Checked(conditions, IDC_OWNER_ALL);
    HWND addition = AdditionPage();
    s.afterRunOn = Checked(addition, IDC_AFTER_ON);
    s.afterRunChoice = ComboSelection(addition, IDC_AFTER_LIST);
    s.chainOn = Checked(addition, IDC_CHAIN_ON);
    s.chainCondition = ComboSelection(addition, IDC_CHAIN_CONDITION);
    // The length of chainChecked follows the chain list's row count, which WriteSchedulePage sets
    // from State().taskNames.
    const int chainRows = CheckListCount(addition, IDC_CHAIN_LIST);
    for (int i = 0; i < chainRows; ++i) s.chainChecked.push_back(CheckListChecked(addition, IDC_CHAIN_LIST, i));
    HWND events = EventsPage();
    s.screensaverOn = Checked(events, IDC_SAVER_ON);
    s.screensaverMinutes = GetNumber(events, IDC_SAVER_MINUTES, 5);
    s.hotKeyOn = Checked(events, IDC_HOTKEY_ON);
    s.hotKeyChoice = ComboSelection(events, IDC_HOTKEY_KEY);
    s.hotKeyCtrl = Checked(events, IDC_HOTKEY_CTRL);
    s.hotKeyAlt = Checked(events, IDC_HOTKEY_ALT);
    s.hotKeyShift = Checked(events, IDC_HOTKEY_SHIFT);
    // Four power boxes at consecutive ids from IDC_POWER_FIRST.
    for (int i = 0; i < 4; ++i) s.power[i] = Checked(PowerPage(), IDC_POWER_FIRST + i);
    s.comments = MemoLines(CommentsPage(), IDC_COMMENTS);
    return s;
}

// Fills every tab from the state and runs each OnClick handler so enabled states match. It ends
// with SetMode, then ApplyOwnerRule, which may replace the loaded owner choice.
void WriteSchedulePage(const wiz::ScheduleState& s) {
    SetText(MainPage(), IDC_NAME, s.name);
    State().startDate = s.start;
    State().endDate = s.end;
    SetChecked(MainPage(), IDC_END_ON, s.endDateOn);
    EndOnClick();
    ShowDateTexts();
    HWND days = DaysPage();
    // A negative startTask selects row 0.
    SendDlgItemMessageA(days, IDC_STARTTASK_LIST, LB_SETCURSEL, s.startTask < 0 ? 0 : s.startTask, 0);
    SetNumber(days, IDC_EVERY_N, s.everyN);
    for (int i = 0; i < 7; ++i) SetChecked(days, IDC_WEEKDAY_FIRST + i, s.weekdays[i]);
    for (int i = 0; i < 31; ++i) SetCheckListChecked(days, IDC_DAYS_LIST, i, s.days[i]);
    for (int i = 0; i < 12; ++i) SetCheckListChecked(days, IDC_MONTHS_LIST, i, s.months[i]);
    SetChecked(days, IDC_BY_MONTHDAY, s.monthByDay);
    // Both radios are set, so exactly one of them ends up checked.
    SetChecked(days, IDC_BY_WEEKDAY, !s.monthByDay);
    SetComboSelection(days, IDC_WEEK_OF_MONTH, s.weekOfMonth);
    HWND time = TimePage();
    // Inverse of ChosenTime: After 1, Period 2, AtLoading 3, anything else 0.
    const int choice = s.timeChoice == wiz::TimeChoice::After    ? 1
                       : s.timeChoice == wiz::TimeChoice::Period  ? 2
                       : s.timeChoice == wiz::TimeChoice::AtLoading ? 3
                                                                   : 0;
    SetRadioChoice(time, IDC_TIME_EXACT, 4, choice);
    SetNumber(time, IDC_EXACT_HOUR, s.exact.hour);
    SetNumber(time, IDC_EXACT_MINUTE, s.exact.minute);
    SetNumber(time, IDC_EXACT_SECOND, s.exact.second);
    SetNumber(time, IDC_AFTER_HOUR, s.after.hour);
    SetNumber(time, IDC_AFTER_MINUTE, s.after.minute);
    SetNumber(time, IDC_FROM_HOUR, s.periodFrom.hour);
    SetNumber(time, IDC_FROM_MINUTE, s.periodFrom.minute);
    SetNumber(time, IDC_UNTIL_HOUR, s.periodUntil.hour);
    SetNumber(time, IDC_UNTIL_MINUTE, s.periodUntil.minute);
    SetChecked(time, IDC_REPEAT_ON, s.repeatOn);
    SetNumber(time, IDC_REPEAT_HOURS, s.repeatHours);
    SetNumber(time, IDC_REPEAT_MINUTES, s.repeatMinutes);
    SetNumber(time, IDC_REPEAT_TIMES, s.repeatTimes);
    HWND conditions = ConditionsPage();
    SetChecked(conditions, IDC_SOUND_ON, s.soundOn);
    // An empty sound leaves the combo's current text in place.
    if (!s.sound.empty()) SetText(conditions, IDC_SOUND_LIST, s.sound);
    SoundOnClick();
    SetChecked(conditions, IDC_LOCK_ON, s.lockOn);
    SetText(conditions, IDC_LOCK_PASSWORD, s.lockPassword);
    SetText(conditions, IDC_LOCK_CONFIRM, s.lockConfirm);
    LockOnClick();
    SetChecked(conditions, IDC_ASK, s.askBeforeRun);
    SetChecked(conditions, IDC_OWNER_ALL, s.allUsers);
    SetChecked(conditions, IDC_OWNER_CURRENT, !s.allUsers);
    HWND addition = AdditionPage();
    SetChecked(addition, IDC_AFTER_ON, s.afterRunOn);
    SetComboSelection(addition, IDC_AFTER_LIST, s.afterRunChoice);
    AfterOnClick();
    SetChecked(addition, IDC_CHAIN_ON, s.chainOn);
    SetComboSelection(addition, IDC_CHAIN_CONDITION, s.chainCondition < 0 ? 0 : s.chainCondition);
    std::vector<std::vector<std::string>> rows;
    // The chain list is rebuilt from State().taskNames and numbered from 1, so the first task
    // appears as "1. " followed by its name.
    for (std::size_t i = 0; i < State().taskNames.size(); ++i) {
        rows.push_back({std::to_string(i + 1) + ". " + State().taskNames[i]});
    }
    CheckListFill(addition, IDC_CHAIN_LIST, rows, false);
    // Only the first min(chainChecked.size(), rows) flags are applied; surplus flags are dropped.
    for (std::size_t i = 0; i < s.chainChecked.size() && i < rows.size(); ++i) {
        SetCheckListChecked(addition, IDC_CHAIN_LIST, static_cast<int>(i), s.chainChecked[i]);
    }
    ChainOnClick();
    HWND events = EventsPage();
    SetChecked(events, IDC_SAVER_ON, s.screensaverOn);
    SetNumber(events, IDC_SAVER_MINUTES, s.screensaverMinutes);
    // The idle minutes are not part of ScheduleState and are reset to 10 on every write.
    SetNumber(events, IDC_IDLE_MINUTES, 10);
    SetChecked(events, IDC_HOTKEY_ON, s.hotKeyOn);
    SetComboSelection(events, IDC_HOTKEY_KEY, s.hotKeyChoice);
    SetChecked(events, IDC_HOTKEY_CTRL, s.hotKeyCtrl);
    SetChecked(events, IDC_HOTKEY_ALT, s.hotKeyAlt);
    SetChecked(events, IDC_HOTKEY_SHIFT, s.hotKeyShift);
    HotKeyOnClick();
    for (int i = 0; i < 4; ++i) SetChecked(PowerPage(), IDC_POWER_FIRST + i, s.power[i]);
    SetMemoLines(CommentsPage(), IDC_COMMENTS, s.comments);
    SetMode();
    ApplyOwnerRule();
}

// Three outcomes. On the 9x family, all users is forced and the current-user radio is greyed. For
// a non-admin elsewhere, current user is forced and all users is greyed. For an admin elsewhere,
// the choice is kept and both radios stay enabled.
void ApplyOwnerRule() {
    const pell::ProgramOptions& options = pell::TheApp().options;
    HWND conditions = ConditionsPage();
    const bool nineX = options.NineXFamily();
    const bool mayShare = options.isAdmin || nineX;
    if (!mayShare) {
        SetChecked(conditions, IDC_OWNER_CURRENT, true);
        SetChecked(conditions, IDC_OWNER_ALL, false);
    }
    if (nineX) {
        SetChecked(conditions, IDC_OWNER_CURRENT, false);
        SetChecked(conditions, IDC_OWNER_ALL, true);
    }
    EnableWindow(GetDlgItem(conditions, IDC_OWNER_CURRENT), nineX ? FALSE : TRUE);
    EnableWindow(GetDlgItem(conditions, IDC_OWNER_ALL), mayShare ? TRUE : FALSE);
}

// taskNames is stored in State before WriteSchedulePage because that function builds the chain
// list from State().taskNames. LoadMusic then refills the sound combo, and the page opens on its
// first tab.
void ResetSchedulePage(const PrepareInput& input) {
    WizardState& state = State();
    wiz::ScheduleState page;
    page.name = wiz::DefaultTaskName(Text(wiz::TextNewTaskName), input.taskNames);
    page.start = input.today;
    page.end = wiz::DefaultEndDate(input.today);
    page.allUsers = input.allUsersDefault;
    page.chainChecked.assign(input.taskNames.size(), false);
    wiz::SetTimesFromClock(page, input.now);
    state.taskNames = input.taskNames;
    WriteSchedulePage(page);
    LoadMusic();
    SelectTab(0);
}

// The scoped block closes the registry key before the combo is filled. The sound names are the
// value names of kSoundKey, and the first one is selected when any exist.
void LoadMusic() {
    std::vector<std::string> names;
    {
        ctl::RegKey key(HKEY_CURRENT_USER, rec::reg::kSoundKey, true);
        names = key.ValueNames();
    }
    ComboFill(ConditionsPage(), IDC_SOUND_LIST, names);
    if (!names.empty()) SetComboSelection(ConditionsPage(), IDC_SOUND_LIST, 0);
}

// Each combo entry is written as a value name with a single-space string, which is the form
// LoadMusic lists back. An empty combo writes nothing. NextButtonClick calls this, so sounds added
// with AddSoundFile are kept only once Next succeeds.
void SaveMusic() {
    const std::vector<std::string> names = ComboItems(ConditionsPage(), IDC_SOUND_LIST);
    if (names.empty()) return;
    ctl::RegKey key(HKEY_CURRENT_USER, rec::reg::kSoundKey, true);
    for (const std::string& name : names) key.WriteString(name.c_str(), " ");
}

// Ignored while the schedule form is hidden or the path is empty. The index CB_ADDSTRING returns
// is the one then selected.
void AddSoundFile(const std::string& path) {
    if (!IsWindowVisible(GetForms().date) || path.empty()) return;
    HWND conditions = ConditionsPage();
    const int index = static_cast<int>(
        SendDlgItemMessageA(conditions, IDC_SOUND_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str())));
    SetComboSelection(conditions, IDC_SOUND_LIST, index);
}

// Returns the raw name text without validation.
std::string TaskName() { return GetText(MainPage(), IDC_NAME); }

// The kind is stored before SetMode runs, because DayControlsFor, SetTime and EnableTime all read
// State().wizardKind.
void ApplyKind(int wizardKind) {
    State().wizardKind = wizardKind;
    // A switch-off asks before it runs; the alarm clock's time is on its own page.
    if (wizardKind == 4) SetChecked(ConditionsPage(), IDC_ASK, true);
    SetMode();
}

void ShowScheduleTab(HWND place, int tab) {
    ShowInPlaceOf(GetForms().date, place);
    SelectTab(tab);
}

// When centred, for example, a 600-pixel-wide form on a 1920-pixel screen is placed at x = (1920 -
// 600) / 2 = 660. Focus then goes to Next.
void ShowSchedulePage(int wizardKind, bool centred) {
    ApplyKind(wizardKind);
    HWND date = GetForms().date;
    if (centred) {
        RECT rect;
        GetWindowRect(date, &rect);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        SetWindowPos(date, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ShowWindow(date, SW_SHOW);
    SetForegroundWindow(date);
    SetFocus(GetDlgItem(date, IDC_WIZ_NEXT));
}

// Returns nullopt while the form is hidden, so callers can tell "nothing to save" from an empty
// comment.
std::optional<std::vector<std::string>> CommentsToSave() {
    if (!IsWindowVisible(GetForms().date)) return std::nullopt;
    return MemoLines(CommentsPage(), IDC_COMMENTS);
}

// Returns false and leaves the memo unchanged while the form is hidden.
bool SetComments(const std::vector<std::string>& lines) {
    if (!IsWindowVisible(GetForms().date)) return false;
    SetMemoLines(CommentsPage(), IDC_COMMENTS, lines);
    return true;
}

}  // namespace wizard
