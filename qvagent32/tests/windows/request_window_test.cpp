// The request window: what it shows, and how each answer (OK, Cancel, Cancel with a
// reminder, the countdown's default, closing) leaves the task for the scheduler.
#include "window_fixture.h"

#include "windows/request_window.h"
#include "windows/window_ids.h"

namespace agent_test {
namespace {

namespace ids = agent::ui::ids;
using agent::ui::RequestWindow;

// The byte with only bit n set, so Bit(7) is 0x80. Run.Flags and WatchFlags are compared as sums
// of these.
constexpr uint8_t Bit(unsigned n) { return static_cast<uint8_t>(1u << n); }

class RequestWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // "Switch off" has kind 4, shown as "Mode: Turn off computer". "Other" exists only to show
        // that a second request does not replace the first.
        LoadTasks({{"Other", 1}, {"Switch off", 4}});
        Task("Other").DateMode = rec::DateNotAutoStart;
        // As the executor leaves it: due, asked, sound played.
        Task("Switch off").Run.Flags = Bit(0) | Bit(1) | Bit(4);
        // Cancel clears WatchFlags to 0, while Cancel with a reminder leaves just bit 1, even when
        // it starts from 0.
        Task("Switch off").WatchFlags = Bit(1);
    }
    void TearDown() override {
        // Answers any request still open, so no window is left over for the next test.
        if (RequestWindow() != nullptr) agent::ui::ConfirmRequestedTask();
        WindowTest::TearDown();
    }
    void Open() {
        // Every test opens the request for "Switch off"; ASSERT here only ends this helper.
        agent::ui::ShowRequestWindow("Switch off");
        ASSERT_NE(nullptr, RequestWindow());
    }
    HWND Item(int id) const { return GetDlgItem(RequestWindow(), id); }
};

TEST_F(RequestWindowTest, ShowsTheTaskItsKindAndTheAnswers) {
    Open();
    HWND window = RequestWindow();
    EXPECT_EQ("TQVRequest", ClassOf(window));
    EXPECT_TRUE(agent::ui::RequestWindowOpen());
    EXPECT_TRUE(IsWindowVisible(window));
    const SIZE client = ClientSize(window);
    EXPECT_LE(330, client.cx);  // wider where a text needs it
    EXPECT_EQ(225, client.cy);
    // With the option left at its default, the window is not topmost.
    EXPECT_EQ(0, GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const std::vector<std::string> expected = {"",
                                               "The confirmation on performance of a task of the",
                                               "program Bellomiron is required.",
                                               "Task name: Switch off",
                                               "Mode: Turn off computer",
                                               "You want that this task was executed?",
                                               "remind through (min)",
                                               "30",
                                               "OK",
                                               "Cancel"};
    EXPECT_EQ(expected, ChildTexts(window));
    // The minutes box takes at most two characters.
    EXPECT_EQ(2, SendMessageA(Item(ids::kRequestMinutes), EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(Item(ids::kRequestOk), GetFocus());
    // The answers sit side by side in the middle.
    const RECT ok = ChildRect(window, ids::kRequestOk);
    const RECT cancel = ChildRect(window, ids::kRequestCancel);
    // The midpoint of the OK-to-Cancel span lies within 2 pixels of the client's centre.
    EXPECT_NEAR(client.cx / 2, (ok.left + cancel.right) / 2, 2);
    EXPECT_EQ(170, ok.top);
    EXPECT_EQ(ok.top, cancel.top);
    // Only one request at a time.
    agent::ui::ShowRequestWindow("Other");
    EXPECT_EQ(window, RequestWindow());
}

TEST_F(RequestWindowTest, OnTopWhenTheOptionSaysSo) {
    // With option byte 542 set, the same window opens topmost.
    agent::Agent().options.SetByte(542, 1);
    Open();
    EXPECT_NE(0, GetWindowLongA(RequestWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// OK turns flags from bits 0, 1, 4 into 0, 1, 2 and leaves both postpone fields at 255; the
// scheduler's next tick then starts the task.
TEST_F(RequestWindowTest, OkConfirmsAndTheNextTickRunsTheTask) {
    Open();
    agent::ui::Click(RequestWindow(), ids::kRequestOk);
    EXPECT_EQ(nullptr, RequestWindow());
    EXPECT_FALSE(agent::ui::RequestWindowOpen());
    EXPECT_EQ(nullptr, FindWindowA("TQVRequest", nullptr));
    const agent::AgentTaskEntry& task = Task("Switch off");
    EXPECT_EQ(Bit(0) | Bit(1) | Bit(2), task.Run.Flags);
    EXPECT_EQ(255, task.Run.PostponeHour);
    EXPECT_EQ(255, task.Run.PostponeMinute);
    // The scheduler starts it now that it is confirmed.
    scheduler_->Options().TaskIntervalOn = false;
    agent::ClockTime now = clock_;
    scheduler_->Start(now);
    now.second += 1;
    scheduler_->Tick(now);
    EXPECT_EQ(std::vector<std::string>{"Switch off"}, host_.started);
}

// Cancel clears bit 4, adds bits 2 and 7 and clears WatchFlags; a tick after Start then starts
// nothing.
TEST_F(RequestWindowTest, CancelSkipsTodaysRun) {
    Open();
    agent::ui::Click(RequestWindow(), ids::kRequestCancel);
    EXPECT_EQ(nullptr, RequestWindow());
    const agent::AgentTaskEntry& task = Task("Switch off");
    EXPECT_EQ(Bit(0) | Bit(1) | Bit(2) | Bit(7), task.Run.Flags);
    EXPECT_EQ(0, task.WatchFlags);
    EXPECT_EQ(255, task.Run.PostponeHour);
    scheduler_->Options().TaskIntervalOn = false;
    agent::ClockTime now = clock_;
    scheduler_->Start(now);
    now.second += 1;
    scheduler_->Tick(now);
    EXPECT_TRUE(host_.started.empty());
}

// Typed minutes are added to the clock's hour and minute, and its seconds are ignored: 23:45 + 90
// wraps to 01:15, 10:00 + 30 gives 10:30, a non-number "x" adds nothing, and 23:59 + 1 wraps to
// 00:00.
TEST_F(RequestWindowTest, CancelWithRemindPostponesByTheTypedMinutes) {
    struct Case {
        int hour, minute;
        const char* typed;
        int wantHour, wantMinute;
    };
    const Case cases[] = {{23, 45, "90", 1, 15}, {10, 0, "30", 10, 30}, {10, 0, "x", 10, 0}, {23, 59, "1", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Bit 5 is set to show that Cancel with a reminder keeps it while clearing bits 0 to 4.
        Task("Switch off").Run.Flags = Bit(0) | Bit(1) | Bit(4) | Bit(5);
        Task("Switch off").WatchFlags = 0;
        SetClock(c.hour, c.minute, 30);
        Open();
        agent::ui::Click(RequestWindow(), ids::kRequestRemind);
        // While the reminder box is ticked, OK is disabled and only Cancel answers.
        EXPECT_FALSE(IsWindowEnabled(Item(ids::kRequestOk)));
        SetWindowTextA(Item(ids::kRequestMinutes), c.typed);
        agent::ui::Click(RequestWindow(), ids::kRequestCancel);
        EXPECT_EQ(nullptr, RequestWindow());
        const agent::AgentTaskEntry& task = Task("Switch off");
        EXPECT_EQ(c.wantHour, task.Run.PostponeHour);
        EXPECT_EQ(c.wantMinute, task.Run.PostponeMinute);
        EXPECT_EQ(Bit(5), task.Run.Flags);  // bits 0..4 cleared
        EXPECT_EQ(Bit(1), task.WatchFlags);
    }
}

// Postponed by 2 minutes, the task is started by the scheduler, ticked second by second for up to
// three minutes, at minute 2.
TEST_F(RequestWindowTest, ThePostponedTaskIsAskedAgainAtItsTime) {
    Open();
    agent::ui::Click(RequestWindow(), ids::kRequestRemind);
    SetWindowTextA(Item(ids::kRequestMinutes), "2");
    agent::ui::Click(RequestWindow(), ids::kRequestCancel);
    agent::AgentTaskEntry& task = Task("Switch off");
    task.Run.LastStartDay = 12;  // its own start of the day is used up
    task.Enabled = true;
    scheduler_->Options().TaskIntervalOn = false;
    agent::ClockTime now = clock_;
    scheduler_->Start(now);
    for (int second = 1; second <= 3 * 60; ++second) {
        now.minute = second / 60;
        now.second = second % 60;
        scheduler_->Tick(now);
        if (!host_.started.empty()) break;
    }
    ASSERT_EQ(std::vector<std::string>{"Switch off"}, host_.started);
    EXPECT_EQ(2, now.minute);
}

// Per device: 0 beeps, 1 and 3 play the file, 2 does both, 4 is silent. Byte 539 follows
// defaultOk, and int 628 = 3 makes the button read [3], then [2], with the third tick answering
// the default.
TEST_F(RequestWindowTest, CountdownAnswersWithTheDefaultAndSoundsByDevice) {
    struct Case {
        int32_t device;
        bool defaultOk;
        std::vector<std::string> soundsPerSecond;
    };
    const std::string file = "play C:\\inst\\sound\\clock.wav";
    const Case cases[] = {
        {0, true, {"beep 1000 100"}},
        {1, false, {file}},
        {2, true, {"beep 1000 100", file}},
        {3, false, {file}},
        {4, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Each case starts from bits 0 and 4, so the answer leaves no bit 1: OK gives 0 and 2,
        // Cancel adds 7.
        Task("Switch off").Run.Flags = Bit(0) | Bit(4);
        agent::AgentOptions& options = agent::Agent().options;
        options.SetByte(538, 1);
        options.SetByte(539, c.defaultOk ? 1 : 0);
        options.SetByte(541, 1);
        options.SetInt(624, c.device);
        options.SetInt(628, 3);
        system_.calls.clear();
        Open();
        const int button = c.defaultOk ? ids::kRequestOk : ids::kRequestCancel;
        const std::string word = c.defaultOk ? "OK" : "Cancel";
        agent::ui::RequestSecond();
        EXPECT_EQ(word + "[3]", TextOf(Item(button)));
        agent::ui::RequestSecond();
        EXPECT_EQ(word + "[2]", TextOf(Item(button)));
        // Each of the two ticks plays the case's sounds once, so a device with two sounds records
        // four calls.
        EXPECT_EQ(c.soundsPerSecond.size() * 2, system_.calls.size());
        if (!c.soundsPerSecond.empty()) EXPECT_EQ(c.soundsPerSecond.front(), system_.calls.front());
        agent::ui::RequestSecond();
        EXPECT_EQ(nullptr, RequestWindow());
        const uint8_t flags = Task("Switch off").Run.Flags;
        EXPECT_EQ(c.defaultOk ? Bit(0) | Bit(2) : Bit(0) | Bit(2) | Bit(7), flags);
    }
}

TEST_F(RequestWindowTest, TheRemindBoxStopsTheCountdownAndSoundsAreOff) {
    agent::AgentOptions& options = agent::Agent().options;
    options.SetByte(538, 1);
    options.SetByte(539, 1);
    // A count of 2: the first tick shows [2], and the next tick that counts answers.
    options.SetInt(628, 2);
    Open();
    agent::ui::RequestSecond();
    EXPECT_EQ("OK[2]", TextOf(Item(ids::kRequestOk)));
    agent::ui::Click(RequestWindow(), ids::kRequestRemind);
    // While the reminder box is ticked, ticks neither count down nor play sounds.
    for (int i = 0; i < 5; ++i) agent::ui::RequestSecond();
    ASSERT_NE(nullptr, RequestWindow());
    EXPECT_EQ("OK[2]", TextOf(Item(ids::kRequestOk)));
    EXPECT_TRUE(system_.calls.empty());  // sound option off
    // Unticked, it counts on from where it stood.
    agent::ui::Click(RequestWindow(), ids::kRequestRemind);
    EXPECT_TRUE(IsWindowEnabled(Item(ids::kRequestOk)));
    agent::ui::RequestSecond();
    EXPECT_EQ(nullptr, RequestWindow());
    // The countdown's default here is OK, which leaves bits 0, 1 and 2.
    EXPECT_EQ(Bit(0) | Bit(1) | Bit(2), Task("Switch off").Run.Flags);
}

// Without the countdown option, ticks leave the plain "OK", and WM_CLOSE answers as Cancel does,
// adding bits 2 and 7.
TEST_F(RequestWindowTest, WithoutAutoRunNothingCountsAndClosingCancels) {
    Open();
    for (int i = 0; i < 3; ++i) agent::ui::RequestSecond();
    ASSERT_NE(nullptr, RequestWindow());
    EXPECT_EQ("OK", TextOf(Item(ids::kRequestOk)));
    SendMessageA(RequestWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, RequestWindow());
    EXPECT_EQ(Bit(0) | Bit(1) | Bit(2) | Bit(7), Task("Switch off").Run.Flags);
}

TEST_F(RequestWindowTest, AnAnswerAfterAReloadReachesTheTaskByItsIdentity) {
    Open();
    // The task list is reloaded while the window is open: the task moves.
    std::vector<agent::AgentTaskEntry> loaded(3);
    loaded[0].Name = "New first";
    loaded[1].Name = "Other";
    loaded[2].Name = "Switch off";
    loaded[2].Kind = 4;
    tasks_.Replace(std::move(loaded));
    agent::ui::Click(RequestWindow(), ids::kRequestOk);
    // Only the entry named "Switch off" gets the answer; the entries now at its old and new
    // neighbouring places keep zero flags.
    EXPECT_EQ(Bit(0) | Bit(1) | Bit(2), Task("Switch off").Run.Flags);
    EXPECT_EQ(0, Task("Other").Run.Flags);
    EXPECT_EQ(0, Task("New first").Run.Flags);
}

}  // namespace
}  // namespace agent_test
