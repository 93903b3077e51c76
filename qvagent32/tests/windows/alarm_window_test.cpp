// The alarm window: its texts, ringing by device until the end time, and the three ways
// it ends (time, button, close), after which the next alarm opens a new window.
#include "window_fixture.h"

#include "windows/request_window.h"
#include "windows/window_ids.h"

#include <algorithm>

namespace agent_test {
namespace {

namespace ids = agent::ui::ids;
using agent::ui::AlarmWindow;

// Fields not set here, the begin second among them, stay zero through value-initialisation.
rec::AlarmTaskRecord Alarm(int beginHour, int beginMinute, int endHour, int endMinute, int endSecond, int device) {
    rec::AlarmTaskRecord alarm{};
    alarm.BeginHour = static_cast<uint8_t>(beginHour);
    alarm.BeginMinute = static_cast<uint8_t>(beginMinute);
    alarm.EndHour = static_cast<uint8_t>(endHour);
    alarm.EndMinute = static_cast<uint8_t>(endMinute);
    alarm.EndSecond = static_cast<uint8_t>(endSecond);
    alarm.Device = static_cast<uint8_t>(device);
    return alarm;
}

class AlarmWindowTest : public WindowTest {
protected:
    // Each test has one task, "Wake up". The tests check that finishing an alarm sets its
    // Run.Flags from this value to 0.
    void SetUp() override {
        WindowTest::SetUp();
        LoadTasks({{"Wake up", 6}});
        Task("Wake up").Run.Flags = 0x81;
    }
    // A window left open would be raised again by the next test's ShowAlarmWindow instead of a new
    // one being opened.
    void TearDown() override {
        if (AlarmWindow() != nullptr) SendMessageA(AlarmWindow(), WM_CLOSE, 0, 0);
        WindowTest::TearDown();
    }
    // Counts exact entries in the fake system's call log, such as "beep 800 200" or "stop".
    std::size_t Count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(system_.calls.begin(), system_.calls.end(), call));
    }
};

TEST_F(AlarmWindowTest, ShowsTheTaskItsTimesAndTheClock) {
    SetClock(7, 5, 3);
    agent::ui::ShowAlarmWindow("Wake up", Alarm(7, 5, 7, 9, 0, 1));
    HWND window = AlarmWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("TQVAlarm", ClassOf(window));
    const SIZE client = ClientSize(window);
    // Only a lower bound is checked, because the width grows to fit the longest text.
    EXPECT_LE(330, client.cx);  // wider where a text needs it
    EXPECT_EQ(230, client.cy);
    EXPECT_NE(0, GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const std::vector<std::string> expected = {"",
                                               "The task \"Alarm Clock\" the programs Bellomiron",
                                               "is carried out",
                                               "Task name: Wake up",
                                               "Begin: 07:05:00",
                                               "End: 07:09:00",
                                               "Now: Saturday, 12 of December 2026, 07:05:03",
                                               "You may interrupt work of a task having pressed on the button:",
                                               "Interrupt job!"};
    EXPECT_EQ(expected, ChildTexts(window));
    SetClock(7, 5, 4);
    // AlarmSecond stands for the once-a-second tick; it reads the clock again and rewrites the
    // "Now" line.
    agent::ui::AlarmSecond();
    EXPECT_EQ("Now: Saturday, 12 of December 2026, 07:05:04", TextOf(GetDlgItem(window, ids::kAlarmNow)));
}

TEST_F(AlarmWindowTest, RingsByDeviceUntilTheEndThenFinishes) {
    const std::string file = "play C:\\inst\\sound\\alarm.wav";
    struct Case {
        int device;
        std::size_t beeps;
        std::size_t plays;  // over 8 seconds of ringing
    };
    // The file starts every fourth second.
    const Case cases[] = {{0, 8, 0}, {1, 8, 0}, {2, 0, 2}, {3, 8, 2}, {4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        system_.calls.clear();
        Task("Wake up").Run.Flags = 0x81;
        SetClock(7, 0, 0);
        agent::ui::ShowAlarmWindow("Wake up", Alarm(7, 0, 7, 0, 7, c.device));
        ASSERT_NE(nullptr, AlarmWindow());
        // Ticks run from 07:00:00 through 07:00:07, which is the end time itself.
        for (int second = 0; second <= 7; ++second) {
            SetClock(7, 0, second);
            agent::ui::AlarmSecond();
        }
        EXPECT_NE(nullptr, AlarmWindow());  // 07:00:07 is not past the end
        EXPECT_EQ(c.beeps, Count("beep 800 200"));
        EXPECT_EQ(c.plays, Count(file));
        // 07:00:08 is past the end, so this tick closes the window, logs "stop" last and clears
        // the task's flags.
        SetClock(7, 0, 8);
        agent::ui::AlarmSecond();
        EXPECT_EQ(nullptr, AlarmWindow());
        EXPECT_EQ("stop", system_.calls.back());
        EXPECT_EQ(0, Task("Wake up").Run.Flags);
    }
}

TEST_F(AlarmWindowTest, AnAlarmPastItsEndStopsAtTheFirstSecond) {
    SetClock(9, 0, 0);
    agent::ui::ShowAlarmWindow("Wake up", Alarm(7, 0, 8, 0, 0, 1));
    ASSERT_NE(nullptr, AlarmWindow());
    // The window opened at 09:00, after its 08:00 end, so the first tick only stops it: the log
    // holds "stop" and no beep, so the end is checked before ringing.
    agent::ui::AlarmSecond();
    EXPECT_EQ(nullptr, AlarmWindow());
    EXPECT_EQ(std::vector<std::string>{"stop"}, system_.calls);
}

TEST_F(AlarmWindowTest, AnAlarmAcrossMidnightRingsIntoTheNextDay) {
    SetClock(23, 50, 0);
    agent::ui::ShowAlarmWindow("Wake up", Alarm(23, 50, 0, 10, 0, 1));
    // The date moves to the next day before the clock does, so 00:05 is still before the 00:10 end
    // and 00:10:01 is past it.
    clock_.day = 13;
    SetClock(0, 5, 0);
    agent::ui::AlarmSecond();
    EXPECT_NE(nullptr, AlarmWindow());
    SetClock(0, 10, 1);
    agent::ui::AlarmSecond();
    EXPECT_EQ(nullptr, AlarmWindow());
}

TEST_F(AlarmWindowTest, ButtonOrCloseFinishesAndASecondAlarmOnlyComesUp) {
    SetClock(7, 0, 0);
    agent::ui::ShowAlarmWindow("Wake up", Alarm(7, 0, 8, 0, 0, 2));
    HWND first = AlarmWindow();
    ASSERT_NE(nullptr, first);
    ShowWindow(first, SW_MINIMIZE);
    // A second show while a window is open only restores that window; the "Other" alarm's task and
    // times are not shown.
    agent::ui::ShowAlarmWindow("Other", Alarm(7, 0, 7, 30, 0, 2));
    EXPECT_EQ(first, AlarmWindow());
    EXPECT_FALSE(IsIconic(first));
    EXPECT_EQ("Task name: Wake up", TextOf(ChildWithText(first, "Task name: Wake up")));

    // The interrupt button finishes the alarm the same way as reaching the end time.
    agent::ui::Click(first, ids::kAlarmInterrupt);
    EXPECT_EQ(nullptr, AlarmWindow());
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(0, Task("Wake up").Run.Flags);
    EXPECT_EQ("stop", system_.calls.back());

    // The next alarm opens a window of its own, and closing it finishes it too.
    Task("Wake up").Run.Flags = 0x81;
    agent::ui::ShowAlarmWindow("Wake up", Alarm(7, 0, 8, 0, 0, 2));
    ASSERT_NE(nullptr, AlarmWindow());
    SendMessageA(AlarmWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, AlarmWindow());
    EXPECT_EQ(0, Task("Wake up").Run.Flags);
}

}  // namespace
}  // namespace agent_test
