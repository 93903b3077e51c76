#include "core/task_list.h"

#include "sim_clock.h"

#include <gtest/gtest.h>

using namespace agent;
using namespace agent::test;

TEST(TaskList, AReloadKeepsIdentityAndRunStateByNameIgnoringCase) {
    TaskList list;
    std::vector<AgentTaskEntry> first;
    for (const char* name : {"Backup", "Remind", "Gone"}) first.push_back(DailyTask(name));
    list.Replace(first);
    AgentTaskEntry& backup = *list.FindByName("Backup");
    const TaskId backupId = backup.Id;
    const TaskId remindId = list.FindByName("Remind")->Id;
    backup.Run.Flags = 0x81;
    backup.Run.LastStartDay = 5;
    backup.RepeatsLeft = 2;
    backup.RepeatActive = 1;
    backup.NextRepeatHour = 11;
    backup.Run.PostponeHour = 3;
    backup.RepeatSeriesDay = 77;
    backup.Run.Date = 20260305;
    backup.Run.DatesRun = {20260304, 20260305};
    backup.Enabled = false;
    backup.StartSound = "old.wav";

    std::vector<AgentTaskEntry> second;
    AgentTaskEntry reloaded = DailyTask("BACKUP");  // same name, other case
    reloaded.StartSound = "new.wav";
    second.push_back(reloaded);
    second.push_back(DailyTask("Renamed"));
    second.push_back(DailyTask("Remind"));
    list.Replace(second);

    ASSERT_EQ(list.Count(), 3u);
    AgentTaskEntry* kept = list.Find(backupId);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Name, "BACKUP");
    EXPECT_EQ(kept->Run.Flags, 0x81);
    EXPECT_EQ(kept->Run.LastStartDay, 5);
    EXPECT_EQ(kept->RepeatsLeft, 2);
    EXPECT_EQ(kept->RepeatActive, 1);
    EXPECT_EQ(kept->NextRepeatHour, 11);
    EXPECT_EQ(kept->Run.PostponeHour, 3);
    EXPECT_EQ(kept->RepeatSeriesDay, 77);
    EXPECT_EQ(kept->Run.Date, 20260305);  // a clock set back after a reload runs no date twice
    EXPECT_EQ(kept->Run.DatesRun, (std::vector<int64_t>{20260304, 20260305}));
    EXPECT_TRUE(kept->Enabled);              // from the file and the index, not carried
    EXPECT_EQ(kept->StartSound, "new.wav");  // the schedule comes from the file
    EXPECT_EQ(list.FindByName("Remind")->Id, remindId);

    AgentTaskEntry* renamed = list.FindByName("Renamed");
    const TaskId renamedId = renamed->Id;
    EXPECT_NE(renamed->Id, backupId);
    EXPECT_NE(renamed->Id, remindId);
    EXPECT_EQ(renamed->Run.LastStartDay, kNotYet);
    EXPECT_EQ(renamed->Run.Flags, 0);
    EXPECT_TRUE(renamed->Run.DatesRun.empty());

    // An identity is never handed out again.
    list.Replace({});
    list.Replace({DailyTask("Gone")});
    EXPECT_EQ(list.Find(backupId), nullptr);
    EXPECT_GT(list.Entries()[0].Id, renamedId);
}

TEST(TaskList, LookUps) {
    TaskList list;
    list.Replace({DailyTask("Alpha"), DailyTask("alpha"), DailyTask("Beta")});
    EXPECT_EQ(list.FindByName("alpha"), &list.Entries()[1]);
    EXPECT_EQ(list.FindByNameIgnoringCase("ALPHA"), &list.Entries()[0]);
    EXPECT_EQ(list.FindByName("ALPHA"), nullptr);
    EXPECT_EQ(list.Find(kNoTask), nullptr);
    EXPECT_TRUE(list.MarkRunNow("beta"));
    EXPECT_EQ(list.Entries()[2].Run.Flags, 0x21);
    EXPECT_FALSE(list.AnyAwaitingConfirmation());
    list.Entries()[2].Run.Flags |= 0x10;
    EXPECT_TRUE(list.AnyAwaitingConfirmation());
}

// Chains and starts by name find a task by the code page's case; where a personal and a
// common task differ only in case, the one named exactly is the one meant.
TEST(TaskList, NamesByTheCodePagesCase) {
    const std::string exercise = "\xDC" "bung";  // Übung
    TaskList list;
    list.Replace({DailyTask("Plain"), DailyTask("PLAIN"), DailyTask(exercise)});
    EXPECT_EQ(list.FindByNameIgnoringCase("PLAIN"), &list.Entries()[1]);
    EXPECT_EQ(list.FindByNameIgnoringCase("\xFC" "BUNG"), &list.Entries()[2]);
    EXPECT_TRUE(list.MarkRunNow("PLAIN"));
    EXPECT_EQ(list.Entries()[0].Run.Flags, 0);
    EXPECT_EQ(list.Entries()[1].Run.Flags, 0x21);
    EXPECT_EQ(list.MarkAllRunNow("\xFC" "bung"), 1u);
    EXPECT_EQ(list.Entries()[2].Run.Flags, 0x21);

    // A reload that changes only the case of a letter keeps the task's identity and state;
    // two tasks that differ only in case each keep their own.
    const TaskId plain = list.Entries()[0].Id;
    const TaskId upper = list.Entries()[1].Id;
    const TaskId kept = list.Entries()[2].Id;
    list.Replace({DailyTask("PLAIN"), DailyTask("Plain"), DailyTask("\xFC" "bung")});
    EXPECT_EQ(list.Entries()[0].Id, upper);
    EXPECT_EQ(list.Entries()[1].Id, plain);
    EXPECT_EQ(list.Entries()[2].Id, kept);
    EXPECT_EQ(list.Entries()[2].Run.Flags, 0x21);
}
