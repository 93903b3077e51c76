/*
 * Provides fakes and helpers for driving the agent's small windows in-process. RecordingSystem
 * logs each sound and question as one text line and answers with scripted values, and QuietHost
 * records task starts and counters instead of acting on them. Before each test, WindowTest wires a
 * fixed clock, a fresh Scheduler, the task list and the recorder into the window context, and it
 * detaches that context afterwards. The free functions read window classes, texts, client sizes
 * and child rectangles for assertions.
 */
#include "window_fixture.h"

namespace agent_test {


void RecordingSystem::Beep(int hertz, int milliseconds) {
    calls.push_back("beep " + std::to_string(hertz) + " " + std::to_string(milliseconds));
}
void RecordingSystem::PlayFile(const std::string& path) { calls.push_back("play " + path); }
void RecordingSystem::StopSound() { calls.push_back("stop"); }
// Only the question text is logged. The reply is whatever the test put in answer, IDYES by
// default.
int RecordingSystem::Ask(HWND, const std::string& text, const std::string&, UINT) {
    calls.push_back("ask " + text);
    return answer;
}
bool RecordingSystem::PickFile(HWND, const std::string&, std::string& path) {
    // An empty pickedFile acts as a cancelled dialog: the function returns false and leaves path
    // unchanged.
    if (pickedFile.empty()) return false;
    path = pickedFile;
    return true;
}

agent::RunResult QuietHost::RunTask(const agent::TaskIdentity& task) {
    started.push_back(task.Name);
    return agent::kRunSucceeded;
}

void WindowTest::SetUp() {
    agent::AgentState& state = agent::Agent();
    state.options = agent::AgentOptions{};
    state.installFolder = "C:\\inst\\";
    // Options and window are reset so that each test starts from defaults rather than from what
    // the previous test left in the shared agent state.
    state.window = nullptr;
    clock_ = agent::ClockTime{2026, 12, 12, 10, 0, 0, 0};
    // The host reads the clock through a pointer, and the windows read it through the now lambda
    // at call time. A later SetClock therefore reaches both the scheduler and the windows.
    host_.clock = &clock_;
    // The scheduler is rebuilt every test, after the clock pointer is set, so no reminders or
    // countdowns survive between tests.
    scheduler_ = std::make_unique<agent::Scheduler>(tasks_, host_, agent::SchedulerOptions{}, "user");
    agent::ui::WindowContext context;
    context.tasks = &tasks_;
    context.scheduler = scheduler_.get();
    context.system = &system_;
    context.now = [this] { return clock_; };
    agent::ui::AttachWindows(context);
}

// Attaching an empty context detaches the windows from this test's scheduler, tasks and recorder.
void WindowTest::TearDown() { agent::ui::AttachWindows(agent::ui::WindowContext{}); }

void WindowTest::LoadTasks(const std::vector<std::pair<std::string, int32_t>>& tasks) {
    std::vector<agent::AgentTaskEntry> entries;
    for (const auto& [name, kind] : tasks) {
        agent::AgentTaskEntry entry;
        entry.Name = name;
        entry.Kind = kind;
        entries.push_back(entry);
    }
    tasks_.Replace(std::move(entries));
}

// FindByName's result is dereferenced unchecked, so the name must belong to a loaded task.
agent::AgentTaskEntry& WindowTest::Task(const std::string& name) { return *tasks_.FindByName(name); }

void WindowTest::SetClock(int hour, int minute, int second) {
    clock_.hour = hour;
    clock_.minute = minute;
    clock_.second = second;
}

std::vector<std::string> ChildTexts(HWND window) {
    std::vector<std::string> texts;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        texts.push_back(TextOf(child));
    return texts;
}

HWND ChildWithText(HWND window, const std::string& text) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (TextOf(child) == text) return child;
    }
    return nullptr;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    // Class names longer than the 64-character buffer come back truncated.
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) { return agent::ui::WindowText(window); }

SIZE ClientSize(HWND window) {
    RECT rect = {};
    GetClientRect(window, &rect);
    // A client rectangle always starts at 0,0, so right and bottom are the width and height.
    return SIZE{rect.right, rect.bottom};
}

RECT ChildRect(HWND window, int id) {
    RECT rect = {};
    HWND child = GetDlgItem(window, id);
    GetWindowRect(child, &rect);
    // With a null source window, the two corners, read as two POINTs, go from screen coordinates
    // into the window's client coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace agent_test
