// The task index as both programs' rebuilds write it (Windows only): each value is read
// again right before it is written, and a value goes only with its task file.
#pragma once

#include "records/task_index.h"

#include <set>
#include <string>
#include <vector>

namespace rec {

// Brings one listed task's value to the form the programs write, judged from what the
// value holds at this moment, not from an earlier read: a flag or a text another program
// stored in between stays. A task without a value gets "1" + CR; a value already in that
// form is not written. Returns the value as it now stands.
TaskIndexValue SettleTaskIndexValue(const std::string& valueName);

// Removes the values named in `oldNames` (lower case) that no task file found in the
// listing holds (`found`) and whose file is gone from every task folder. Nothing goes
// unless every task folder was listed (`everyFolderListed`).
void RemoveGoneTaskValues(const std::vector<std::string>& oldNames, const std::set<std::string>& found,
                          const std::vector<std::string>& taskFolders, bool everyFolderListed);

}  // namespace rec
