// Tasks run through the real platform: control's program start and its switch-off
// function, held back by control's dry-run setting.
#include "executor_fixture.h"
#include "system_platform.h"

namespace agent_test {
namespace {

// Member order matters: each member is built after the ones it refers to, from the log lines the
// platform's hook fills to the executor using tasks, scheduler, platform and windows. The host
// gets its executor only in the body, and the scheduler is started at local time.
class SystemRunTest : public ::testing::Test {
protected:
    SystemRunTest() {
        host.executor = &executor;
        scheduler.Start(LocalClockTime());
    }
    static agent::ClockTime LocalClockTime() { return agent::LocalClockTime(); }

    template <class KindRecord>
    agent::TaskIdentity AddTask(const std::string& name, const KindRecord& record) {
        const std::string path = folder.File(name + ".tsk");
        EXPECT_TRUE(WriteFileBytes(path, TaskBytes(record)));
        agent::AgentTaskEntry entry;
        entry.Name = name;
        entry.Path = path;
        // Kind comes from the record's packet, so it matches the file just written.
        entry.Kind = rec::KindOf(rec::TaskKindPacket(record));
        entry.DateMode = rec::DateNotAutoStart;
        tasks.Replace({entry});
        return agent::IdentityOf(*tasks.FindByName(name));
    }

    TempFolder folder;
    std::vector<LogLine> lines;
    agent::SystemExecutorPlatform platform{
        "NT5", "C:\\windows\\",
        agent::PlatformHooks{[this](const std::string& s, int32_t n, const std::string& e) { lines.push_back({s, n, e}); },
                             nullptr, nullptr, nullptr}};
    RecordingWindows windows;
    agent::TaskList tasks;
    ExecutorHost host{platform};
    agent::Scheduler scheduler{tasks, host, agent::SchedulerOptions{}, "tester"};
    agent::TaskExecutor executor{tasks,     scheduler, platform, windows, agent::SystemProcessOps(),
                                 agent::ExecutorSettings{folder.path(), false, false}};
};

TEST_F(SystemRunTest, SwitchOffReachesControlsShutDown) {
    const std::string record = folder.File("power.txt");
    // Set for this test's scope; it names the file that receives control's switch-off call
    // instead.
    ScopedEnv dryRun("CONTROL_POWER_DRYRUN", record);
    char check[MAX_PATH] = {};
    // Without the dry-run setting the session would really end: make sure it holds.
    ASSERT_EQ(GetEnvironmentVariableA("CONTROL_POWER_DRYRUN", check, sizeof check), record.size());

    rec::SwitchOffTaskRecord reboot;
    reboot.Force = 1;
    reboot.Action = 2;
    EXPECT_EQ(executor.RunTask(AddTask("Reboot", reboot)), kRunSucceeded);
    const auto calls = ReadFileBytes(record);
    // Force 1 with action 2 must reach control as one recorded call with flags 6, logged once.
    EXPECT_EQ(std::string(calls.begin(), calls.end()), "ExitWindowsEx 6\r\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].number, 2001);
    EXPECT_EQ(lines[0].extra, platform.KindName(rec::KindSwitchOff));
}

TEST_F(SystemRunTest, LoadFileStartsTheProgramThroughControl) {
    Sleeper sleeper(folder);
    rec::LoadFileTaskRecord load;
    std::snprintf(load.FilePath, sizeof(load.FilePath), "%s", sleeper.path().c_str());
    load.ShowMode = 2;
    load.Priority = 2;
    // A started program gives no verdict; finding the process by its name shows it really runs.
    EXPECT_EQ(executor.RunTask(AddTask("Start", load)), kRunNoVerdict);
    agent::FoundProcess found;
    ASSERT_TRUE(agent::SystemProcessOps().Find(sleeper.exeName(), &found));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], (LogLine{"Start", 2004, agent::Quoted(sleeper.exeName())}));
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, found.id);
    ASSERT_NE(process, nullptr);
    // Priority 2 on the record must show up as the high priority class.
    EXPECT_EQ(GetPriorityClass(process), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
    // This test's own program: closed here.
    TerminateProcess(process, 0);
    // Waits up to five seconds for the process to end before its handle is closed.
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
}

TEST_F(SystemRunTest, AMissingProgramIsLoggedWithTheSystemsText) {
    rec::LoadFileTaskRecord load;
    const std::string path = folder.File("absent.exe");
    std::snprintf(load.FilePath, sizeof(load.FilePath), "%s", path.c_str());
    EXPECT_EQ(executor.RunTask(AddTask("Absent", load)), kRunNoVerdict);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].number, 0);
    // The log text is longer than the path and ends with it, so the system's error text comes
    // before the path.
    EXPECT_GT(lines[1].extra.size(), path.size() + 1);
    EXPECT_EQ(lines[1].extra.substr(lines[1].extra.size() - path.size()), path);
}

}  // namespace
}  // namespace agent_test
