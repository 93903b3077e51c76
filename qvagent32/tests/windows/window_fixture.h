// A task list, a scheduler and a recorder of sounds and questions for the agent's small
// windows, which the tests create in-process and drive second by second.
#pragma once

#include "agent_state.h"
#include "core/scheduler.h"
#include "core/task_list.h"
#include "windows/window_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace agent_test {

class RecordingSystem : public agent::ui::WindowSystem {
public:
    void Beep(int hertz, int milliseconds) override;
    void PlayFile(const std::string& path) override;
    void StopSound() override;
    int Ask(HWND owner, const std::string& text, const std::string& caption, UINT flags) override;
    bool PickFile(HWND owner, const std::string& title, std::string& path) override;

    std::vector<std::string> calls;  // "beep 1000 100", "play <path>", "stop", "ask <text>"
    int answer = IDYES;
    std::string pickedFile;
};

class QuietHost : public agent::SchedulerHost {
public:
    bool StartWouldWait(const agent::AgentTaskEntry&) override { return false; }
    agent::RunResult RunTask(const agent::TaskIdentity& task) override;
    void AfterRunActions(const agent::TaskIdentity&, bool) override {}
    void ReloadTasks() override { ++reloads; }
    void PlayHourChime() override {}
    void ShowTrayIcon(const char*) override {}
    void ShowUptimeItem() override {}
    void ShowTurnOffCountdown(int32_t minutesLeft) override { countdowns.push_back(minutesLeft); }
    void OpenTurnOffTools(int32_t, bool) override {}
    void LockComputer() override {}
    void ShowRemindersLeft(int32_t left) override { remindersLeft.push_back(left); }
    void FireReminder(const agent::Reminder&) override {}
    agent::ClockTime Now() override { return *clock; }

    const agent::ClockTime* clock = nullptr;
    std::vector<std::string> started;
    std::vector<int32_t> countdowns;
    std::vector<int32_t> remindersLeft;
    int reloads = 0;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads these tasks (name, kind) as the agent's task list.
    void LoadTasks(const std::vector<std::pair<std::string, int32_t>>& tasks);
    agent::AgentTaskEntry& Task(const std::string& name);
    void SetClock(int hour, int minute, int second = 0);

    agent::TaskList tasks_;
    QuietHost host_;
    std::unique_ptr<agent::Scheduler> scheduler_;
    RecordingSystem system_;
    agent::ClockTime clock_;
};

// Texts of a window's child controls, in creation order.
std::vector<std::string> ChildTexts(HWND window);
// The first child whose text is `text`, else null.
HWND ChildWithText(HWND window, const std::string& text);
std::string ClassOf(HWND window);
std::string TextOf(HWND window);
// The size of a window's client area.
SIZE ClientSize(HWND window);
RECT ChildRect(HWND window, int id);  // in client coordinates

}  // namespace agent_test
