// Reminders given through the real agent's remind window, by mouse and keyboard: at the
// next minute change each shows its box, captioned for its kind, without an icon.
#include "agent_profile.h"
#include "tray_desktop.h"

#include "links/links.h"
#include "testing/process_windows.h"
#include "testing/real_input.h"
#include "windows/window_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace agent_e2e {
namespace {

namespace ids = agent::ui::ids;

constexpr const char* kRemindKey = "Software\\Corvel Corporation\\Bellomiron\\Agent\\Remind";
constexpr UINT kRemindCommand = 27;

// The message box the agent shows, else null.
HWND AgentBox(HANDLE agent) { return testing_support::VisibleWindowOf(GetProcessId(agent), "#32770"); }

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

BOOL CALLBACK FindShownIcon(HWND child, LPARAM data) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    const bool iconStatic = lstrcmpiA(className, "Static") == 0 &&
                            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (!iconStatic || !IsWindowVisible(child) || SendMessageA(child, STM_GETICON, 0, 0) == 0) return TRUE;
    *reinterpret_cast<bool*>(data) = true;
    return FALSE;
}

bool ShowsAnIcon(HWND box) {
    bool shown = false;
    EnumChildWindows(box, FindShownIcon, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

void Type(const std::string& letters) {
    for (char letter : letters) real_input::Press({static_cast<WORD>(letter)});
}

// Opens the remind window from the tray's command, types the line and chooses when.
bool GiveReminder(HWND agent, const std::string& line, int whenRadio) {
    PostMessageA(agent, WM_COMMAND, kRemindCommand, 0);
    HWND remind = nullptr;
    if (!WaitUntil([&] { return (remind = VisibleWindow("TQVRemind")) != nullptr; })) return false;
    real_input::ClickCentre(real_input::Descendant(remind, ids::kRemindLine));
    Sleep(200);
    Type(line);
    real_input::ClickIn(real_input::Descendant(remind, whenRadio), 8, 8);
    real_input::ClickCentre(real_input::Descendant(remind, ids::kRemindOk));
    return WaitUntil([] { return VisibleWindow("TQVRemind") == nullptr; });
}

TEST(AgentReminderBox, EachKindOfReminderHasItsOwnCaptionAndNoIcon) {
    AgentProfile profile;
    ASSERT_TRUE(profile.StartAgent());
    // Both reminders are given well inside one minute and come at the next minute change:
    // the one after a delay of 0 h 0 min, and the one at the time of that next minute.
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (now.wSecond > 40) {
        Sleep((61 - now.wSecond) * 1000);
        GetLocalTime(&now);
    }
    const int next = (now.wHour * 60 + now.wMinute + 1) % (24 * 60);
    ASSERT_TRUE(SetRegistryDword(HKEY_CURRENT_USER, kRemindKey, "[timelater1]", 0));
    ASSERT_TRUE(SetRegistryDword(HKEY_CURRENT_USER, kRemindKey, "[timelater2]", 0));
    ASSERT_TRUE(SetRegistryDword(HKEY_CURRENT_USER, kRemindKey, "[timespec1]", next / 60));
    ASSERT_TRUE(SetRegistryDword(HKEY_CURRENT_USER, kRemindKey, "[timespec2]", next % 60));
    HWND agent = profile.AgentWindow();
    ASSERT_TRUE(GiveReminder(agent, "TEA", ids::kRemindLaterRadio));
    ASSERT_TRUE(GiveReminder(agent, "LUNCH", ids::kRemindAtRadio));

    const struct {
        const char* line;
        const char* caption;
    } boxes[] = {
        {"tea", "Reminder"},
        {"lunch", "Appointment"},
    };
    for (const auto& expected : boxes) {
        SCOPED_TRACE(expected.line);
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = AgentBox(profile.AgentProcess())) != nullptr; }, 75000));
        Sleep(300);
        EXPECT_EQ(expected.caption, TextOf(box));
        EXPECT_FALSE(ShowsAnIcon(box));
        real_input::ClickCentre(GetDlgItem(box, IDOK));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    }
}

}  // namespace
}  // namespace agent_e2e
