// A test's own task folders, task index, answers to the program's questions and a
// stand-in agent window, around the program's forms created in the test's process.
#pragma once

#include "app_state.h"
#include "records/task_file.h"
#include "tests/test_files.h"
#include "ui.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pelltest {

// A window with the agent's class and caption, on a thread of its own, that records the
// link commands it is sent.
class FakeAgent {
public:
    FakeAgent();
    ~FakeAgent();
    std::vector<std::pair<int, int>> Commands();
    void Clear();
    void Record(int command, int argument);

private:
    void Run();
    std::thread thread_;
    HWND window_ = nullptr;
    std::mutex mutex_;
    std::vector<std::pair<int, int>> commands_;
    HANDLE ready_;
};

struct Box {
    std::string text;
    UINT style;
};

class CoreTest : public ::testing::Test {
public:
    static rec::TaskFile SampleTask(int32_t kind, const std::string& path = "C:\\tools\\report.exe");

protected:
    void SetUp() override;
    void TearDown() override;

    // A task file of `kind` named `name` in `folder`; its bytes come back.
    std::vector<unsigned char> WriteTask(const std::string& folder, const std::string& name, int32_t kind = 5,
                                         int startDay = 1, int startMonth = 1, int startYear = 2005);
    void SetIndexValue(const std::string& name, const std::string& value);
    // The value's data; "<none>" when the task has no value.
    std::string IndexValue(const std::string& name);
    std::vector<std::string> IndexValueNames();

    // Texts of the task list.
    int ListCount();
    std::string ListText(int item, int column);
    bool ListChecked(int item);
    void SelectTask(const std::string& name);

    void Pump();  // lets posted messages arrive

    std::string root_;      // the test's temporary folder, with '\'
    std::string personal_;  // its personal and common task folders
    std::string common_;
    std::vector<Box> boxes_;
    std::deque<int> answers_;  // to the next questions; IDYES when none is left
    std::vector<std::string> executed_;
    std::vector<std::pair<std::string, std::string>> shellOpens_;
    std::string nextFile_;  // the next file dialog's answer
    std::string nextFolder_;
    int executeResult_ = 42;
};

std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace pelltest
