// The table of listed tasks, read from the task folders, and the task index (one
// registry value per task, shared with the agent) rebuilt from it.
#pragma once

#include "app_state.h"

#include <string>
#include <vector>

namespace pell {

enum class IndexWrite { Rebuild, Leave };

// Reads both task folders of the options into the table. With IndexWrite::Leave the
// task index is only read, never written (a task file opened from outside the task
// folders must not rebuild the index from that folder alone). Returns the count.
int LoadAllTask(IndexWrite write = IndexWrite::Rebuild);
int RefreshTaskList(const std::string& personalFolder, IndexWrite write);

// Enabled flags and last-run texts from the task index into the table.
void CheckEnable();
void LoadLastLog();

// The entry named exactly `name`, else the first whose name differs only in case.
TaskTableEntry* FindTaskByName(const std::string& name);
const std::vector<TaskTableEntry>& Tasks();

// The task index value of a task, "" when it has none.
std::string ReadIndexValue(const std::string& taskName);
// Sets the enabled character of an existing, non-empty value; false when there is none.
bool SetIndexEnabled(const std::string& taskName, bool enabled);

// The task files of a folder (any number of them), each as its name with extension.
std::vector<std::string> TaskFilesIn(const std::string& folder);

std::string WithBackslash(std::string folder);

// The task folders of the options whose files the task index names, each with its
// backslash: the personal one, and the common one when it is set and another folder.
std::vector<std::string> TaskFolders();

// A path as given, made absolute (never through the long-name call, which gives only the
// last part of a path).
std::string AbsolutePath(const std::string& path);
// Whether two folders are one, their paths made absolute and compared ignoring case.
bool SameFolder(const std::string& one, const std::string& other);
// Whether a folder is one of the options' task folders.
bool IsTaskFolder(const std::string& folder);

}  // namespace pell
