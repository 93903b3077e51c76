#include "core/task_list.h"

#include "core/text_helpers.h"
#include "executor_rules.h"

#include <unordered_map>

namespace agent {

AgentTaskEntry* TaskList::Find(TaskId id) {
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
    const std::string lower = LowerAscii(name);
    for (auto& task : entries_) {
        if (LowerAscii(task.Name) == lower) return &task;
    }
    return nullptr;
}

void TaskList::Replace(std::vector<AgentTaskEntry> loaded) {
    std::unordered_map<std::string, const AgentTaskEntry*> old;
    for (const auto& task : entries_) old.emplace(LowerAscii(task.Name), &task);
    for (auto& task : loaded) {
        const auto match = old.find(LowerAscii(task.Name));
        if (match == old.end()) {
            task.Id = ++lastId_;
            continue;
        }
        const AgentTaskEntry& was = *match->second;
        old.erase(match);  // one old entry carries into one new one
        task.Id = was.Id;
        task.LastStartDay = was.LastStartDay;
        task.RepeatStarted = was.RepeatStarted;
        task.RunFlags = was.RunFlags;
        task.WatchFlags = was.WatchFlags;
        task.NextRepeatHour = was.NextRepeatHour;
        task.NextRepeatMinute = was.NextRepeatMinute;
        task.RepeatActive = was.RepeatActive;
        task.RepeatHours = was.RepeatHours;
        task.RepeatMinutes = was.RepeatMinutes;
        task.RepeatsLeft = was.RepeatsLeft;
        task.RepeatTimes = was.RepeatTimes;
        task.PostponeMinute = was.PostponeMinute;
        task.PostponeHour = was.PostponeHour;
        task.RepeatSeriesDay = was.RepeatSeriesDay;
    }
    entries_ = std::move(loaded);
}

namespace {

void MarkRunNow(AgentTaskEntry& task) {
    task.RunFlags = control::SetBit(control::SetBit(0, run_bit::kPending), run_bit::kRunNow);
}

}  // namespace

bool TaskList::MarkRunNow(std::string_view name) {
    AgentTaskEntry* task = FindByNameIgnoringCase(name);
    if (task == nullptr) return false;
    agent::MarkRunNow(*task);
    return true;
}

std::size_t TaskList::MarkAllRunNow(std::string_view name) {
    const std::string lower = LowerAscii(name);
    std::size_t marked = 0;
    for (auto& task : entries_) {
        if (LowerAscii(task.Name) != lower) continue;
        agent::MarkRunNow(task);
        ++marked;
    }
    return marked;
}

bool TaskList::AnyAwaitingConfirmation() const {
    for (const auto& task : entries_) {
        if (control::GetBit(task.RunFlags, run_bit::kAwaitingConfirmation)) return true;
    }
    return false;
}

}  // namespace agent
