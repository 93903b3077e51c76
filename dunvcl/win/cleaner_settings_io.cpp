// The cleaner window's stored settings: loaded into the controls after creation, saved
// from them at close.
#include "win/cleaner_window.h"

#include "control/control.hpp"
#include "records/cleaner_settings_registry.h"
#include "records/records_registry.h"
#include "records/registry_names.h"
#include "win/cleaner_texts.h"

namespace dunvcl {
namespace {

// Links an optional bool of rec::CleanerOptions to its check box. Loading skips fields that are
// unset, so those controls keep the defaults CreateControls gave them.
struct CheckValue {
    std::optional<bool> rec::CleanerOptions::*field;
    int id;
};
const CheckValue kChecks[] = {
    {&rec::CleanerOptions::AutoSaveResult, kIdAutoSave},  {&rec::CleanerOptions::SkipOnlyInCleanMode, kIdSkipOnlyClean},
    {&rec::CleanerOptions::AttrArchive, kIdAttrArchive},  {&rec::CleanerOptions::AttrHidden, kIdAttrHidden},
    {&rec::CleanerOptions::AttrSystem, kIdAttrSystem},    {&rec::CleanerOptions::AttrReadOnly, kIdAttrReadOnly},
    {&rec::CleanerOptions::AttrCompressed, kIdAttrCompressed}, {&rec::CleanerOptions::CleanTemp, kIdCatTemp},
    {&rec::CleanerOptions::CleanLog, kIdCatLog},          {&rec::CleanerOptions::CleanSetup, kIdCatSetup},
    {&rec::CleanerOptions::CleanHelp, kIdCatHelp},        {&rec::CleanerOptions::CleanChkdsk, kIdCatChkdsk},
    {&rec::CleanerOptions::CleanZeroLength, kIdCatZero},
};

// Links an optional drop-list index to its combo box, in the same way as the check boxes.
struct ComboValue {
    std::optional<int32_t> rec::CleanerOptions::*field;
    int id;
};
const ComboValue kCombos[] = {
    {&rec::CleanerOptions::DateKindItem, kIdDateKind},
    {&rec::CleanerOptions::SizeCompareItem, kIdSizeCompare},
    {&rec::CleanerOptions::SizeUnitItem, kIdSizeUnit},
    {&rec::CleanerOptions::AfterActionItem, kIdAfterAction},
    {&rec::CleanerOptions::AfterTargetItem, kIdAfterTarget},
};

// Pairs a registry list key with the combo box whose drop-down entries are loaded from it and
// saved back to it.
struct History {
    const char* key;
    int id;
};
const History kHistories[] = {
    {rec::reg::kCleanerRootHistoryKey, kIdPathCombo},
    {rec::reg::kCleanerMaskHistoryKey, kIdMasksCombo},
    {rec::reg::kCleanerTextHistoryKey, kIdTextCombo},
    {rec::reg::kCleanerSendToHistoryKey, kIdSendToCombo},
};

// Used on every load, so the "to" date field always starts at the current local date, whatever was
// stored.
std::string Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return rec::CleanerDateText(now.wMonth, now.wDay, now.wYear);
}

}  // namespace

// Runs before the window class, menus or controls exist, but needs Cleaner() already set. Reading
// the language here means every later caption uses it. The size comes from the stored width and
// height, passed with the screen size through CleanerWindowSizeFor.
void InitCleanerEnvironment(int& width, int& height) {
    CleanerState& s = *Cleaner();
    const rec::CleanerOptions options = rec::LoadCleanerOptions();
    const rec::CleanerWindowSize size = rec::CleanerWindowSizeFor(options.Width, options.Height,
                                                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    width = size.width;
    height = size.height;
    ctl::RegKey machine(HKEY_LOCAL_MACHINE, rec::reg::kMachineOptionsKey, false);
    if (machine && machine.Has(rec::reg::kInstallPathValue)) {
        s.installFolder = machine.ReadString(rec::reg::kInstallPathValue);
        // A trailing backslash lets file names be appended directly. An empty value stays empty.
        if (!s.installFolder.empty() && s.installFolder.back() != '\\') s.installFolder.push_back('\\');
    }
    // The product's language for every caption, and its data folder, made when missing.
    ctl::RegKey product(HKEY_CURRENT_USER, rec::reg::kOptionsKey, false);
    s.language = rec::reg::kDefaultLanguage;
    if (product && product.Has(rec::reg::kLanguageValue)) {
        const std::string language = product.ReadString(rec::reg::kLanguageValue);
        if (!language.empty()) s.language = language;
    }
    SetCleanerLanguage(s.language);
    if (product && product.Has(rec::reg::kInstallDirValue)) {
        std::string folder = product.ReadString(rec::reg::kInstallDirValue);
        while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
        // The folder is made only when it is missing. The value is stored even when it is shorter
        // than three characters.
        if (folder.size() >= 3 && GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) ctl_MakeDir(folder.c_str());
        s.dataFolder = folder;
    }
}

// Called once, after CreateControls has set the defaults. Only values present in the store
// overwrite them, except the two date fields, which are always written.
void LoadCleanerSettings() {
    for (const std::string& folder : rec::LoadSkipFolders()) {
        SendMessageA(Item(kIdSkipList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    }
    const rec::CleanerOptions o = rec::LoadCleanerOptions();
    for (const CheckValue& check : kChecks) {
        if (o.*check.field) SetChecked(check.id, *(o.*check.field));
    }
    // One stored bool drives both radio buttons.
    if (o.AttrExact) {
        SetChecked(kIdAttrExact, *o.AttrExact);
        SetChecked(kIdAttrAny, !*o.AttrExact);
    }
    // 1 means clean mode and 3 means search mode. Any other stored value leaves both unchecked.
    if (o.WorkMode) {
        SetChecked(kIdModeClean, *o.WorkMode == 1);
        SetChecked(kIdModeSearch, *o.WorkMode == 3);
    }
    // The After action is loaded before its target in kCombos. Refilling the targets when the
    // action loads resets the list before the stored target index is applied.
    for (const ComboValue& combo : kCombos) {
        if (!(o.*combo.field)) continue;
        SetComboSelection(combo.id, *(o.*combo.field));
        // The targets follow the action.
        if (combo.id == kIdAfterAction) RefillAfterTargets();
    }
    if (o.FileSize) SetItemText(kIdSizeEdit, std::to_string(*o.FileSize));
    if (o.SendToText) SetItemText(kIdSendToCombo, *o.SendToText);
    if (o.AfterFolder) SetItemText(kIdAfterFolder, *o.AfterFolder);
    // A missing date is passed as an empty string, and CleanerDateFromOrDefault chooses the text.
    SetItemText(kIdDateFrom, rec::CleanerDateFromOrDefault(o.DateFrom.value_or("")));
    SetItemText(kIdDateTo, Today());
    for (const History& history : kHistories) {
        // An absent list leaves the combo's drop-down empty.
        if (const auto entries = rec::LoadRegistryList(history.key)) {
            for (const std::string& entry : *entries) {
                SendMessageA(Item(history.id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
            }
        }
    }
}

// Called from CloseCleanerWindow before the window is destroyed, because every value is read from
// the live controls.
void SaveCleanerSettings() {
    CleanerState& s = *Cleaner();
    rec::CleanerOptions o;
    const auto widths = s.list.ColumnWidths();
    for (int c = 0; c < kResultColumns; ++c) o.ColumnWidths[c] = widths[c];
    // A maximized or minimized window leaves Width and Height unset in o.
    if (!IsZoomed(s.window) && !IsIconic(s.window)) {
        RECT bounds{};
        GetWindowRect(s.window, &bounds);
        o.Width = bounds.right - bounds.left;
        o.Height = bounds.bottom - bounds.top;
    }
    for (const CheckValue& check : kChecks) o.*check.field = Checked(check.id);
    o.AttrExact = Checked(kIdAttrExact);
    // Unless clean mode is checked, 3 is saved, even if neither radio button is checked.
    o.WorkMode = Checked(kIdModeClean) ? 1 : 3;
    // CB_GETCURSEL gives -1 when nothing is selected, and that value is stored as it is.
    for (const ComboValue& combo : kCombos) o.*combo.field = ComboSelection(combo.id);
    // Reads at most 9 characters, the edit's limit. Any 9-digit value fits in an int.
    const std::string size = ItemText(kIdSizeEdit, 9);
    // Only plain digits are kept. "12k" or an empty field leaves FileSize unset.
    if (!size.empty() && size.find_first_not_of("0123456789") == std::string::npos) o.FileSize = std::stoi(size);
    o.SendToText = ItemText(kIdSendToCombo);
    // The date read length of 10 matches the edit limit set in CreateControls.
    o.DateFrom = ItemText(kIdDateFrom, 10);
    o.AfterFolder = ItemText(kIdAfterFolder, 315);
    rec::SaveCleanerOptions(o);
    for (const History& history : kHistories) {
        const std::vector<std::string> items = ListItems(history.id, false);
        // Combos with no drop-down entries skip the registry. Otherwise every entry is handed to
        // AddToRegistryList.
        if (!items.empty()) rec::AddToRegistryList(history.key, items);
    }
    // The skip list is written on every close, even when it is empty.
    rec::SaveSkipFolders(ListItems(kIdSkipList, true));
}

}  // namespace dunvcl
