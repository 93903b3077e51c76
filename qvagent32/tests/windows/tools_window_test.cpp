// The turn-off tools window (30-second confirmation, deferral by minutes, its tray text)
// and the remind window. Power actions go to control's dry-run file, never to the system.
#include "window_fixture.h"

#include "../test_support.h"
#include "tray_menu.h"
#include "windows/tools_window.h"
#include "windows/window_ids.h"

#include "control/control.hpp"

#include <fstream>

namespace agent_test {
namespace {

namespace ids = agent::ui::ids;
using agent::ui::RemindWindow;
using agent::ui::ToolsWindow;

// Registry paths the two windows keep their settings under; the tests read remembered values back
// from them with ReadDword.
constexpr const char* kToolsKey = "\\Software\\Corvel Corporation\\Bellomiron\\Agent\\Tools";
constexpr const char* kRemindKey = "\\Software\\Corvel Corporation\\Bellomiron\\Agent\\Remind";

// Each test starts with no remembered tools or remind settings, so values such as the force box or
// the typed minutes cannot carry over from an earlier test. Power actions are redirected into a
// dry-run file in a temporary folder.
class ToolsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The parent key is opened first because DeleteKey takes names relative to it; CloseKey
        // ends that open key once both subkeys are gone.
        ctl_OpenKey(HKEY_CURRENT_USER, "\\Software\\Corvel Corporation\\Bellomiron", 0xF003F, 1);
        ctl_DeleteKey("Agent\\Tools");
        ctl_DeleteKey("Agent\\Remind");
        ctl_CloseKey();
        // Every test starts with the NT family set, whatever an earlier test left in the shared
        // agent state.
        agent::Agent().osFamily = "NT";
    }
    void TearDown() override {
        // Both windows are closed before the base TearDown detaches the context they were shown
        // with.
        agent::ui::CloseToolsWindow();
        agent::ui::CloseRemindWindow();
        WindowTest::TearDown();
    }
    // The power calls control recorded instead of making them.
    std::vector<std::string> PowerCalls() const {
        // A missing dry-run file leaves the loop without a single line, so an empty list means no
        // power action was recorded.
        std::vector<std::string> lines;
        std::ifstream in(dryRunFile_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    HWND Item(int id) const { return GetDlgItem(ToolsWindow(), id); }

    // Members initialise in declaration order: the folder exists first, the file path is built
    // from it, and only then does the environment variable point control at that path for the life
    // of the test.
    TempFolder folder_;
    std::string dryRunFile_ = folder_.File("power.txt");
    ScopedEnv dryRun_{"CONTROL_POWER_DRYRUN", dryRunFile_};
};

TEST_F(ToolsWindowTest, AsksForThePresetAndActsAfterThirtyOneSeconds) {
    // Preset 1 asks the shut-down question. The window opens topmost with focus on Yes, and the
    // deferral controls stay disabled until later mode is chosen.
    agent::ui::ShowToolsWindow(1);
    HWND window = ToolsWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("TQVTools", ClassOf(window));
    EXPECT_EQ("Turn Off Tools", TextOf(window));
    EXPECT_NE(0, GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(nullptr, ChildWithText(window, "You are sure that want Shut Down computer?"));
    EXPECT_EQ("30", TextOf(Item(ids::kToolsMinutes)));
    EXPECT_FALSE(IsWindowEnabled(Item(ids::kToolsLater)));
    EXPECT_FALSE(IsWindowEnabled(Item(ids::kToolsShowNext)));
    EXPECT_TRUE(agent::ui::IsChecked(Item(ids::kToolsShowNext)));
    EXPECT_FALSE(agent::ui::IsChecked(Item(ids::kToolsForce)));
    EXPECT_EQ(Item(ids::kToolsYes), GetFocus());

    // Each call stands for one timer second. After 30 calls the button reads 1 and nothing has
    // been recorded, so the action comes only on the 31st call.
    for (int second = 0; second < 30; ++second) agent::ui::ToolsSecond();
    EXPECT_EQ("Yes [1]", TextOf(Item(ids::kToolsYes)));
    EXPECT_TRUE(PowerCalls().empty());
    agent::ui::ToolsSecond();  // shows 0 and runs out
    EXPECT_EQ(nullptr, ToolsWindow());
    ASSERT_EQ(1u, PowerCalls().size());
    // find returns 0 only when the recorded line begins with the call name.
    EXPECT_EQ(0u, PowerCalls()[0].find("ExitWindowsEx "));
}

TEST_F(ToolsWindowTest, YesActsAtOnceWithTheForceBoxAndNoDoesNothing) {
    agent::ui::ShowToolsWindow(5);
    EXPECT_NE(nullptr, ChildWithText(ToolsWindow(), "You are sure that want Lock Computer?"));
    // No closes the window without recording any power call.
    agent::ui::Click(ToolsWindow(), ids::kToolsNo);
    EXPECT_EQ(nullptr, ToolsWindow());
    EXPECT_TRUE(PowerCalls().empty());

    agent::ui::ShowToolsWindow(1);
    // Yes acts at once without waiting for the countdown and closes the window, so a new window is
    // shown for the forced run.
    agent::ui::Click(ToolsWindow(), ids::kToolsYes);
    agent::ui::ShowToolsWindow(1);
    agent::ui::Click(ToolsWindow(), ids::kToolsForce);
    agent::ui::Click(ToolsWindow(), ids::kToolsYes);
    EXPECT_EQ(nullptr, ToolsWindow());
    const std::vector<std::string> calls = PowerCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(0u, calls[1].find("ExitWindowsEx "));
    // Only the difference between the two lines is checked: the force box changes what the second
    // call records.
    EXPECT_NE(calls[0], calls[1]);  // forced the second time
    // The force box is remembered.
    agent::ui::ShowToolsWindow(0);
    EXPECT_TRUE(agent::ui::IsChecked(Item(ids::kToolsForce)));
    EXPECT_NE(nullptr, ChildWithText(ToolsWindow(), "You are sure that want Shut Down computer?"));
    SendMessageA(ToolsWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, ToolsWindow());
    EXPECT_EQ(2u, PowerCalls().size());
}

TEST_F(ToolsWindowTest, LaterDefersByTheTypedMinutesAndTheTrayTextSaysSo) {
    // With no deferral running, the tray text is the bare item name after a leading space.
    EXPECT_EQ(" Turn Off Tools", agent::tray::ToolsItemText(scheduler_->TurnOff()));
    agent::ui::ShowToolsWindow(1);
    agent::ui::Click(ToolsWindow(), ids::kToolsLaterMode);
    EXPECT_FALSE(IsWindowEnabled(Item(ids::kToolsYes)));
    EXPECT_FALSE(IsWindowEnabled(Item(ids::kToolsNo)));
    EXPECT_TRUE(IsWindowEnabled(Item(ids::kToolsLater)));
    EXPECT_TRUE(IsWindowEnabled(Item(ids::kToolsShowNext)));
    // The countdown pauses in later mode.
    agent::ui::ToolsSecond();
    EXPECT_EQ("Yes", TextOf(Item(ids::kToolsYes)));
    // The typed 5 becomes both MinutesLeft and the stored [seltime] value. Action keeps the preset
    // the window was opened with.
    SetWindowTextA(Item(ids::kToolsMinutes), "5");
    agent::ui::Click(ToolsWindow(), ids::kToolsLater);
    EXPECT_EQ(nullptr, ToolsWindow());
    const agent::TurnOffCountdown& countdown = scheduler_->TurnOff();
    EXPECT_TRUE(countdown.Active);
    EXPECT_EQ(5, countdown.MinutesLeft);
    EXPECT_EQ(1, countdown.Action);
    EXPECT_TRUE(countdown.ShowNextTime);
    EXPECT_EQ(" Turn Off Tools (In 5 min: ShutDown)", agent::tray::ToolsItemText(scheduler_->TurnOff()));
    EXPECT_EQ(5, agent::ui::ReadDword(kToolsKey, "[seltime]"));
    EXPECT_TRUE(PowerCalls().empty());

    // During the deferral the tools ask first; No leaves it running and opens nothing.
    system_.answer = IDNO;
    agent::ui::ShowToolsWindow(2);
    EXPECT_EQ("ask The program works in a mode Turn off computer in the given time. Interrupt job?",
              system_.calls.back());
    EXPECT_EQ(nullptr, ToolsWindow());
    EXPECT_TRUE(scheduler_->TurnOff().Active);
    system_.answer = IDYES;
    agent::ui::ShowToolsWindow(2);
    EXPECT_FALSE(scheduler_->TurnOff().Active);
    ASSERT_NE(nullptr, ToolsWindow());
    EXPECT_NE(nullptr, ChildWithText(ToolsWindow(), "You are sure that want Restart computer?"));
}

TEST_F(ToolsWindowTest, AnUnattendedDeferralEndActsWithoutAWindow) {
    // With the second argument false, the preset runs at once and no window opens; preset 3
    // records a SetSuspendState call.
    agent::ui::ShowToolsWindow(3, false);
    EXPECT_EQ(nullptr, ToolsWindow());
    const std::vector<std::string> calls = PowerCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_NE(std::string::npos, calls[0].find("SetSuspendState"));
}

TEST_F(ToolsWindowTest, TheRemindWindowChecksAndAddsReminders) {
    agent::ui::ShowRemindWindow();
    HWND window = RemindWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("TQVRemind", ClassOf(window));
    const SIZE client = ClientSize(window);
    EXPECT_EQ(410, client.cx);
    EXPECT_EQ(380, client.cy);
    // The task radio is disabled because no tasks are loaded. The file and hour edits are disabled
    // because the default mode is a text reminder after a delay.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, ids::kRemindTaskRadio)));  // no tasks
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, ids::kRemindFile)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, ids::kRemindAtHour)));
    EXPECT_EQ("0", TextOf(GetDlgItem(window, ids::kRemindLaterHours)));
    EXPECT_EQ("30", TextOf(GetDlgItem(window, ids::kRemindLaterMinutes)));
    EXPECT_EQ("12", TextOf(GetDlgItem(window, ids::kRemindAtHour)));

    // Nothing to remind of: a warning, the window stays.
    agent::ui::Click(window, ids::kRemindOk);
    EXPECT_EQ(RemindWindow(), window);
    EXPECT_EQ(1u, system_.calls.size());
    SetWindowTextA(GetDlgItem(window, ids::kRemindLine), "Call Ann");
    SetWindowTextA(GetDlgItem(window, ids::kRemindLaterMinutes), "");
    agent::ui::Click(window, ids::kRemindOk);
    EXPECT_EQ(2u, system_.calls.size());
    SetWindowTextA(GetDlgItem(window, ids::kRemindLaterMinutes), "45");
    agent::ui::Click(window, ids::kRemindOk);
    EXPECT_EQ(nullptr, RemindWindow());
    ASSERT_EQ(1u, scheduler_->Reminders().size());
    const agent::Reminder& first = scheduler_->Reminders()[0];
    EXPECT_EQ("Call Ann", first.Text);
    EXPECT_EQ(agent::ReminderAction::MessageBox, first.Action);
    EXPECT_EQ(agent::ReminderMode::AfterDelay, first.Mode);
    EXPECT_EQ(0, first.Hours);
    EXPECT_EQ(45, first.Minutes);
    // The delay minutes are remembered under [timelater2] and reappear in the minutes field when
    // the window is next shown.
    EXPECT_EQ(45, agent::ui::ReadDword(kRemindKey, "[timelater2]"));

    // A file at a set time; the edits come back as they were left.
    system_.pickedFile = "C:\\notes\\list.txt";
    agent::ui::ShowRemindWindow();
    window = RemindWindow();
    EXPECT_EQ("45", TextOf(GetDlgItem(window, ids::kRemindLaterMinutes)));
    agent::ui::Click(window, ids::kRemindFileRadio);
    // The file and at-time radios enable the file edit and disable the text line and the
    // delay-hours edit.
    agent::ui::Click(window, ids::kRemindAtRadio);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, ids::kRemindFile)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, ids::kRemindLine)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, ids::kRemindLaterHours)));
    agent::ui::Click(window, ids::kRemindBrowse);
    agent::ui::Click(window, ids::kRemindOk);
    EXPECT_EQ(nullptr, RemindWindow());
    ASSERT_EQ(2u, scheduler_->Reminders().size());
    const agent::Reminder& second = scheduler_->Reminders()[1];
    EXPECT_EQ("C:\\notes\\list.txt", second.Text);
    EXPECT_EQ(agent::ReminderAction::OpenFile, second.Action);
    EXPECT_EQ(agent::ReminderMode::AtTimeOfDay, second.Mode);
    // The hour comes from the hour edit, which was left at its default of 12.
    EXPECT_EQ(12, second.Hours);
    // The host is told the number of reminders left after each add: 1, then 2.
    EXPECT_EQ((std::vector<int32_t>{1, 2}), host_.remindersLeft);

    // The tray's remind item reads so for the two.
    EXPECT_EQ(0u, agent::tray::RemindItemText(agent::Agent().options, 2).find(" Remind... - Total (2)"));
}

TEST_F(ToolsWindowTest, TheRemindWindowOffersTheTasks) {
    // Loading tasks enables the task radio and fills the combo box. Choosing index 1 makes that
    // task's name the reminder text with the RunTask action, even though the text line was left
    // empty.
    LoadTasks({{"Backup", 2}, {"Clean", 3}});
    agent::ui::ShowRemindWindow();
    HWND window = RemindWindow();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, ids::kRemindTaskRadio)));
    HWND tasks = GetDlgItem(window, ids::kRemindTask);
    EXPECT_EQ(2, SendMessageA(tasks, CB_GETCOUNT, 0, 0));
    agent::ui::Click(window, ids::kRemindTaskRadio);
    SendMessageA(tasks, CB_SETCURSEL, 1, 0);
    agent::ui::Click(window, ids::kRemindOk);
    ASSERT_EQ(1u, scheduler_->Reminders().size());
    EXPECT_EQ("Clean", scheduler_->Reminders()[0].Text);
    EXPECT_EQ(agent::ReminderAction::RunTask, scheduler_->Reminders()[0].Action);
}

}  // namespace
}  // namespace agent_test
