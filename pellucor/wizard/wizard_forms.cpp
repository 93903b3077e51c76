// The wizard as a whole: its forms, shared state, the steps between pages and what the
// main window reads from them.
#include "wizard/forms_internal.h"

#include "app_state.h"
#include "control/control.hpp"
#include "field_ranges.h"
#include "link_hub.h"
#include "links/links.h"
#include "ui.h"
#include "wizard_ids.h"

#include <commctrl.h>

namespace wizard {

namespace {

// Holds the wizard's single state and its form handles, and connects them to the core.
// RegisterWithCore, which runs only after every form is created, installs the reset, collect and
// load callbacks and the page-request handlers for browsing, text files and picked dates or
// drives. ResetPages clears every page. LoadTaskIntoPages writes a stored task into the schedule
// and kind pages. CollectTaskFile reads them back into a TaskFile, showing a box and returning
// nothing when a page is refused. Kind pages are looked up by wizard kind (1 to 9, without 5)
// through KindPageWindow, and ApplyLanguage sets the captions from the text table.
WizardState g_state;
Forms g_forms;
// "It is impossible to create a task..."
constexpr int32_t kMsgCannotCreateTask = 5004;

}  // namespace

WizardState& State() { return g_state; }
const Forms& GetForms() { return g_forms; }
Forms& MutableForms() { return g_forms; }

void CloseForm(HWND form) {
    // A hidden form is left alone, so closing it twice sends PageClosed only once.
    if (!IsWindowVisible(form)) return;
    ShowWindow(form, SW_HIDE);
    SendPage(links::PageClosed);
}

void ShowInPlaceOf(HWND form, HWND place) {
    PlaceAt(form, place);
    ShowWindow(form, SW_SHOW);
    SetForegroundWindow(form);
    // Focus goes to the shown form's Next button.
    SetFocus(GetDlgItem(form, IDC_WIZ_NEXT));
}

void CheckBox(HWND owner, const wiz::CheckResult& result) {
    // An error result gets the error icon; anything else gets the warning icon.
    ShowBox(owner, wiz::CheckText(result, Text(result.message)), MB_OK | (result.error ? MB_ICONERROR : MB_ICONWARNING));
}

namespace {

std::vector<HWND> TopLevelForms() {
    const Forms& f = g_forms;
    // IsWizardDialogMessage tries the forms in this order.
    return {f.newTask, f.date,   f.dates, f.message,   f.copies,      f.copiesAdv, f.clear,
            f.switchOff, f.load, f.clock, f.wallpaper, f.findProcess, f.drives};
}

wiz::Date Today(const SYSTEMTIME& now) { return {now.wDay, now.wMonth, now.wYear}; }
wiz::ClockTime Now(const SYSTEMTIME& now) { return {now.wHour, now.wMinute, now.wSecond}; }

// The kind pages' titles, in the caption and the header: "Add New Task" or "Edit Task",
// ": " and the kind's word.
void SetKindTitles(bool editing) {
    // The array is indexed by wizardKind - 1. An entry of 0 (kind 3 here) uses the fixed word
    // instead of a text; kind 5 is not in the loop.
    const int words[9] = {1108, 1109, 0, 1111, 0, 1112, 1113, 1114, 1115};
    for (int wizardKind : {1, 2, 3, 4, 6, 7, 8, 9}) {
        const int word = words[wizardKind - 1];
        const std::string kindWord = word == 0 ? std::string("Dunvesta") : Text(word);
        const std::string title = Text(editing ? 7003 : 7000) + ": " + kindWord;
        SetWindowTextA(KindPageWindow(wizardKind), title.c_str());
        SetText(KindPageWindow(wizardKind), IDC_WIZ_HEADER, title);
    }
    SetWindowTextA(g_forms.date, Text(editing ? 7004 : 7002).c_str());
    // This sets the Back button text on the schedule form.
    SetText(g_forms.date, IDC_WIZ_BACK, Text(6022));
}

// `SetFind1`: the find-process page's action words, in the current language.
void SetFind1() { g_state.findActionWords = {Text(6038), Text(6042)}; }

// The core's reset before a new task or before the editor loads one.
void ResetForCore(bool editing) {
    pell::App& app = pell::TheApp();
    SYSTEMTIME now;
    GetLocalTime(&now);
    PrepareInput input;
    input.today = Today(now);
    input.now = Now(now);
    for (const pell::TaskTableEntry& entry : app.tasks) input.taskNames.push_back(entry.name);
    input.onlineUsers = pell::UsersOnline();
    input.allUsersDefault = app.options.NineXFamily();
    // The name is read before ResetPages clears the schedule page, then written back after.
    const std::string keptName = editing ? TaskName() : std::string();
    ResetPages(input);
    if (editing) {
        wiz::ScheduleState page = ReadSchedulePage();
        page.name = keptName;
        WriteSchedulePage(page);
    }
    // Only new tasks start with the install folder as the wallpaper folder.
    if (!editing) SetWallpaperFolder(app.options.installFolder);
    SetKindTitles(editing);
    SetFind1();
}

std::string OwnerText(bool allUsers) {
    const pell::ProgramOptions& options = pell::TheApp().options;
    // The NineXFamily case gives "all". Otherwise all-users gives an empty owner, and anything
    // else gives the current user's name.
    if (options.NineXFamily()) return "all";
    if (allUsers) return std::string();
    ctl::Out256 out;
    ctl_CurUserName(out.get(), ctl::Lp(options.osFamily).get());
    return out.str();
}

bool CollectForCore(char letter, pell::TaskDraft& draft) {
    // The kind letter maps to the wizard kind: 'A' gives 1, 'I' gives 9.
    const int wizardKind = letter - 'A' + 1;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const wiz::ScheduleState schedule = ReadSchedulePage();
    CollectInput input;
    // Only an administrator shares a task with all users (the page offers no more).
    const bool allUsers = schedule.allUsers && pell::TheApp().options.isAdmin;
    input.owner = OwnerText(allUsers);
    input.today = Today(now);
    input.now = Now(now);
    std::optional<rec::TaskFile> file = CollectTaskFile(wizardKind, input);
    // When collecting fails, CollectTaskFile has already shown the reason.
    if (!file) return false;
    draft.name = schedule.name;
    draft.allUsers = allUsers;
    draft.file = *file;
    return true;
}

bool LoadForCore(const std::string& name, const rec::TaskFile& file) {
    // A kind with no wizard page is refused before any page is touched.
    if (rec::WizardKindFromKind(file.main.Kind) == 0) return false;
    LoadTaskIntoPages(file, name);
    return true;
}

std::string FileOf(const std::string& filter, bool save) {
    return pell::Ui().fileDialog(MainWindow(), filter, save, std::string());
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    // More than either memo holds is never needed.
    while (text.size() < 64 * 1024 && ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    CloseHandle(file);
    return wiz::SplitLines(text);
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    // Every line, the last included, ends with CRLF; an empty list writes an empty file.
    const std::string text = wiz::JoinLines(lines) + (lines.empty() ? "" : "\r\n");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A partial write counts as a failure.
    const bool whole = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size();
    // The handle is closed even when the write failed, and both steps must succeed for true.
    return CloseHandle(file) && whole;
}

bool EndsWithTxt(const std::string& path) {
    // A path shorter than four characters cannot end with ".txt".
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".txt";
}

void RegisterWithCore() {
    pell::App& app = pell::TheApp();
    app.wizardArea.resetPages = ResetForCore;
    app.wizardArea.collectTask = CollectForCore;
    app.wizardArea.loadTask = LoadForCore;
    app.wizardArea.fillUserMenu = [] {
        if (const auto users = pell::UsersOnline()) SetOnlineUsers(*users);
    };
    // The wizard's captions follow the language each time the options are applied.
    if (std::function<void()> apply = app.optionsArea.apply) {
        app.optionsArea.apply = [apply] {
            apply();
            ApplyLanguage();
            ApplyOwnerRule();
        };
    }
    pell::RegisterPageHandler(links::PageDatePicked, ApplyPickedDate);
    pell::RegisterPageHandler(links::PageBrowseSound, [] {
        const std::string path = FileOf(pell::kFilterSound, false);
        if (!path.empty()) AddSoundFile(path);
    });
    pell::RegisterPageHandler(links::PageLoadText, [] {
        const std::string path = FileOf(pell::kFilterText, false);
        if (!path.empty()) SetLoadedText(ReadLines(path));
    });
    pell::RegisterPageHandler(links::PageSaveText, [] {
        const auto lines = TextToSave();
        if (!lines) return;
        std::string path = FileOf(pell::kFilterText, true);
        if (path.empty()) return;
        if (!EndsWithTxt(path)) path += ".txt";
        if (!WriteLines(path, *lines)) {
            // The error box belongs to the message page when it is visible, and to the schedule
            // form otherwise.
            HWND owner = IsWindowVisible(g_forms.message) ? g_forms.message : g_forms.date;
            ShowBox(owner, pell::FillIn(Text(wiz::TextNotSaved), {path}), MB_OK | MB_ICONERROR);
        }
    });
    // The options dialog's program boxes may take the same request: the load page first.
    auto& handlers = app.pageHandlers;
    const auto earlier = handlers.find(links::PageBrowseFile);
    // The earlier handler must be captured before it is replaced; it is called whenever the load
    // page is hidden.
    std::function<void()> otherBrowse = earlier != handlers.end() ? earlier->second : nullptr;
    pell::RegisterPageHandler(links::PageBrowseFile, [otherBrowse] {
        if (!IsWindowVisible(g_forms.load)) {
            if (otherBrowse) otherBrowse();
            return;
        }
        const std::string path = FileOf(pell::kFilterFiles, false);
        if (!path.empty()) SetBrowsedFile(path);
    });
    pell::RegisterPageHandler(links::PageBrowseWallpaperFolder, [] {
        // A cancelled choice that yields an empty string is ignored by SetWallpaperFolder.
        SetWallpaperFolder(ChooseFolder(MainWindow(), Text(wiz::TextChooseDirectory)));
    });
    pell::RegisterPageHandler(links::PageDrivesPicked, ApplyPickedDrives);
    pell::RegisterPageHandler(links::PageDrivesClosed, EnableCleaningPage);
}

}  // namespace

bool CreateWizardForms() {
    // Creation stops at the first form that fails, and the core gets no callbacks unless every
    // form was made.
    const bool created = CreateNewTaskForm() && CreateDateForm() && CreateMessageForm() && CreateCopiesForm() &&
                         CreateClearForm() && CreateSwitchForm() && CreateLoadForm() && CreateClockForm() &&
                         CreateWallpaperForm() && CreateFindProcessForm() && CreateDatesForm() &&
                         CreateCopiesAdvForm() && CreateDrivesForm();
    if (created) RegisterWithCore();
    return created;
}

bool IsWizardDialogMessage(MSG* message) {
    for (HWND form : TopLevelForms()) {
        if (form != nullptr && IsWindowVisible(form) && (message->hwnd == form || IsChild(form, message->hwnd))) {
            // The first visible form that owns the message's window gets it; others are not tried.
            return IsDialogMessageA(form, message) != 0;
        }
    }
    return false;
}

void ResetPages(const PrepareInput& input) {
    // Kind 0 means no kind is chosen yet.
    g_state.wizardKind = 0;
    g_state.editName.clear();
    ResetChooser();
    ResetSchedulePage(input);
    ResetKindPages();
    ResetBackupPages();
    LoadCleanerConfiguration(input.today);
    if (input.onlineUsers) SetOnlineUsers(*input.onlineUsers);
    // The owner rule is applied after every page has been reset, so it sees the fresh values.
    ApplyOwnerRule();
}

void LoadTaskIntoPages(const rec::TaskFile& file, const std::string& name) {
    WizardState& state = g_state;
    state.wizardKind = rec::WizardKindFromKind(file.main.Kind);
    // The schedule is written before ReadKindPages, which starts from the pages' current values;
    // fields the stored task does not set keep those values.
    WriteSchedulePage(wiz::ScheduleFromMainPacket(file.main, name, state.taskNames));
    wiz::KindPages pages = ReadKindPages();
    wiz::PagesFromKindPart(file, name, pages);
    WriteKindPages(pages);
    // The edit name is set only once every page holds the task.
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

// Kind pages are checked in kind order, and the first visible one wins; 0 means none is showing.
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

// Every page is read, not only the chosen kind's page.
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
    // A wizard kind with no task kind returns nothing without showing a box.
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
    HWND page = KindPageWindow(wizardKind);
    // The chain text length is checked before the main packet is filled.
    if (wiz::ChainedTasksText(schedule, context.taskNames).size() > wiz::kMaxChainText) {
        ShowBox(page, "It is too much tasks for start is given in it to a task (item \"Execute other task\")",
                MB_OK | MB_ICONERROR);
        // Back to the schedule page, where the chain is chosen.
        if (page != nullptr && IsWindowVisible(page)) {
            ShowScheduleTab(page, wiz::TabAddition);
            // The schedule tab is switched before the kind page is hidden.
            ShowWindow(page, SW_HIDE);
        }
        return std::nullopt;
    }
    if (!wiz::FillMainPacket(schedule, context, file.main)) {
        ShowBox(page, Text(kMsgCannotCreateTask), MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    wiz::CheckResult refused;
    // When no part is returned, refused holds the reason if the builder gave one.
    const auto part = wiz::BuildKindPart(wizardKind, ReadKindPages(), schedule.name, file.main, &refused);
    if (!part) {
        // The page stays open on the field to mend.
        if (refused.ok()) refused.message = static_cast<wiz::WizardText>(kMsgCannotCreateTask);
        CheckBox(page, refused);
        return std::nullopt;
    }
    file.kind = part->packet;
    file.extra = part->extra;
    return file;
}

bool SetLoadedText(const std::vector<std::string>& lines) {
    if (IsWindowVisible(g_forms.message)) {
        wiz::MessagePage page = ReadMessagePage();
        page.lines = lines;
        // The agent's message block holds 7499 characters; the memo keeps 7490.
        std::string joined;
        std::vector<std::string> kept;
        for (const std::string& line : lines) {
            // Each line counts one more character for its '\r'. Lines are kept in order until the
            // next would pass the limit, and every later line is dropped, even a shorter one.
            if (joined.size() + line.size() + 1 > wiz::kMaxMessageText) break;
            joined += line + '\r';
            kept.push_back(line);
        }
        page.lines = kept;
        WriteMessagePage(page);
        return true;
    }
    // When the message page is hidden, the lines go to SetComments.
    return SetComments(lines);
}

std::optional<std::vector<std::string>> TextToSave() {
    // Whichever page is showing decides which text is saved.
    if (IsWindowVisible(g_forms.message)) return ReadMessagePage().lines;
    return CommentsToSave();
}

}  // namespace wizard

namespace wizard {

namespace {

struct Caption {
    // A function, not a handle, so the form is looked up each time the language is applied.
    HWND (*form)();
    int id;  // 0: the window's own caption
    int number;
    // The suffix is appended to the looked-up text.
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
    {CopiesForm, IDC_BK_COMPRESS, 7070, ""},  {CopiesForm, IDC_BK_WITH_PASSWORD, 7071, "  "},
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
        // A form that was never created is skipped.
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
        // Kind pages use text 6024 for Next, while the chooser and the schedule form use 6023.
        SetText(page, IDC_WIZ_NEXT, Text(6024));
        SetText(page, IDCANCEL, Text(6021));
    }
    HWND tabs = GetDlgItem(GetForms().date, IDC_WIZ_TABS);
    // These are the schedule form's three tab texts, in tab order.
    const int tabNumbers[3] = {7026, 7027, 7001};
    for (int i = 0; i < 3; ++i) {
        std::string text = Text(tabNumbers[i]);
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageA(tabs, TCM_SETITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // Texts 6000 to 6011 become month names 0 to 11, and ShowDateTexts then redraws the date texts
    // with them.
    for (int m = 0; m < 12; ++m) State().monthNames[m] = Text(6000 + m);
    ShowDateTexts();
}

}  // namespace wizard
