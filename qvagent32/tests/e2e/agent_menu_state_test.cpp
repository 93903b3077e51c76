// The agent's own start-up and message loop, run on a thread of this test, so that its
// tray menu can be read item by item: after a run whose after-run action disables the
// task, the task's item must say so.
#include "agent_profile.h"

#include "agent_startup.h"
#include "agent_ui_hooks.h"
#include "links/links.h"
#include "records/task_file.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace agent_e2e {
namespace {

DWORD WINAPI RunAgent(LPVOID) { return static_cast<DWORD>(agent::AgentMain(GetModuleHandleA(nullptr))); }

bool WriteDayPastTask(const AgentProfile& profile, const std::string& name, char afterRun) {
    rec::TaskFile file{};
    file.main.Kind = rec::KindLoadFile;
    // Once, on a day long past: it never starts by itself, and its item shows its state
    // (a task without auto start shows that in place of its state).
    file.main.StartDay = 1;
    file.main.StartMonth = 1;
    file.main.StartYear = 2020;
    file.main.EveryN = 1;
    file.main.DateMode = rec::DateOnce;
    file.main.AfterRunAction = afterRun;
    rec::LoadFileTaskRecord record{};
    std::snprintf(record.FilePath, sizeof record.FilePath, "%smarker.exe", profile.install().c_str());
    std::snprintf(record.Parameters, sizeof record.Parameters, "%s", name.c_str());
    record.ShowMode = 1;
    record.Priority = 3;
    file.kind = record;
    return WriteTask(profile.tasks(), name, file);
}

// The text of the tray menu's item with that command, looked for in every submenu.
std::string ItemText(UINT id) {
    char text[256] = {};
    GetMenuStringA(agent::ui::TrayMenu(), id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// The command of the task's item (its kind, " - ", its name, a tab, its state).
UINT ItemOf(const std::string& name) {
    for (UINT id = 50; id < 60; ++id)
        if (ItemText(id).find(" - " + name + "\t") != std::string::npos) return id;
    return 0;
}

TEST(AgentMenuState, ARunThatDisablesOrEnablesItsTaskChangesTheTasksItemAtOnce) {
    AgentProfile profile;
    ASSERT_TRUE(profile.Install("start_recorder.exe", "marker.exe"));
    ASSERT_TRUE(WriteDayPastTask(profile, "Disable Me", '6'));
    ASSERT_TRUE(WriteDayPastTask(profile, "Enable Me", '5'));
    // "Enable Me" starts out disabled in the task index.
    HANDLE thread = CreateThread(nullptr, 0, RunAgent, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    HWND agent = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (agent = profile.AgentWindow()) != nullptr; }));
    DWORD_PTR reply = 0;
    ASSERT_NE(0, SendMessageTimeoutA(agent, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply));
    ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kTaskIndexKey, "enable me", "0\r"));
    SendMessageTimeoutA(agent, links::WM_LINKCOMMAND, links::CmdTaskStatesChanged, links::LinkTag, SMTO_ABORTIFHUNG,
                        5000, &reply);

    const UINT disableItem = ItemOf("Disable Me");
    const UINT enableItem = ItemOf("Enable Me");
    ASSERT_NE(disableItem, 0u);
    ASSERT_NE(enableItem, 0u);
    EXPECT_NE(ItemText(disableItem).find("\tEnabled,"), std::string::npos) << ItemText(disableItem);
    EXPECT_NE(ItemText(enableItem).find("\tDisabled,"), std::string::npos) << ItemText(enableItem);

    for (const char* name : {"Disable Me", "Enable Me"}) {
        ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]", name));
        SendMessageTimeoutA(agent, links::WM_LINKCOMMAND, links::CmdRunTaskNow, links::LinkTag, SMTO_ABORTIFHUNG,
                            5000, &reply);
        const std::string started = std::string("marker.exe|") + name;
        ASSERT_EQ(started, profile.WaitForStart(started));
    }
    ASSERT_TRUE(WaitUntil([&] {
        return RegistryString(HKEY_CURRENT_USER, kTaskIndexKey, "disable me").rfind("0", 0) == 0 &&
               RegistryString(HKEY_CURRENT_USER, kTaskIndexKey, "enable me").rfind("1", 0) == 0;
    }));
    SendMessageTimeoutA(agent, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &reply);
    EXPECT_NE(ItemText(disableItem).find("\tDisabled,"), std::string::npos) << ItemText(disableItem);
    EXPECT_NE(ItemText(enableItem).find("\tEnabled,"), std::string::npos) << ItemText(enableItem);

    // The agent's loop ends; its thread with it.
    PostThreadMessageA(GetWindowThreadProcessId(agent, nullptr), WM_QUIT, 0, 0);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);
}

}  // namespace
}  // namespace agent_e2e
