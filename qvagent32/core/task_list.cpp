/*
 * Holds the loaded tasks and finds them by identity or by name, exact or ignoring case. Replace
 * hands out identities from lastId_ and matches each reloaded task to an old entry by name,
 * carrying its run-time state across so that a schedule under way survives a reload. The run-now
 * and confirmation helpers work on the Run flags that the scheduler reads.
 */
#include "core/task_list.h"

#include "core/text_helpers.h"
#include "records/task_name_case.h"

#include <unordered_map>

namespace agent {

AgentTaskEntry* TaskList::Find(TaskId id) {
    // kNoTask is answered with null at once rather than matched against an entry.
    if (id == kNoTask) return nullptr;
    for (auto& task : entries_) {
        if (task.Id == id) return &task;
    }
    return nullptr;
}

AgentTaskEntry* TaskList::FindByName(std::string_view name) {
    for (auto& task : entries_) {
        if (task.Name == name) return &task;
    }
    return nullptr;
}

AgentTaskEntry* TaskList::FindByNameIgnoringCase(std::string_view name) {
    // The exact match is tried first. With both "Report" and "report" loaded, a search for
    // "report" gets its own task rather than whichever comes first in load order.
    if (AgentTaskEntry* exact = FindByName(name)) return exact;
    for (auto& task : entries_) {
        if (rec::SameTaskName(task.Name, name)) return &task;
    }
    return nullptr;
}

void TaskList::Replace(std::vector<AgentTaskEntry> loaded) {
    // Each old entry carries into one new one: the one of the same name first, then one
    // that differs only in case.
    std::unordered_multimap<std::string, const AgentTaskEntry*> exact;
    std::unordered_multimap<std::string, const AgentTaskEntry*> folded;
    for (const auto& task : entries_) exact.emplace(task.Name, &task);
    // carried[i] is the old entry whose state loaded[i] takes. The pointers point into entries_
    // and stay valid until entries_ is replaced at the end.
    std::vector<const AgentTaskEntry*> carried(loaded.size(), nullptr);
    // Removes the match it returns, so one old entry carries into at most one new one even when
    // names repeat.
    auto take = [](std::unordered_multimap<std::string, const AgentTaskEntry*>& from, const std::string& key) {
        const auto match = from.find(key);
        if (match == from.end()) return static_cast<const AgentTaskEntry*>(nullptr);
        const AgentTaskEntry* was = match->second;
        from.erase(match);
        return was;
    };
    for (std::size_t i = 0; i < loaded.size(); ++i) carried[i] = take(exact, loaded[i].Name);
    // Only old entries that no exact name claimed are re-keyed by rec::TaskIndexValueName, so an
    // exact match always wins over a case-only one.
    for (const auto& [name, task] : exact) folded.emplace(rec::TaskIndexValueName(name), task);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (carried[i] == nullptr) carried[i] = take(folded, rec::TaskIndexValueName(loaded[i].Name));
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        AgentTaskEntry& task = loaded[i];
        // A task with no old entry gets the next identity. lastId_ starts at kNoTask, so the first
        // identity given is 1.
        if (carried[i] == nullptr) {
            task.Id = ++lastId_;
            continue;
        }
        const AgentTaskEntry& was = *carried[i];
        task.Id = was.Id;
        task.Run = was.Run;
        task.RepeatStarted = was.RepeatStarted;
        task.WatchFlags = was.WatchFlags;
        task.NextRepeatHour = was.NextRepeatHour;
        task.NextRepeatMinute = was.NextRepeatMinute;
        task.RepeatActive = was.RepeatActive;
        // The repeat interval and count are carried along with the series state, so the file's
        // values for them are not taken while the task keeps its entry.
        task.RepeatHours = was.RepeatHours;
        task.RepeatMinutes = was.RepeatMinutes;
        task.RepeatsLeft = was.RepeatsLeft;
        task.RepeatTimes = was.RepeatTimes;
        task.RepeatSeriesDay = was.RepeatSeriesDay;
    }
    entries_ = std::move(loaded);
}

namespace {

void MarkRunNow(AgentTaskEntry& task) {
    // Building from 0 drops every other run bit, such as a confirmation or finished-today mark,
    // and leaves only pending and run-now.
    task.Run.Flags = control::SetBit(control::SetBit(0, run_bit::kPending), run_bit::kRunNow);
}

}  // namespace

bool TaskList::MarkRunNow(std::string_view name) {
    AgentTaskEntry* task = FindByNameIgnoringCase(name);
    if (task == nullptr) return false;
    agent::MarkRunNow(*task);
    return true;
}

std::size_t TaskList::MarkAllRunNow(std::string_view name) {
    std::size_t marked = 0;
    for (auto& task : entries_) {
        // Unlike MarkRunNow, this marks every entry that matches ignoring case, and it gives 0
        // when none does.
        if (!rec::SameTaskName(task.Name, name)) continue;
        agent::MarkRunNow(task);
        ++marked;
    }
    return marked;
}

bool TaskList::AnyAwaitingConfirmation() const {
    for (const auto& task : entries_) {
        if (control::GetBit(task.Run.Flags, run_bit::kAwaitingConfirmation)) return true;
    }
    return false;
}

}  // namespace agent
