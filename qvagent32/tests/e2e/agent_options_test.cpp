// The agent's options loader and its reads of the messenger's blocks, in this process
// against the registry of the tests' own prefix.
#include "agent_profile.h"

#include "agent_links.h"
#include "agent_options.h"
#include "agent_state.h"
#include "links/links.h"

#include <gtest/gtest.h>

#include <cstring>

namespace agent_e2e {
namespace {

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

TEST_F(OptionsLoad, WithoutAnInstallPathTheAgentsOwnFolderIsTheInstallFolder) {
    agent::LoadAgentOptions(state_);
    EXPECT_FALSE(state_.settingsFound);
    EXPECT_EQ(agent::OwnFolder(), state_.installFolder);
    EXPECT_NE("\\", state_.installFolder);

    SetRegistryString(HKEY_LOCAL_MACHINE, kOptionsKey, "[installpath]", "D:\\Suite");
    agent::LoadAgentOptions(state_);
    EXPECT_EQ("D:\\Suite\\", state_.installFolder);  // the trailing backslash is added
}

TEST_F(OptionsLoad, AnExistingUserTaskFolderOverridesThePersonalOne) {
    agent::AgentOptions options = agent::FirstRunOptions();
    const std::string missing = temp_.File("missing\\");
    std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, missing.c_str(), missing.size() + 1);
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(), 1060);
    agent::LoadAgentOptions(state_);
    EXPECT_TRUE(state_.settingsFound);
    const std::string personal = RegistryString(
        HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal");
    EXPECT_EQ(personal + "\\My Task\\", state_.personalTaskFolder);

    const std::string folder = temp_.path().substr(0, temp_.path().size() - 1);  // without its backslash
    std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, folder.c_str(), folder.size() + 1);
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(), 1060);
    agent::LoadAgentOptions(state_);
    EXPECT_EQ(temp_.path(), state_.personalTaskFolder);
}

TEST_F(OptionsLoad, AShortOptionsValueLeavesTheRestOfTheRecordAsItWas) {
    const unsigned char head[4] = {'C', ':', '\\', 0};
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", head, sizeof head);
    state_.options.SetInt(agent::opt::MaxTasks, 250);
    agent::LoadAgentOptions(state_);
    EXPECT_TRUE(state_.settingsFound);
    EXPECT_EQ("C:\\", state_.options.Text(0, 261));
    EXPECT_EQ(250, state_.options.Int(agent::opt::MaxTasks));
}

TEST(MessengerBlockReads, AnIncomingMessageIsReadBoundedFromTheMessengersBlock) {
    agent::IncomingMessage message;
    EXPECT_FALSE(agent::ReadIncomingMessage(message));  // no block: nothing to read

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

TEST(MessengerBlockReads, UsersOnlineComeFromTheMessengersBlockWhileItExists) {
    std::int32_t count = -1;
    EXPECT_TRUE(agent::UsersOnline(&count).empty());
    EXPECT_EQ(0, count);

    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        links::kUsersOnlineMappingSize, links::kUsersOnlineBlockName);
    ASSERT_NE(nullptr, mapping);
    auto* block = static_cast<links::UsersOnlineBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(nullptr, block);
    std::memcpy(block->names, "alice\rbob\r", 11);
    block->count = 2;
    EXPECT_EQ((std::vector<std::string>{"alice", "bob"}), agent::UsersOnline(&count));
    EXPECT_EQ(2, count);
    UnmapViewOfFile(block);
    CloseHandle(mapping);
}

}  // namespace
}  // namespace agent_e2e
