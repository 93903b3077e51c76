/*
 * Turns the listed task files into loaded task entries and records one outcome for every
 * candidate, whatever happens to it. SelectTasks filters the candidates in list order, reads
 * through the caller's reader only those that pass, maps the reader's status to a verdict, and
 * builds an entry from the main packet of each file that loaded. The entries come out with kNoTask
 * as identity and fresh run-time state; TaskList::Replace assigns identities and carries state
 * afterwards.
 */
#include "core/task_selection.h"

#include "executor_rules.h"

#include <algorithm>
#include <cstring>

namespace agent {

namespace {

// Stops at the first NUL or at the field's full size, so a field that fills its whole width
// without a terminator is still read within bounds.
std::string FieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

TaskFileVerdict VerdictOf(const rec::TaskFileLoadResult& read) {
    // An invalid file is split by its decode fault into one of another kind (Foreign) or a damaged
    // one. A status outside the switch also counts as Damaged.
    switch (read.status) {
    case rec::TaskFileLoad::Loaded: return TaskFileVerdict::Loaded;
    case rec::TaskFileLoad::Missing: return TaskFileVerdict::Missing;
    case rec::TaskFileLoad::CannotOpen: return TaskFileVerdict::Unreadable;
    case rec::TaskFileLoad::Invalid:
        return rec::IsForeignFile(read.decode.fault) ? TaskFileVerdict::Foreign : TaskFileVerdict::Damaged;
    }
    return TaskFileVerdict::Damaged;
}

}  // namespace

std::string TaskNameOfFile(std::string_view fileName) {
    constexpr std::string_view kExtension = ".tsk";
    // Only one final extension is cut: "Notes.TSK" gives "Notes", "a.tsk.tsk" gives "a.tsk", and
    // ".tsk" gives an empty name.
    if (fileName.size() >= kExtension.size() &&
        EqualsIgnoreCase(fileName.substr(fileName.size() - kExtension.size()), kExtension))
        fileName.remove_suffix(kExtension.size());
    return std::string(fileName);
}

TaskSelection SelectTasks(const std::vector<TaskFileCandidate>& candidates, int32_t maxTasks, bool nineXFamily,
                          const TaskFileReader& read) {
    TaskSelection selection;
    int32_t position = 0;
    for (const TaskFileCandidate& file : candidates) {
        // The position counts every candidate, loaded or not. With maxTasks 3, the fourth file is
        // BeyondMaxTasks even if two of the first three were damaged.
        ++position;
        TaskFileOutcome outcome{file, TaskFileVerdict::Loaded, rec::TaskFileFault::None};
        // Compared only with the tasks loaded so far, exactly and with case. A name whose earlier
        // file failed can still load from a later one, and "Backup" does not shadow "backup".
        const bool duplicate = std::any_of(selection.tasks.begin(), selection.tasks.end(),
                                           [&](const AgentTaskEntry& task) { return task.Name == file.name; });
        // Duplicate is tested before the limit, so a duplicate past maxTasks is reported as
        // Duplicate.
        if (duplicate) {
            outcome.verdict = TaskFileVerdict::Duplicate;
        } else if (position > maxTasks) {
            outcome.verdict = TaskFileVerdict::BeyondMaxTasks;
        } else if (file.name.size() > kMaxTaskNameLength) {
            outcome.verdict = TaskFileVerdict::NameTooLong;
        } else {
            // The file is read only here, after all three checks pass, and its fault is recorded
            // whatever the verdict.
            const rec::TaskFileLoadResult loaded = read(file.Path());
            outcome.verdict = VerdictOf(loaded);
            outcome.fault = loaded.decode.fault;
            if (outcome.verdict == TaskFileVerdict::Loaded)
                selection.tasks.push_back(EntryFromMainPacket(loaded.decode.file.main, file, nineXFamily || file.common));
        }
        selection.outcomes.push_back(outcome);
    }
    return selection;
}

AgentTaskEntry EntryFromMainPacket(const rec::TaskMainPacket& main, const TaskFileCandidate& file, bool allUsers) {
    AgentTaskEntry task;
    task.Kind = main.Kind;
    // Id stays kNoTask, and the run-time fields keep their defaults until TaskList::Replace
    // carries an old entry's state over.
    task.Enabled = true;
    task.Name = file.name;
    task.Path = file.Path();
    task.AllUsers = allUsers;
    task.CreatedDay = main.CreatedDay;
    task.CreatedMonth = main.CreatedMonth;
    task.CreatedHour = main.CreatedTime[0];
    task.CreatedMinute = main.CreatedTime[1];
    task.CreatedSecond = main.CreatedTime[2];
    task.StartDay = main.StartDay;
    task.StartMonth = main.StartMonth;
    task.StartYear = main.StartYear;
    task.EndDateOn = main.EndDateOn;
    task.EndDay = main.EndDay;
    task.EndMonth = main.EndMonth;
    task.EndYear = main.EndYear;
    task.DateMode = main.DateMode;
    task.WeekOfMonth = main.WeekOfMonth;
    task.MonthByDayList = main.MonthByDayList;
    task.EveryN = main.EveryN;
    std::memcpy(task.WeekdayFlags, main.WeekdayFlags, sizeof task.WeekdayFlags);
    std::memcpy(task.MonthFlags, main.MonthFlags, sizeof task.MonthFlags);
    std::memcpy(task.DayFlags, main.DayFlags, sizeof task.DayFlags);
    // An alarm always rings at its time.
    task.TimeOn = main.Kind == rec::KindAlarm ? 1 : main.TimeOn;
    task.RepeatOn = main.RepeatOn;
    task.RepeatHours = main.RepeatHours;
    task.RepeatMinutes = main.RepeatMinutes;
    task.RepeatTimes = main.RepeatTimes;
    // A fresh series starts with its full count left.
    task.RepeatsLeft = main.RepeatTimes;
    task.TimeMode = main.TimeMode;
    task.TimeHour = main.TimeHour;
    task.TimeMinute = main.TimeMinute;
    task.TimeSecond = main.TimeSecond;
    task.EndHour = main.EndHour;
    task.EndMinute = main.EndMinute;
    task.EndSecond = main.EndSecond;
    task.Owner = FieldText(main.Owner, sizeof main.Owner);
    task.StartSound = FieldText(main.StartSound, sizeof main.StartSound);
    task.AskBeforeRun = main.AskBeforeRun;
    task.AfterRunAction = main.AfterRunAction;
    task.ChainCondition = main.ChainCondition;
    task.HotKeyModifiers = main.HotKeyModifiers;
    task.HotKeyKey = main.HotKeyKey;
    task.ScreensaverMinutes = main.ScreensaverMinutes;
    std::memcpy(task.PowerFlags, main.PowerFlags, sizeof task.PowerFlags);
    return task;
}

}  // namespace agent
