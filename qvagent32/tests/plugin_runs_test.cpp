// Backup and cleaning tasks through the doubles of the two plug-in libraries.
#include "executor_fixture.h"

namespace agent_test {
namespace {

using agent::RunResult;

// Backup builds a backup record that copies `from` into a fixed target folder, in filter-only
// mode, with overwrite on. snprintf cuts a source longer than the field and still ends it with a
// NUL.
rec::BackupTaskRecord Backup(const char* from) {
    rec::BackupTaskRecord record;
    std::snprintf(record.SourceFolder, sizeof(record.SourceFolder), "%s", from);
    std::snprintf(record.TargetFolder, sizeof(record.TargetFolder), "D:\\Copies\\");
    record.FilterMode = rec::BackupFilterOnly;
    record.Overwrite = 1;
    return record;
}

// Returns the bytes that follow the main packet of kTaskMainPacketSize bytes. The tests expect the
// library double to receive exactly this block. The file must hold at least a full main packet.
std::vector<unsigned char> AfterMainPacket(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return std::vector<unsigned char>(bytes.begin() + rec::kTaskMainPacketSize, bytes.end());
}

class BackupTaskTest : public ExecutorTest {
protected:
    // Each BackupTaskTest first places the tarnel.dll double in the install folder.
    // ALibraryThatAppearsLaterStartsTheWorker deletes it again to start without it.
    void SetUp() override { ASSERT_TRUE(CopyDouble("tarnel.dll", install.path())); }
    // The worker queues its outcome before it stops being busy, so outcomes are taken after
    // the check: once it says done, the last outcome is logged too.
    bool BackupsDone(std::size_t calls) {
        // done needs three things: at least `calls` entries in the double's log, an existing
        // worker, and that worker not busy. LogFinishedBackups drains queued outcomes into
        // platform.lines on every poll, whether or not done is true.
        const bool done = ReadDoubleCalls(log).size() >= calls && executor.Worker() && !executor.Worker()->Busy();
        executor.LogFinishedBackups();
        return done;
    }
    // log is declared before logEnv, so it is built first and logEnv gets the finished path
    // through TARNEL_DOUBLE_LOG. Swapping the two members would hand logEnv a string that is not
    // yet constructed.
    std::string log = folder.File("tarnel.log");
    ScopedEnv logEnv{"TARNEL_DOUBLE_LOG", log};
};

TEST_F(BackupTaskTest, ReachesTheLibraryOnTheWorkerThreadWithRecordAndLists) {
    // Each list item ends in '\r': the first list holds two source paths and the second holds two
    // extensions.
    const auto task = AddTask("Docs", Backup("C:\\Docs\\"), {"C:\\Docs\\a\rC:\\Docs\\b\r", "txt\rdoc\r"});
    const std::vector<unsigned char> expected = AfterMainPacket(task.Path);
    // "C:\Docs\a\r" is 10 bytes, so the two paths make 20 and "txt\rdoc\r" makes 8. That leaves
    // 808 for the record, so the lists follow it with no added length or terminator bytes.
    ASSERT_EQ(expected.size(), 808u + 20u + 8u);
    EXPECT_EQ(executor.RunTask(task), kRunFailed);  // handed over; the worker reports
    // The outcome only reaches platform.lines through the LogFinishedBackups calls inside
    // BackupsDone, so the check after this needs the pumping to have finished.
    ASSERT_TRUE(PumpUntil([&] { return BackupsDone(1); }, 10000));

    const auto calls = ReadDoubleCalls(log);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Docs");
    EXPECT_EQ(calls[0].size, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(calls[0].block, expected);
    // The call must run on the worker's own thread and not on the test thread that called RunTask.
    EXPECT_EQ(calls[0].threadId, executor.Worker()->ThreadId());
    EXPECT_NE(calls[0].threadId, GetCurrentThreadId());
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Docs", 2005, "save copies"}}));
}

TEST_F(BackupTaskTest, ResultCodesBecomeTheirLogLines) {
    // The double answers 4, 6, 2 and 7 on successive calls. In order, 4 gives 21, 2 gives 17 and 7
    // gives 2006.
    ScopedEnv results("TARNEL_DOUBLE_RESULTS", "4,6,2,7");
    const auto task = AddTask("Copy", Backup("C:\\Data\\"));
    // Each pass waits until `run` calls are logged and the worker is idle, so the answers are used
    // one per run.
    for (std::size_t run = 1; run <= 4; ++run) {
        EXPECT_EQ(executor.RunTask(task), kRunFailed);
        ASSERT_TRUE(PumpUntil([&] { return BackupsDone(run); }, 10000));
    }
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{21, 17, 2006}));  // 6 writes no line
}

TEST_F(BackupTaskTest, TwoBackupsHandedOverCloseTogetherBothRun) {
    // The env value 600 slows each backup in the double, so "One" is still running when "Two" is
    // handed over.
    ScopedEnv slow("TARNEL_DOUBLE_PUMP_MS", "600");
    AddTask("One", Backup("C:\\One\\"));
    AddTask("Two", Backup("C:\\Two\\"));
    ASSERT_TRUE(executor.RunTaskNow("One"));
    ASSERT_TRUE(executor.RunTaskNow("Two"));
    ASSERT_TRUE(TickUntil([&] { return BackupsDone(2); }, 15));
    const auto calls = ReadDoubleCalls(log);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "One");
    EXPECT_EQ(calls[1].text, "Two");
    // The second was passed over while the first ran, never started into a busy worker.
    for (const auto& run : host.runs) EXPECT_NE(run.second, kRunDeferred) << run.first;
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{2005, 2005}));
}

TEST_F(BackupTaskTest, DeleteAfterRunDoesNotLoseTheBackup) {
    // The hook sets the after-run action of the main packet so that the task file is deleted after
    // the run.
    const auto task = AddTask("Once", Backup("C:\\Once\\"), {}, [](rec::TaskMainPacket& main) {
        main.AfterRunAction = rec::AfterRunDeleteFile;
    });
    // The expected tail is read now because the file is gone once the run ends.
    const std::vector<unsigned char> expected = AfterMainPacket(task.Path);
    ASSERT_TRUE(executor.RunTaskNow("Once"));
    ASSERT_TRUE(TickUntil([&] { return BackupsDone(1); }, 10));
    EXPECT_FALSE(FileThere(task.Path));
    const auto calls = ReadDoubleCalls(log);
    ASSERT_EQ(calls.size(), 1u);
    // The double still received the full tail, even though the file was deleted by the end of the
    // run.
    EXPECT_EQ(calls[0].block, expected);
}

// This uses the plain ExecutorTest, so no tarnel.dll double is copied. The run logs 24 with empty
// text, creates no worker, and still marks the task finished for today.
TEST_F(ExecutorTest, BackupWithoutTheLibraryIsLogged) {
    const auto task = AddTask("NoLib", Backup("C:\\x\\"));
    EXPECT_EQ(executor.RunTask(task), kRunFailed);
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"NoLib", 24, ""}}));
    EXPECT_EQ(executor.Worker(), nullptr);
    EXPECT_TRUE(control::GetBit(Entry("NoLib").Run.Flags, agent::run_bit::kFinishedToday));
}

TEST_F(BackupTaskTest, ALibraryThatAppearsLaterStartsTheWorker) {
    // Removes the double that SetUp copied. The first run then logs 24; after the copy, the second
    // run starts the worker and logs 2005.
    DeleteFileA(install.File("tarnel.dll").c_str());
    const auto task = AddTask("Late", Backup("C:\\x\\"));
    EXPECT_EQ(executor.RunTask(task), kRunFailed);
    ASSERT_TRUE(CopyDouble("tarnel.dll", install.path()));
    EXPECT_EQ(executor.RunTask(task), kRunFailed);
    ASSERT_TRUE(PumpUntil([&] { return BackupsDone(1); }, 10000));
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{24, 2005}));
}

// Cleaning builds a cleaner record in work mode 1 with the given search roots, temp cleaning on
// and close-when-done on.
rec::CleanerTaskRecord Cleaning(const char* roots) {
    rec::CleanerTaskRecord record;
    record.WorkMode = 1;
    std::snprintf(record.SearchRoots, sizeof(record.SearchRoots), "%s", roots);
    record.CleanTemp = 1;
    record.CloseWhenDone = 1;
    return record;
}

class CleanerTaskTest : public ExecutorTest {
protected:
    void SetUp() override { ASSERT_TRUE(CopyDouble("dunvcl.dll", install.path())); }
    std::string log = folder.File("dunvcl.log");
    ScopedEnv logEnv{"DUNVCL_DOUBLE_LOG", log};
    // The default answer "1" is the one that makes RunTask return kRunSucceeded; the tests that
    // need another answer override it.
    ScopedEnv result{"DUNVCL_DOUBLE_RESULTS", "1"};
};

TEST_F(CleanerTaskTest, ReachesTheCleanerWithRecordAndTail) {
    // "C:\Temp\keep\" is 13 bytes plus '\r', which gives 14, and the empty second list adds
    // nothing. That leaves 2548 bytes for the cleaner record.
    const auto task = AddTask("Clean C", Cleaning("C:\\Temp\\"), {"C:\\Temp\\keep\\\r", ""});
    const std::vector<unsigned char> expected = AfterMainPacket(task.Path);
    ASSERT_EQ(expected.size(), 2548u + 14u);
    // Unlike a backup, the cleaner runs on the calling thread and its result is known when RunTask
    // returns.
    EXPECT_EQ(executor.RunTask(task), kRunSucceeded);
    const auto calls = ReadDoubleCalls(log);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "");
    EXPECT_EQ(calls[0].size, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(calls[0].block, expected);
    EXPECT_EQ(calls[0].threadId, GetCurrentThreadId());
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Clean C", 2005, "clearing files"}}));
    EXPECT_FALSE(executor.CleanerBusy());
}

TEST_F(CleanerTaskTest, AnyOtherAnswerIsAFailure) {
    // This inner ScopedEnv replaces the fixture's "1" with "-1" for this test only.
    ScopedEnv refused("DUNVCL_DOUBLE_RESULTS", "-1");
    EXPECT_EQ(executor.RunTask(AddTask("Refused", Cleaning("C:\\"))), kRunFailed);
    EXPECT_TRUE(platform.lines.empty());
    EXPECT_FALSE(executor.CleanerBusy());
}

TEST_F(CleanerTaskTest, MissingCleanerOrUnreadableFileFreesTheLibrary) {
    const auto broken = AddTask("Broken", Cleaning("C:\\"));
    // 5000 zero bytes replace the task file. The run logs 23, and the library is released so that
    // CleanerBusy is false again.
    WriteFileBytes(broken.Path, std::vector<unsigned char>(5000, 0));
    EXPECT_EQ(executor.RunTask(broken), kRunFailed);
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"Broken", 23, ""}}));
    EXPECT_FALSE(executor.CleanerBusy());  // a later cleaning run is not blocked

    DeleteFileA(install.File("dunvcl.dll").c_str());
    platform.lines.clear();
    EXPECT_EQ(executor.RunTask(AddTask("NoCleaner", Cleaning("C:\\"))), kRunFailed);
    // With dunvcl.dll gone, the run logs 22 instead.
    EXPECT_EQ(platform.lines, (std::vector<LogLine>{{"NoCleaner", 22, ""}}));
    EXPECT_FALSE(executor.CleanerBusy());
}

// Called by a thread timer while the first cleaner runs its message loop.
struct NestedStart {
    // The timer procedure gets no user data, so the test state is reached through this static
    // pointer. It must be set before the timer fires.
    static NestedStart* current;
    agent::TaskExecutor* executor;
    agent::TaskList* tasks;
    agent::TaskIdentity second;
    std::vector<RunResult> results;
    bool wouldWait = false;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
        // Killing the timer first makes it fire only once, even if RunTask below pumps messages.
        KillTimer(nullptr, id);
        NestedStart& nested = *current;
        // The check is taken before the start, while the first cleaner is still inside its run.
        nested.wouldWait = nested.executor->StartWouldWait(*nested.tasks->Find(nested.second.Id));
        nested.results.push_back(nested.executor->RunTask(nested.second));
    }
};
NestedStart* NestedStart::current = nullptr;

TEST_F(CleanerTaskTest, ASecondCleaningTaskWaitsWhileTheFirstRuns) {
    ScopedEnv pump("DUNVCL_DOUBLE_PUMP_MS", "400");
    const auto first = AddTask("First", Cleaning("C:\\A\\"));
    const auto second = AddTask("Second", Cleaning("C:\\B\\"));
    NestedStart nested{&executor, &tasks, second};
    NestedStart::current = &nested;
    // A thread timer with no window fires only while this thread dispatches messages. Here that
    // happens inside the first cleaner's loop, which the env value 400 keeps busy for a while.
    SetTimer(nullptr, 0, 50, &NestedStart::OnTimer);
    EXPECT_EQ(executor.RunTask(first), kRunSucceeded);
    EXPECT_TRUE(nested.wouldWait);
    // The nested start is deferred. It neither marks "Second" finished nor calls the double, which
    // is why there is still one call.
    EXPECT_EQ(nested.results, std::vector<RunResult>{kRunDeferred});
    EXPECT_FALSE(control::GetBit(Entry("Second").Run.Flags, agent::run_bit::kFinishedToday));
    EXPECT_EQ(ReadDoubleCalls(log).size(), 1u);

    // Once the first cleaner is done, the same task starts normally and passes its own tail.
    EXPECT_EQ(executor.RunTask(second), kRunSucceeded);
    const auto calls = ReadDoubleCalls(log);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].block, AfterMainPacket(second.Path));
}

}  // namespace
}  // namespace agent_test
