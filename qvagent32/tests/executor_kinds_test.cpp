/*
 * Runs each task kind through the fixture's executor and checks three things: what the kind hands
 * to the recorded platform and windows, the log lines it writes, and the run result it returns.
 * Each test writes a real task file with AddTask. It then calls RunTask directly, or marks the
 * task with RunTaskNow and lets TickUntil drive the scheduler so that the host's forwarding path
 * is used. Load-file and find-process tests start a real sleeper program, so priority changes,
 * auto-close and closing act on a live process. FindProcessTest adds a second executor whose
 * process operations are counted and limited.
 */
#include "executor_fixture.h"

#include "control/control.hpp"

#include <set>

namespace agent_test {
namespace {

using agent::RunResult;

// Copies the path with snprintf, which cuts it to the field size. The parameters are always
// "--quiet". The defaults are show mode 1, priority 3 (which maps to PriorityChange::Unchanged)
// and no auto-close.
rec::LoadFileTaskRecord LoadFile(const std::string& path, uint8_t show = 1, uint8_t priority = 3, int32_t autoClose = 0) {
    rec::LoadFileTaskRecord record;
    std::snprintf(record.FilePath, sizeof(record.FilePath), "%s", path.c_str());
    std::snprintf(record.Parameters, sizeof(record.Parameters), "--quiet");
    record.ShowMode = show;
    record.Priority = priority;
    record.AutoCloseMinutes = autoClose;
    return record;
}

// In the tests below, action 1 asks for a close, while actions 2 and 3 only test whether the
// process is present.
rec::FindProcessTaskRecord FindProcess(const std::string& name, uint8_t action) {
    rec::FindProcessTaskRecord record;
    std::snprintf(record.ProcessName, sizeof(record.ProcessName), "%s", name.c_str());
    record.Action = action;
    return record;
}

// Recipients and text reach the presenter byte for byte, carriage-return separators included. The
// only log line is 2001 with the kind keyword, and the run marks the entry finished for today.
TEST_F(ExecutorTest, MessageGoesToThePresenterAndLogsItsStart) {
    rec::MessageTaskRecord record;
    record.NetworkOnly = 1;
    const auto task = AddTask("Note", record, {"anna\rbob\r", "Line one\rLine two\r"});
    EXPECT_EQ(executor.RunTask(task), kRunSucceeded);
    EXPECT_EQ(windows.messages, std::vector<std::string>{"Note"});
    EXPECT_EQ(windows.messageTexts.first, "anna\rbob\r");
    EXPECT_EQ(windows.messageTexts.second, "Line one\rLine two\r");
    EXPECT_EQ(windows.networkOnly, 1);
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Note", 2001, "message"}}));
    EXPECT_TRUE(control::GetBit(Entry("Note").Run.Flags, agent::run_bit::kFinishedToday));
}

TEST_F(ExecutorTest, SwitchOffCallsShutDownWithTheRecordedMode) {
    // Actions 0 and 1 both reach ShutDown as mode 1, and actions 2 to 4 pass through unchanged.
    // Action 9 makes no call, yet the run still logs its start and succeeds. A nonzero force byte
    // becomes true.
    const struct { uint8_t force, action; bool called; uint8_t mode; } cases[] = {
        {0, 0, true, 1}, {1, 1, true, 1}, {0, 2, true, 2}, {1, 3, true, 3}, {0, 4, true, 4}, {0, 9, false, 0}};
    for (const auto& c : cases) {
        platform.shutdowns.clear();
        platform.lines.clear();
        rec::SwitchOffTaskRecord record;
        record.Force = c.force;
        record.Action = c.action;
        // Each action gets its own task name, so every pass adds a fresh entry instead of reusing
        // the previous one.
        const auto task = AddTask("Off" + std::to_string(c.action), record);
        EXPECT_EQ(executor.RunTask(task), kRunSucceeded);
        EXPECT_EQ(platform.lines, (std::vector<LogLine>{{task.Name, 2001, "switch off computer"}}));
        if (c.called) {
            ASSERT_EQ(platform.shutdowns.size(), 1u) << int(c.action);
            EXPECT_EQ(platform.shutdowns[0], std::make_pair(c.force != 0, c.mode));
        } else {
            EXPECT_TRUE(platform.shutdowns.empty());
        }
    }
}

TEST_F(ExecutorTest, AlarmOpensTheAlarmWindow) {
    rec::AlarmTaskRecord record;
    record.Device = 3;
    const auto task = AddTask("Wake", record);
    EXPECT_EQ(executor.RunTask(task), kRunSucceeded);
    EXPECT_EQ(windows.alarms, std::vector<std::string>{"Wake"});
    EXPECT_EQ(windows.alarmDevice, 3);
    EXPECT_EQ(Numbers(), std::vector<int32_t>{2001});
}

// Each run writes the wallpaper options in the current user's registry and notifies the main
// program once, which gives two notifications in total.
TEST_F(ExecutorTest, WallpaperWritesTheOptionsAndAsksTheMainProgram) {
    rec::WallpaperTaskRecord random;
    std::snprintf(random.Folder, sizeof(random.Folder), "C:\\Pictures\\");
    random.Random = 1;
    random.ProportionalOnly = 1;
    EXPECT_EQ(executor.RunTask(AddTask("Walls", random)), kRunSucceeded);
    {
        // The key is opened fresh inside its own scope for each check, so the reads see what the
        // preceding run wrote.
        ctl::RegKey options(HKEY_CURRENT_USER, "\\Software\\Corvel Corporation\\Bellomiron\\Options", false);
        EXPECT_EQ(options.ReadString("Wallpaper"), "C:\\Pictures\\");
        EXPECT_TRUE(options.ReadBool("Wallrandom"));
        EXPECT_TRUE(options.ReadBool("Wallprop"));
    }
    rec::WallpaperTaskRecord single;
    std::snprintf(single.File, sizeof(single.File), "C:\\Pictures\\sea.bmp");
    // The single-file run reads back Wallprop as false even though ProportionalOnly is set, and it
    // also clears Wallrandom.
    single.ProportionalOnly = 1;  // only with a random choice
    EXPECT_EQ(executor.RunTask(AddTask("Sea", single)), kRunSucceeded);
    {
        ctl::RegKey options(HKEY_CURRENT_USER, "\\Software\\Corvel Corporation\\Bellomiron\\Options", false);
        EXPECT_EQ(options.ReadString("Wallpaper"), "C:\\Pictures\\sea.bmp");
        EXPECT_FALSE(options.ReadBool("Wallrandom"));
        EXPECT_FALSE(options.ReadBool("Wallprop"));
    }
    ASSERT_EQ(platform.notifications.size(), 2u);
    EXPECT_EQ(platform.notifications[1].command, 11);
    EXPECT_EQ(platform.notifications[1].argument, 0);
    EXPECT_EQ(platform.notifications[1].verb, "wallpaper1");
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{2001, 2001}));
}

// Every kind turns an unreadable file into kRunFailed and a single line numbered 23 with empty
// extra text, with no shutdown, execute or alarm side effects.
TEST_F(ExecutorTest, UnreadableTaskFileIsLoggedAsAFailureForEveryKind) {
    rec::MessageTaskRecord message;
    rec::SwitchOffTaskRecord off;
    rec::LoadFileTaskRecord load;
    rec::AlarmTaskRecord alarm;
    rec::WallpaperTaskRecord wall;
    rec::FindProcessTaskRecord find;
    std::vector<agent::TaskIdentity> all = {AddTask("K1", message), AddTask("K4", off),  AddTask("K5", load),
                                            AddTask("K6", alarm),   AddTask("K7", wall), AddTask("K8", find)};
    // Cut short, wrong signature, gone.
    WriteFileBytes(all[0].Path, std::vector<unsigned char>(100, 'x'));
    // Only the first byte differs from a valid file, so the rest of the content is not what makes
    // the load fail.
    auto bytes = ReadFileBytes(all[1].Path);
    bytes[0] = 'X';
    WriteFileBytes(all[1].Path, bytes);
    for (std::size_t i = 2; i < all.size(); ++i) DeleteFileA(all[i].Path.c_str());
    for (const auto& task : all) {
        platform.lines.clear();
        EXPECT_EQ(executor.RunTask(task), kRunFailed) << task.Name;
        EXPECT_EQ(platform.lines, (std::vector<LogLine>{{task.Name, 23, ""}})) << task.Name;
    }
    EXPECT_TRUE(platform.shutdowns.empty());
    EXPECT_TRUE(platform.executes.empty());
    EXPECT_TRUE(windows.alarms.empty());
}

// The first run is deferred and opens a request window, and the sound plays at that point. The
// confirmed run plays nothing more, so the test expects one sound in total.
TEST_F(ExecutorTest, StartSoundPlaysOncePerRunAcrossTheConfirmation) {
    const std::string sound = folder.File("start.wav");
    WriteFileBytes(sound, {'R', 'I', 'F', 'F'});
    rec::AlarmTaskRecord alarm;
    const auto task = AddTask("Ask", alarm, {}, [&](rec::TaskMainPacket& main) {
        main.AskBeforeRun = 1;
        std::snprintf(main.StartSound, sizeof(main.StartSound), "%s", sound.c_str());
    });
    const auto other = AddTask("Other", alarm, {}, [&](rec::TaskMainPacket& main) { main.AskBeforeRun = 1; });
    EXPECT_EQ(executor.RunTask(task), kRunDeferred);
    EXPECT_EQ(windows.requests, std::vector<std::string>{"Ask"});
    EXPECT_TRUE(control::GetBit(Entry("Ask").Run.Flags, agent::run_bit::kAwaitingConfirmation));
    // While one request is open a second task that asks waits without a window.
    EXPECT_TRUE(executor.StartWouldWait(Entry("Other")));
    EXPECT_EQ(executor.RunTask(other), kRunDeferred);
    EXPECT_EQ(windows.requests.size(), 1u);

    // The user says yes: the confirmed task runs without a second sound.
    windows.requestOpen = false;
    // The flags are edited by raw bit position, clearing bit 4 and setting bit 2. The next RunTask
    // then treats the entry as confirmed and runs the alarm.
    Entry("Ask").Run.Flags = control::SetBit(control::ResetBit(Entry("Ask").Run.Flags, 4), 2);
    EXPECT_EQ(executor.RunTask(task), kRunSucceeded);
    EXPECT_EQ(platform.sounds, std::vector<std::string>{sound});
    EXPECT_EQ(windows.alarms, std::vector<std::string>{"Ask"});
}

// The task sets no start sound of its own, so with defaultStartSound on, the sound played is
// sound\task.wav from the install folder.
TEST_F(ExecutorTest, DefaultStartSoundComesFromTheInstallFolder) {
    CreateDirectoryA(install.File("sound").c_str(), nullptr);
    WriteFileBytes(install.File("sound\\task.wav"), {'R', 'I', 'F', 'F'});
    // Settings returns a copy, and the change takes effect only once SetSettings hands the copy
    // back.
    agent::ExecutorSettings settings = executor.Settings();
    settings.defaultStartSound = true;
    executor.SetSettings(settings);
    rec::AlarmTaskRecord alarm;
    executor.RunTask(AddTask("Plain", alarm));
    EXPECT_EQ(platform.sounds, std::vector<std::string>{install.File("sound\\task.wav")});
}

// With no onExecute handler, ExecuteFile returns 2, and the failure line carries the text for that
// same code. The log numbers are 2001 followed by 0.
TEST_F(ExecutorTest, LoadFileStartFailureLogsTheSystemTextAndThePath) {
    const std::string path = folder.File("missing.exe");
    const auto task = AddTask("Start", LoadFile(path, 3));
    EXPECT_EQ(executor.RunTask(task), kRunNoVerdict);
    ASSERT_EQ(platform.executes.size(), 1u);
    EXPECT_EQ(platform.executes[0].file, path);
    EXPECT_EQ(platform.executes[0].parameters, "--quiet");
    EXPECT_EQ(platform.executes[0].folder, folder.path());
    EXPECT_EQ(platform.executes[0].show, 3);
    ASSERT_EQ(Numbers(), (std::vector<int32_t>{2001, 0}));
    const std::string& text = platform.lines[1].extra;
    EXPECT_EQ(text, agent::StartFailureText(platform.SystemErrorText(2), path));
    // StartFailureText puts a space before the path, so a length greater than the path plus one
    // means the system text was not empty.
    EXPECT_GT(text.size(), path.size() + 1);  // the system said something
    // The cast to unsigned char keeps bytes above 127 from comparing as negative. Any CR or LF
    // left in the text would fail this check.
    for (char c : text) EXPECT_GE(static_cast<unsigned char>(c), 32);
}

TEST_F(ExecutorTest, LoadFilePassesTheShowMode) {
    // This is the same table as ShowCommandFor in the rules test, seen through a real run: 0 and 1
    // give 1, 2 gives 6, and 4 gives 0.
    const struct { uint8_t mode; int32_t show; } cases[] = {{0, 1}, {1, 1}, {2, 6}, {3, 3}, {4, 0}};
    for (const auto& c : cases) {
        platform.executes.clear();
        executor.RunTask(AddTask("Show" + std::to_string(c.mode), LoadFile(folder.File("x.exe"), c.mode)));
        ASSERT_EQ(platform.executes.size(), 1u);
        EXPECT_EQ(platform.executes[0].show, c.show) << int(c.mode);
    }
}

TEST_F(ExecutorTest, ALoadFileStartEndsOnTheLiveEntryWhenTheTasksAreReloadedMeanwhile) {
    // The shell may pump messages while it starts the file (DDE, an "Open with" dialog);
    // a tick in there carries out a pending reload, which replaces every entry.
    host.onReload = [this] { tasks.Replace(tasks.Entries()); };
    // The handler requests a reload and ticks while the start is still in progress. onReload then
    // copies every entry, so the entry the run began with is no longer in the list when the run
    // finishes.
    platform.onExecute = [this](const ExecuteCall&) {
        scheduler.RequestReload();
        Advance(100);
        scheduler.Tick(platform.now);
        // 42 is the same value the sleeper fixture returns for a started program, so the start
        // counts as successful.
        return 42;
    };
    const struct { const char* name; int32_t autoClose; } cases[] = {{"Plain", 0}, {"Watched", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddTask(c.name, LoadFile(folder.File("x.exe"), 1, 0, c.autoClose));
        host.runs.clear();
        const int reloads = host.reloads;
        ASSERT_TRUE(executor.RunTaskNow(c.name));
        ASSERT_TRUE(TickUntil([&] { return !host.runs.empty(); }, 3));
        // Exactly one reload happens, the one requested from inside ExecuteFile.
        EXPECT_EQ(host.reloads, reloads + 1);
        const agent::AgentTaskEntry& entry = Entry(c.name);
        if (c.autoClose == 0) {
            EXPECT_EQ(host.runs[0].second, kRunNoVerdict);
            EXPECT_FALSE(control::GetBit(entry.Run.Flags, agent::run_bit::kPending));
        } else {
            // The closing start is armed on the live entry.
            EXPECT_EQ(host.runs[0].second, kRunSucceeded);
            EXPECT_EQ(entry.RepeatActive, 1);
            EXPECT_TRUE(control::GetBit(entry.WatchFlags, agent::watch_bit::kAutoClose));
            // The repeat time is compared in minutes modulo 1440. For example, a start just after
            // 10:00 with 30 minutes gives 600 + 30 = 630, which is 10:30.
            EXPECT_EQ(entry.NextRepeatHour * 60 + entry.NextRepeatMinute,
                      (platform.now.hour * 60 + platform.now.minute + 30) % (24 * 60));
        }
        // Started once, not again from a run-now mark the start left behind.
        EXPECT_FALSE(TickUntil([&] { return host.runs.size() > 1; }, 2));
    }
}

class LoadFileSleeperTest : public ExecutorTest {
protected:
    LoadFileSleeperTest() {
        // The real program starts only for the sleeper's own path. Any other file, or a failed
        // start, returns 2 as a failed start.
        platform.onExecute = [this](const ExecuteCall& call) {
            return call.file == sleeper.path() && sleeper.Start() ? 42 : 2;
        };
    }
    Sleeper sleeper{folder};
};

// Priority 4 maps to the idle class, which the test reads back from the running process. The
// priority step logs 2004 with the quoted exe name.
TEST_F(LoadFileSleeperTest, SetsThePriorityOfTheStartedProgram) {
    const auto task = AddTask("Low", LoadFile(sleeper.path(), 1, 4));
    EXPECT_EQ(executor.RunTask(task), kRunNoVerdict);
    EXPECT_EQ(sleeper.PriorityClass(), static_cast<DWORD>(IDLE_PRIORITY_CLASS));
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Low", 2001, "loading file"},
                                                    {"Low", 2004, agent::Quoted(sleeper.exeName())}}));
    EXPECT_TRUE(control::GetBit(Entry("Low").Run.Flags, agent::run_bit::kFinishedToday));
}

TEST_F(LoadFileSleeperTest, UnchangedPriorityIsLoggedAndNoChoiceIsLeftAlone) {
    const struct { uint8_t priority; std::vector<int32_t> numbers; } cases[] = {
        {3, {2001, 2004}},  // "unchanged" is a choice: the step runs and says so
        {0, {2001}},        // no choice made: no priority step at all
    };
    for (const auto& c : cases) {
        platform.lines.clear();
        const std::string name = "Prio" + std::to_string(c.priority);
        EXPECT_EQ(executor.RunTask(AddTask(name, LoadFile(sleeper.path(), 1, c.priority))), kRunNoVerdict);
        EXPECT_EQ(sleeper.PriorityClass(), static_cast<DWORD>(NORMAL_PRIORITY_CLASS)) << int(c.priority);
        EXPECT_EQ(Numbers(), c.numbers) << int(c.priority);
        if (c.numbers.size() == 2) {
            EXPECT_EQ(platform.lines[1].extra, agent::Quoted(sleeper.exeName()));
        }
        // The sleeper is stopped so that the next case starts a new process at normal priority.
        sleeper.Stop();
    }
}

TEST_F(LoadFileSleeperTest, OnlyIfNotRunningLeavesARunningProgram) {
    ASSERT_TRUE(sleeper.Start());
    auto record = LoadFile(sleeper.path());
    record.OnlyIfNotRunning = 1;
    // The running program makes the task skip ExecuteFile. The only line is 1004 with the quoted
    // name, with no 2001 start line.
    EXPECT_EQ(executor.RunTask(AddTask("Once", record)), kRunNoVerdict);
    EXPECT_TRUE(platform.executes.empty());
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Once", 1004, agent::Quoted(sleeper.exeName())}}));
}

TEST_F(LoadFileSleeperTest, AutoCloseClosesTheProgramAfterItsMinutes) {
    // Started by name at 10:00 with auto-close after 90 minutes: closed at 11:30.
    platform.now = agent::ClockTime{2026, 3, 10, 10, 0, 0, 0};
    scheduler.Start(platform.now);
    const auto task = AddTask("Watch", LoadFile(sleeper.path(), 1, 3, 90));
    Entry("Watch").DateMode = rec::DateEveryDay;  // scheduled, not started by its time
    Entry("Watch").Run.LastStartDay = 10;              // already tested today
    // The upper-case name still finds the entry named Watch.
    ASSERT_TRUE(executor.RunTaskNow("WATCH"));
    ASSERT_TRUE(TickUntil([&] { return !host.runs.empty(); }, 3));
    EXPECT_EQ(host.runs[0].second, kRunSucceeded);
    EXPECT_FALSE(sleeper.Ended());
    // The close is armed for 10:00 plus 90 minutes, which is 11:30.
    EXPECT_EQ(Entry("Watch").NextRepeatHour, 11);
    EXPECT_EQ(Entry("Watch").NextRepeatMinute, 30);

    platform.now = agent::ClockTime{2026, 3, 10, 11, 29, 58, 0};
    // Starting at 11:29:58, ten simulated seconds allow 100 ticks, and the armed 11:30 is reached
    // after about 20 of them.
    ASSERT_TRUE(TickUntil([&] { return host.runs.size() == 2; }, 10));
    EXPECT_EQ(host.runs[1].second, kRunWatchedClosed);
    EXPECT_TRUE(sleeper.Ended(5000));
    EXPECT_EQ(platform.lines.back(), (LogLine{"Watch", 2002, agent::Quoted(sleeper.exeName())}));
    const agent::AgentTaskEntry& entry = Entry("Watch");
    EXPECT_EQ(entry.RepeatActive, 0);
    EXPECT_EQ(entry.WatchFlags, 0);
    EXPECT_TRUE(control::GetBit(entry.Run.Flags, agent::run_bit::kFinishedToday));
    // Nothing more today.
    EXPECT_FALSE(TickUntil([&] { return host.runs.size() > 2; }, 3));
}

TEST_F(LoadFileSleeperTest, AutoCloseOfAProgramAlreadyGoneLogsNotFound) {
    const auto task = AddTask("Gone", LoadFile(sleeper.path(), 1, 3, 5));
    EXPECT_EQ(executor.RunTask(task), kRunSucceeded);
    // With the program gone, the second run takes the close path and logs 8 with the quoted exe
    // name, yet still returns kRunWatchedClosed.
    sleeper.Stop();
    EXPECT_EQ(executor.RunTask(task), kRunWatchedClosed);
    EXPECT_EQ(platform.lines.back(), (LogLine{"Gone", 8, agent::Quoted(sleeper.exeName())}));
}

// Records every name passed to Find and Kill. Find and SetPriority go straight to the system.
class CountingProcessOps : public agent::ProcessOps {
public:
    bool Find(const std::string& name, agent::FoundProcess* found) override {
        finds.push_back(name);
        return agent::SystemProcessOps().Find(name, found);
    }
    bool Kill(const std::string& exeName) override {
        kills.push_back(exeName);
        // The && stops before the system Kill for any name not in allowed, lower-cased, so only
        // the test's own sleeper can really be closed. The attempt is still recorded in kills.
        return allowed.count(agent::LowerAscii(exeName)) && agent::SystemProcessOps().Kill(exeName);
    }
    bool SetPriority(uint32_t id, agent::PriorityChange change) override {
        return agent::SystemProcessOps().SetPriority(id, change);
    }
    std::vector<std::string> finds, kills;
    std::set<std::string> allowed;
};

class FindProcessTest : public ExecutorTest {
protected:
    CountingProcessOps ops;
    agent::TaskExecutor guarded{tasks, scheduler, platform, windows, ops,
                                agent::ExecutorSettings{install.path(), false, true}};
    Sleeper sleeper{folder};
};

TEST_F(FindProcessTest, ClosesTheTestSleeper) {
    ASSERT_TRUE(sleeper.Start());
    ops.allowed.insert(agent::LowerAscii(sleeper.exeName()));
    EXPECT_EQ(guarded.RunTask(AddTask("Close", FindProcess(sleeper.exeName(), 1))), kRunNoVerdict);
    EXPECT_TRUE(sleeper.Ended(5000));
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Close", 2001, "find process"}}));
    // Not running any more: logged, and that counts as success.
    EXPECT_EQ(guarded.RunTask(Identity("Close")), kRunSucceeded);
    EXPECT_EQ(platform.lines.back(), (LogLine{"Close", 8, sleeper.exeName()}));
}

TEST_F(FindProcessTest, NeverClosesAProtectedProcess) {
    // Protected names are rejected in any letter case before any search, so nothing is found,
    // killed or logged and the run gives no verdict.
    for (const char* name : {"explorer.exe", "EXPLORER.EXE", "services.exe"}) {
        EXPECT_EQ(guarded.RunTask(AddTask(std::string("P") + name, FindProcess(name, 1))), kRunNoVerdict);
    }
    EXPECT_TRUE(ops.kills.empty());
    EXPECT_TRUE(ops.finds.empty());
    EXPECT_TRUE(platform.lines.empty());
}

TEST_F(FindProcessTest, FoundOrNotFoundActionsOnlyGiveTheVerdict) {
    ASSERT_TRUE(sleeper.Start());
    // Action 2 succeeds when the process is present, and action 3 gives no verdict when the
    // process is absent. Neither action kills or logs anything.
    EXPECT_EQ(guarded.RunTask(AddTask("IfFound", FindProcess(sleeper.exeName(), 2))), kRunSucceeded);
    EXPECT_EQ(guarded.RunTask(AddTask("IfAbsent", FindProcess("qv_no_such_process.exe", 3))), kRunNoVerdict);
    EXPECT_TRUE(ops.kills.empty());
    EXPECT_FALSE(sleeper.Ended());
    EXPECT_TRUE(platform.lines.empty());
}

TEST_F(FindProcessTest, ACloseThatFailsIsLogged) {
    // The close is refused by CountingProcessOps, so the run logs 7 with the bare exe name and the
    // sleeper keeps running.
    ASSERT_TRUE(sleeper.Start());  // not in the allowed set: the close fails
    EXPECT_EQ(guarded.RunTask(AddTask("Stuck", FindProcess(sleeper.exeName(), 1))), kRunNoVerdict);
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Stuck", 7, sleeper.exeName()}}));
    EXPECT_FALSE(sleeper.Ended());
}

}  // namespace
}  // namespace agent_test
