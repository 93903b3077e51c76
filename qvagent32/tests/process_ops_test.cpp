/*
 * Tests the system process operations against a Sleeper, a helper executable copied into a
 * temporary folder. The first test starts it and checks three things: it is found by file name in
 * any letter case, its priority class changes to idle and then to high, and it can be ended by
 * name, after which it is no longer found. The second test copies the helper without starting it
 * and checks that neither Find nor Kill succeeds for that name.
 */
#include "process_ops.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace agent {
namespace {

using agent_test::Sleeper;
using agent_test::TempFolder;

TEST(ProcessOps, FindsSetsPriorityAndClosesOwnSleeper) {
    TempFolder folder;
    Sleeper sleeper(folder);
    ASSERT_TRUE(sleeper.Start());
    ProcessOps& ops = SystemProcessOps();

    FoundProcess found;
    // The file-name part is compared in any case.
    ASSERT_TRUE(ops.Find(UpperAscii(sleeper.exeName()), &found));
    EXPECT_EQ(found.id, sleeper.id());
    EXPECT_TRUE(EqualsIgnoreCase(FileNamePart(found.exeName), sleeper.exeName()));

    // Each change is read back from the running process, so the call must really apply the class
    // and not only report success.
    EXPECT_TRUE(ops.SetPriority(found.id, PriorityChange::Idle));
    EXPECT_EQ(sleeper.PriorityClass(), static_cast<DWORD>(IDLE_PRIORITY_CLASS));
    EXPECT_TRUE(ops.SetPriority(found.id, PriorityChange::High));
    EXPECT_EQ(sleeper.PriorityClass(), static_cast<DWORD>(HIGH_PRIORITY_CLASS));

    // Kill receives the name as Find reported it, lowered, so its match ignores case too.
    ASSERT_TRUE(ops.Kill(LowerAscii(found.exeName)));
    EXPECT_TRUE(sleeper.Ended(5000));
    // A null output pointer is accepted when only presence matters.
    EXPECT_FALSE(ops.Find(sleeper.exeName(), nullptr));
}

TEST(ProcessOps, AbsentNameIsNeitherFoundNorClosed) {
    TempFolder folder;
    // Only copied, so no process runs under this name.
    Sleeper never(folder);  // copied, not started
    EXPECT_FALSE(SystemProcessOps().Find(never.exeName(), nullptr));
    EXPECT_FALSE(SystemProcessOps().Kill(never.exeName()));
}

}  // namespace
}  // namespace agent
