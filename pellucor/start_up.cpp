#include "start_up.h"

#include "app_title.h"

#include "app_state.h"
#include "control/control.hpp"
#include "forms.h"
#include "link_hub.h"
#include "list_texts.h"
#include "links/links.h"
#include "main_window.h"
#include "options_fallback.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "status_bar.h"
#include "safe_file_write.h"
#include "task_commands.h"
#include "task_list_view.h"
#include "task_name.h"
#include "task_table.h"
#include "ui.h"
#include "verbs.h"

#include <commctrl.h>

#include <algorithm>

namespace pell {
namespace {

constexpr int32_t kMsgNotSupported = 5001;
constexpr int32_t kMsgOf = 6019;

// The forms whose being on screen keeps a command-mode run alive.
constexpr FormId kCommandModeForms[] = {
    FormId::Date,     FormId::ClearTask,     FormId::MessageTask, FormId::ClockTask,
    FormId::CopiesTask, FormId::FindPrTask,  FormId::LoadTask,    FormId::SwitchTask,
    FormId::WallpaperTask, FormId::CopiesAdv, FormId::Options,    FormId::NewTask,
};

void ApplyOptions() {
    App& app = TheApp();
    if (app.optionsArea.apply) {
        app.optionsArea.apply();
    } else {
        ApplyStoredOptions();
    }
}

void RestoreMainPlace() {
    App& app = TheApp();
    if (app.optionsArea.restoreMainPlace) {
        app.optionsArea.restoreMainPlace();
        return;
    }
    CenterOnScreen(MainWindow());
}

// An argument that is no verb but an existing file: a task file to edit.
bool NamesTaskFile(const VerbChoice& choice) {
    return choice.verb == Verb::None && choice.argument.size() >= 3 && FileExists(choice.argument);
}

void StartWizard(const VerbChoice& choice) {
    App& app = TheApp();
    app.commandMode = true;
    EnableMain(false);
    ShowAppTitle("Create New Task - Bellomiron");
    LoadAllTask();
    if (!SetForOrg(true)) {
        CloseMainWindow();
        return;
    }
    // The page takes its kind from the preset as it shows.
    app.wizardPreset = choice.wizardPreset;
    CenterOnScreen(Form(FormId::Date));
    ShowForm(FormId::Date);
    app.programState.clear();
}

void EditTaskFile(const std::string& path) {
    App& app = TheApp();
    app.commandMode = true;
    EnableMain(false);
    // The path as given, made absolute, decides whether the file lies in a task folder;
    // the options' task folders are left as they are.
    const std::string given = AbsolutePath(path);
    const std::size_t slash = given.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : given.substr(0, slash + 1);
    app.editOutsideTaskFolders = !IsTaskFolder(folder);
    app.verbFolder = folder;
    if (app.optionsArea.setTaskFolder) app.optionsArea.setTaskFolder(folder);
    // The table of that folder, to find the task in it; the task index is only read.
    RefreshTaskList(folder, IndexWrite::Leave);
    ctl::Out256 longName;
    if (const std::optional<ctl::Lp> argument = ctl::Lp::ForPath(path)) ctl_ShortToLongPath(longName.get(), argument->get());
    const std::string fileName = longName.str().empty() ? given.substr(slash + 1) : longName.str();
    ShowAppTitle((fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string()) + " - Bellomiron");
    app.editMode = true;
    const TaskTableEntry* found = nullptr;
    for (const TaskTableEntry& entry : app.tasks)
        if (entry.location == 0 && SameTaskName(entry.name + ".tsk", fileName)) found = &entry;
    if (found == nullptr) {
        ShowError(nullptr, Text(kMsgNotSupported));
        EndProgram();
        return;
    }
    const std::string name = found->name;
    app.programState.clear();
    EditTask(name);
}

void NormalStart() {
    App& app = TheApp();
    app.programState.clear();
    RestoreMainPlace();
    PrintAll();
    ShowWindow(MainWindow(), SW_SHOW);
}

// What a writer killed mid-save left in the task folders goes at the next start.
void RemoveWriterLeftovers() {
    const ProgramOptions& options = TheApp().options;
    for (const std::string& folder : {options.personalFolder, options.commonFolder})
        if (!folder.empty() && folder != " ") RemoveLeftoverTempFiles(folder);
}

void FirstTick() {
    App& app = TheApp();
    app.programState = "Wait";
    ApplyOptions();
    app.commandMode = false;
    RemoveWriterLeftovers();

    const VerbChoice choice = ParseVerb(app.firstArgument);
    switch (choice.verb) {
    case Verb::AddTask:
        StartWizard(choice);
        return;
    case Verb::SetAgent:
        app.programState.clear();
        EndProgram();
        return;
    case Verb::Options:
        app.commandMode = true;
        EnableMain(false);
        app.programState.clear();
        ShowAppTitle("Options - Bellomiron");
        if (app.optionsArea.fillAndShow) app.optionsArea.fillAndShow();
        return;
    case Verb::Wallpaper1:
        EnableMain(false);
        app.programState.clear();
        if (app.optionsArea.wallpaperFromValues) app.optionsArea.wallpaperFromValues();
        EndProgram();
        return;
    case Verb::Wallpaper2:
        EnableMain(false);
        app.programState.clear();
        if (app.optionsArea.chooseWallpaper) app.optionsArea.chooseWallpaper();
        EndProgram();
        return;
    case Verb::FirstConfig:
        app.commandMode = true;
        EnableMain(false);
        app.programState.clear();
        app.options.installFolder = OwnFolder();
        if (app.optionsArea.writeFirstRunOptions) app.optionsArea.writeFirstRunOptions();
        // The agent that asked for the first options runs on its defaults until it
        // reads them: its keys, its messenger and its task folder follow them at once.
        TellRunningAgent(links::CmdOptionsChanged, links::LinkTag);
        TellRunningAgent(links::CmdReloadTasks, links::LinkTag);
        EndProgram();
        return;
    case Verb::None:
        break;
    }
    if (NamesTaskFile(choice)) {
        EditTaskFile(choice.argument);
        return;
    }
    NormalStart();
}

void UpdateClock() {
    App& app = TheApp();
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (now.wMinute == app.lastClockMinute) return;
    const ctl::Language language{app.options.currentLanguage, app.options.languageText};
    SetStatusText(1, StatusClockText(language.DayName(now.wDayOfWeek + 1), now.wDay, Text(kMsgOf),
                                     language.MonthName(now.wMonth), now.wYear, now.wHour, now.wMinute));
    app.lastClockMinute = now.wMinute;
}

bool AnyCommandFormVisible() {
    for (FormId form : kCommandModeForms)
        if (FormVisible(form)) return true;
    return false;
}

}  // namespace

void CreateOtherForms() {
    App& app = TheApp();
    if (!app.createForms) return;
    const std::function<void()> create = std::move(app.createForms);
    app.createForms = nullptr;
    create();
}

bool IsNormalStart(const std::string& firstArgument) {
    const VerbChoice choice = ParseVerb(firstArgument);
    return choice.verb == Verb::None && !NamesTaskFile(choice);
}

void OnMainTimer() {
    App& app = TheApp();
    if (app.programState == "Wait") return;
    if (app.programState == "Load options") {
        FirstTick();
        if (!IsWindow(MainWindow()) || !app.programState.empty()) return;
    }
    UpdateClock();
    const int width = StatusBarWidth();
    if (width != app.lastStatusBarWidth) {
        RealignStatusBar();
        app.lastStatusBarWidth = width;
    }
    if (app.commandMode && !AnyCommandFormVisible()) EndProgram();
    // A normal start: the main window is on screen; it is painted, list and clock, before
    // the other forms are made, and no input is taken until they are there.
    if (app.createForms && IsWindowVisible(MainWindow())) {
        RedrawWindow(MainWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // A dialog made hidden still takes the focus to its first control: the keys
        // stay with the main window.
        const HWND focus = GetFocus();
        CreateOtherForms();
        if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
    }
}

void OnMainClose() {
    App& app = TheApp();
    if (app.commandMode) return;
    HWND main = MainWindow();
    rec::WindowPositionRecord position;
    rec::LoadWindowPosition(position);
    // The restored size, so that a window closed maximized comes back at a usable size.
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    GetWindowPlacement(main, &placement);
    position.Width = placement.rcNormalPosition.right - placement.rcNormalPosition.left;
    position.Height = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
    HWND list = TaskListView();
    for (int i = 0; i < 8; ++i)
        position.ColumnWidths[i] = static_cast<int32_t>(SendMessageA(list, LVM_GETCOLUMNWIDTH, rec::kPositionColumnOrder[i], 0));
    position.Maximized = IsZoomed(main) ? 1 : 0;
    rec::SaveWindowPosition(position);
    ShowWindow(main, SW_HIDE);
    // The options are not written back here: this window changed only its place, and
    // the options it read at start may be older than what the agent or the messenger
    // stored since (the dialog saves its own changes on "OK").
}

}  // namespace pell
