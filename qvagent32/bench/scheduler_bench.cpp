// Loads 500 generated task files and measures what the scheduler's 100 ms tick costs in
// processor time per simulated hour. Not a test: it prints its figures.
//
//   scheduler_bench [hours]
#include "core/scheduler.h"
#include "core/task_selection.h"
#include "records/task_file.h"
#include "records/task_file_disk.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace agent;

namespace {

// Also the limit passed to SelectTasks, so every generated file can be selected.
constexpr int kTasks = 500;

// Every kind of schedule, spread over the day.
rec::TaskFile GeneratedTask(int i) {
    // The index spreads the fields. For example, i = 5 gives DateMode 6, EveryN 3, WeekOfMonth 1,
    // MonthByDayList 1, TimeMode 3, a time of 05:35, EndHour 7 and no repeat. Every weekday, month
    // and day flag is set to 1.
    rec::TaskFile file;
    rec::TaskMainPacket& m = file.main;
    m.Kind = rec::KindMessage;
    m.StartDay = 1;
    m.StartMonth = 1;
    m.StartYear = 2026;
    m.DateMode = static_cast<uint8_t>(1 + i % 6);
    m.EveryN = 1 + i % 3;
    m.WeekOfMonth = static_cast<uint8_t>(1 + i % 5);
    m.MonthByDayList = static_cast<uint8_t>(i % 2);
    std::memset(m.WeekdayFlags, 1, sizeof m.WeekdayFlags);
    std::memset(m.MonthFlags, 1, sizeof m.MonthFlags);
    std::memset(m.DayFlags, 1, sizeof m.DayFlags);
    m.TimeOn = 1;
    m.TimeMode = static_cast<uint8_t>(1 + i % 3);
    m.TimeHour = static_cast<uint8_t>(i % 24);
    m.TimeMinute = static_cast<uint8_t>((i * 7) % 60);
    m.EndHour = static_cast<uint8_t>((i + 2) % 24);
    m.RepeatOn = static_cast<uint8_t>(i % 4 == 0);
    m.RepeatMinutes = m.RepeatOn ? 15 : 0;
    m.RepeatTimes = m.RepeatOn ? 3 : 0;
    file.kind = *rec::EmptyKindPacket(rec::KindMessage);
    return file;
}

// Counts starts and finishes each run at once through FinishTaskRun, so no task stays running
// across ticks. The display and computer actions do nothing. Now reads the bench's clock through
// `now`, which main sets before Start.
struct CountingHost : SchedulerHost {
    Scheduler* scheduler = nullptr;
    TaskList* tasks = nullptr;
    long starts = 0;
    bool StartWouldWait(const AgentTaskEntry&) override { return false; }
    RunResult RunTask(const TaskIdentity& identity) override {
        ++starts;
        if (AgentTaskEntry* task = tasks->Find(identity.Id)) scheduler->FinishTaskRun(*task);
        return kRunSucceeded;
    }
    void AfterRunActions(const TaskIdentity&, bool) override {}
    void ReloadTasks() override {}
    void PlayHourChime() override {}
    void ShowTrayIcon(const char*) override {}
    void ShowUptimeItem() override {}
    void ShowTurnOffCountdown(int32_t) override {}
    void OpenTurnOffTools(int32_t, bool) override {}
    void LockComputer() override {}
    void ShowRemindersLeft(int32_t) override {}
    void FireReminder(const Reminder&) override {}
    ClockTime Now() override { return *now; }
    const ClockTime* now = nullptr;
};

// Kernel plus user time of the calling thread only. FILETIME counts 100-ns units, so dividing by
// 1e7 gives seconds.
double ThreadSeconds() {
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    const auto value = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return value(kernel) + value(user);
}

// Carries the milliseconds up through seconds, minutes and hours. The day rolls over through the
// day number, so month and year ends come out right: 2026-12-31 23:59:59.950 plus 100 becomes
// 2027-01-01 00:00:00.050.
ClockTime Advance(ClockTime time, int milliseconds) {
    time.millisecond += milliseconds;
    while (time.millisecond >= 1000) {
        time.millisecond -= 1000;
        if (++time.second < 60) continue;
        time.second = 0;
        if (++time.minute < 60) continue;
        time.minute = 0;
        if (++time.hour < 24) continue;
        time.hour = 0;
        int d, m, y;
        DateOfDayNumber(DayNumber(time) + 1, d, m, y);
        time.day = d;
        time.month = m;
        time.year = y;
    }
    return time;
}

}  // namespace

int main(int argc, char** argv) {
    // The default is 24 hours; a bad or nonpositive argument gives 0 from atoi and is raised to 1.
    const int hours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 24;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The process id in the folder name keeps concurrent runs from sharing files.
    const std::string folder = std::string(temp) + "scheduler_bench_" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);

    std::vector<TaskFileCandidate> candidates;
    for (int i = 0; i < kTasks; ++i) {
        const TaskFileCandidate candidate{folder, "Generated task " + std::to_string(i), false};
        const auto bytes = rec::EncodeTaskFile(GeneratedTask(i));
        HANDLE file = CreateFileA(candidate.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        // The first file that cannot be written ends the run with exit code 1.
        if (file == INVALID_HANDLE_VALUE || !bytes ||
            !WriteFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &written, nullptr)) {
            std::fprintf(stderr, "cannot write %s\n", candidate.Path().c_str());
            return 1;
        }
        CloseHandle(file);
        candidates.push_back(candidate);
    }

    // Only the selection and loading of the files is timed, not writing them.
    const double loadStart = ThreadSeconds();
    const DWORD loadWall = GetTickCount();
    // Taken as the 9x family: every task is for all users, so no owner test holds one back.
    TaskSelection selection = SelectTasks(candidates, kTasks, true,
                                          [](const std::string& path) { return rec::LoadTaskFile(path.c_str()); });
    const double loadCpu = ThreadSeconds() - loadStart;
    const DWORD loadMs = GetTickCount() - loadWall;
    // The files are removed once loaded; the selected tasks live on in memory.
    for (const auto& candidate : candidates) DeleteFileA(candidate.Path().c_str());
    RemoveDirectoryA(folder.c_str());

    TaskList tasks;
    tasks.Replace(std::move(selection.tasks));
    CountingHost host;
    SchedulerOptions options;
    Scheduler scheduler(tasks, host, options, "bench");
    host.scheduler = &scheduler;
    host.tasks = &tasks;

    // The clock starts at 2026-03-05 00:00:00.000, after every generated task's start date of
    // 2026-01-01.
    ClockTime now;
    host.now = &now;
    now.year = 2026;
    now.month = 3;
    now.day = 5;
    scheduler.Start(now);
    // 100 ms per tick means 10 ticks a second, so 3600 × 10 = 36000 per hour.
    const long ticks = static_cast<long>(hours) * 36000;
    const double tickStart = ThreadSeconds();
    for (long i = 0; i < ticks; ++i) {
        now = Advance(now, 100);
        scheduler.Tick(now);
    }
    const double tickCpu = ThreadSeconds() - tickStart;

    std::printf("loaded %zu of %d generated task files in %.3f s processor time (%lu ms wall)\n", tasks.Count(),
                kTasks, loadCpu, static_cast<unsigned long>(loadMs));
    std::printf("%d simulated hours, %ld ticks, %ld starts: %.3f s processor time\n", hours, ticks, host.starts,
                tickCpu);
    // For example, 24 hours costing 0.864 s gives 36.0 ms per hour and 864000 ticks, which is 1.00
    // us per tick.
    std::printf("scheduler cost: %.1f ms processor time per simulated hour (%.2f us per tick)\n",
                tickCpu * 1000.0 / hours, tickCpu * 1e6 / ticks);
    return 0;
}
