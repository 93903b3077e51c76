// The task index is shared with the agent: each program's own code switches tasks on
// and off and rebuilds the index, and neither may lose what the other wrote. Names with
// letters outside ASCII are the ones the two could name differently.
#include "core_fixture.h"

#include "task_commands.h"
#include "task_list_view.h"
#include "task_store.h"
#include "task_table.h"

#include <functional>

namespace pelltest {
namespace {

// Code-page names with an upper-case first letter outside ASCII.
const std::string kExercise = "\xDC" "bung";  // Übung
const std::string kState = "\xC9" "tat";      // État

agent::TaskFolders AgentFolders(const std::string& personal) {
    agent::TaskFolders folders;
    folders.personal = personal;
    folders.common = " ";
    return folders;
}

const agent::AgentTaskEntry* AgentTask(const agent::TaskSelection& selection, const std::string& name) {
    for (const agent::AgentTaskEntry& task : selection.tasks)
        if (task.Name == name) return &task;
    return nullptr;
}

TEST_F(CoreTest, FlagsAndTextsOfNonAsciiNamesSurviveRebuildsByBothPrograms) {
    WriteTask(personal_, kExercise);
    WriteTask(personal_, kState);
    pell::LoadAllTask(pell::IndexWrite::Rebuild);
    pell::PrintAll();

    // The main program disables one, the agent records a run of each.
    SelectTask(kExercise);
    pell::EnableSelectedTask(false);
    ASSERT_TRUE(agent::SetLastRunText(kExercise, "Done at 09:05"));
    ASSERT_TRUE(agent::SetLastRunText(kState, "Failed at 09:06"));

    // The agent starts and rebuilds: the disabled task stays disabled.
    agent::TaskSelection loaded = agent::LoadTaskFiles(AgentFolders(personal_));
    ASSERT_NE(AgentTask(loaded, kExercise), nullptr);
    ASSERT_NE(AgentTask(loaded, kState), nullptr);
    EXPECT_FALSE(AgentTask(loaded, kExercise)->Enabled);
    EXPECT_TRUE(AgentTask(loaded, kState)->Enabled);

    // The agent disables the other; the main program rebuilds and shows both as they are.
    ASSERT_TRUE(agent::SetEnabledChar(kState, false));
    pell::LoadAllTask(pell::IndexWrite::Rebuild);
    pell::CheckEnable();
    pell::LoadLastLog();
    for (const auto& [name, text] : {std::pair<std::string, std::string>{kExercise, "Done at 09:05"},
                                     std::pair<std::string, std::string>{kState, "Failed at 09:06"}}) {
        SCOPED_TRACE(name);
        const pell::TaskTableEntry* entry = pell::FindTaskByName(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->enabled);
        EXPECT_EQ(entry->lastLog, text);
    }

    // Once more through the agent: still one value per task, still off, texts kept.
    loaded = agent::LoadTaskFiles(AgentFolders(personal_));
    EXPECT_FALSE(AgentTask(loaded, kExercise)->Enabled);
    EXPECT_FALSE(AgentTask(loaded, kState)->Enabled);
    EXPECT_EQ(IndexValueNames().size(), 2u);
    EXPECT_EQ(IndexValue(kExercise), "0\rDone at 09:05");
    EXPECT_EQ(IndexValue(kState), "0\rFailed at 09:06");
}

// A value goes only with its task file: a file whose kind part is damaged, or one held
// open by someone else at the moment of the rebuild, keeps its flag and text in both
// programs' rebuilds.
TEST_F(CoreTest, BothRebuildsKeepTheValueOfEveryTaskFileThatExists) {
    std::vector<unsigned char> bytes = WriteTask(personal_, "Cut short", 5);
    bytes.resize(4892);
    WriteFileBytes(personal_ + "Cut short.tsk", bytes);
    WriteTask(personal_, "Locked");
    WriteTask(personal_, "Sound");
    const std::pair<std::string, std::string> kept[] = {{"cut short", "0\rFailed at 09:05"},
                                                        {"locked", "0\rDone at 09:06"},
                                                        {"sound", "0\rDone at 09:07"}};
    HANDLE lock = CreateFileA((personal_ + "Locked.tsk").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    const std::function<void()> rebuilds[] = {[&] { agent::LoadTaskFiles(AgentFolders(personal_)); },
                                              [] { pell::LoadAllTask(pell::IndexWrite::Rebuild); }};
    for (std::size_t program = 0; program < 2; ++program) {
        SCOPED_TRACE(program == 0 ? "agent" : "main program");
        for (const auto& [name, value] : kept) SetIndexValue(name, value);
        SetIndexValue("gone", "0\rno file");
        rebuilds[program]();
        for (const auto& [name, value] : kept) EXPECT_EQ(IndexValue(name), value) << name;
        EXPECT_EQ(IndexValue("gone"), "<none>");
    }
    CloseHandle(lock);
}

}  // namespace
}  // namespace pelltest
