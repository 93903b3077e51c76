// One loaded task: the schedule copied from its file and the run-time state the
// scheduler keeps for it.
#pragma once

#include "records/task_main_packet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace agent {

// A task's identity for as long as the agent runs; it survives reloads while the task
// keeps its name, and is never reused.
using TaskId = uint32_t;
constexpr TaskId kNoTask = 0;

// Bit numbers of TaskRunState::Flags.
namespace run_bit {
constexpr unsigned kPending = 0;
constexpr unsigned kSoundPlayed = 1;
constexpr unsigned kConfirmed = 2;
constexpr unsigned kAwaitingConfirmation = 4;
constexpr unsigned kRunNow = 5;
constexpr unsigned kFinishedToday = 7;
}  // namespace run_bit

// Bit numbers of WatchFlags.
namespace watch_bit {
constexpr unsigned kAutoClose = 0;
constexpr unsigned kInformational = 1;
}  // namespace watch_bit

constexpr uint8_t kNotYet = 255;  // LastStartDay before the first successful test of a date
constexpr uint8_t kNoPostpone = 255;

// Date and time modes are the task file's (rec::DateModeValue, rec::TimeModeValue). A 0,
// which only a hand-made file holds, reads as every day and as an exact time.
constexpr uint8_t kEveryDay0 = 0;
constexpr uint8_t kExact0 = 0;

// A run put off by "remind later": the date (DateKey) whose run it is and the minute
// (MinuteSerial) from which it falls due.
struct PutOffRun {
    int64_t Date = 0;
    int64_t Due = 0;
};

// Where a task's scheduled run stands: the one record the scan reads and the executors,
// the request window and a reload carry over.
struct TaskRunState {
    uint8_t Flags = 0;  // run_bit
    // Day of month of the first successful due test of the date, or kNotYet.
    uint8_t LastStartDay = kNotYet;
    // The date (DateKey) this state belongs to; 0 until the scheduler first sees the task.
    // It follows the clock's date once no run of the task is under way.
    int64_t Date = 0;
    // Dates (DateKey) whose scheduled run was due and taken, oldest first: a clock set
    // back does not run them again.
    std::vector<int64_t> DatesRun;
    // The last "remind later" answer: the hour and minute the task asks again.
    uint8_t PostponeMinute = kNoPostpone;
    uint8_t PostponeHour = kNoPostpone;
    // Runs put off by "remind later", at most one per date: each falls due at the first
    // scan from its minute on and holds back no other date's run.
    std::vector<PutOffRun> PutOffs;
};

struct AgentTaskEntry {
    TaskId Id = kNoTask;

    int32_t Kind = 1;
    bool Enabled = true;
    std::string Name;  // file name without ".tsk"
    std::string Path;  // folder + name + ".tsk"
    bool AllUsers = true;

    // Run-time state.
    TaskRunState Run;
    uint8_t RepeatStarted = 0;
    uint8_t WatchFlags = 0;
    uint8_t NextRepeatHour = 0;
    uint8_t NextRepeatMinute = 0;
    uint8_t RepeatActive = 0;
    int32_t RepeatsLeft = 0;
    // Day number of the day the running repeat series began.
    int32_t RepeatSeriesDay = 0;

    // From the task file.
    int32_t CreatedDay = 0;
    int32_t CreatedMonth = 0;
    uint8_t CreatedHour = 0;
    uint8_t CreatedMinute = 0;
    uint8_t CreatedSecond = 0;
    int32_t StartDay = 1;
    int32_t StartMonth = 1;
    int32_t StartYear = 2000;
    uint8_t EndDateOn = 0;
    int32_t EndDay = 1;
    int32_t EndMonth = 1;
    int32_t EndYear = 2000;
    uint8_t DateMode = rec::DateEveryDay;
    uint8_t WeekOfMonth = 0;
    uint8_t MonthByDayList = 0;
    int32_t EveryN = 1;
    uint8_t WeekdayFlags[7] = {};  // Monday..Sunday
    uint8_t MonthFlags[12] = {};   // January..December
    uint8_t DayFlags[31] = {};     // 1..31
    uint8_t TimeOn = 0;
    uint8_t RepeatOn = 0;
    int32_t RepeatHours = 0;
    int32_t RepeatMinutes = 0;
    int32_t RepeatTimes = 0;
    uint8_t TimeMode = 0;
    uint8_t TimeHour = 0;
    uint8_t TimeMinute = 0;
    uint8_t TimeSecond = 0;
    uint8_t EndHour = 0;
    uint8_t EndMinute = 0;
    uint8_t EndSecond = 0;
    std::string Owner;
    std::string StartSound;
    uint8_t AskBeforeRun = 0;
    char AfterRunAction = 0;
    uint8_t ChainCondition = 0;
    uint8_t HotKeyModifiers = 0;
    uint8_t HotKeyKey = 0;
    int32_t ScreensaverMinutes = 0;
    uint8_t PowerFlags[4] = {};
};

// What a caller keeps of a task across calls that may reload the task list.
struct TaskIdentity {
    TaskId Id = kNoTask;
    std::string Name;
    std::string Path;
};

inline TaskIdentity IdentityOf(const AgentTaskEntry& task) { return {task.Id, task.Name, task.Path}; }

}  // namespace agent
