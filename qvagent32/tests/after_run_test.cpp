/*
 * Tests what the executor does once a task has run: the after-run action in its main packet
 * (delete, move to the temporary folder, recycle, enable, disable) and the chained tasks it marks
 * pending under its chain condition. Tasks are made through the fixture's AddTask with After as
 * the packet edit, then either run through RunTaskNow and ticks or handed straight to
 * AfterRunActions with a success flag. Results are read from the disk, the entries' run bits, and
 * the host and platform doubles, which record runs, reloads, enables and event-log lines.
 */
#include "executor_fixture.h"

#include "core/text_helpers.h"

#include <cstring>

namespace agent_test {
namespace {

using agent::RunResult;

// Returns a packet edit for AddTask that sets the after-run action character and chain condition
// and copies the chain list, whose names are separated by \r; snprintf cuts an over-long list to
// the field and always ends it with a terminator.
auto After(char action, uint8_t condition = 0, const char* chain = "") {
    return [=](rec::TaskMainPacket& main) {
        main.AfterRunAction = action;
        main.ChainCondition = condition;
        std::snprintf(main.ChainedTasks, sizeof(main.ChainedTasks), "%s", chain);
    };
}

bool Pending(const agent::AgentTaskEntry& task) { return control::GetBit(task.Run.Flags, agent::run_bit::kPending); }

// GetTempPathA ends the path with a backslash, so a file name can be appended directly, as the
// move test does.
std::string TempFolderPath() {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

TEST_F(ExecutorTest, DeleteAfterRunRemovesTheFileAndReloads) {
    rec::AlarmTaskRecord alarm;
    const auto task = AddTask("Gone soon", alarm, {}, After('2', 3, "Next\r"));
    AddTask("Next", alarm);
    ASSERT_TRUE(executor.RunTaskNow("Gone soon"));
    ASSERT_TRUE(TickUntil([&] { return !host.runs.empty(); }, 3));
    EXPECT_FALSE(FileThere(task.Path));
    // The chain list was in the deleted file: nothing is chained.
    EXPECT_FALSE(Pending(Entry("Next")));
    ASSERT_TRUE(TickUntil([&] { return host.reloads > 0; }, 2));
}

TEST_F(ExecutorTest, MoveAfterRunPutsTheFileIntoTheTemporaryFolder) {
    rec::AlarmTaskRecord alarm;
    // The process id keeps the name apart from files other test processes leave in the shared
    // temporary folder; the DeleteFileA below clears a copy left by an earlier run so the first
    // move has no clash.
    const std::string name = "qvagent_move_" + std::to_string(GetCurrentProcessId());
    const auto task = AddTask(name, alarm, {}, After('4'));
    const std::string moved = TempFolderPath() + name + ".tsk";
    DeleteFileA(moved.c_str());
    executor.RunTask(task);
    executor.AfterRunActions(task, true);
    EXPECT_FALSE(FileThere(task.Path));
    EXPECT_TRUE(FileThere(moved));
    EXPECT_EQ(host.reloads, 1);

    // A second move of a file of the same name fails and says so; the file stays.
    const auto again = AddTask(name, alarm, {}, After('4'));
    executor.AfterRunActions(again, true);
    EXPECT_TRUE(FileThere(again.Path));
    // The failed move logs the task name with number 1005, the same line a failed delete gives.
    EXPECT_EQ(platform.lines.back(), (LogLine{name, 1005, ""}));
    DeleteFileA(moved.c_str());
}

TEST_F(ExecutorTest, RecycleAfterRunSendsTheFileToTheRecycleBin) {
    rec::AlarmTaskRecord alarm;
    const std::string name = "Recycled " + std::to_string(GetCurrentProcessId());
    const auto task = AddTask(name, alarm, {}, After('3'));
    // Passed as a failed run: the file action does not depend on the outcome, and a recycle that
    // works logs nothing.
    executor.AfterRunActions(task, false);
    EXPECT_FALSE(FileThere(task.Path));
    EXPECT_TRUE(platform.lines.empty());
    // Wine keeps the prefix's bin in the home folder's trash, which the test run made.
    char home[MAX_PATH] = {};
    // Checked only when HOME names the test run's own folder; the Unix path is turned into the Z:
    // drive form with backslashes.
    if (GetEnvironmentVariableA("HOME", home, MAX_PATH) > 0 && std::strstr(home, "suite-test") != nullptr) {
        std::string trash = std::string("Z:") + home + "/.local/share/Trash/files/" + name + ".tsk";
        for (char& c : trash)
            if (c == '/') c = '\\';
        EXPECT_TRUE(FileThere(trash)) << trash;
        DeleteFileA(trash.c_str());
    }
}

TEST_F(ExecutorTest, AFileActionThatFailsIsLoggedAndChainingGoesOn) {
    rec::AlarmTaskRecord alarm;
    const auto task = AddTask("Locked", alarm, {}, After('2', 3, "Next\r"));
    AddTask("Next", alarm);
    // The read-only attribute makes the delete fail; it is cleared at the end so the file can be
    // removed afterwards.
    SetFileAttributesA(task.Path.c_str(), FILE_ATTRIBUTE_READONLY);
    executor.AfterRunActions(task, true);
    EXPECT_TRUE(FileThere(task.Path));
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Locked", 1005, ""}}));
    // The chain still runs after the failed file action, and with the file still in place no
    // reload is asked for.
    EXPECT_TRUE(Pending(Entry("Next")));
    EXPECT_EQ(host.reloads, 0);
    SetFileAttributesA(task.Path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ExecutorTest, EnableAndDisableAfterRun) {
    rec::AlarmTaskRecord alarm;
    executor.AfterRunActions(AddTask("On", alarm, {}, After('5')), false);
    executor.AfterRunActions(AddTask("Off", alarm, {}, After('6')), true);
    EXPECT_EQ(platform.enables, (std::vector<std::pair<std::string, bool>>{{"On", true}, {"Off", false}}));
}

TEST_F(ExecutorTest, ChainRunsOnlyOnItsCondition) {
    rec::AlarmTaskRecord alarm;
    // Condition 0 never chains, 1 chains only after success, 2 only after failure, 3 after either.
    const struct { uint8_t condition; bool succeeded; bool chained; } cases[] = {
        {0, true, false}, {0, false, false}, {1, true, true},  {1, false, false},
        {2, true, false}, {2, false, true},  {3, true, true},  {3, false, true}};
    for (const auto& c : cases) {
        tasks.Replace({});
        AddTask("Second", alarm);
        AddTask("third task", alarm);
        // The chain names differ from the task names in letter case and still match; "dangling"
        // names no task.
        const auto first = AddTask("First", alarm, {}, After(0, c.condition, "SECOND\rThird Task\rdangling"));
        executor.AfterRunActions(first, c.succeeded);
        EXPECT_EQ(Pending(Entry("Second")), c.chained) << int(c.condition) << c.succeeded;
        EXPECT_EQ(Pending(Entry("third task")), c.chained) << int(c.condition) << c.succeeded;
        if (c.chained) {
            // A chained task is marked to run now as well as pending.
            EXPECT_TRUE(control::GetBit(Entry("Second").Run.Flags, agent::run_bit::kRunNow));
        }
    }
    // A chain name without a task starts nothing and says nothing.
    EXPECT_TRUE(platform.lines.empty());
}

TEST_F(ExecutorTest, AChainStartsEveryTaskOfTheNameAndTheyRunOneAfterTheOther) {
    rec::AlarmTaskRecord alarm;
    // A personal and a common task of one name (letter case aside), and a third of
    // another name that is not chained.
    AddTask("Twin", alarm);
    // The second entry copies the first, renamed to TWIN and pointed at its own file holding the
    // same task bytes.
    std::vector<agent::AgentTaskEntry> all = tasks.Entries();
    agent::AgentTaskEntry common = all.back();
    common.Name = "TWIN";
    common.Path = install.File("TWIN.tsk");
    ASSERT_TRUE(WriteFileBytes(common.Path, TaskBytes(alarm, {}, nullptr)));
    all.push_back(common);
    tasks.Replace(all);
    AddTask("Other", alarm);
    const auto first = AddTask("First", alarm, {}, After(0, 3, "twin\r"));
    executor.AfterRunActions(first, true);
    EXPECT_TRUE(Pending(*tasks.FindByName("Twin")));
    EXPECT_TRUE(Pending(*tasks.FindByName("TWIN")));
    EXPECT_FALSE(Pending(Entry("Other")));
    // Both tasks start, in list order, each on its own tick.
    ASSERT_TRUE(TickUntil([&] { return host.runs.size() == 2; }, 5));
    EXPECT_EQ(host.runs[0].first, "Twin");
    EXPECT_EQ(host.runs[1].first, "TWIN");
}

TEST_F(ExecutorTest, ChainedTaskStartsOnALaterTick) {
    rec::FindProcessTaskRecord absent;
    std::snprintf(absent.ProcessName, sizeof(absent.ProcessName), "qv_absent_%lu.exe", GetCurrentProcessId());
    absent.Action = 3;  // if not found, run the chain; the chain wants a failure
    rec::AlarmTaskRecord alarm;
    AddTask("Watcher", absent, {}, After(0, 2, "Alarm\r"));
    AddTask("Alarm", alarm);
    ASSERT_TRUE(executor.RunTaskNow("watcher"));
    ASSERT_TRUE(TickUntil([&] { return host.runs.size() == 2; }, 5));
    // The watcher's own run reports no verdict, yet its chain starts Alarm, which runs on a later
    // tick and shows its alarm.
    EXPECT_EQ(host.runs[0], std::make_pair(std::string("Watcher"), kRunNoVerdict));
    EXPECT_EQ(host.runs[1], std::make_pair(std::string("Alarm"), kRunSucceeded));
    EXPECT_EQ(windows.alarms, std::vector<std::string>{"Alarm"});
}

TEST_F(ExecutorTest, RunTaskNowOfAnUnknownNameIsLogged) {
    EXPECT_FALSE(executor.RunTaskNow("Nobody"));
    // An unknown name returns false and logs number 6 with the quoted name as the extra text.
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Nobody", 6, "\"Nobody\""}}));
}

TEST_F(ExecutorTest, AWaitingStartGetsNoAfterRunAction) {
    rec::AlarmTaskRecord alarm;
    const auto task = AddTask("Ask first", alarm, {}, [](rec::TaskMainPacket& main) {
        main.AskBeforeRun = 1;
        main.AfterRunAction = '2';
    });
    ASSERT_TRUE(executor.RunTaskNow("Ask first"));
    ASSERT_TRUE(TickUntil([&] { return !host.runs.empty(); }, 3));
    // The first start only asks, so it is deferred and the delete action is not carried out.
    EXPECT_EQ(host.runs[0].second, kRunDeferred);
    EXPECT_TRUE(FileThere(task.Path));
}

}  // namespace
}  // namespace agent_test
