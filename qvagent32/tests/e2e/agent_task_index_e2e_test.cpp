// The task index as the real agent keeps it: a task folder on a drive that is away at the
// start or at a reload costs no task its value, and a flag switched in the index while the
// agent rebuilds it stays switched.
#include "agent_profile.h"

#include "agent_options.h"
#include "agent_state.h"
#include "links/links.h"
#include "records/task_file.h"
#include "testing/host_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace agent_e2e {
namespace {

std::string Shown(std::string value) {
    for (std::size_t at = value.find('\r'); at != std::string::npos; at = value.find('\r', at))
        value.replace(at, 1, "\\r");
    return value.empty() ? "<none>" : value;
}

void SetIndexValue(const std::string& name, const std::string& data) {
    SetRegistryString(HKEY_CURRENT_USER, kTaskIndexKey, name.c_str(), data);
}

std::map<std::string, std::string> Values(const std::vector<std::string>& names) {
    std::map<std::string, std::string> values;
    for (const std::string& name : names) values[name] = RegistryString(HKEY_CURRENT_USER, kTaskIndexKey, name.c_str());
    return values;
}

void Print(const char* when, const std::map<std::string, std::string>& values) {
    std::string line;
    for (const auto& [name, value] : values) line += " " + name + "=" + Shown(value);
    std::printf("[ index ] agent, %s:%s\n", when, line.c_str());
}

// The options with this folder as the user's own task folder.
void StoreUserFolder(const std::string& folder) {
    agent::AgentOptions options = agent::FirstRunOptions();
    std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, folder.c_str(), folder.size() + 1);
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(),
                      static_cast<DWORD>(options.bytes.size()));
}

rec::TaskFile NeverStarting() {
    rec::TaskFile file{};
    file.main.Kind = rec::KindSwitchOff;
    file.kind = *rec::EmptyKindPacket(rec::KindSwitchOff);
    StartsTodayWhenRunNow(file);
    return file;
}

// The user's task folder on a drive that is away when the agent starts (it then works
// from the personal one) and when it reloads: the values of that folder's tasks stay;
// once the drive is back and the options are read again, the tasks load with them.
TEST(AgentTaskIndex, ATaskFolderOnADriveThatIsAwayCostsNoValue) {
    AgentProfile profile;
    LinkPeer main(profile.temp(), "main");
    ASSERT_TRUE(main.Start());
    const std::string stick = profile.temp().File("stick\\");
    CreateDirectoryA(stick.c_str(), nullptr);
    testing_support::DriveLetter drive('R', stick);
    ASSERT_TRUE(drive.Back());
    const std::string folder = drive.Root() + "tasks\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(WriteTask(folder, "Paused", NeverStarting()));
    ASSERT_TRUE(WriteTask(folder, "Ran", NeverStarting()));
    SetIndexValue("paused", "0\rRan Monday");
    SetIndexValue("ran", "1\rRan Tuesday");
    StoreUserFolder(folder);
    const std::vector<std::string> names = {"paused", "ran"};
    const auto before = Values(names);
    Print("drive there, before", before);

    ASSERT_TRUE(drive.Away());
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    // Served after the start's own load.
    SendCommand(agent, links::CmdTaskStatesChanged, links::LinkTag);
    Print("started with the drive away", Values(names));
    EXPECT_EQ(Values(names), before);

    // A reload runs on a tick of the scheduler; the index is read once it is over.
    auto reloadAndCheck = [&](const char* when) {
        SendCommand(agent, links::CmdReloadTasks, links::LinkTag);
        Sleep(500);
        SendCommand(agent, links::CmdTaskStatesChanged, links::LinkTag);
        Print(when, Values(names));
        EXPECT_EQ(Values(names), before) << when;
    };
    ASSERT_TRUE(drive.Back());
    SendCommand(agent, links::CmdOptionsChanged, links::LinkTag);
    reloadAndCheck("options read and reloaded with the drive back");
    ASSERT_TRUE(drive.Away());
    reloadAndCheck("reloaded with the drive away");
    ASSERT_TRUE(drive.Back());
    reloadAndCheck("reloaded with the drive back");
    profile.StopAgent();
}

// The main program switches tasks off (it rewrites the value's first character) while the
// agent rebuilds the index on a reload: each switch-off stays, whatever moment it falls in.
TEST(AgentTaskIndex, ASwitchOffWhileTheAgentRebuildsStays) {
    AgentProfile profile;
    LinkPeer main(profile.temp(), "main");
    ASSERT_TRUE(main.Start());
    // Enough tasks that a rebuild takes a while.
    constexpr int kTasks = 300;
    char name[32];
    for (int i = 0; i < kTasks; ++i) {
        std::snprintf(name, sizeof name, "Task %03d", i);
        ASSERT_TRUE(WriteTask(profile.tasks(), name, NeverStarting()));
    }
    agent::AgentOptions options = agent::FirstRunOptions();
    std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, profile.tasks().c_str(), profile.tasks().size() + 1);
    const int32_t maxTasks = 500;
    std::memcpy(options.bytes.data() + agent::opt::MaxTasks, &maxTasks, sizeof maxTasks);
    SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(),
                      static_cast<DWORD>(options.bytes.size()));
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    SendCommand(agent, links::CmdTaskStatesChanged, links::LinkTag);
    ASSERT_EQ(RegistryString(HKEY_CURRENT_USER, kTaskIndexKey, "task 000"), "1\r");

    int lost = 0;
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        std::snprintf(name, sizeof name, "task %03d", round * 7);
        PostMessageA(agent, links::WM_LINKCOMMAND, links::CmdReloadTasks, links::LinkTag);
        Sleep(20 + 25 * (round % 8));
        const std::string before = RegistryString(HKEY_CURRENT_USER, kTaskIndexKey, name);
        SetIndexValue(name, "0\r");
        Sleep(1500);  // the reload (on the next tick) is over
        SendCommand(agent, links::CmdTaskStatesChanged, links::LinkTag);
        const std::string after = RegistryString(HKEY_CURRENT_USER, kTaskIndexKey, name);
        std::printf("[ index ] agent rebuild, round %d: %s=%s, switched off -> %s\n", round, name,
                    Shown(before).c_str(), Shown(after).c_str());
        if (after != "0\r") ++lost;
    }
    EXPECT_EQ(lost, 0) << "switch-offs undone by a rebuild";
    profile.StopAgent();
}

}  // namespace
}  // namespace agent_e2e
