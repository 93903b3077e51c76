// The real agent's hot keys: held while it runs, pressed through the keyboard input,
// taken again after an option change and given back when it quits.
#include "agent_profile.h"

#include "agent_options.h"
#include "links/links.h"
#include "testing/real_input.h"

#include <gtest/gtest.h>

#include <cstring>

namespace agent_e2e {
namespace {

bool CombinationFree(UINT modifiers, UINT key) {
    if (!RegisterHotKey(nullptr, 0xBFFC, modifiers, key)) return false;
    UnregisterHotKey(nullptr, 0xBFFC);
    return true;
}

using real_input::Press;

// Returns once the agent serves its message loop, so its start-up is over.
bool AgentReady(HWND agent) {
    DWORD_PTR reply = 0;
    return SendMessageTimeoutA(agent, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply) != 0;
}

constexpr std::size_t kKeyW = 758;
constexpr std::size_t kKeyZ = 761;
constexpr UINT kCtrlAlt = MOD_CONTROL | MOD_ALT;

TEST(AgentTrayKeys, HeldWhileTheAgentRunsPressedFromTheKeyboardAndGivenBackAtExit) {
    AgentProfile profile;
    ASSERT_TRUE(profile.Install("start_recorder.exe", "item.exe"));
    profile.SetOptionsOn({kKeyW, kKeyZ});
    unsigned char item[313] = {};
    std::memcpy(item, "Item", 5);
    const std::string path = profile.install() + "item.exe";
    std::memcpy(item + 50, path.c_str(), path.size() + 1);
    item[311] = MOD_CONTROL | MOD_SHIFT;
    item[312] = 'Q';
    ASSERT_TRUE(SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "trayitems", item, sizeof item));

    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    ASSERT_TRUE(AgentReady(agent));
    EXPECT_FALSE(CombinationFree(kCtrlAlt, 'W'));
    EXPECT_FALSE(CombinationFree(kCtrlAlt, 'Z'));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_SHIFT, 'Q'));
    EXPECT_TRUE(CombinationFree(kCtrlAlt, 'Y'));  // its option is off

    Press({VK_CONTROL, VK_MENU, 'Z'});
    EXPECT_EQ("pellucor.exe|", profile.WaitForStart("pellucor.exe|"));
    Press({VK_CONTROL, VK_SHIFT, 'Q'});
    EXPECT_EQ("item.exe|", profile.WaitForStart("item.exe|"));

    // Changed options: Z is given back, W kept.
    profile.SetOptionsOn({kKeyW});
    DWORD_PTR reply = 0;
    SendMessageTimeoutA(agent, links::WM_LINKCOMMAND, links::CmdOptionsChanged, 0, SMTO_ABORTIFHUNG, 5000, &reply);
    EXPECT_TRUE(CombinationFree(kCtrlAlt, 'Z'));
    EXPECT_FALSE(CombinationFree(kCtrlAlt, 'W'));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_SHIFT, 'Q'));

    ASSERT_TRUE(profile.StopAgent());
    EXPECT_TRUE(CombinationFree(kCtrlAlt, 'W'));
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_SHIFT, 'Q'));
}

// On the first run the agent asks the main program for the first options; once they are
// stored it reads them: its Ctrl+Alt keys are taken and the messenger starts, as those
// options ask, without waiting for the next start of the agent.
TEST(AgentTrayKeys, TheFirstOptionsTakeEffectAsSoonAsTheMainProgramHasStoredThem) {
    AgentProfile profile(/*withSettings=*/false);
    ASSERT_TRUE(profile.Install(links::kMainProgramFile));  // the real main program
    ASSERT_TRUE(profile.Install("start_recorder.exe", links::kMessengerFile));
    ASSERT_TRUE(CombinationFree(kCtrlAlt, 'W'));
    ASSERT_TRUE(profile.StartAgent());
    EXPECT_TRUE(WaitUntil([] { return !CombinationFree(kCtrlAlt, 'W'); }, 20000));
    EXPECT_EQ("fernwhit.exe|", profile.WaitForStart("fernwhit.exe|", 10000));
}

// The menu's own popup window while the agent tracks it.
HWND OpenMenuWindow() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

TEST(AgentTrayMenu, ARightClickOpensTheMenuAndAChosenItemRunsItsCommand) {
    AgentProfile profile;
    ASSERT_TRUE(profile.StartAgent());
    HWND agent = profile.AgentWindow();
    ASSERT_TRUE(AgentReady(agent));
    PostMessageA(agent, 0x0400 + 1, 1, WM_RBUTTONUP);
    ASSERT_TRUE(WaitUntil([] { return OpenMenuWindow() != nullptr; }));
    ASSERT_TRUE(real_input::WaitForForegroundOf(OpenMenuWindow()));
    // From the bottom: Exit, Help, Options (separators are passed over).
    Press({VK_UP});
    Press({VK_UP});
    Press({VK_UP});
    Press({VK_RETURN});
    EXPECT_EQ("pellucor.exe|set_options", profile.WaitForStart("pellucor.exe|set_options"));
    EXPECT_TRUE(WaitUntil([] { return OpenMenuWindow() == nullptr; }));

    // The last item quits the agent.
    PostMessageA(agent, 0x0400 + 1, 1, WM_RBUTTONUP);
    ASSERT_TRUE(WaitUntil([] { return OpenMenuWindow() != nullptr; }));
    ASSERT_TRUE(real_input::WaitForForegroundOf(OpenMenuWindow()));
    Press({VK_UP});
    Press({VK_RETURN});
    EXPECT_TRUE(profile.AgentEnded(5000));
}

}  // namespace
}  // namespace agent_e2e
