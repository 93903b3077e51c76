// A task executor wired to the scheduler core, with the platform and the windows
// recorded, task files in a temporary folder and the doubles in a temporary install
// folder.
#pragma once

#include "executor_rules.h"
#include "task_executor.h"
#include "test_support.h"

#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace agent_test {

using agent::kRunDeferred;
using agent::kRunFailed;
using agent::kRunNoVerdict;
using agent::kRunSucceeded;
using agent::kRunWatchedClosed;

struct LogLine {
    std::string section;
    int32_t number;
    std::string extra;
    bool operator==(const LogLine& o) const {
        return section == o.section && number == o.number && extra == o.extra;
    }
};

struct ExecuteCall {
    std::string file, parameters, folder;
    int32_t show;
};

class RecordingPlatform : public agent::ExecutorPlatform {
public:
    bool FileExists(const std::string& path) override {
        if (path.empty()) return false;
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    void PlaySoundFile(const std::string& path) override { sounds.push_back(path); }
    int32_t ExecuteFile(const std::string& file, const std::string& parameters, const std::string& folder,
                        int32_t show) override {
        executes.push_back({file, parameters, folder, show});
        return onExecute ? onExecute(executes.back()) : 2;
    }
    std::string SystemErrorText(int32_t code) override {
        char text[501] = {};
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(code), 0,
                       text, sizeof(text) - 1, nullptr);
        return text;
    }
    void ShutDown(bool force, uint8_t mode) override { shutdowns.push_back({force, mode}); }
    std::string KindName(int32_t kind) override { return std::string(agent::KindKeyword(kind)); }
    bool NotifyMainProgram(int32_t command, int32_t argument, const char* verb) override {
        notifications.push_back({command, argument, verb});
        return true;
    }
    void SetTaskEnabled(const std::string& name, bool enabled) override { enables.push_back({name, enabled}); }
    void WriteLogLine(const std::string& section, int32_t number, const std::string& extra) override {
        lines.push_back({section, number, extra});
    }
    agent::ClockTime Now() override { return now; }

    std::vector<LogLine> lines;
    std::vector<std::string> sounds;
    std::vector<ExecuteCall> executes;
    std::function<int32_t(const ExecuteCall&)> onExecute;
    std::vector<std::pair<bool, uint8_t>> shutdowns;
    struct Notification {
        int32_t command, argument;
        std::string verb;
    };
    std::vector<Notification> notifications;
    std::vector<std::pair<std::string, bool>> enables;
    agent::ClockTime now;
};

class RecordingWindows : public agent::TaskWindows {
public:
    bool RequestWindowOpen() override { return requestOpen; }
    void ShowRequestWindow(const agent::TaskIdentity& task) override {
        requests.push_back(task.Name);
        requestOpen = true;
    }
    void ShowAlarmWindow(const agent::TaskIdentity& task, const rec::AlarmTaskRecord& alarm) override {
        alarms.push_back(task.Name);
        alarmDevice = alarm.Device;
    }
    void PresentMessage(const agent::TaskIdentity& task, const rec::MessageTaskRecord& message,
                        const rec::TaskExtraData& texts) override {
        messages.push_back(task.Name);
        messageTexts = texts;
        networkOnly = message.NetworkOnly;
    }

    bool requestOpen = false;
    std::vector<std::string> requests, alarms, messages;
    uint8_t alarmDevice = 0;
    rec::TaskExtraData messageTexts;
    uint8_t networkOnly = 0;
};

// Forwards the tick's task starts to the executor; the rest of the host does nothing.
class ExecutorHost : public agent::SchedulerHost {
public:
    explicit ExecutorHost(agent::ExecutorPlatform& platform) : platform_(platform) {}
    agent::TaskExecutor* executor = nullptr;
    int reloads = 0;
    std::function<void()> onReload;
    std::vector<std::pair<std::string, agent::RunResult>> runs;

    bool StartWouldWait(const agent::AgentTaskEntry& task) override { return executor->StartWouldWait(task); }
    agent::RunResult RunTask(const agent::TaskIdentity& task) override {
        const agent::RunResult result = executor->RunTask(task);
        runs.push_back({task.Name, result});
        return result;
    }
    void AfterRunActions(const agent::TaskIdentity& task, bool succeeded) override {
        executor->AfterRunActions(task, succeeded);
    }
    void ReloadTasks() override {
        ++reloads;
        if (onReload) onReload();
    }
    void PlayHourChime() override {}
    void ShowTrayIcon(const char*) override {}
    void ShowUptimeItem() override {}
    void ShowTurnOffCountdown(int32_t) override {}
    void OpenTurnOffTools(int32_t, bool) override {}
    void LockComputer() override {}
    void ShowRemindersLeft(int32_t) override {}
    void FireReminder(const agent::Reminder&) override {}
    agent::ClockTime Now() override { return platform_.Now(); }

private:
    agent::ExecutorPlatform& platform_;
};

// Bytes of a task file built with the shared writer.
template <class KindRecord>
std::vector<unsigned char> TaskBytes(const KindRecord& record, const rec::TaskExtraData& extra = {},
                                     const std::function<void(rec::TaskMainPacket&)>& edit = nullptr) {
    rec::TaskFile file{rec::TaskMainPacket{}, record, extra};
    file.main.Kind = rec::KindOf(file.kind);
    if (edit) edit(file.main);
    auto bytes = rec::EncodeTaskFile(file);
    return bytes ? *bytes : std::vector<unsigned char>();
}

class ExecutorTest : public ::testing::Test {
protected:
    ExecutorTest() {
        host.executor = &executor;
        platform.now = agent::ClockTime{2026, 3, 10, 10, 0, 0, 0};
        scheduler.Start(platform.now);
    }

    static agent::SchedulerOptions QuickOptions() {
        agent::SchedulerOptions options;
        options.TaskIntervalOn = false;
        return options;
    }

    // Writes the task file and loads the task (not started by its schedule).
    template <class KindRecord>
    agent::TaskIdentity AddTask(const std::string& name, const KindRecord& record, const rec::TaskExtraData& extra = {},
                                const std::function<void(rec::TaskMainPacket&)>& edit = nullptr) {
        const std::string path = folder.File(name + ".tsk");
        EXPECT_TRUE(WriteFileBytes(path, TaskBytes(record, extra, edit)));
        rec::TaskMainPacket main;
        if (edit) edit(main);
        agent::AgentTaskEntry entry;
        entry.Name = name;
        entry.Path = path;
        entry.Kind = rec::KindOf(rec::TaskKindPacket(record));
        entry.DateMode = rec::DateNotAutoStart;
        entry.AskBeforeRun = main.AskBeforeRun;
        entry.StartSound = main.StartSound;
        entry.AfterRunAction = main.AfterRunAction;
        entry.ChainCondition = main.ChainCondition;
        std::vector<agent::AgentTaskEntry> all = tasks.Entries();
        all.push_back(entry);
        tasks.Replace(all);
        return Identity(name);
    }

    agent::TaskIdentity Identity(const std::string& name) {
        agent::AgentTaskEntry* task = tasks.FindByName(name);
        EXPECT_NE(task, nullptr) << name;
        return task ? agent::IdentityOf(*task) : agent::TaskIdentity{};
    }
    agent::AgentTaskEntry& Entry(const std::string& name) { return *tasks.FindByName(name); }

    // Ticks the scheduler a second at a time until `done` or `seconds` have passed,
    // serving this thread's messages in between.
    bool TickUntil(const std::function<bool()>& done, int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            if (done()) return true;
            Advance(100);
            scheduler.Tick(platform.now);
            PumpUntil([] { return false; }, 0);
            Sleep(5);
        }
        return done();
    }

    void Advance(int milliseconds) {
        agent::ClockTime& t = platform.now;
        t.millisecond += milliseconds;
        t.second += t.millisecond / 1000;
        t.millisecond %= 1000;
        t.minute += t.second / 60;
        t.second %= 60;
        t.hour += t.minute / 60;
        t.minute %= 60;
        t.hour %= 24;
    }

    std::vector<int32_t> Numbers() const {
        std::vector<int32_t> numbers;
        for (const auto& line : platform.lines) numbers.push_back(line.number);
        return numbers;
    }

    TempFolder install;
    TempFolder folder;
    RecordingPlatform platform;
    RecordingWindows windows;
    agent::TaskList tasks;
    ExecutorHost host{platform};
    agent::Scheduler scheduler{tasks, host, QuickOptions(), "tester"};
    agent::TaskExecutor executor{tasks,     scheduler, platform, windows, agent::SystemProcessOps(),
                                 agent::ExecutorSettings{install.path(), false, false}};
};

}  // namespace agent_test
