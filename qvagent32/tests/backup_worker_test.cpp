/*
 * Tests BackupWorker, which calls a backup library on a thread of its own. The fixture copies a
 * test double of tarnel.dll into a temporary folder and points the double's call log at tarnel.log
 * through an environment variable; further variables set the double's result codes, its delay and
 * a report it sends. Each test starts the worker, hands over a job of text and block, waits until
 * Busy clears, then checks the double's logged calls and the outcomes from TakeFinished, turned
 * into event-log numbers by BackupOutcomeLogNumber.
 */
#include "backup_worker.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace agent {
namespace {

using agent_test::PumpUntil;
using agent_test::ReadDoubleCalls;
using agent_test::ScopedEnv;
using agent_test::TempFolder;

// An 820-byte block whose bytes depend on the seed, so the double's log can show the block arrived
// unchanged.
std::vector<unsigned char> SampleBlock(unsigned char seed) {
    std::vector<unsigned char> block(808 + 12);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(seed + i * 7);
    return block;
}

// True once Busy clears, false if it is still set when PumpUntil's limit of 10000 runs out.
bool WaitIdle(const BackupWorker& worker) {
    return PumpUntil([&] { return !worker.Busy(); }, 10000);
}

class BackupWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(agent_test::CopyDouble("tarnel.dll", install.path())); }
    TempFolder install;
    // Declared in this order so install exists before the log path is taken from it, and the path
    // before the variable is set.
    std::string log = install.File("tarnel.log");
    ScopedEnv logEnv{"TARNEL_DOUBLE_LOG", log};
};

TEST_F(BackupWorkerTest, RunsTheBlockOnItsOwnThread) {
    // No window is given, so the test learns of the end only by polling Busy and TakeFinished.
    BackupWorker worker(install.File("tarnel.dll"), nullptr, 0);
    ASSERT_TRUE(worker.Start());
    const std::vector<unsigned char> block = SampleBlock(3);
    ASSERT_TRUE(worker.HandOver({"Nightly copy", block}));
    ASSERT_TRUE(WaitIdle(worker));

    const auto calls = ReadDoubleCalls(log);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Nightly copy");
    EXPECT_EQ(calls[0].size, static_cast<int32_t>(block.size()));
    EXPECT_EQ(calls[0].block, block);
    // The call is made on the worker's own thread, not on the test's.
    EXPECT_EQ(calls[0].threadId, worker.ThreadId());
    EXPECT_NE(calls[0].threadId, GetCurrentThreadId());

    const auto finished = worker.TakeFinished();
    ASSERT_EQ(finished.size(), 1u);
    int32_t number = 0;
    ASSERT_TRUE(BackupOutcomeLogNumber(finished[0], &number));
    EXPECT_EQ(number, 2005);
    // With no window the library is already unloaded once the outcome has been taken.
    EXPECT_FALSE(worker.LibraryLoaded());
}

TEST_F(BackupWorkerTest, EveryResultCodeMapsToItsLine) {
    // The double returns these codes in turn, one per call, so call i gets result code i.
    ScopedEnv results("TARNEL_DOUBLE_RESULTS", "0,1,2,3,4,5,6,7,8,9");
    BackupWorker worker(install.File("tarnel.dll"), nullptr, 0);
    ASSERT_TRUE(worker.Start());
    std::vector<std::pair<bool, int32_t>> lines;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(worker.HandOver({"T" + std::to_string(i), SampleBlock(1)}));
        ASSERT_TRUE(WaitIdle(worker));
        for (const auto& outcome : worker.TakeFinished()) {
            int32_t number = 0;
            const bool logged = BackupOutcomeLogNumber(outcome, &number);
            lines.push_back({logged, logged ? number : 0});
        }
    }
    // Entry i is the line for result code i; codes 6 and 9 give no line.
    const std::vector<std::pair<bool, int32_t>> expected = {{true, 2005}, {true, 11},   {true, 17},  {true, 4},
                                                            {true, 21},   {true, 6},    {false, 0},  {true, 2006},
                                                            {true, 2007}, {false, 0}};
    EXPECT_EQ(lines, expected);
}

TEST_F(BackupWorkerTest, BusyUntilTheRunningTaskEnds) {
    // Slows the double so the first call is still running when the second hand-over is tried.
    ScopedEnv slow("TARNEL_DOUBLE_PUMP_MS", "400");
    BackupWorker worker(install.File("tarnel.dll"), nullptr, 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(worker.HandOver({"First", SampleBlock(1)}));
    // Busy from the hand-over on, before the library is even loaded.
    EXPECT_TRUE(worker.Busy());
    // A hand-over while busy is refused rather than queued; the same job is accepted once the
    // worker is idle.
    EXPECT_FALSE(worker.HandOver({"Second", SampleBlock(2)}));
    ASSERT_TRUE(WaitIdle(worker));
    ASSERT_TRUE(worker.HandOver({"Second", SampleBlock(2)}));
    ASSERT_TRUE(WaitIdle(worker));
    const auto calls = ReadDoubleCalls(log);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "First");
    EXPECT_EQ(calls[1].text, "Second");
}

TEST_F(BackupWorkerTest, WithAWindowTheLibraryIsFreedWhenTheOutcomeIsTaken) {
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // this thread gets a queue
    // A message-only window to receive the worker's completion message.
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const UINT done = WM_APP + 40;
    BackupWorker worker(install.File("tarnel.dll"), window, done);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(worker.HandOver({"Posted", SampleBlock(4)}));
    bool seen = false;
    const DWORD start = GetTickCount();
    // Polls for the completion message for up to 10 seconds.
    while (!seen && GetTickCount() - start < 10000) {
        if (PeekMessageA(&message, window, done, done, PM_REMOVE)) seen = true;
        else Sleep(10);
    }
    EXPECT_TRUE(seen);
    // The library stays loaded until this thread has taken the outcome: a report it
    // posted during the call is handled while it is still there.
    EXPECT_TRUE(worker.LibraryLoaded());
    EXPECT_TRUE(worker.Busy());
    // Until the outcome is taken the worker stays busy and refuses new work.
    EXPECT_FALSE(worker.HandOver({"Too early", SampleBlock(5)}));
    // Taking the outcome frees the library and clears Busy, so the next hand-over is accepted.
    EXPECT_EQ(worker.TakeFinished().size(), 1u);
    EXPECT_FALSE(worker.LibraryLoaded());
    EXPECT_FALSE(worker.Busy());
    EXPECT_TRUE(worker.HandOver({"Next", SampleBlock(6)}));
    seen = false;
    const DWORD again = GetTickCount();
    while (!seen && GetTickCount() - again < 10000) {
        if (PeekMessageA(&message, window, done, done, PM_REMOVE)) seen = true;
        else Sleep(10);
    }
    EXPECT_TRUE(seen);
    worker.Stop();
    EXPECT_FALSE(worker.LibraryLoaded());  // what the worker left loaded goes with it
    EXPECT_EQ(ReadDoubleCalls(log).size(), 2u);
    DestroyWindow(window);
}

// The library runs with the agent's window given, as in the agent; the test's thread
// takes what the worker hands over.
TEST_F(BackupWorkerTest, TheLibrarysReportComesThroughItsOwnChannelAndNotAsAPostedAddress) {
    // The double is told to send one report, whose kind and text are checked at the end.
    ScopedEnv report("TARNEL_DOUBLE_REPORT", "2:Nightly copy");
    std::vector<BackupReport> reports;
    {
        HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        BackupWorker worker(install.File("tarnel.dll"), window, WM_APP + 41);
        ASSERT_TRUE(worker.Start());
        ASSERT_TRUE(worker.HandOver({"Nightly copy", SampleBlock(7)}));
        std::size_t outcomes = 0;
        // Each pass drains both reports and outcomes, until the one outcome has been taken.
        ASSERT_TRUE(PumpUntil([&] {
            for (const BackupReport& r : worker.TakeReports()) reports.push_back(r);
            outcomes += worker.TakeFinished().size();
            return outcomes == 1;
        }, 10000));
        EXPECT_FALSE(worker.LibraryLoaded());
        worker.Stop();
        DestroyWindow(window);
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, 2);
    EXPECT_EQ(reports[0].text, "Nightly copy");
}

TEST_F(BackupWorkerTest, MissingLibraryEndsTheWorker) {
    // A library that cannot be loaded still yields an outcome, logged as 24; the worker thread
    // then ends and refuses later work.
    BackupWorker worker(install.File("absent.dll"), nullptr, 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(worker.HandOver({"Lost", SampleBlock(1)}));
    ASSERT_TRUE(WaitIdle(worker));
    ASSERT_TRUE(PumpUntil([&] { return !worker.Running(); }, 5000));
    const auto finished = worker.TakeFinished();
    ASSERT_EQ(finished.size(), 1u);
    int32_t number = 0;
    ASSERT_TRUE(BackupOutcomeLogNumber(finished[0], &number));
    EXPECT_EQ(number, 24);
    EXPECT_FALSE(worker.HandOver({"Later", SampleBlock(1)}));
}

TEST_F(BackupWorkerTest, LibraryWithoutEntryPointDropsTheTaskSilently) {
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string control(exe);
    // Keeps the folder of the test executable, with its trailing backslash.
    control.erase(control.find_last_of('\\') + 1);
    // A library without the worker's entry point: the job gets a NoEntryPoint outcome with no log
    // number, and the worker keeps running.
    ASSERT_TRUE(CopyFileA((control + "control.dll").c_str(), install.File("other.dll").c_str(), FALSE));
    BackupWorker worker(install.File("other.dll"), nullptr, 0);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(worker.HandOver({"Dropped", SampleBlock(1)}));
    ASSERT_TRUE(WaitIdle(worker));
    const auto finished = worker.TakeFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].kind, BackupOutcome::Kind::NoEntryPoint);
    int32_t number = 0;
    EXPECT_FALSE(BackupOutcomeLogNumber(finished[0], &number));
    EXPECT_TRUE(worker.Running());
}

}  // namespace
}  // namespace agent
