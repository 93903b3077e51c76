// What the cleaner window's menu commands, keys and controls do, and the record between
// the controls and a search.
#include "win/cleaner_window.h"

#include "control/control.hpp"
#include "records/cleaner_settings.h"
#include "records/cleaner_settings_registry.h"
#include "records/text_field.h"
#include "win/cleaner_texts.h"
#include "win/win_dir_source.h"
#include "win/win_file_ops.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>

namespace dunvcl {
namespace {

// kCmdHelp opens this file from s.installFolder.
constexpr const char* kHelpFileName = "dunvesta.hlp";
constexpr const char* kAboutText = "Dunvesta disk cleaner\r\nFinds temporary and unneeded files, and files by name, "
                                   "text, date, size and attributes.";

// Pairs a category check box with its stored mask list. The zero-length box has none, so Save and
// Default do nothing for it, and its edit is shown empty.
struct CategoryBox {
    int id;
    std::optional<rec::CleanerMaskList> masks;
};
const CategoryBox kCategoryBoxes[] = {
    {kIdCatTemp, rec::MaskTemp}, {kIdCatSetup, rec::MaskSetup},   {kIdCatHelp, rec::MaskHelp},
    {kIdCatLog, rec::MaskLog},   {kIdCatChkdsk, rec::MaskChkdsk}, {kIdCatZero, std::nullopt},
};

// An id that is not in the table also gives none, the same as the zero-length box.
std::optional<rec::CleanerMaskList> MasksOf(int categoryBox) {
    for (const CategoryBox& box : kCategoryBoxes) {
        if (box.id == categoryBox) return box.masks;
    }
    return std::nullopt;
}

// Zero-fills the whole field and then copies at most min(text size, max, N-1) bytes, so the field
// always ends in a NUL. For example, with N=256 and max=255, a 300-character text keeps its first
// 255.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text, std::size_t max) {
    std::memset(field, 0, N);
    const std::size_t n = std::min({text.size(), max, N - 1});
    std::memcpy(field, text.data(), n);
}

// A whole decimal number and nothing else; none otherwise.
std::optional<long> ParseNumber(const std::string& text) {
    // Nine digits at most, so any accepted value is below 10^9 and fits in the int32_t SizeValue.
    // Signs, spaces and empty text are rejected.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return std::strtol(text.c_str(), nullptr, 10);
}

std::string TempFolder() {
    char path[MAX_PATH + 1] = {};
    // GetTempPathA gives the length without the NUL, 0 on failure, or the size it needs when the
    // buffer is short. Anything but 1..MAX_PATH-1 yields an empty string, and CopyOrMove treats
    // that as nothing chosen.
    const DWORD n = GetTempPathA(MAX_PATH, path);
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

std::string RegistryFolder(HKEY root, const char* key, const char* value) {
    ctl::RegKey open(root, key, false);
    // A missing key or value gives an empty string.
    return open && open.Has(value) ? open.ReadString(value) : std::string();
}

// Runs a dialog of the window; a close asked for meanwhile follows once it is over.
template <class Fn>
auto Modal(Fn&& fn) {
    // s.modal counts nested dialogs. PressStart refuses to begin while it is above 0. The Leave
    // destructor runs however fn returns, and only the outermost dialog posts the pending
    // WM_CLOSE, once.
    CleanerState& s = *Cleaner();
    ++s.modal;
    struct Leave {
        CleanerState& s;
        ~Leave() {
            if (--s.modal == 0 && s.closePending) {
                s.closePending = false;
                PostMessageA(s.window, WM_CLOSE, 0, 0);
            }
        }
    } leave{s};
    return fn();
}

std::string Browse() {
    CleanerState& s = *Cleaner();
    // An empty result means nothing was chosen, and every caller stops on it.
    return Modal([&] { return s.shell.browseFolder(s.window, LocalText(msg::kSpecifyFolder)); });
}

// Actions on the selected rows, through the guard bound to the roots of the search that
// found them.
template <class Fn>
void WithSelection(Fn&& fn) {
    CleanerState& s = *Cleaner();
    // The list selection is pushed to the model first, so the action sees what is selected now.
    // File operations use the running search's roots, and the guard uses the roots held by the
    // model. The fold table is built once, on the first call.
    s.list.SyncSelection();
    static const FoldTable fold = SystemFold();
    Win32FileOps files(s.search->Roots());
    Win32PathProbe probe;
    ContainedFileOps guarded(files, probe, s.model.Roots(), fold);
    ActionContext ctx{s.model, guarded, *s.actionUi};
    Modal([&] {
        fn(ctx);
        return 0;
    });
}

void SetStartCaption(int number) {
    CleanerState& s = *Cleaner();
    SetItemText(kIdStart, LocalText(number));
    // The Action menu item gets the same caption, followed by the Enter key hint after a tab.
    ModifyMenuA(s.actionMenu, kCmdStart, MF_BYCOMMAND | MF_STRING, kCmdStart, (LocalText(number) + "\tEnter").c_str());
}

void SetMode(bool clean) {
    SetChecked(kIdModeClean, clean);
    SetChecked(kIdModeSearch, !clean);
}

bool BeginSearch(const rec::CleanerTaskRecord& record, const std::string& skipText) {
    CleanerState& s = *Cleaner();
    // History is saved before Start, so typed text stays in the combos even if the search fails to
    // begin. The caption turns to Pause only on success.
    AddHistoryTexts();
    if (!s.search->Start(OptionsForTask(record, skipText), s.model, s.searchUi, *s.actionUi)) return false;
    SetStartCaption(msg::kPause);
    return true;
}

void ToggleOptions() {
    CleanerState& s = *Cleaner();
    s.optionsShown = !s.optionsShown;
    // The current page is shown again and laid out, so the options appear or disappear at once.
    ShowPage(s.page);
    LayoutCleanerWindow();
}

void CopyOrMove(bool move, bool toTemp) {
    CleanerState& s = *Cleaner();
    // Returns before asking for a folder when no row is selected. An empty folder, from a cancel
    // or a failed temp path, also stops.
    if (SendMessageA(s.list.Handle(), LVM_GETSELECTEDCOUNT, 0, 0) <= 0) return;
    const std::string folder = toTemp ? TempFolder() : Browse();
    if (folder.empty()) return;
    WithSelection([&](ActionContext& ctx) {
        if (move) {
            MoveSelected(ctx, folder);
        } else {
            CopySelected(ctx, folder);
        }
    });
}

std::string SelectedSkipEntry() {
    HWND list = Item(kIdSkipList);
    // Gives an empty string when no entry is selected or the index is past the items read.
    const int index = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (index < 0) return {};
    const std::vector<std::string> items = ListItems(kIdSkipList, true);
    return static_cast<std::size_t>(index) < items.size() ? items[index] : std::string();
}

}  // namespace

void ShowCategoryMasks(int box) {
    const auto masks = MasksOf(box);
    SetItemText(kIdMasksEdit, masks ? rec::LoadJunkMasks(*masks) : std::string());
}

// Binds the real system dialogs. A null folder from the browse dialog becomes an empty string,
// which callers read as a cancel.
WindowShell SystemWindowShell() {
    WindowShell shell;
    shell.browseFolder = [](HWND owner, const std::string& title) {
        const char* chosen = ctl_BrowseDialog(title.c_str(), 1, owner);
        return chosen != nullptr ? std::string(chosen) : std::string();
    };
    shell.message = [](HWND owner, const std::string& text, const std::string& caption) {
        MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
    };
    shell.executeFile = [](const std::string& file) { ctl_ExecuteFile(file.c_str(), "", "", SW_SHOWNORMAL); };
    shell.notifyIcon = [](DWORD message, NOTIFYICONDATAA& data) { return Shell_NotifyIconA(message, &data) != 0; };
    return shell;
}

void AddHistoryTexts() {
    for (int id : {kIdPathCombo, kIdMasksCombo, kIdTextCombo, kIdSendToCombo}) {
        // Reads up to 298 characters from each of the four combos. Non-empty text is added to the
        // drop-down unless CB_FINDSTRINGEXACT, which ignores case, already finds it.
        const std::string text = ItemText(id, 298);
        if (text.empty()) continue;
        if (SendMessageA(Item(id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) ==
            CB_ERR) {
            SendMessageA(Item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
}

// Flags count only when they equal 1. Text, date and size controls are set only when their filter
// is on, so otherwise they keep what they showed. DateKind 1..3 maps to combo index 0..2, and
// other values leave the selection as it is.
void FillControlsFromRecord(const rec::CleanerTaskRecord& r) {
    SetMode(r.WorkMode == rec::CleanerModeClean);
    SetItemText(kIdPathCombo, rec::FieldText(r.SearchRoots));
    SetChecked(kIdCatTemp, r.CleanTemp == 1);
    SetChecked(kIdCatSetup, r.CleanSetup == 1);
    SetChecked(kIdCatHelp, r.CleanHelp == 1);
    SetChecked(kIdCatLog, r.CleanLog == 1);
    SetChecked(kIdCatChkdsk, r.CleanChkdsk == 1);
    SetChecked(kIdCatZero, r.CleanZeroLength == 1);
    SetChecked(kIdMatchCase, r.MatchCase == 1);
    SetChecked(kIdWholeWords, r.WholeWords == 1);
    SetItemText(kIdMasksCombo, rec::FieldText(r.FileMasks));
    SetChecked(kIdFindTextOn, r.FindText == 1);
    if (r.FindText == 1) SetItemText(kIdTextCombo, rec::FieldText(r.SearchText));
    SetChecked(kIdDateOn, r.DateFilterOn == 1);
    if (r.DateFilterOn == 1) {
        SetItemText(kIdDateFrom, rec::CleanerDateText(r.DateFromMonth, r.DateFromDay, r.DateFromYear));
        SetItemText(kIdDateTo, rec::CleanerDateText(r.DateToMonth, r.DateToDay, r.DateToYear));
        if (r.DateKind >= 1 && r.DateKind <= 3) SetComboSelection(kIdDateKind, r.DateKind - 1);
    }
    // A SizeValue of 1 or more is what turns the size filter on. 0 means off.
    SetChecked(kIdSizeOn, r.SizeValue >= 1);
    if (r.SizeValue >= 1) {
        if (r.SizeCompare >= 0 && r.SizeCompare <= 2) SetComboSelection(kIdSizeCompare, r.SizeCompare);
        if (r.SizeUnit >= 0 && r.SizeUnit <= 2) SetComboSelection(kIdSizeUnit, r.SizeUnit);
        SetItemText(kIdSizeEdit, std::to_string(r.SizeValue));
    }
    SetChecked(kIdAttrOn, r.AttrFilterOn == 1);
    if (r.AttrFilterOn == 1) {
        SetChecked(kIdAttrArchive, r.AttrArchive == 1);
        SetChecked(kIdAttrSystem, r.AttrSystem == 1);
        SetChecked(kIdAttrReadOnly, r.AttrReadOnly == 1);
        SetChecked(kIdAttrHidden, r.AttrHidden == 1);
        SetChecked(kIdAttrCompressed, r.AttrCompressed == 1);
        SetChecked(kIdAttrExact, r.AttrExact == 1);
        // Exact and Any act as a pair: Any is checked whenever AttrExact is not 1.
        SetChecked(kIdAttrAny, r.AttrExact != 1);
    }
    SetChecked(kIdAutoSave, r.AutoSaveResult == 1);
    SetChecked(kIdAfterOn, r.AfterActionOn == 1);
    if (r.AfterActionOn == 1) {
        if (const auto combos = rec::CombosFromAfterAction(r.AfterAction)) {
            SetComboSelection(kIdAfterAction, combos->action);
            // The targets are refilled for the chosen action before the target index is set, so
            // the index refers to this action's list.
            RefillAfterTargets();
            SetComboSelection(kIdAfterTarget, combos->target);
        }
        SetItemText(kIdAfterFolder, rec::FieldText(r.AfterFolder));
    }
}

// Does the reverse of FillControlsFromRecord. Texts are cut to 255 (roots), 997 (masks), 256
// (search text) and 315 (after folder) characters.
rec::CleanerTaskRecord RecordFromControls() {
    rec::CleanerTaskRecord r;
    r.WorkMode = Checked(kIdModeClean) ? rec::CleanerModeClean : rec::CleanerModeSearch;
    CopyField(r.SearchRoots, ItemText(kIdPathCombo, 255), 255);
    r.CleanTemp = Checked(kIdCatTemp);
    r.CleanSetup = Checked(kIdCatSetup);
    r.CleanHelp = Checked(kIdCatHelp);
    r.CleanChkdsk = Checked(kIdCatChkdsk);
    r.CleanZeroLength = Checked(kIdCatZero);
    r.CleanLog = Checked(kIdCatLog);
    CopyField(r.FileMasks, ItemText(kIdMasksCombo, 997), 997);
    r.FindText = Checked(kIdFindTextOn);
    if (r.FindText == 1) CopyField(r.SearchText, ItemText(kIdTextCombo, 256), 256);
    r.MatchCase = Checked(kIdMatchCase);
    r.WholeWords = Checked(kIdWholeWords);
    if (Checked(kIdDateOn)) {
        const auto from = rec::ParseCleanerDate(ItemText(kIdDateFrom, 10));
        const auto to = rec::ParseCleanerDate(ItemText(kIdDateTo, 10));
        // The date filter is set only when both dates parse. Otherwise DateFilterOn and the dates
        // stay as a fresh record has them.
        if (from && to) {
            r.DateFilterOn = 1;
            r.DateFromMonth = from->month;
            r.DateFromDay = from->day;
            r.DateFromYear = from->year;
            r.DateToMonth = to->month;
            r.DateToDay = to->day;
            r.DateToYear = to->year;
        }
    }
    // Adding 1 matches the minus 1 in FillControlsFromRecord. These three combos are stored even
    // when their filters are off.
    r.DateKind = ComboSelection(kIdDateKind) + 1;
    r.SizeCompare = ComboSelection(kIdSizeCompare);
    r.SizeUnit = ComboSelection(kIdSizeUnit);
    if (Checked(kIdSizeOn)) {
        // Text that does not parse leaves SizeValue as a fresh record has it.
        if (const auto value = ParseNumber(ItemText(kIdSizeEdit, 9))) r.SizeValue = static_cast<int32_t>(*value);
    }
    r.AttrFilterOn = Checked(kIdAttrOn);
    r.AttrExact = Checked(kIdAttrExact);
    r.AttrArchive = Checked(kIdAttrArchive);
    r.AttrSystem = Checked(kIdAttrSystem);
    r.AttrReadOnly = Checked(kIdAttrReadOnly);
    r.AttrHidden = Checked(kIdAttrHidden);
    r.AttrCompressed = Checked(kIdAttrCompressed);
    r.AutoSaveResult = Checked(kIdAutoSave);
    const auto code = rec::AfterActionFromCombos(ComboSelection(kIdAfterAction), ComboSelection(kIdAfterTarget));
    // The after-action is on only if its box is checked and the two combos map to a code. For
    // example, a checked box with no valid pair gives off and code 0.
    r.AfterActionOn = Checked(kIdAfterOn) && code;
    r.AfterAction = code.value_or(0);
    CopyField(r.AfterFolder, ItemText(kIdAfterFolder, 315), 315);
    r.SkipOnlyInCleanMode = Checked(kIdSkipOnlyClean);
    return r;
}

std::string SkipTextFromControls() {
    std::string text;
    // Each entry is followed by "\r". For example, "C:\A" and "D:\B" give "C:\A\rD:\B\r".
    for (const std::string& entry : ListItems(kIdSkipList, true)) text += entry + "\r";
    return text;
}

static void RunCommandOn(CleanerState& s, int id);

// Starts a search for a given task instead of the controls. It keeps the skip text and notes
// whether Start succeeded.
bool StartTaskSearch(const rec::CleanerTaskRecord& record, const std::string& skipText) {
    CleanerState& s = *Cleaner();
    s.taskSearch = true;
    s.skipFolderText = skipText;
    s.taskSearchStarted = BeginSearch(record, skipText);
    return s.taskSearchStarted;
}

void PressStart() {
    CleanerState& s = *Cleaner();
    if (SearchRunning()) {
        // While a search runs, the button only toggles the pause and its caption.
        const bool pause = !s.search->Paused();
        s.search->SetPaused(pause);
        SetStartCaption(pause ? msg::kResume : msg::kPause);
        return;
    }
    // The last search's after-action still works on the rows, or an action on them waits
    // in one of its dialogs: a new search would empty the list under it.
    if (s.search->Busy() || s.modal > 0) return;
    // On page 3 with the options shown, search mode is forced before the controls are read.
    if (s.page == 3 && s.optionsShown) SetMode(false);
    s.record = RecordFromControls();
    s.skipFolderText = SkipTextFromControls();
    BeginSearch(s.record, s.skipFolderText);
}

void PressStop() {
    CleanerState& s = *Cleaner();
    s.search->Stop();
    // The pause is cleared along with the stop, so the paused flag is not left set.
    s.search->SetPaused(false);
}

void RunCommand(int id) {
    CleanerState& s = *Cleaner();
    // Destructive commands are ignored while the search is busy. The list is flushed first, so the
    // command works on the current rows.
    if (IsDestructiveCommand(id) && s.search->Busy()) return;
    s.list.Flush();
    RunCommandOn(s, id);
    // What the command did to the rows shows at once.
    if (Cleaner() != nullptr) Cleaner()->list.Flush();
}

// Menu and popup versions of a command run the same action.
static void RunCommandOn(CleanerState& s, int id) {
    switch (id) {
        case kCmdOpenFolder: OnControl(kIdPathBrowse, BN_CLICKED); break;
        case kCmdOpen:
        case kCmdPopupOpen: WithSelection([](ActionContext& c) { RunShellVerb(c, ShellVerb::Open, true); }); break;
        case kCmdEdit:
        case kCmdPopupEdit: WithSelection([](ActionContext& c) { RunShellVerb(c, ShellVerb::Edit, true); }); break;
        case kCmdExplore:
        case kCmdPopupExplore: WithSelection([](ActionContext& c) { RunShellVerb(c, ShellVerb::Explore, true); }); break;
        case kCmdProperties:
        case kCmdPopupProperties:
            WithSelection([](ActionContext& c) { RunShellVerb(c, ShellVerb::Properties, true); });
            break;
        case kCmdOpenWith:
        case kCmdPopupOpenWith: WithSelection([](ActionContext& c) { OpenSelectedWith(c); }); break;
        // Exit posts WM_CLOSE, so the close goes through the window's own close handling.
        case kCmdExit: PostMessageA(s.window, WM_CLOSE, 0, 0); break;
        case kCmdModeClean: SetMode(true); break;
        case kCmdModeSearch: SetMode(false); break;
        case kCmdSelectAll:
        case kCmdPopupSelectAll: s.model.SelectAll(); break;
        case kCmdBackground: HideToTray(); break;
        case kCmdStart: PressStart(); break;
        case kCmdStop: PressStop(); break;
        case kCmdExploreTemp: s.actionUi->ShellExplore(TempFolder()); break;
        case kCmdExploreProgramFiles:
            // A missing registry value gives an empty path to ShellExplore.
            s.actionUi->ShellExplore(RegistryFolder(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                                    "ProgramFilesDir"));
            break;
        case kCmdExploreDocuments:
            s.actionUi->ShellExplore(RegistryFolder(
                HKEY_CURRENT_USER, "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal"));
            break;
        case kCmdAbout:
            Modal([&] {
                s.shell.message(s.window, kAboutText, kMessageBoxCaption);
                return 0;
            });
            break;
        case kCmdHelp: s.shell.executeFile(s.installFolder + kHelpFileName); break;
        case kCmdDeleteFromDisk:
            // The three delete commands differ only in their DeleteMode.
            WithSelection([](ActionContext& c) { DeleteSelected(c, DeleteMode::Disk, true, true); });
            break;
        case kCmdDeleteToBin:
            WithSelection([](ActionContext& c) { DeleteSelected(c, DeleteMode::Recycle, true, true); });
            break;
        case kCmdDeleteFromList:
            WithSelection([](ActionContext& c) { DeleteSelected(c, DeleteMode::List, true, true); });
            break;
        case kCmdMoveToFolder: CopyOrMove(true, false); break;
        case kCmdMoveToTemp: CopyOrMove(true, true); break;
        case kCmdCopyToFolder: CopyOrMove(false, false); break;
        case kCmdCopyToTemp: CopyOrMove(false, true); break;
        case kCmdShowOptions: ToggleOptions(); break;
        default: break;
    }
}

void OnControl(int id, int code) {
    CleanerState& s = *Cleaner();
    switch (id) {
        case kIdCatTemp:
        case kIdCatSetup:
        case kIdCatHelp:
        case kIdCatLog:
        case kIdCatChkdsk:
        case kIdCatZero:
            if (code == BN_CLICKED) {
                // The clicked box becomes the category that Save and Default act on, and its masks
                // are shown.
                s.category = id;
                ShowCategoryMasks(id);
            }
            break;
        case kIdMasksSave:
            if (const auto masks = MasksOf(s.category)) {
                const std::string text = ItemText(kIdMasksEdit, 998);
                // Only non-empty text of at most 998 characters is saved.
                if (!text.empty() && text.size() <= 998) rec::SaveJunkMasks(*masks, text);
            }
            break;
        case kIdMasksDefault:
            if (const auto masks = MasksOf(s.category)) {
                // Stores this list's default masks and shows them again.
                rec::SaveJunkMasks(*masks, rec::kCleanerMaskDefaults[*masks].masks);
                ShowCategoryMasks(s.category);
            }
            break;
        case kIdDateOn:
        case kIdSizeOn:
        case kIdAttrOn:
        case kIdFindTextOn:
        case kIdAfterOn:
        case kIdSendToOn: UpdateEnabledControls(); break;
        case kIdAfterAction:
            if (code == CBN_SELCHANGE) {
                RefillAfterTargets();
                UpdateEnabledControls();
            }
            break;
        case kIdAfterTarget:
            if (code == CBN_SELCHANGE) UpdateEnabledControls();
            break;
        case kIdAfterBrowse: {
            const std::string folder = Browse();
            if (!folder.empty()) SetItemText(kIdAfterFolder, folder);
            break;
        }
        case kIdPathBrowse: {
            const std::string folder = Browse();
            if (!folder.empty()) {
                SetItemText(kIdPathCombo, folder);
                SendMessageA(Item(kIdPathCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
            }
            break;
        }
        case kIdSelectDrives:
            // The main window stays disabled while the drive picker is open. It is enabled again
            // at once if the picker cannot be created.
            EnableWindow(s.window, FALSE);
            if (!CreateDrivePicker()) EnableWindow(s.window, TRUE);
            break;
        case kIdSkipAdd: {
            const std::string folder = Browse();
            if (!folder.empty()) SendMessageA(Item(kIdSkipList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
            break;
        }
        case kIdSkipRemove: {
            const int index = static_cast<int>(SendMessageA(Item(kIdSkipList), LB_GETCURSEL, 0, 0));
            // Nothing happens when no skip entry is selected.
            if (index >= 0) SendMessageA(Item(kIdSkipList), LB_DELETESTRING, index, 0);
            break;
        }
        case kIdSkipExplore: {
            const std::string entry = SelectedSkipEntry();
            if (!entry.empty()) s.actionUi->ShellExplore(entry);
            break;
        }
        case kIdSkipProperties: {
            const std::string entry = SelectedSkipEntry();
            if (!entry.empty()) s.actionUi->ShowProperties(entry);
            break;
        }
        case kIdStart:
            if (code == BN_CLICKED) PressStart();
            break;
        case kIdStop:
            if (code == BN_CLICKED) PressStop();
            break;
        default: break;
    }
}

}  // namespace dunvcl
