// The agent's options loader and its reads of the messenger's blocks, in this process
// against the registry of the tests' own prefix.
#include "agent_profile.h"

#include "../sim_clock.h"

#include "agent_links.h"
#include "agent_options.h"
#include "agent_state.h"
#include "agent_task_store.h"
#include "links/links.h"
#include "records/task_file.h"
#include "windows/report_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace agent_e2e {
namespace {

// Pins every first-run default the agent relies on by its offset in the options record: the listed
// bytes must be 0 or 1 and the listed 32-bit numbers must have the values shown, so a changed
// default fails here and the streamed offset names the one that changed.
TEST(AgentOptions, FirstRunDefaultsAreTheAgentsOwn) {
    const agent::AgentOptions options = agent::FirstRunOptions();
    for (std::size_t offset : {524, 525, 526, 528, 529, 530, 537, 540, 551, 553, 780, 782, 783, 786})
        EXPECT_EQ(0, options.Byte(offset)) << offset;
    for (std::size_t offset : {527, 531, 534, 538, 539, 541, 542, 552, 776, 777, 778, 779, 781, 784, 785, 787, 795})
        EXPECT_EQ(1, options.Byte(offset)) << offset;
    EXPECT_EQ(5, options.Int(592));
    EXPECT_EQ(50, options.Int(608));
    EXPECT_EQ(5555, options.Int(612));
    EXPECT_EQ(0, options.Int(620));
    EXPECT_EQ(0, options.Int(624));
    EXPECT_EQ(60, options.Int(628));
    EXPECT_EQ(0, options.Byte(261));  // no user task folder
}

// Before each test the registry has no install path and no user "Settings", closing the agent is
// allowed by policy, and `state_` has its OS family detected, so each `LoadAgentOptions` call
// starts from values the test itself stored.
class OptionsLoad : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kOptionsKey, "[installpath]");
        DeleteRegistryValue(HKEY_CURRENT_USER, kOptionsKey, "Settings");
        SetRegistryDword(HKEY_LOCAL_MACHINE, kPolicyKey, "Shutdown", 0);
        agent::DetectOSFamily(state_);
    }
    agent::AgentState state_;
    agent_test::TempFolder temp_;
};

// With no "[installpath]" the install folder falls back to the running program's own folder, never
// to a bare separator; once the value is stored, the same load picks it up.
TEST_F(OptionsLoad, WithoutAnInstallPathTheAgentsOwnFolderIsTheInstallFolder) {
    agent::LoadAgentOptions(state_);
    EXPECT_FALSE(state_.settingsFound);
    EXPECT_EQ(agent::OwnFolder(), state_.installFolder);
    EXPECT_NE("\\", state_.installFolder);

    SetRegistryString(HKEY_LOCAL_MACHINE, kOptionsKey, "[installpath]", "D:\\Suite");
    agent::LoadAgentOptions(state_);
    // The stored "D:\\Suite" has no trailing backslash, so this checks that the loader appends
    // one.
    EXPECT_EQ("D:\\Suite\\", state_.installFolder);  // the trailing backslash is added
}

// A user task folder that does not exist is ignored in favour of the shell's "Personal" folder
// plus "\\My Task\\"; one that exists replaces it, even when stored without its trailing
// backslash.
TEST_F(OptionsLoad, AnExistingUserTaskFolderOverridesThePersonalOne) {
    agent::AgentOptions options = agent::FirstRunOptions();
    const std::string missing = temp_.File("missing\\");
    // The folder string is copied with its terminator into the record at `UserTaskFolder`.
    std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, missing.c_str(), missing.size() + 1);
    // 1060 bytes is the full record length these tests store; the next test shows that 1059 bytes
    // is not accepted as a record.
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(), 1060);
    agent::LoadAgentOptions(state_);
    EXPECT_TRUE(state_.settingsFound);
    const std::string personal = RegistryString(
        HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal");
    EXPECT_EQ(personal + "\\My Task\\", state_.personalTaskFolder);

    // `temp_.path()` ends in a backslash, so it is dropped here, and the expectation below checks
    // that the loader puts it back.
    const std::string folder = temp_.path().substr(0, temp_.path().size() - 1);  // without its backslash
    std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, folder.c_str(), folder.size() + 1);
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(), 1060);
    agent::LoadAgentOptions(state_);
    EXPECT_EQ(temp_.path(), state_.personalTaskFolder);
}

// Part of a record is no record: the first-run options, not its bytes over the old ones.
TEST_F(OptionsLoad, AnOptionsValueShorterThanTheRecordGivesTheFirstRunOptions) {
    // 1059 bytes of value 1: one byte short of the record, and non-zero everywhere, so any byte
    // taken from it would differ from the first-run record.
    std::vector<unsigned char> shorter(1059, 1);
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", shorter.data(), 1059);
    // A task limit of 250 already in `state_` must not survive the load; the expected 50 shows the
    // whole record is replaced by the first-run options.
    state_.options.SetInt(agent::opt::MaxTasks, 250);
    agent::LoadAgentOptions(state_);
    EXPECT_FALSE(state_.settingsFound);
    const agent::AgentOptions firstRun = agent::FirstRunOptions();
    EXPECT_TRUE(firstRun.bytes == state_.options.bytes);
    EXPECT_EQ(50, state_.options.Int(agent::opt::MaxTasks));
}

// A task file that never starts by itself.
bool WriteIdleTask(const std::string& path) {
    // Writes a message task whose date mode is not auto start, with an empty message packet; it
    // returns false if encoding yields nothing or the file cannot be written.
    rec::TaskFile file{};
    file.main.Kind = rec::KindMessage;
    file.main.DateMode = rec::DateNotAutoStart;
    file.kind = *rec::EmptyKindPacket(rec::KindMessage);
    const auto bytes = rec::EncodeTaskFile(file);
    return bytes && agent_test::WriteFileBytes(path, *bytes);
}

// Keeps only the harness host's events that contain " lock", in the order they happened.
std::vector<std::string> LockEvents(const agent::test::Harness& h) {
    std::vector<std::string> locks;
    for (const std::string& event : h.host.events)
        if (event.find(" lock") != std::string::npos) locks.push_back(event);
    return locks;
}

// Numbers a hand edit or another program left out of their range are read as their
// first-run values: the agent keeps working as on its first day.
TEST_F(OptionsLoad, NumbersOutOfTheirRangeAreReadAsTheirFirstRunValues) {
    // These two files are the ones the task-limit case expects the loader to find.
    ASSERT_TRUE(WriteIdleTask(temp_.File("one.tsk")));
    ASSERT_TRUE(WriteIdleTask(temp_.File("two.tsk")));
    // Each case overwrites one 32-bit number at `offset` with `stored`, an out-of-range value, and
    // `check` then shows that the agent behaves as with that number's first-run value.
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t stored;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"tasks keep starting, 5 seconds apart", 592, -1,
         [&] {
             // The three daily tasks are due at the same moment; starting at 10:00:00, the first
             // runs at 10:00:01 and each next one 5 seconds later, matching the first-run 5 at
             // offset 592.
             agent::test::Harness h(agent::SchedulerOptionsOf(state_));
             for (const char* name : {"a", "b", "c"}) h.Add(agent::test::DailyTask(name));
             h.StartAt("2026-03-05 10:00:00");
             h.RunUntil("2026-03-05 10:01:00");
             EXPECT_EQ(h.host.starts, (std::vector<std::string>{"2026-03-05 10:00:01 a", "2026-03-05 10:00:06 b",
                                                                "2026-03-05 10:00:11 c"}));
         }},
        {"the workstation is locked after 30 minutes, not every minute", 588, 0,
         [&] {
             // The lock is made available so the timer can act; started at 10:00:30 and run to
             // 10:35:00, exactly one lock is expected, at 10:29:00, instead of one every minute.
             agent::SchedulerOptions options = agent::SchedulerOptionsOf(state_);
             options.LockAvailable = true;
             agent::test::Harness h(options);
             h.StartAt("2026-03-05 10:00:30");
             h.RunUntil("2026-03-05 10:35:00");
             EXPECT_EQ(LockEvents(h), std::vector<std::string>{"2026-03-05 10:29:00 lock"});
         }},
        {"the tasks are loaded", agent::opt::MaxTasks, 0,
         [&] { EXPECT_EQ(agent::LoadTaskList(state_).tasks.size(), 2u); }},
        {"the report window closes after 3 minutes", 632, 71582789,
         [&] {
             // The loaded options are copied into the agent's global state, which the report
             // window reads; a log change opens it, 179 seconds leave it open, and the 180th
             // second (3 minutes) closes it.
             agent::Agent().options = state_.options;
             agent::ui::ReportLogChanged();
             ASSERT_NE(nullptr, agent::ui::ReportWindow());
             for (int second = 1; second < 180; ++second) agent::ui::ReportSecond();
             EXPECT_NE(nullptr, agent::ui::ReportWindow());
             agent::ui::ReportSecond();
             EXPECT_EQ(nullptr, agent::ui::ReportWindow());
             // Closes the window in case an expectation above failed while it was still open, so
             // it does not outlive this case.
             agent::ui::CloseReportWindow();
         }},
    };
    // Each case starts from fresh first-run options with the four switches on, 588 at 30, 632 at 3
    // and the task folder set to `temp_`; only the case's own offset is then made out of range, so
    // a failed check points at that one number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        agent::AgentOptions options = agent::FirstRunOptions();
        options.SetByte(534, 1);  // the pause between starts
        options.SetByte(535, 1);  // the auto-lock
        options.SetByte(543, 1);  // the report window closes itself
        options.SetByte(544, 1);  // and opens at a new event
        options.SetInt(588, 30);
        options.SetInt(632, 3);
        std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, temp_.path().c_str(), temp_.path().size() + 1);
        options.SetInt(c.offset, c.stored);
        ASSERT_TRUE(SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(), 1060));
        // Loaded into the same `state_` each time, so every check sees only what this load
        // produced.
        agent::LoadAgentOptions(state_);
        c.check();
    }
}

// The same "Settings" as the main program's test of the task limit: 1000 reads as 50,
// so the agent loads the 50 tasks the main program lists.
TEST_F(OptionsLoad, ATaskLimitOutsideItsSpanLoadsFiftyTasks) {
    // 55 task files, five more than the limit the loader should fall back to.
    for (int i = 1; i <= 55; ++i) ASSERT_TRUE(WriteIdleTask(temp_.File("Task " + std::to_string(i) + ".tsk")));
    agent::AgentOptions options = agent::FirstRunOptions();
    std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, temp_.path().c_str(), temp_.path().size() + 1);
    // 1000 lies outside the limit's span, so the load must read it as the first-run 50.
    options.SetInt(agent::opt::MaxTasks, 1000);
    ASSERT_TRUE(SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(), 1060));
    agent::LoadAgentOptions(state_);
    EXPECT_EQ(agent::LoadTaskList(state_).tasks.size(), 50u);
}

// Before the block exists nothing is read; once it does, each line is read with its control
// characters dropped ("Room\x07 4" becomes "Room 4"), and the unterminated sender is cut at its
// 100-byte field.
TEST(MessengerBlockReads, AnIncomingMessageIsReadBoundedFromTheMessengersBlock) {
    agent::IncomingMessage message;
    EXPECT_FALSE(agent::ReadIncomingMessage(message));  // no block: nothing to read

    // A mapping under the messenger's block name, backed by the paging file, is what the reader
    // opens.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, links::kMessageBlockSize,
                                        links::kMessageBlockName);
    ASSERT_NE(nullptr, mapping);
    auto* block = static_cast<links::MessageBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(nullptr, block);
    links::FillMessageBlock(*block, {"Lunch at one", "Room\x07 4"}, "me");
    std::memset(block->sender, 'S', sizeof block->sender);  // no terminator
    ASSERT_TRUE(agent::ReadIncomingMessage(message));
    EXPECT_EQ((std::vector<std::string>{"Lunch at one", "Room 4"}), message.lines);
    EXPECT_EQ(std::string(100, 'S'), message.sender);
    UnmapViewOfFile(block);
    CloseHandle(mapping);
}

// With no block the list is empty and the count is set to 0, which the -1 start value shows; with
// a block, names split on '\r' and the block's own count is returned.
TEST(MessengerBlockReads, UsersOnlineComeFromTheMessengersBlockWhileItExists) {
    std::int32_t count = -1;
    EXPECT_TRUE(agent::UsersOnline(&count).empty());
    EXPECT_EQ(0, count);

    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        links::kUsersOnlineMappingSize, links::kUsersOnlineBlockName);
    ASSERT_NE(nullptr, mapping);
    auto* block = static_cast<links::UsersOnlineBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(nullptr, block);
    // 11 bytes include the terminator after "bob\r".
    std::memcpy(block->names, "alice\rbob\r", 11);
    block->count = 2;
    EXPECT_EQ((std::vector<std::string>{"alice", "bob"}), agent::UsersOnline(&count));
    EXPECT_EQ(2, count);
    UnmapViewOfFile(block);
    CloseHandle(mapping);
}

}  // namespace
}  // namespace agent_e2e
