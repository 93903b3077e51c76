// The message viewer: incoming and task messages, paging, reading after six seconds,
// disabling and deleting the task a message came from, and what closing discards.
#include "window_fixture.h"

#include "links/links.h"
#include "../test_support.h"
#include "windows/message_viewer.h"
#include "windows/window_ids.h"

#include "control/control.hpp"

namespace agent_test {
namespace {

namespace ids = agent::ui::ids;
using agent::ui::MessageViewer;

// Registry path under the current user that holds one value per task; the disable test writes its
// "pay bills" value here and removes it again at the end.
constexpr const char* kIndexKey = "\\Software\\Corvel Corporation\\Bellomiron\\Task";

// Fixture for the viewer tests: posts meant for the main window are collected in posted_ rather
// than sent, and the clock is fixed so titles carry a known time stamp.
class MessageViewerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        agent::ui::WindowContext& context = agent::ui::Windows();
        // Records each posted command, so the delete test can check that exactly one task-list
        // change went out.
        context.postToMain = [this](int32_t command) { posted_.push_back(command); };
        // 09:05:03 is the stamp expected in the incoming message's title and in the window caption
        // below.
        SetClock(9, 5, 3);
    }
    void TearDown() override {
        // Closes the viewer even when a check fails midway, so each test starts with no window and
        // no messages.
        agent::ui::CloseMessageViewer();
        WindowTest::TearDown();
    }
    std::string Counter() const { return TextOf(GetDlgItem(MessageViewer(), ids::kViewerCounter)); }
    HWND Item(int id) const { return GetDlgItem(MessageViewer(), id); }

    std::vector<int32_t> posted_;
};

TEST_F(MessageViewerTest, IncomingAndTaskMessagesArePagedAndReadAfterSixSeconds) {
    agent::ui::ShowIncomingMessage({"Hello", "there"}, "bob");
    HWND window = MessageViewer();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("In total of messages: 1; Unread: 1", Counter());
    EXPECT_EQ("Message from bob [09:05:03]", TextOf(Item(ids::kViewerTitle)));
    EXPECT_EQ("Message from bob [09:05:03] - Bellomiron", TextOf(window));
    EXPECT_EQ("Hello\r\nthere\r\n", TextOf(Item(ids::kViewerText)));
    // The stored origin is upper-cased ("bob" becomes "BOB"), while the title shows the name as
    // passed.
    EXPECT_EQ("BOB", agent::ui::ViewerMessages().CurrentEntry()->origin);
    EXPECT_FALSE(IsWindowEnabled(Item(ids::kViewerDelete)));  // incoming: no task behind it
    EXPECT_FALSE(IsWindowEnabled(Item(ids::kViewerDisable)));
    // An unread message's title is drawn in the bold font; once the message is read, the test
    // expects the normal font.
    EXPECT_EQ(reinterpret_cast<LRESULT>(agent::ui::BoldFont()), SendMessageA(Item(ids::kViewerTitle), WM_GETFONT, 0, 0));

    agent::ui::ShowTaskMessage("Pay bills", {"Today"});
    EXPECT_EQ(window, MessageViewer());
    EXPECT_EQ("In total of messages: 2; Unread: 2", Counter());
    EXPECT_EQ("Pay bills", TextOf(Item(ids::kViewerTitle)));
    EXPECT_TRUE(IsWindowEnabled(Item(ids::kViewerDelete)));
    EXPECT_TRUE(IsWindowEnabled(Item(ids::kViewerDisable)));

    // Five ticks leave both messages unread; the sixth marks the shown message ("Pay bills") read,
    // so the count drops to one and its title returns to the normal font.
    for (int i = 0; i < 5; ++i) agent::ui::MessageViewerSecond();
    EXPECT_EQ("In total of messages: 2; Unread: 2", Counter());
    agent::ui::MessageViewerSecond();
    EXPECT_EQ("In total of messages: 2; Unread: 1", Counter());
    EXPECT_EQ(reinterpret_cast<LRESULT>(agent::ui::NormalFont()),
              SendMessageA(Item(ids::kViewerTitle), WM_GETFONT, 0, 0));

    agent::ui::Click(window, ids::kViewerPrevious);
    EXPECT_EQ("Message from bob [09:05:03]", TextOf(Item(ids::kViewerTitle)));
    // Previous stops at the first entry rather than wrapping round to the last.
    agent::ui::Click(window, ids::kViewerPrevious);  // none before the first
    EXPECT_EQ("Message from bob [09:05:03]", TextOf(Item(ids::kViewerTitle)));
    agent::ui::Click(window, ids::kViewerNext);
    EXPECT_EQ("Pay bills", TextOf(Item(ids::kViewerTitle)));
    agent::ui::Click(window, ids::kViewerSave);  // does nothing
    EXPECT_EQ(window, MessageViewer());
}

TEST_F(MessageViewerTest, ClosingDiscardsTheMessagesAndSavesThePlacement) {
    agent::ui::ShowTaskMessage("One", {"a"});
    agent::ui::ShowTaskMessage("Two", {"b"});
    // Left 20, top 30, 300 wide, 400 high: width 300 and left 20 are read back from the registry,
    // and left 20 and height 400 from the reopened window.
    MoveWindow(MessageViewer(), 20, 30, 300, 400, TRUE);
    SendMessageA(MessageViewer(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, MessageViewer());
    // Closing empties the message list, so the next message opens a new window with a count of
    // one.
    EXPECT_TRUE(agent::ui::ViewerMessages().Entries().empty());
    const char* key = "\\Software\\Corvel Corporation\\Bellomiron\\Agent\\Viewer";
    EXPECT_EQ(300, agent::ui::ReadDword(key, "[width]"));
    EXPECT_EQ(20, agent::ui::ReadDword(key, "[left]"));

    agent::ui::ShowTaskMessage("Three", {"c"});
    EXPECT_EQ("In total of messages: 1; Unread: 1", Counter());
    RECT rect = {};
    GetWindowRect(MessageViewer(), &rect);
    EXPECT_EQ(20, rect.left);
    EXPECT_EQ(400, rect.bottom - rect.top);

    // Minimizing hides it; the next message brings it back without a new window.
    HWND window = MessageViewer();
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(window));
    agent::ui::ShowIncomingMessage({"x"}, "eve");
    EXPECT_EQ(window, MessageViewer());
    EXPECT_TRUE(IsWindowVisible(window));
}

// Disable rewrites only the first character of the task's index value ("1" to "0"), posts one
// task-state change to the agent window and shows a box; a second click only says it is disabled
// already.
TEST_F(MessageViewerTest, DisableSetsTheIndexCharacterOnceAndTellsTheAgent) {
    // The value name is the task name in lower case, which is how "Pay bills" finds it.
    ctl::RegKey(HKEY_CURRENT_USER, kIndexKey, true).WriteString("pay bills", "1\rStarted 12/12/2026 09:00:00");
    // A message-only window receives the posted link command, so PeekMessage can take it without a
    // message loop.
    HWND agentWindow = CreateWindowExA(0, "STATIC", "agent", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    agent::ui::Windows().agentWindow = agentWindow;
    agent::ui::ShowTaskMessage("Pay bills", {"Today"});
    agent::ui::Click(MessageViewer(), ids::kViewerDisable);
    EXPECT_EQ("0\rStarted 12/12/2026 09:00:00", ctl::RegKey(HKEY_CURRENT_USER, kIndexKey, false).ReadString("pay bills"));
    MSG message = {};
    ASSERT_TRUE(PeekMessageA(&message, agentWindow, links::WM_LINKCOMMAND, links::WM_LINKCOMMAND,
                             PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(links::CmdTaskStatesChanged), message.wParam);
    EXPECT_EQ(0, message.lParam);
    ASSERT_EQ(1u, system_.calls.size());
    // system_ records each message box as "ask " followed by its text, one entry per box.
    EXPECT_EQ("ask The task \"Pay bills\" is disabled now.", system_.calls[0]);

    agent::ui::Click(MessageViewer(), ids::kViewerDisable);
    EXPECT_EQ("ask The task \"Pay bills\" is disabled already.", system_.calls.back());
    // With both filters at zero, this checks that no message of any kind reached the agent window
    // after the second click.
    EXPECT_FALSE(PeekMessageA(&message, agentWindow, 0, 0, PM_REMOVE));
    DestroyWindow(agentWindow);
    // Removes the value so a later run does not start with a disabled task.
    ctl::RegKey(HKEY_CURRENT_USER, kIndexKey, true).DeleteValue("pay bills");
}

// Delete asks first. No keeps the file. Yes removes it, reloads the list and posts one list
// change. A third click finds nothing to remove and shows the failure box.
TEST_F(MessageViewerTest, DeleteRemovesTheTaskFileOnYesAndAsksForAReload) {
    TempFolder folder;
    const std::string path = folder.File("Pay bills.tsk");
    ASSERT_TRUE(WriteFileBytes(path, {1, 2, 3}));
    LoadTasks({{"Pay bills", 1}});
    // Points the loaded task at the temporary file, so the deletion acts on that file.
    Task("Pay bills").Path = path;
    agent::ui::ShowTaskMessage("Pay bills", {"Today"});

    system_.answer = IDNO;
    agent::ui::Click(MessageViewer(), ids::kViewerDelete);
    EXPECT_EQ("ask You are sure that want to remove a task Pay bills?", system_.calls.back());
    EXPECT_TRUE(FileThere(path));

    system_.answer = IDYES;
    agent::ui::Click(MessageViewer(), ids::kViewerDelete);
    EXPECT_FALSE(FileThere(path));
    EXPECT_EQ(1, host_.reloads);  // nothing holds a task: reloaded at once
    // Exactly one CmdTaskListChanged reached postToMain.
    EXPECT_EQ(std::vector<int32_t>{links::CmdTaskListChanged}, posted_);

    // Gone already: the failure box.
    agent::ui::Click(MessageViewer(), ids::kViewerDelete);
    EXPECT_EQ("ask It is impossible to remove a task.  The file or is damaged or there is no access.",
              system_.calls.back());
}

}  // namespace
}  // namespace agent_test
