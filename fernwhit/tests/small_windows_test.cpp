// The input box, the find window and the about window under Wine.
#include "control/control.hpp"
#include "inbox/inbox_files.h"
#include "messenger/settings_record.h"
#include "ui_fixture.h"
#include "window/small_windows.h"
#include "window/window_ids.h"

namespace fernwhit::testing_ui {
namespace {

using SmallWindowsTest = UiTest;

// FindWindowA returns a top-level window of the input box class, or null when none is open.
HWND OpenInputBox(HWND owner) { return FindWindowA("TFernwhitInput", nullptr); }

// BM_CLICK through SendMessage runs the button's handler before returning, so the checks that
// follow see its result.
void Click(HWND box, int id) { SendMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0); }

// While the box is open its owner is disabled, and closing the box in any way enables the owner
// again. Cancel leaves the answer alone. Default clears it even though the edit shows text. OK
// takes the edit text unless the text is empty.
TEST_F(SmallWindowsTest, BusyAnswerBoxDefaultEmptiesOkTakesTheTextCancelKeepsIt) {
    messenger::SetFieldText(options_.settings.BusyAnswer, "back at five");
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;

    PressKey(ui_.window.outbox, 'B', true);
    HWND box = OpenInputBox(w);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_EQ(GetWindow(box, GW_OWNER), w);
    EXPECT_EQ(ControlText(GetDlgItem(box, ids::kIdInputEdit)), "back at five");
    RECT client{};
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 120);
    // The edit accepts 399 characters, fewer than the 770 the BusyAnswer field keeps.
    EXPECT_EQ(SendMessageA(GetDlgItem(box, ids::kIdInputEdit), EM_GETLIMITTEXT, 0, 0), 399);
    char title[64] = {};
    GetWindowTextA(box, title, sizeof title);
    EXPECT_STREQ(title, "Enter line");
    Click(box, ids::kIdInputCancel);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(w));
    EXPECT_EQ(messenger::FieldText(options_.settings.BusyAnswer), "back at five");

    // Default empties the answer although the field still shows it.
    SendMessageA(w, WM_COMMAND, ids::kCmdBusyAnswer, 0);
    box = OpenInputBox(w);
    ASSERT_NE(box, nullptr);
    Click(box, ids::kIdInputDefault);
    EXPECT_EQ(messenger::FieldText(options_.settings.BusyAnswer), "");
    EXPECT_TRUE(IsWindowEnabled(w));

    SendMessageA(w, WM_COMMAND, ids::kCmdBusyAnswer, 0);
    box = OpenInputBox(w);
    SetWindowTextA(GetDlgItem(box, ids::kIdInputEdit), "in a meeting");
    Click(box, ids::kIdInputOk);
    EXPECT_EQ(messenger::FieldText(options_.settings.BusyAnswer), "in a meeting");

    // OK on an empty field changes nothing.
    SendMessageA(w, WM_COMMAND, ids::kCmdBusyAnswer, 0);
    box = OpenInputBox(w);
    SetWindowTextA(GetDlgItem(box, ids::kIdInputEdit), "");
    Click(box, ids::kIdInputOk);
    EXPECT_EQ(messenger::FieldText(options_.settings.BusyAnswer), "in a meeting");
}

// Here the edit takes at most 30 characters, and OK on an empty edit changes nothing. With a name,
// OK sets UserName, counts one own-record change and one users-thread start, and writes the
// address box text into the address book key.
TEST_F(SmallWindowsTest, UserNameBoxRenamesTheOwnUserAndWritesTheAddressBook) {
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;
    SendMessageA(w, WM_COMMAND, ids::kCmdUserName, 0);
    HWND box = OpenInputBox(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(SendMessageA(GetDlgItem(box, ids::kIdInputEdit), EM_GETLIMITTEXT, 0, 0), 30);
    const int changesBefore = ownRecordChanges_;
    Click(box, ids::kIdInputOk);  // empty: nothing
    EXPECT_EQ(ownRecordChanges_, changesBefore);

    const int startsBefore = usersThreadStarts_;
    SendMessageA(w, WM_COMMAND, ids::kCmdUserName, 0);
    box = OpenInputBox(w);
    SetWindowTextA(GetDlgItem(box, ids::kIdInputEdit), "Carol");
    SetWindowTextA(ui_.window.addressBox, "10.1.2.3");
    Click(box, ids::kIdInputOk);
    EXPECT_EQ(messenger::FieldText(options_.settings.UserName), "Carol");
    EXPECT_EQ(ownRecordChanges_, changesBefore + 1);
    EXPECT_EQ(usersThreadStarts_, startsBefore + 1);
    const ctl::RegKey key(HKEY_CURRENT_USER, ui_.keys.addressBook.c_str(), false);
    EXPECT_TRUE(key.Has("10.1.2.3"));
}

// Counts top-level windows of the standard dialog class "#32770", which the common find dialog
// uses, that are owned by the given window.
int CountFindWindows(HWND owner) {
    int count = 0;
    for (HWND h = FindWindowExA(nullptr, nullptr, "#32770", nullptr); h != nullptr;
         h = FindWindowExA(nullptr, h, "#32770", nullptr)) {
        if (GetWindow(h, GW_OWNER) == owner) ++count;
    }
    return count;
}

// Two key presses and a command still leave one find window. Whole-word steps over "cat" report
// the end of each hit. "Cattle" is skipped, and a third step returns 0 and shows one message box.
// Offsets come from the inbox control's text, not from e.text, because the control also shows the
// heading. FindInInbox's fourth and fifth arguments act as whole-word and match-case, so "Cat"
// matches only inside "Cattle". FR_DIALOGTERM clears findWindow and puts focus back on the out
// box.
TEST_F(SmallWindowsTest, OneFindWindowAndSearchStepsThroughTheInbox) {
    options_.settings.HeadingTime = 0;
    ASSERT_TRUE(OpenWindow());
    InboxEntry e;
    e.sender = "Ann";
    e.text = "the cat sat on the Cattle cat";
    AddInboxEntry(ui_, e);

    PressKey(ui_.window.outbox, 'F', true);
    PressKey(ui_.window.outbox, 'F', true);
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdFind, 0);
    Pump();
    ASSERT_NE(ui_.window.findWindow, nullptr);
    EXPECT_EQ(CountFindWindows(ui_.window.window), 1);

    // Three steps over "cat" as a whole word: two hits, then the end of the search.
    FINDREPLACEA request = ui_.window.findRequest;
    lstrcpyA(ui_.window.findText, "cat");
    request.lpstrFindWhat = ui_.window.findText;
    request.Flags = FR_DOWN | FR_FINDNEXT | FR_WHOLEWORD;
    std::vector<LONG> hits;
    for (int i = 0; i < 3; ++i) {
        SendMessageA(ui_.window.window, ui_.window.findMessage, 0, reinterpret_cast<LPARAM>(&request));
        hits.push_back(ui_.window.findPosition);
    }
    const std::string text = ControlText(ui_.window.inbox);
    const LONG first = static_cast<LONG>(text.find("cat ")) + 3;
    const LONG last = static_cast<LONG>(text.rfind("cat")) + 3;
    EXPECT_EQ(hits, (std::vector<LONG>{first, last, 0}));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Finished searching the text");

    EXPECT_GE(FindInInbox(ui_, "Cat", 0, false, true), 0);     // "Cattle"
    EXPECT_EQ(FindInInbox(ui_, "Cat", 0, true, true), -1);     // no whole word "Cat"
    EXPECT_EQ(FindInInbox(ui_, "dog", 0, false, false), -1);

    request.Flags = FR_DIALOGTERM;
    SendMessageA(ui_.window.window, ui_.window.findMessage, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(ui_.window.findWindow, nullptr);
    EXPECT_EQ(GetFocus(), ui_.window.outbox);
}

// The about window disables its owner, measures 400 x 300 outside, and holds the title among its
// children. A right-button release closes it and enables the owner again.
TEST_F(SmallWindowsTest, AboutWindowHoldsItsTextsAndGivesTheOwnerBackWhenClosed) {
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;
    SendMessageA(w, WM_COMMAND, ids::kCmdAbout, 0);
    HWND about = FindWindowA("TFernwhitPicture", nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(IsWindowEnabled(w));
    RECT r{};
    GetWindowRect(about, &r);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300);
    bool titleFound = false;
    for (HWND c = GetWindow(about, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (ControlText(c) == "Fernwhit LAN chat") titleFound = true;
    }
    EXPECT_TRUE(titleFound);
    SendMessageA(about, WM_RBUTTONUP, 0, 0);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_TRUE(IsWindowEnabled(w));
}

// GetClassInfoExA succeeds only for a class registered with that instance; cbSize must be set
// first.
bool Registered(HINSTANCE instance, const char* name) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    return GetClassInfoExA(instance, name, &cls) != FALSE;
}

// The input box and the picture window take their classes with them when they close,
// whichever way they are closed; the messenger window stays.
TEST_F(SmallWindowsTest, SmallWindowsUnregisterTheirClassesWhenTheyClose) {
    // Each way of closing is checked: Escape and OK for the input box, and the close button and
    // WM_CLOSE for the picture window. Each close unregisters the window's class, and reopening
    // registers it again. The messenger window class is unaffected.
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;
    PressKey(ui_.window.outbox, 'B', true);
    HWND box = OpenInputBox(w);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Registered(ui_.instance, "TFernwhitInput"));
    PressKey(GetDlgItem(box, ids::kIdInputEdit), VK_ESCAPE);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(Registered(ui_.instance, "TFernwhitInput"));

    SendMessageA(w, WM_COMMAND, ids::kCmdUserName, 0);
    box = OpenInputBox(w);
    ASSERT_NE(box, nullptr);
    SetWindowTextA(GetDlgItem(box, ids::kIdInputEdit), "Carol");
    Click(box, ids::kIdInputOk);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(Registered(ui_.instance, "TFernwhitInput"));

    SendMessageA(w, WM_COMMAND, ids::kCmdAbout, 0);
    HWND about = FindWindowA("TFernwhitPicture", nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(Registered(ui_.instance, "TFernwhitPicture"));
    Click(about, ids::kIdPictureClose);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_FALSE(Registered(ui_.instance, "TFernwhitPicture"));

    // Opened again, each registers anew.
    SendMessageA(w, WM_COMMAND, ids::kCmdAbout, 0);
    about = FindWindowA("TFernwhitPicture", nullptr);
    ASSERT_NE(about, nullptr);
    SendMessageA(about, WM_CLOSE, 0, 0);
    EXPECT_FALSE(Registered(ui_.instance, "TFernwhitPicture"));
    EXPECT_TRUE(Registered(ui_.instance, kMessengerWindowClass));
}

}  // namespace
}  // namespace fernwhit::testing_ui
