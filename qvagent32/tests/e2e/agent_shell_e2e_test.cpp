// The real agent under Wine with a prepared profile: single instance, first run, the
// link commands in both directions, the shared-memory exchange with a fake messenger.
#include "agent_profile.h"

#include "agent_links.h"
#include "agent_state.h"
#include "control/control.hpp"
#include "links/links.h"
#include "links/own_block.h"
#include "messenger_outbox.h"
#include "testing/stopped_process.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace agent_e2e {
namespace {

TEST(AgentStartUp, ASecondAgentEndsAtOnceAndTheFirstStays) {
    AgentProfile profile;
    ASSERT_TRUE(profile.StartAgent());
    HWND first = profile.AgentWindow();
    EXPECT_EQ(0, profile.RunSecondAgent());
    EXPECT_EQ(first, profile.AgentWindow());
    EXPECT_FALSE(profile.AgentEnded(0));
    // With options present nothing was started for a first configuration.
    EXPECT_TRUE(profile.Started().empty());
}

TEST(AgentStartUp, FirstRunStartsTheMainProgramToWriteTheOptions) {
    AgentProfile profile(/*withSettings=*/false);
    ASSERT_TRUE(profile.StartAgent());
    EXPECT_EQ("pellucor.exe|firstconfset", profile.WaitForStart("pellucor.exe|firstconfset"));
    EXPECT_EQ(1u, profile.Started().size());
}

// The messenger the user started before the agent is not the agent's to close.
TEST(AgentExit, ACloseRequestEndsTheAgentAndKeepsTheUsersMessengerAndThePerformanceSwitch) {
    AgentProfile profile;
    profile.Install("start_recorder.exe", links::kMessengerFile);
    profile.SetOptionByte(agent::opt::StartMessenger, 1);  // asked for, but one runs already
    LinkPeer messenger(profile.temp(), "messenger");
    ASSERT_TRUE(messenger.Start());
    ASSERT_TRUE(profile.StartAgent());
    ASSERT_TRUE(profile.StopAgent());
    // A closing message would have been handled before the agent ended.
    const std::vector<std::string> lines = messenger.Lines();
    EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "destroy"));
    EXPECT_FALSE(messenger.Ended(0));
    EXPECT_TRUE(profile.Started().empty());
    DWORD perfomance = 7;
    ASSERT_TRUE(RegistryDword(HKEY_CURRENT_USER, kOptionsKey, "perfomance", &perfomance));
    EXPECT_EQ(1u, perfomance);
}

// Ids of the running processes of that executable name.
std::vector<DWORD> ProcessesNamed(const char* exeName) {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, exeName) == 0) ids.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return ids;
}

// Quitting ends the messenger the agent started itself, and never another process of
// that name (on a machine with several sessions it may be another user's).
TEST(AgentExit, QuittingEndsTheMessengerTheAgentStartedAndNoOtherOfThatName) {
    agent_test::TempFolder elsewhere;
    agent_test::Sleeper someoneElses(elsewhere, links::kMessengerFile);
    ASSERT_TRUE(someoneElses.Start());
    const std::vector<DWORD> onlyTheirs = {someoneElses.id()};
    {
        // The agent's own messenger has already ended: the one running is not its own.
        AgentProfile profile;
        ASSERT_TRUE(profile.Install("start_recorder.exe", links::kMessengerFile));
        profile.SetOptionByte(agent::opt::StartMessenger, 1);
        ASSERT_TRUE(profile.StartAgent());
        ASSERT_EQ("fernwhit.exe|", profile.WaitForStart("fernwhit.exe|"));
        ASSERT_TRUE(WaitUntil([&] { return ProcessesNamed(links::kMessengerFile) == onlyTheirs; }));
        ASSERT_TRUE(profile.StopAgent());
        EXPECT_FALSE(someoneElses.Ended(500));
    }
    {
        // The agent's own messenger still runs: it is ended, the other one stays.
        AgentProfile profile;
        ASSERT_TRUE(profile.Install("doubles\\sleeper.exe", links::kMessengerFile));
        profile.SetOptionByte(agent::opt::StartMessenger, 1);
        ASSERT_TRUE(profile.StartAgent());
        DWORD own = 0;
        ASSERT_TRUE(WaitUntil([&] {
            for (DWORD id : ProcessesNamed(links::kMessengerFile))
                if (id != someoneElses.id()) own = id;
            return own != 0;
        }));
        HANDLE ownProcess = OpenProcess(SYNCHRONIZE, FALSE, own);
        ASSERT_NE(ownProcess, nullptr);
        ASSERT_TRUE(profile.StopAgent());
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ownProcess, 5000));
        CloseHandle(ownProcess);
        EXPECT_FALSE(someoneElses.Ended(500));
    }
}

TEST(AgentStartUp, TheMessengerIsStartedWhenItsOptionAsks) {
    AgentProfile profile;
    profile.Install("start_recorder.exe", links::kMessengerFile);
    profile.SetOptionByte(agent::opt::StartMessenger, 1);
    ASSERT_TRUE(profile.StartAgent());
    EXPECT_EQ("fernwhit.exe|", profile.WaitForStart("fernwhit.exe|"));
}

TEST(AgentExit, WhereClosingTheAgentIsForbiddenACloseRequestIsRefused) {
    if (ctl_isAdmin() != 0) GTEST_SKIP() << "an administrator may always close the agent";
    AgentProfile profile;
    // No policy value: closing counts as forbidden for a user who is no administrator.
    HKEY policy = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPolicyKey, 0, KEY_ALL_ACCESS, &policy) == ERROR_SUCCESS) {
        RegDeleteValueA(policy, "Shutdown");
        RegCloseKey(policy);
    }
    ASSERT_TRUE(profile.StartAgent());
    PostMessageA(profile.AgentWindow(), WM_CLOSE, 0, 0);
    DWORD_PTR reply = 0;
    ASSERT_NE(0, SendMessageTimeoutA(profile.AgentWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply));
    EXPECT_FALSE(profile.AgentEnded(200));
    EXPECT_NE(nullptr, profile.AgentWindow());
    // Allowed again and the options reloaded: the close request now ends it.
    ASSERT_TRUE(SetRegistryDword(HKEY_LOCAL_MACHINE, kPolicyKey, "Shutdown", 0));
    SendCommand(profile.AgentWindow(), links::CmdOptionsChanged, links::LinkTag);
    EXPECT_TRUE(profile.StopAgent(3000));
}

TEST(AgentLinks, MessengerFailuresAreCheckedAndTwoOfThemCloseTheMessenger) {
    AgentProfile profile;
    profile.Install("start_recorder.exe", links::kMessengerFile);
    LinkPeer messenger(profile.temp(), "messenger");
    ASSERT_TRUE(messenger.Start());
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    // Numbers the messenger never sends are ignored, whatever they hold.
    for (LPARAM bogus : {0L, 4L, -1L, 0x7FFFFFFFL}) SendCommand(agent, links::CmdMessengerFailed, bogus);
    SendCommand(agent, 999, 1);
    EXPECT_TRUE(messenger.WaitFor("destroy", 300).empty());
    // An inbox that was not saved is only logged.
    SendCommand(agent, links::CmdMessengerFailed, links::MessengerInboxNotSaved);
    EXPECT_TRUE(messenger.WaitFor("destroy", 300).empty());
    SendCommand(agent, links::CmdMessengerFailed, links::MessengerNoNetwork);
    EXPECT_EQ("destroy", messenger.WaitFor("destroy"));
}

TEST(AgentLinks, ShowMessengerAndChangedOptionsArePassedOnToTheMessenger) {
    AgentProfile profile;
    profile.Install("start_recorder.exe", links::kMessengerFile);
    LinkPeer messenger(profile.temp(), "messenger");
    ASSERT_TRUE(messenger.Start());
    ASSERT_TRUE(profile.StartAgent());
    SendCommand(profile.AgentWindow(), links::CmdShowMessenger, links::LinkTag);
    EXPECT_EQ("command 12 0", messenger.WaitFor("command 12"));
    SendCommand(profile.AgentWindow(), links::CmdOptionsChanged, links::LinkTag);
    EXPECT_EQ("command 0 0", messenger.WaitFor("command 0"));
}

TEST(AgentLinks, ShowMessengerStartsAnAbsentMessengerAndShowsItOnceItsWindowIsThere) {
    AgentProfile profile;
    ASSERT_TRUE(profile.Install("link_peer.exe", links::kMessengerFile));
    ASSERT_TRUE(profile.StartAgent());
    SendCommand(profile.AgentWindow(), links::CmdShowMessenger, links::LinkTag);
    std::string command;
    WaitUntil([&] {
        for (const std::string& line : ReadLines(profile.install() + "messenger_peer.log"))
            if (line.rfind("command", 0) == 0) command = line;
        return !command.empty();
    });
    EXPECT_EQ("command 12 0", command);
    // Quitting ends the messenger the agent started.
    ASSERT_TRUE(profile.StopAgent());
    EXPECT_TRUE(WaitUntil([&] { return ReadLines(profile.install() + "messenger_peer.log").back() == "destroy"; }));
}

TEST(AgentLinks, NumbersAndAddressesFromOtherProcessesAreCheckedBeforeUse) {
    AgentProfile profile;
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    // A backup report's address means something only inside the agent, and only while a
    // backup library runs there: from outside it must not be followed.
    for (LPARAM address : {0L, 0x10L, 0x7FFF0000L, -1L}) SendCommand(agent, links::CmdBackupReport, address);
    for (LPARAM number : {-5L, 25L, 999L, 0x7FFFFFFFL}) SendCommand(agent, links::CmdLogSystemEvent, number);
    SendCommand(agent, links::CmdWorkerEnded, 7);
    PostMessageA(agent, links::WM_LINKDELIVER, 123, 0);  // no such block size
    PostMessageA(agent, links::WM_LINKDELIVER, links::kMessageBlockSize, 0);  // no block
    DWORD_PTR reply = 1;
    ASSERT_NE(0, SendMessageTimeoutA(agent, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply));
    EXPECT_FALSE(profile.AgentEnded(0));
    EXPECT_EQ(agent, profile.AgentWindow());
}

constexpr std::size_t kFixedKeyY = 759;
constexpr std::size_t kFixedKeyZ = 761;

TEST(AgentHotKeys, FixedKeysTrayItemKeysAndTrayItemCommandsAct) {
    AgentProfile profile;
    ASSERT_TRUE(profile.Install("start_recorder.exe", "item.exe"));
    // One user item whose hot key is Ctrl+Alt+Z, the same as the fixed main-program key:
    // both act.
    unsigned char item[313] = {};
    std::memcpy(item, "Item", 5);
    const std::string path = profile.install() + "item.exe";
    std::memcpy(item + 50, path.c_str(), path.size() + 1);
    item[311] = 3;
    item[312] = 'Z';
    ASSERT_TRUE(SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "trayitems", item, sizeof item));
    profile.SetOptionsOn({kFixedKeyY, kFixedKeyZ});
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    PostMessageA(agent, WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'Z'));
    EXPECT_EQ("pellucor.exe|", profile.WaitForStart("pellucor.exe|"));
    EXPECT_EQ("item.exe|", profile.WaitForStart("item.exe|"));
    PostMessageA(agent, WM_HOTKEY, 2, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'Y'));
    EXPECT_EQ("pellucor.exe|wallpaper2", profile.WaitForStart("pellucor.exe|wallpaper2"));
    // The user item by its menu command; a number past the items does nothing.
    PostMessageA(agent, WM_COMMAND, 551, 0);
    PostMessageA(agent, WM_COMMAND, 550, 0);
    EXPECT_TRUE(WaitUntil([&] { return profile.Started().size() == 4; }));
    EXPECT_EQ("item.exe|", profile.Started().back());
}

TEST(AgentLinks, WallpaperChoiceGoesToTheMainWindowOrStartsTheMainProgram) {
    AgentProfile profile;
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    // No main window: the main program is started with the verb.
    PostMessageA(agent, WM_COMMAND, 23, 0);
    EXPECT_EQ("pellucor.exe|wallpaper2", profile.WaitForStart("pellucor.exe|wallpaper2"));
    LinkPeer main(profile.temp(), "main");
    ASSERT_TRUE(main.Start());
    PostMessageA(agent, WM_COMMAND, 23, 0);
    EXPECT_EQ("command 17 0", main.WaitFor("command"));
}

TEST(AgentLinks, TrayCommandsStartTheMainProgramWithTheirVerbs) {
    AgentProfile profile;
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    const struct {
        WPARAM id;
        const char* line;
    } cases[] = {
        {20, "pellucor.exe|"},
        {21, "pellucor.exe|set_options"},
        {30, "pellucor.exe|add_message_task"},
        {37, "pellucor.exe|add_fndprcs_task"},
    };
    for (const auto& c : cases) {
        PostMessageA(agent, WM_COMMAND, c.id, 0);
        EXPECT_EQ(c.line, profile.WaitForStart(c.line)) << c.id;
    }
}

// The link functions run in this process against a fake messenger in another: the
// blocks' bytes must be readable there while it handles the request.
class MessengerBlocks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(messenger_.Start()); }
    agent_test::TempFolder temp_;
    LinkPeer messenger_{temp_, "messenger"};
};

TEST_F(MessengerBlocks, MessageBlockBytesArriveAtTheMessenger) {
    ASSERT_TRUE(agent::SendMessageToMessenger({"Backup done", "All files copied"}, "bob", "Backup"));
    links::MessageBlock expected;
    links::FillMessageBlock(expected, {"Backup done", "All files copied"}, "bob");
    EXPECT_EQ("request 7700 " + Hex(&expected, sizeof expected), messenger_.WaitFor("request"));
    // No lines: nothing is sent.
    EXPECT_FALSE(agent::SendMessageToMessenger({}, "bob", "Backup"));
}

// One block name serves both directions: while the messenger holds "© QV_MESSAGE" for a
// message to the agent, the agent's block waits; the messenger's block is never written,
// and the agent's goes once the name is free.
TEST_F(MessengerBlocks, TheAgentsBlockWaitsWhileTheMessengersBlockOfTheSameNameIsOpen) {
    links::MessageBlock incoming;
    links::FillMessageBlock(incoming, {"For the agent"}, "ann");
    {
        links::OwnBlock held(links::kMessageBlockName, links::kMessageBlockSize, 0, links::WhileWaiting::Sleep);
        ASSERT_NE(held.view(), nullptr);
        std::memcpy(held.view(), &incoming, sizeof incoming);
        ASSERT_TRUE(agent::SendMessageToMessenger({"From the agent"}, "bob", "Tell Bob"));
        EXPECT_EQ("", messenger_.WaitFor("request", 1500));
        EXPECT_EQ(0, std::memcmp(held.view(), &incoming, sizeof incoming)) << "the messenger's block was written";
    }
    links::MessageBlock expected;
    links::FillMessageBlock(expected, {"From the agent"}, "bob");
    EXPECT_EQ("request 7700 " + Hex(&expected, sizeof expected), messenger_.WaitFor("request"));
}

// A stopped messenger: blocks wait in order up to 256; one more is dropped at once and
// said so; once the messenger goes on, the 256 arrive, each once, in order.
TEST_F(MessengerBlocks, AFullQueueDropsTheNewestBlockAndKeepsTheOrderOfTheRest) {
    agent::TakeUndelivered();
    {
        testing_support::StoppedProcess stopped(messenger_.LogPath());
        ASSERT_TRUE(stopped.Stopped());
        for (std::size_t i = 0; i <= agent::kOutboxCapacity; ++i)
            agent::SendMessageToMessenger({"Message " + std::to_string(i)}, "bob", "Task " + std::to_string(i));
        const std::vector<agent::UndeliveredBlock> dropped = agent::TakeUndelivered();
        ASSERT_EQ(1u, dropped.size());
        EXPECT_EQ("Task 256", dropped[0].taskName);
        EXPECT_EQ(agent::NotDelivered::QueueFull, dropped[0].reason);
    }
    std::vector<std::string> requests;
    WaitUntil([&] {
        requests.clear();
        for (const std::string& line : messenger_.Lines()) {
            if (line.rfind("request 7700 ", 0) == 0) requests.push_back(line);
        }
        return requests.size() >= agent::kOutboxCapacity;
    }, 60000);
    ASSERT_EQ(agent::kOutboxCapacity, requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        links::MessageBlock expected;
        links::FillMessageBlock(expected, {"Message " + std::to_string(i)}, "bob");
        EXPECT_EQ("request 7700 " + Hex(&expected, sizeof expected), requests[i]) << i;
    }
}

TEST_F(MessengerBlocks, PhraseBlockBytesArriveAtTheMessenger) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 600, "bob\tSee you at noon");
    AppendMenuA(menu, MF_STRING, 601, "nobody");
    EXPECT_FALSE(agent::SendPhraseToMessenger(menu, 601));
    ASSERT_TRUE(agent::SendPhraseToMessenger(menu, 600));
    DestroyMenu(menu);
    links::PhraseBlock expected;
    ASSERT_TRUE(links::FillPhraseBlock(expected, "bob\tSee you at noon"));
    const auto lines = messenger_.Lines();
    ASSERT_EQ("request 358 " + Hex(&expected, sizeof expected), messenger_.WaitFor("request"));
    EXPECT_EQ(2u, messenger_.Lines().size());  // "ready" and one request
}

}  // namespace
}  // namespace agent_e2e
