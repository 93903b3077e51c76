// The wizard as a whole: its forms, shared state, the steps between pages and what the
// main window reads from them.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

#include <commctrl.h>

namespace wizard {

namespace {

WizardState g_state;
Forms g_forms;

}  // namespace

WizardState& State() { return g_state; }
const Forms& GetForms() { return g_forms; }
Forms& MutableForms() { return g_forms; }

void CloseForm(HWND form) {
    if (!IsWindowVisible(form)) return;
    ShowWindow(form, SW_HIDE);
    SendPage(links::PageClosed);
}

void ShowInPlaceOf(HWND form, HWND place) {
    PlaceAt(form, place);
    ShowWindow(form, SW_SHOW);
    SetForegroundWindow(form);
    SetFocus(GetDlgItem(form, IDC_WIZ_NEXT));
}

void CheckBox(HWND owner, const wiz::CheckResult& result) {
    ShowBox(owner, Text(result.message), wiz::kBoxCaption, MB_OK | (result.error ? MB_ICONERROR : MB_ICONWARNING));
}

bool CreateWizardForms(HINSTANCE instance, HWND mainWindow) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                                        ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    SetMainWindow(mainWindow);
    return CreateNewTaskForm(instance) && CreateDateForm(instance) && CreateKindForms(instance) &&
           CreateBackupForms(instance) && CreateClearForms(instance) && CreateDatesForm(instance);
}

namespace {

std::vector<HWND> TopLevelForms() {
    const Forms& f = g_forms;
    return {f.newTask, f.date,      f.dates,     f.message, f.copies,   f.copiesAdv,   f.clear,
            f.switchOff, f.load,    f.clock,     f.wallpaper, f.findProcess, f.drives};
}

}  // namespace

bool IsWizardDialogMessage(MSG* message) {
    for (HWND form : TopLevelForms()) {
        if (form != nullptr && IsWindowVisible(form) && (message->hwnd == form || IsChild(form, message->hwnd))) {
            return IsDialogMessageA(form, message) != 0;
        }
    }
    return false;
}

bool AnyWizardFormVisible() {
    for (HWND form : TopLevelForms()) {
        if (form != nullptr && IsWindowVisible(form)) return true;
    }
    return false;
}

void ResetPages(const PrepareInput& input) {
    g_state.wizardKind = 0;
    g_state.editMode = false;
    g_state.editName.clear();
    ResetSchedulePage(input);
    ResetKindPages();
    ResetBackupPages();
    LoadCleanerConfiguration(input.today);
    SetOnlineUsers(input.onlineUsers);
}

void LoadTaskIntoPages(const rec::TaskFile& file, const std::string& name) {
    WizardState& state = g_state;
    state.wizardKind = rec::WizardKindFromKind(file.main.Kind);
    WriteSchedulePage(wiz::ScheduleFromMainPacket(file.main, name, state.taskNames));
    wiz::KindPages pages = ReadKindPages();
    wiz::PagesFromKindPart(file, name, pages);
    WriteKindPages(pages);
    state.editMode = true;
    state.editName = name;
}

HWND KindPageWindow(int wizardKind) {
    switch (wizardKind) {
    case 1: return g_forms.message;
    case 2: return g_forms.copies;
    case 3: return g_forms.clear;
    case 4: return g_forms.switchOff;
    case 6: return g_forms.load;
    case 7: return g_forms.clock;
    case 8: return g_forms.wallpaper;
    case 9: return g_forms.findProcess;
    default: return nullptr;
    }
}

int VisibleKindPage() {
    for (int wizardKind : {1, 2, 3, 4, 6, 7, 8, 9}) {
        HWND page = KindPageWindow(wizardKind);
        if (page != nullptr && IsWindowVisible(page)) return wizardKind;
    }
    return 0;
}

void CloseKindPage(int wizardKind) {
    if (HWND page = KindPageWindow(wizardKind)) CloseForm(page);
}

wiz::KindPages ReadKindPages() {
    wiz::KindPages pages;
    pages.message = ReadMessagePage();
    pages.backup = ReadBackupPage();
    pages.backupAdvanced = ReadBackupAdvancedPage();
    pages.cleaner = ReadCleanerPage();
    pages.switchOff = ReadSwitchOffPage();
    pages.load = ReadLoadPage();
    pages.alarm = ReadAlarmPage();
    pages.wallpaper = ReadWallpaperPage();
    pages.findProcess = ReadFindProcessPage();
    return pages;
}

void WriteKindPages(const wiz::KindPages& pages) {
    WriteMessagePage(pages.message);
    WriteBackupPage(pages.backup);
    WriteBackupAdvancedPage(pages.backupAdvanced);
    WriteCleanerPage(pages.cleaner);
    WriteSwitchOffPage(pages.switchOff);
    WriteLoadPage(pages.load);
    WriteAlarmPage(pages.alarm);
    WriteWallpaperPage(pages.wallpaper);
    WriteFindProcessPage(pages.findProcess);
}

std::optional<rec::TaskFile> CollectTaskFile(int wizardKind, const CollectInput& input) {
    const int32_t kind = rec::KindFromWizardKind(wizardKind);
    if (kind == 0) return std::nullopt;
    const wiz::ScheduleState schedule = ReadSchedulePage();
    wiz::PacketContext context;
    context.wizardKind = wizardKind;
    context.owner = input.owner;
    context.createdDate = input.today;
    context.createdTime = input.now;
    context.taskNames = g_state.taskNames;
    rec::TaskFile file;
    file.main.Kind = kind;
    if (wiz::ChainedTasksText(schedule, context.taskNames).size() > wiz::kMaxChainText) {
        ShowBox(g_forms.date,
                "It is too much tasks for start is given in it to a task (item \"Execute other task\")",
                wiz::kBoxCaption, MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    if (!wiz::FillMainPacket(schedule, context, file.main)) return std::nullopt;
    const auto part = wiz::BuildKindPart(wizardKind, ReadKindPages(), schedule.name, file.main);
    if (!part) return std::nullopt;
    file.kind = part->packet;
    file.extra = part->extra;
    return file;
}

void StepBack() {
    HWND date = g_forms.date;
    if (IsWindowVisible(date)) {
        PlaceAt(g_forms.newTask, date);
        ShowWindow(g_forms.newTask, SW_SHOW);
        ShowWindow(date, SW_HIDE);
        return;
    }
    if (IsWindowVisible(g_forms.copiesAdv)) {
        PlaceAt(g_forms.copies, g_forms.copiesAdv);
        ShowWindow(g_forms.copies, SW_SHOW);
        ShowWindow(g_forms.copiesAdv, SW_HIDE);
        SetFocus(GetDlgItem(g_forms.copies, IDC_WIZ_NEXT));
        return;
    }
    const int visible = VisibleKindPage();
    if (visible == 0) return;
    HWND page = KindPageWindow(visible);
    PlaceAt(date, page);
    ShowWindow(date, SW_SHOW);
    ShowWindow(page, SW_HIDE);
}

bool SetLoadedText(const std::vector<std::string>& lines) {
    if (IsWindowVisible(g_forms.message)) {
        wiz::MessagePage page = ReadMessagePage();
        page.lines = lines;
        // The agent's message block holds 7499 characters; the memo keeps 7490.
        std::string joined;
        std::vector<std::string> kept;
        for (const std::string& line : lines) {
            if (joined.size() + line.size() + 1 > wiz::kMaxMessageText) break;
            joined += line + '\r';
            kept.push_back(line);
        }
        page.lines = kept;
        WriteMessagePage(page);
        return true;
    }
    return SetComments(lines);
}

std::optional<std::vector<std::string>> TextToSave() {
    if (IsWindowVisible(g_forms.message)) return ReadMessagePage().lines;
    return CommentsToSave();
}

}  // namespace wizard

namespace wizard {

namespace {

struct Caption {
    HWND (*form)();
    int id;  // 0: the window's own caption
    int number;
    const char* suffix;
};

HWND NewTaskForm() { return GetForms().newTask; }
HWND DateForm() { return GetForms().date; }
HWND DatesForm() { return GetForms().dates; }
HWND DateMain() { return GetForms().datePages[wiz::TabMain]; }
HWND DateDays() { return GetForms().datePages[wiz::TabDays]; }
HWND DateTime() { return GetForms().datePages[wiz::TabTime]; }
HWND DateConditions() { return GetForms().datePages[wiz::TabConditions]; }
HWND MessageForm() { return GetForms().message; }
HWND ClearForm() { return GetForms().clear; }
HWND ClockForm() { return GetForms().clock; }
HWND CopiesForm() { return GetForms().copies; }
HWND FindForm() { return GetForms().findProcess; }
HWND LoadForm() { return GetForms().load; }
HWND SwitchForm() { return GetForms().switchOff; }
HWND WallpaperForm() { return GetForms().wallpaper; }

// The language's texts for the wizard's controls, by message number.
const Caption kCaptions[] = {
    {NewTaskForm, IDC_WIZ_BACK, 6022, ""},    {NewTaskForm, IDC_WIZ_NEXT, 6023, ""},
    {NewTaskForm, IDCANCEL, 6021, ""},        {DateForm, IDC_WIZ_BACK, 6022, ""},
    {DateForm, IDC_WIZ_NEXT, 6023, ""},       {DateForm, IDCANCEL, 6021, ""},
    {DatesForm, IDCANCEL, 6021, ""},          {NewTaskForm, 0, 7005, ""},
    {NewTaskForm, IDC_WIZ_HEADER, 7005, ""},  {NewTaskForm, IDC_WIZ_LINE1, 7006, ""},
    {NewTaskForm, IDC_WIZ_LINE2, 7007, ""},   {DateForm, IDC_WIZ_HEADER, 7010, ""},
    {DateForm, IDC_WIZ_LINE1, 7008, ""},      {DateForm, IDC_WIZ_LINE2, 7009, ""},
    {DateDays, IDC_WEEKDAY_FIRST + 0, 6030, ""}, {DateDays, IDC_WEEKDAY_FIRST + 1, 6031, ""},
    {DateDays, IDC_WEEKDAY_FIRST + 2, 6032, ""}, {DateDays, IDC_WEEKDAY_FIRST + 3, 6033, ""},
    {DateDays, IDC_WEEKDAY_FIRST + 4, 6034, ""}, {DateDays, IDC_WEEKDAY_FIRST + 5, 6035, ""},
    {DateDays, IDC_WEEKDAY_FIRST + 6, 6036, ""}, {DateMain, IDC_NAME_GROUP, 7011, ""},
    {DateMain, IDC_START_GROUP, 7012, ""},    {DateMain, IDC_END_GROUP, 7013, ""},
    {DateDays, IDC_WEEKDAY_GROUP, 7015, ""},  {DateDays, IDC_DAYS_GROUP, 7016, ""},
    {DateMain, IDC_START_CHANGE, 7024, ""},   {DateMain, IDC_END_CHANGE, 7024, ""},
    {DateMain, IDC_END_ON, 7025, ""},         {DateTime, IDC_TIME_GROUP, 7035, ""},
    {DateTime, IDC_TIME_EXACT, 7034, ""},     {DateTime, IDC_TIME_AFTER, 5436, ""},
    {DateTime, IDC_LABEL_HMS, 7031, ""},      {DateTime, IDC_LABEL_HM_AFTER, 7032, ""},
    {DateTime, IDC_LABEL_HM_PERIOD, 7032, ""}, {DateConditions, IDC_ASK, 7052, ""},
    {MessageForm, IDC_WIZ_LINE1, 7036, ""},   {MessageForm, IDC_WIZ_LINE2, 7037, ""},
    {MessageForm, IDC_MSG_GROUP, 7038, ""},   {MessageForm, IDC_RCPT_GROUP, 7039, " Fernwhit User(s)"},
    {MessageForm, IDC_MSG_LOAD, 7044, ""},    {MessageForm, IDC_MSG_SAVE, 7045, ""},
    {MessageForm, IDC_MSG_CLEAR, 7046, ""},   {MessageForm, IDC_RCPT_ADD, 7047, ""},
    {MessageForm, IDC_RCPT_DEL, 7048, ""},    {ClearForm, IDC_WIZ_LINE1, 7050, ""},
    {ClearForm, IDC_WIZ_LINE2, 7051, ""},     {ClockForm, IDC_WIZ_LINE1, 7062, ""},
    {ClockForm, IDC_WIZ_LINE2, 7063, ""},     {ClockForm, IDC_AL_GROUP, 7067, ""},
    {ClockForm, IDC_AL_DEVICE_LABEL, 7064, ""}, {ClockForm, IDC_AL_BEGIN_LABEL, 7065, ""},
    {ClockForm, IDC_AL_END_LABEL, 7066, ""},  {ClockForm, IDC_AL_UNITS1, 7031, ""},
    {ClockForm, IDC_AL_UNITS2, 7031, ""},     {CopiesForm, IDC_WIZ_LINE1, 7068, ""},
    {CopiesForm, IDC_WIZ_LINE2, 7069, ""},    {CopiesForm, IDC_BK_DIR_GROUP, 7073, ""},
    {CopiesForm, IDC_BK_COMPRESS, 7070, ""},  {CopiesForm, IDC_BK_WITH_PASSWORD, 7071, ""},
    {CopiesForm, IDC_BK_REWRITE, 7072, ""},   {CopiesForm, IDC_BK_SOURCE_BROWSE, 1038, ""},
    {CopiesForm, IDC_BK_TARGET_BROWSE, 1038, ""}, {CopiesForm, IDC_BK_FROM_LABEL, 7074, ""},
    {CopiesForm, IDC_BK_TO_LABEL, 7075, ""},  {FindForm, IDC_WIZ_LINE1, 7077, ""},
    {FindForm, IDC_WIZ_LINE2, 7078, ""},      {FindForm, IDC_FP_GROUP, 7083, ""},
    {FindForm, IDC_FP_LIST_GROUP, 7079, ""},  {FindForm, IDC_FP_ACTION_LABEL, 7081, ""},
    {FindForm, IDC_FP_UPDATE, 7080, ""},      {LoadForm, IDC_WIZ_LINE1, 7085, ""},
    {LoadForm, IDC_WIZ_LINE2, 7086, ""},      {LoadForm, IDC_LD_GROUP, 7089, ""},
    {LoadForm, IDC_LD_PRIORITY_GROUP, 7094, ""}, {LoadForm, IDC_LD_AUTOCLOSE, 7087, ""},
    {LoadForm, IDC_LD_MINUTES_LABEL, 7088, ""}, {LoadForm, IDC_LD_FILE_LABEL, 7090, ""},
    {LoadForm, IDC_LD_PARAMS_LABEL, 7091, ""}, {LoadForm, IDC_LD_PRIORITY_LABEL, 7092, ""},
    {LoadForm, IDC_LD_SHOW_LABEL, 7093, ""},  {LoadForm, IDC_LD_BROWSE, 1038, ""},
    {SwitchForm, IDC_WIZ_LINE1, 7097, ""},    {SwitchForm, IDC_WIZ_LINE2, 7098, ""},
    {SwitchForm, IDC_SW_GROUP, 7100, ""},     {SwitchForm, IDC_SW_FORCE, 7099, ""},
    {SwitchForm, IDC_SW_SHUTDOWN + 0, 7101, ""}, {SwitchForm, IDC_SW_SHUTDOWN + 1, 7102, ""},
    {SwitchForm, IDC_SW_SHUTDOWN + 2, 7103, ""}, {SwitchForm, IDC_SW_SHUTDOWN + 3, 7104, ""},
    {WallpaperForm, IDC_WIZ_LINE1, 7105, ""}, {WallpaperForm, IDC_WIZ_LINE2, 7106, ""},
    {WallpaperForm, IDC_WP_GROUP, 7107, ""},  {WallpaperForm, IDC_WP_RANDOM, 7108, ""},
    {WallpaperForm, IDC_WP_BROWSE, 1038, ""},
};

}  // namespace

void ApplyLanguage() {
    for (const Caption& caption : kCaptions) {
        HWND form = caption.form();
        if (form == nullptr) continue;
        const std::string text = Text(caption.number) + caption.suffix;
        if (caption.id == 0) {
            SetWindowTextA(form, text.c_str());
        } else {
            SetText(form, caption.id, text);
        }
    }
    for (int wizardKind : {1, 2, 3, 4, 6, 7, 8, 9}) {
        HWND page = KindPageWindow(wizardKind);
        SetText(page, IDC_WIZ_BACK, Text(6022));
        SetText(page, IDC_WIZ_NEXT, Text(6024));
        SetText(page, IDCANCEL, Text(6021));
    }
    HWND tabs = GetDlgItem(GetForms().date, IDC_WIZ_TABS);
    const int tabNumbers[3] = {7026, 7027, 7001};
    for (int i = 0; i < 3; ++i) {
        std::string text = Text(tabNumbers[i]);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageA(tabs, TCM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    for (int m = 0; m < 12; ++m) State().monthNames[m] = Text(6000 + m);
    ShowDateTexts();
}

}  // namespace wizard
