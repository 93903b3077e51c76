// The loaded tasks in load order, found by identity or by name.
#pragma once

#include "core/task_entry.h"

#include <string>
#include <string_view>
#include <vector>

namespace agent {

class TaskList {
public:
    std::vector<AgentTaskEntry>& Entries() { return entries_; }
    const std::vector<AgentTaskEntry>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

    AgentTaskEntry* Find(TaskId id);
    // The first task whose name is exactly `name`.
    AgentTaskEntry* FindByName(std::string_view name);
    // The task named exactly `name`, else the first whose name equals it ignoring case.
    AgentTaskEntry* FindByNameIgnoringCase(std::string_view name);

    // Takes a freshly loaded list. A task that keeps its name (ignoring case; an exact
    // match first) keeps its identity and its run-time state; every other task gets a new
    // identity and starts fresh.
    void Replace(std::vector<AgentTaskEntry> loaded);

    // Marks the task of that name (as FindByNameIgnoringCase finds it) to start at the
    // next free tick; false when no task has the name.
    bool MarkRunNow(std::string_view name);
    // Marks every task of that name (ignoring case), as a chain asks; how many.
    std::size_t MarkAllRunNow(std::string_view name);

    bool AnyAwaitingConfirmation() const;

private:
    std::vector<AgentTaskEntry> entries_;
    TaskId lastId_ = kNoTask;
};

}  // namespace agent
