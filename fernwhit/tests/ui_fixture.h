// A messenger window on a scratch registry key and a data folder in the test's own temp
// folder, with the core's and the platform's calls recorded instead of made.
#pragma once

#include "inbox/inbox_view.h"
#include "window/messenger_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace fernwhit::testing_ui {

struct Sent {
    std::string text;
    std::string address;
    bool phrase;
};

struct Box {
    std::string text;
    UINT flags;
    std::string title;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool OpenWindow();
    // Serves the thread's messages for a moment through the program's own translation
    // step (the window's keys and the small windows' dialog keys).
    void Pump(int milliseconds = 50);
    // A key pressed on the keyboard (SendInput) with the focus in `target`, Ctrl held
    // when asked.
    void PressKey(HWND target, WORD key, bool ctrl = false);

    std::string Path(const std::string& name) const { return dataFolder_ + name; }
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes);
    std::string InboxText() const;  // without carriage returns
    std::string StatusPart(int part) const;
    std::vector<uint8_t> StoredSettings() const;
    bool Checked(int command) const;

    std::string root_;
    std::string dataFolder_;
    MessengerOptions options_;
    std::vector<std::string> addresses_{"all"};
    std::vector<std::string> blocked_;
    MessengerUi ui_;
    HACCEL keys_ = nullptr;
    HMODULE richEdit_ = nullptr;

    std::vector<Sent> sent_;
    std::vector<Box> boxes_;
    std::vector<std::string> executed_;
    std::vector<std::string> blockedByHook_;
    int ownRecordChanges_ = 0;
    int usersThreadStarts_ = 0;
    int answer_ = IDYES;  // what every message box answers
    bool sendSucceeds_ = true;
};

}  // namespace fernwhit::testing_ui
