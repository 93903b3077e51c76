// The real agent's notification icon and tray menu on Wine's desktop, worked by real
// mouse and keyboard input: the icon's first animation, and the menu while the agent
// opens a window that runs a loop of its own (the disk cleaner).
#include "agent_profile.h"
#include "tray_desktop.h"

#include "links/links.h"
#include "records/task_file.h"
#include "testing/real_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace agent_e2e {
namespace {

constexpr std::size_t kAnimateIcon = 524;
constexpr std::size_t kCleanerKey = 760;  // Ctrl+Alt+X

// The pixels of the notification icon, as one string.
std::string IconPixels() {
    POINT icon = {};
    if (!TrayIconPoint(icon)) return {};
    HDC screen = GetDC(nullptr);
    std::string pixels;
    for (int y = icon.y - 8; y < icon.y + 8; ++y)
        for (int x = icon.x - 8; x < icon.x + 8; ++x) pixels += std::to_string(GetPixel(screen, x, y)) + ",";
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST(AgentTrayIcon, TheFirstAnimationStartsAsSoonAsTheAgentRuns) {
    AgentProfile profile;
    profile.SetOptionsOn({kAnimateIcon});
    ASSERT_TRUE(profile.StartAgent());
    // One animation shows fourteen pictures in 1.4 s; the next would begin 5 s later.
    std::set<std::string> seen;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 2000) {
        seen.insert(IconPixels());
        Sleep(20);
    }
    EXPECT_GE(seen.size(), 5u);
}

HWND Cleaner() { return VisibleWindow("DunvestaCleaner"); }

// A real click on the window's close button; true once the window is gone, that is,
// once the click reached it.
bool CloseByClick(HWND window) {
    POINT button = {};
    if (!real_input::CloseButtonOf(window, button)) return false;
    real_input::ClickAt(button);
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

// A cleaning task that runs only when asked to, over an empty folder; its window stays
// open when the search is done.
bool WriteCleaningTask(const AgentProfile& profile, const std::string& name) {
    const std::string root = profile.temp().File("clean");
    CreateDirectoryA(root.c_str(), nullptr);
    rec::TaskFile file{};
    file.main.Kind = rec::KindCleaner;
    StartsTodayWhenRunNow(file);
    rec::CleanerTaskRecord record{};
    record.WorkMode = rec::CleanerModeClean;
    record.CleanTemp = 1;
    std::snprintf(record.SearchRoots, sizeof record.SearchRoots, "%s", root.c_str());
    file.kind = record;
    return WriteTask(profile.tasks(), name, file);
}

class AgentTrayMenuAndWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profile_.Install(links::kCleanerFile));  // the real cleaner, with its own window and loop
        profile_.SetOptionsOn({kCleanerKey});
        ASSERT_TRUE(WriteCleaningTask(profile_, "Clean Up"));
        ASSERT_TRUE(profile_.StartAgent());
        agent_ = profile_.AgentWindow();
    }
    void TearDown() override {
        if (HWND cleaner = Cleaner()) PostMessageA(cleaner, WM_CLOSE, 0, 0);
    }

    AgentProfile profile_;
    HWND agent_ = nullptr;
};

// Escape closes the menu, also when another program's window was in front before, and
// when another program comes to the front while the menu is open.
TEST_F(AgentTrayMenuAndWindows, EscapeClosesTheMenu) {
    ASSERT_TRUE(OpenTrayMenu());
    real_input::Press({VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([] { return VisibleMenu() == nullptr; }));

    HWND other = CreateWindowA("STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    real_input::ClickIn(other, 150, 100);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }));
    ASSERT_TRUE(OpenTrayMenu());
    real_input::Press({VK_ESCAPE});
    EXPECT_TRUE(WaitUntil([] { return VisibleMenu() == nullptr; }));
    DestroyWindow(other);

    // Another program comes to the front while the menu is open: typed keys go to it, and
    // the menu must still take Escape, each time.
    other = CreateWindowA("STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                          nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(OpenTrayMenu());
        SetForegroundWindow(other);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }));
        real_input::Press({VK_ESCAPE});
        ASSERT_TRUE(WaitUntil([] { return VisibleMenu() == nullptr; }));
    }
    DestroyWindow(other);
}

// Ctrl+Alt+X while the menu is open: the menu closes and the cleaner that opens gets
// the mouse.
TEST_F(AgentTrayMenuAndWindows, TheCleanerKeyClosesTheMenuAndTheCleanerGetsTheMouse) {
    ASSERT_TRUE(OpenTrayMenu());
    Sleep(300);
    real_input::Press({VK_CONTROL, VK_MENU, 'X'});
    HWND cleaner = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (cleaner = Cleaner()) != nullptr; }));
    EXPECT_TRUE(WaitUntil([] { return VisibleMenu() == nullptr; }));
    EXPECT_TRUE(CloseByClick(cleaner));
}

// A cleaning task asked for while the menu is open starts once a click elsewhere has
// closed the menu, and its window gets the mouse.
TEST_F(AgentTrayMenuAndWindows, ACleaningTaskWaitsForTheMenuToCloseAndItsWindowGetsTheMouse) {
    ASSERT_TRUE(OpenTrayMenu());
    Sleep(300);
    ASSERT_TRUE(SetRegistryString(HKEY_CURRENT_USER, kOptionsKey, "[executetask]", "Clean Up"));
    SendCommand(agent_, links::CmdRunTaskNow, links::LinkTag);
    EXPECT_FALSE(WaitUntil([] { return Cleaner() != nullptr; }, 2000));
    EXPECT_NE(nullptr, VisibleMenu());

    real_input::ClickAt({200, 200});  // the desktop, away from the menu
    EXPECT_TRUE(WaitUntil([] { return VisibleMenu() == nullptr; }));
    HWND cleaner = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (cleaner = Cleaner()) != nullptr; }));
    EXPECT_TRUE(CloseByClick(cleaner));
}

}  // namespace
}  // namespace agent_e2e
