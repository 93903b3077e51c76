/*
 * Keeps the registry task index in step with a rebuild's listing. Each listed task's value is read
 * again and rewritten in the programs' form. A value is deleted only when the listing missed its
 * task and its file is gone from disk.
 */
#include "records/task_index_registry.h"

#include "control/control.hpp"
#include "records/registry_names.h"
#include "records/task_file_disk.h"

namespace rec {

TaskIndexValue SettleTaskIndexValue(const std::string& valueName) {
    ctl::RegKey index(HKEY_CURRENT_USER, reg::kTaskIndexKey, true);
    if (!index.Has(valueName.c_str())) {
        TaskIndexValue fresh;
        fresh.empty = false;
        fresh.enabled = true;
        index.WriteString(valueName.c_str(), FormatTaskIndexValue(true, ""));
        return fresh;
    }
    const std::string stored = index.ReadString(valueName.c_str());
    TaskIndexValue value = ParseTaskIndexValue(stored);
    const std::string settled = FormatTaskIndexValue(value.enabled, value.lastRunText);
    // Written only on a difference: a stored "0" becomes "0\r". An empty stored value is written
    // as "0\r" but returned as parsed, with empty still set.
    if (settled != stored) index.WriteString(valueName.c_str(), settled);
    return value;
}

void RemoveGoneTaskValues(const std::vector<std::string>& oldNames, const std::set<std::string>& found,
                          const std::vector<std::string>& taskFolders, bool everyFolderListed) {
    if (!everyFolderListed) return;
    ctl::RegKey index(HKEY_CURRENT_USER, reg::kTaskIndexKey, true);
    for (const std::string& name : oldNames) {
        if (found.count(name) == 0 && TaskFileGone(taskFolders, name)) index.DeleteValue(name.c_str());
    }
}

}  // namespace rec
