// The inbox view's entries and files under Wine: formats, the current message file, the
// history files and their numbering, the outbox, quick save and the debug log.
#include "inbox/inbox_files.h"
#include "links/links.h"
#include "ui_fixture.h"
#include "window/window_ids.h"

#include <richedit.h>

namespace fernwhit::testing_ui {
namespace {

// Builds a normal entry with fixed name and text colours, so the format checks below can tell
// which part of an entry a character belongs to.
InboxEntry Message(const std::string& sender, const std::string& text) {
    InboxEntry e;
    e.sender = sender;
    e.text = text;
    e.nameColour = static_cast<int32_t>(RGB(0, 0, 200));
    e.textColour = static_cast<int32_t>(RGB(10, 20, 30));
    return e;
}

// Reads the format of the one character at `position` by selecting it and asking for the
// selection's format. This moves the view's selection as a side effect.
CHARFORMATA FormatAt(HWND view, LONG position) {
    CHARRANGE one{position, position + 1};
    SendMessageA(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    SendMessageA(view, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
}

using InboxFilesTest = UiTest;

TEST_F(InboxFilesTest, ReplacingAFileKeepsTheOldOneWholeWhenTheNewCannotTakeItsPlace) {
    const std::string path = Path("outbox.txt");
    // The explicit length keeps the NUL and 0xFF bytes inside the string. The char* constructor
    // alone would stop at the NUL, so the check would not cover binary content.
    const std::string bytes("line one\r\n\0\xff binary tail", 23);
    ASSERT_TRUE(ReplaceFileWith(path, bytes));
    EXPECT_EQ(ReadFile(path), bytes);
    ASSERT_TRUE(ReplaceFileWith(path, "second"));
    EXPECT_EQ(ReadFile(path), "second");

    // Opening with share mode 0 keeps any other handle out. The replacement below must fail, leave
    // "second" in place and leave no ".new" file behind.
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReplaceFileWith(path, "third"));
    CloseHandle(lock);
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_FALSE(FileThere(path + ".new"));
}

TEST_F(InboxFilesTest, AnEntryIsNameHeadingAndTextEachInItsOwnFormat) {
    // With HeadingTime 0 no heading line is written. The entry is name, text and a blank line, and
    // the leading spaces of the text are dropped.
    options_.settings.HeadingTime = 0;
    ASSERT_TRUE(OpenWindow());
    AddInboxEntry(ui_, Message("Ann", "  hello there"));
    EXPECT_EQ(InboxText(), "Ann\nhello there\n\n");
    // Position 0 is the "A" of the name and position 5 falls inside "hello there". This lets the
    // name's format and the text's format be checked apart.
    const CHARFORMATA name = FormatAt(ui_.window.inbox, 0);
    EXPECT_TRUE(name.dwEffects & CFE_BOLD);
    EXPECT_EQ(name.crTextColor, RGB(0, 0, 200));
    EXPECT_EQ(name.yHeight, 13 * 15);
    EXPECT_STREQ(name.szFaceName, "Arial");
    const CHARFORMATA text = FormatAt(ui_.window.inbox, 5);
    EXPECT_FALSE(text.dwEffects & CFE_BOLD);
    EXPECT_EQ(text.crTextColor, RGB(10, 20, 30));

    // With HeadingTime on, a system entry gets a "Fernwhit [...]" heading. Its addressee mark adds
    // "  (private)" after the bracket.
    options_.settings.HeadingTime = 1;
    InboxEntry system = Message("x", "Bob has joined");
    system.kind = EntryKind::System;
    system.addresseeMark = true;
    AddInboxEntry(ui_, system);
    const std::string all = InboxText();
    const std::size_t at = all.find("Fernwhit [");
    ASSERT_NE(at, std::string::npos) << all;
    EXPECT_NE(all.find("]  (private)\nBob has joined\n\n", at), std::string::npos) << all;
    // `size() - 4` lands on the "e" of "joined", inside the system text. System text takes its own
    // colour, not the entry's textColour of RGB(10, 20, 30).
    EXPECT_EQ(FormatAt(ui_.window.inbox, static_cast<LONG>(all.size()) - 4).crTextColor, RGB(0, 100, 100));
}

TEST_F(InboxFilesTest, SystemLinesGoToTheStatusBarWhenTheOptionIsOff) {
    // With the option off, a system entry goes to status bar part 3 instead of the inbox. There it
    // stays for 60 ticks.
    options_.settings.ShowSystemMessages = 0;
    ASSERT_TRUE(OpenWindow());
    InboxEntry notice = Message("", "Bob has leave");
    notice.kind = EntryKind::System;
    AddInboxEntry(ui_, notice);
    EXPECT_EQ(InboxText(), "");
    EXPECT_EQ(StatusPart(3), "Bob has leave");
    EXPECT_EQ(ui_.statusTicks, 60);
}

TEST_F(InboxFilesTest, EntriesHeldWhileTheWindowIsClosedArriveInOrderWhenItOpens) {
    options_.settings.HeadingTime = 0;
    // While the window is closed, entries queue in `pending`. The queue holds 500: of 502 added,
    // numbers 0 to 499 are shown and 500 and 501 never appear.
    for (int i = 0; i < 502; ++i) AddInboxEntry(ui_, Message("n", std::to_string(i)));
    EXPECT_EQ(ui_.pending.size(), 500u);
    ASSERT_TRUE(OpenWindow());
    const std::string all = InboxText();
    EXPECT_EQ(all.substr(0, 10), "n\n0\n\nn\n1\n\n");
    EXPECT_NE(all.find("n\n499\n\n"), std::string::npos);
    EXPECT_EQ(all.find("n\n500\n\n"), std::string::npos);
    EXPECT_EQ(ui_.pending.size(), 0u);
}

TEST_F(InboxFilesTest, TheMessageFileStreamsBackToTheSameTextAtTheNextStart) {
    options_.settings.HeadingTime = 0;
    ASSERT_TRUE(OpenWindow());
    // Braces and a backslash are the characters that have a meaning in rich text. The round trip
    // checks that they come back as plain text.
    AddInboxEntry(ui_, Message("Ann", "first {brace} \\ slash"));
    AddInboxEntry(ui_, Message("Bob", "second"));
    const std::string shown = InboxText();
    ASSERT_TRUE(WriteMessageFile(ui_));
    const std::string file = ReadFile(Path("inbox.rtf"));
    EXPECT_EQ(file.substr(0, 5), "{\\rtf");

    DestroyMessengerWindow(ui_);
    ASSERT_TRUE(OpenWindow());  // AutoSaveInbox is on: the file is shown again
    EXPECT_EQ(InboxText().substr(0, shown.size()), shown);
    EXPECT_EQ(ReadFile(Path("inbox.rtf")), file);  // reading leaves the file as it was
}

// Stands in for the agent window. It keeps the command and argument of a link command as window
// properties so the test can read them after the message loop has run.
LRESULT CALLBACK RecordLink(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == links::WM_LINKCOMMAND) {
        SetPropA(window, "command", reinterpret_cast<HANDLE>(wParam));
        SetPropA(window, "argument", reinterpret_cast<HANDLE>(lParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(InboxFilesTest, ALockedMessageFileIsReportedToTheAgentAndLeftAsItWas) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = RecordLink;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "FwAgentStub";
    RegisterClassA(&cls);
    // HWND_MESSAGE makes a message-only window, which can take the failure report without ever
    // being shown.
    HWND agent = CreateWindowA("FwAgentStub", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    ASSERT_NE(agent, nullptr);
    ui_.agentWindow = agent;
    WriteFile(Path("inbox.rtf"), "{\\rtf1 old}");
    ASSERT_TRUE(OpenWindow());
    HANDLE lock = CreateFileA(Path("inbox.rtf").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    // The lock from the line above makes the write fail. The failure report to the agent is
    // checked only after Pump, so it must have arrived through the message loop.
    EXPECT_FALSE(WriteMessageFile(ui_));
    Pump();
    CloseHandle(lock);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(agent, "command")), links::CmdMessengerFailed);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(agent, "argument")), links::MessengerInboxNotSaved);
    EXPECT_EQ(ReadFile(Path("inbox.rtf")), "{\\rtf1 old}");
    RemovePropA(agent, "command");
    RemovePropA(agent, "argument");
    DestroyWindow(agent);
}

// A message file of exactly `size` bytes: lines of text in a rich-text frame.
std::string BigRtf(std::size_t size) {
    // Adds whole lines until fewer than 64 bytes remain, then pads with 'x' and closes with "}".
    // The result is exactly `size` bytes; for 250001 the file ends one byte over the limit.
    std::string rtf = "{\\rtf1\\ansi ";
    while (rtf.size() + 64 < size) rtf += "a line of an old conversation, kept in the file\\par\r\n";
    rtf += std::string(size - rtf.size() - 1, 'x');
    return rtf + "}";
}

// history1 is taken, so the oversized current file must move to history2, the first free number.
TEST_F(InboxFilesTest, AnOversizedMessageFileMovesToTheFirstFreeHistoryNumber) {
    WriteFile(Path("history1.rtf"), "{\\rtf1 one}");
    const std::string big = BigRtf(250001);
    WriteFile(Path("inbox.rtf"), big);
    ASSERT_TRUE(OpenWindow());
    EXPECT_FALSE(FileThere(Path("inbox.rtf")));
    EXPECT_EQ(ReadFile(Path("history2.rtf")), big);
    EXPECT_EQ(InboxText(), std::string(inbox_literal::kRolledOverNote) + "\n\n\n");
    EXPECT_TRUE(FormatAt(ui_.window.inbox, 0).dwEffects & CFE_BOLD);
    // The two history files add two menu items to the three items the menu has besides them.
    EXPECT_EQ(GetMenuItemCount(ui_.window.historyMenu), 3 + 2);

    // Exactly at the limit the file stays current.
    DestroyMessengerWindow(ui_);
    // A file of exactly 250000 bytes is not over the limit. It stays as inbox.rtf and no history3
    // is made.
    WriteFile(Path("inbox.rtf"), BigRtf(250000));
    ASSERT_TRUE(OpenWindow());
    EXPECT_TRUE(FileThere(Path("inbox.rtf")));
    EXPECT_FALSE(FileThere(Path("history3.rtf")));
}

TEST_F(InboxFilesTest, AFullInboxRollsOverBeforeAnEntryWouldBeCut) {
    options_.settings.HeadingTime = 0;
    ASSERT_TRUE(OpenWindow());
    // Repeats a 54-character line until the text reaches at least `size` bytes, so the text always
    // ends on a whole line.
    auto lines = [](std::size_t size) {
        std::string text;
        while (text.size() < size) text += "an earlier line of the conversation in the inbox view\n";
        return text;
    };
    // About 245000 characters fills the view to just under the limit. The asserts below bound it
    // between 244000 and 250000.
    AddInboxEntry(ui_, Message("A", lines(245000)));
    const HWND full = ui_.window.inbox;
    const int length = GetWindowTextLengthA(full);
    ASSERT_GT(length, 244000);
    ASSERT_LE(length, 250000);
    RECT before{};
    GetWindowRect(full, &before);
    // The view's place in the z-order, its rectangle and the focus are recorded so they can be
    // compared after the roll-over.
    const HWND above = GetWindow(full, GW_HWNDPREV);
    SetFocus(full);
    // About 7000 more characters would take the view past its limit. Adding this entry must move
    // the old content to history1 first and start the view with the note, instead of cutting the
    // entry.
    const std::string next = "the entry that does not fit\n" + lines(7000);
    AddInboxEntry(ui_, Message("B", next));
    ASSERT_TRUE(FileThere(Path("history1.rtf")));
    EXPECT_NE(ReadFile(Path("history1.rtf")).find("an earlier line of the conversation"), std::string::npos);
    EXPECT_EQ(InboxText(), std::string(inbox_literal::kRolledOverNote) + "\n\n\nB\n" + next + "\n\n");

    // The view that goes on is the one the user had: same place, kind, limit and focus,
    // and the entry after the note keeps its formats.
    const HWND view = ui_.window.inbox;
    RECT after{};
    GetWindowRect(view, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(IsWindowVisible(view));
    EXPECT_EQ(GetWindow(view, GW_HWNDPREV), above);
    EXPECT_TRUE(GetWindowLongA(view, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(SendMessageA(view, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(kInboxLimit));
    EXPECT_EQ(GetFocus(), view);
    // Reads the control's own text so the offsets found here are the ones FormatAt selects by.
    std::string raw(static_cast<std::size_t>(GetWindowTextLengthA(view)) + 1, '\0');
    raw.resize(static_cast<std::size_t>(GetWindowTextA(view, raw.data(), static_cast<int>(raw.size()))));
    const std::size_t body = raw.find("the entry that does not fit");
    ASSERT_NE(body, std::string::npos);
    // The last 'B' before the body is the sender's name line of the new entry.
    const std::size_t sender = raw.rfind('B', body);
    ASSERT_NE(sender, std::string::npos);
    EXPECT_TRUE(FormatAt(view, 0).dwEffects & CFE_BOLD);
    const CHARFORMATA name = FormatAt(view, static_cast<LONG>(sender));
    EXPECT_TRUE(name.dwEffects & CFE_BOLD);
    EXPECT_EQ(name.crTextColor, RGB(0, 0, 200));
    const CHARFORMATA text = FormatAt(view, static_cast<LONG>(body));
    EXPECT_FALSE(text.dwEffects & CFE_BOLD);
    EXPECT_EQ(text.crTextColor, RGB(10, 20, 30));
}

// An entry that comes while a history file is shown goes to the current file's view, and
// whether that view is full is judged on it, not on the history file shown.
TEST_F(InboxFilesTest, AnEntryWhileAHistoryFileIsShownRollsOverTheCurrentView) {
    options_.settings.HeadingTime = 0;
    ASSERT_TRUE(OpenWindow());
    std::string lines;
    while (lines.size() < 245000) lines += "an earlier line of the conversation in the inbox view\n";
    AddInboxEntry(ui_, Message("A", lines));
    // A history file is written and shown after the view is nearly full. The next entry must be
    // judged against the current view's length, not the short history text on screen.
    WriteFile(Path("history1.rtf"), "{\\rtf1\\ansi older messages}");
    FillHistoryMenu(ui_);
    // kCmdHistoryFirst is the first listed history file, here history1.
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdHistoryFirst, 0);
    ASSERT_EQ(InboxText(), "older messages");

    std::string next = "the entry that does not fit\n";
    while (next.size() < 7000) next += "a later line of the conversation\n";
    AddInboxEntry(ui_, Message("B", next));
    // The entry brings the view back to the current file, so no history command stays marked as
    // shown.
    EXPECT_EQ(ui_.window.shownHistoryCommand, 0);
    EXPECT_EQ(InboxText(), std::string(inbox_literal::kRolledOverNote) + "\n\n\nB\n" + next + "\n\n");
    ASSERT_TRUE(FileThere(Path("history2.rtf")));
    EXPECT_NE(ReadFile(Path("history2.rtf")).find("an earlier line of the conversation"), std::string::npos);
    // The roll-over takes history2, the first free number, and history1 is left untouched.
    EXPECT_EQ(ReadFile(Path("history1.rtf")), "{\\rtf1\\ansi older messages}");
}

TEST_F(InboxFilesTest, HistoryFilesAreShownAndTheViewReturnsToTheCurrentFile) {
    options_.settings.HeadingTime = 0;
    ASSERT_TRUE(OpenWindow());
    AddInboxEntry(ui_, Message("Ann", "current"));
    const std::string current = InboxText();
    // A history file written by the view itself, as the roll-over writes it.
    ASSERT_TRUE(WriteMessageFile(ui_));
    // Copies the view's own saved file into history1, so one listed history file has the same form
    // a roll-over writes.
    ASSERT_TRUE(ReplaceFileWith(Path("history1.rtf"), ReadFile(Path("inbox.rtf"))));
    WriteFile(Path("history2.rtf"), "{\\rtf1\\ansi older messages}");
    FillHistoryMenu(ui_);
    // Five items: two history files and the three items the menu always holds.
    ASSERT_EQ(GetMenuItemCount(ui_.window.historyMenu), 5);

    // The second history command shows history2. The "return to current file" item becomes enabled
    // while a history file is shown.
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdHistoryFirst + 1, 0);
    EXPECT_EQ(InboxText(), "older messages");
    EXPECT_EQ(ui_.window.shownHistoryCommand, ids::kCmdHistoryFirst + 1);
    EXPECT_FALSE(GetMenuState(ui_.window.historyMenu, ids::kCmdReturnCurrentFile, MF_BYCOMMAND) & MF_GRAYED);

    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdReturnCurrentFile, 0);
    EXPECT_EQ(ui_.window.shownHistoryCommand, 0);
    EXPECT_EQ(InboxText().substr(0, current.size()), current);
    EXPECT_TRUE(GetMenuState(ui_.window.historyMenu, ids::kCmdReturnCurrentFile, MF_BYCOMMAND) & MF_GRAYED);

    // A listed file that is gone by now.
    DeleteFileA(Path("history2.rtf").c_str());
    // The menu still lists history2 after it is deleted. Choosing it puts a not-found message
    // naming the file into the view instead of failing.
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdHistoryFirst + 1, 0);
    EXPECT_NE(InboxText().find("The specified file is not found history2.rtf"), std::string::npos) << InboxText();
}

TEST_F(InboxFilesTest, NinetyNineHistoryFilesAreListedAndTheNoticeComesOnceEver) {
    // One hundred files are written but only 99 are listed. Going past that shows a notice once
    // and sets HistoryWarningShown.
    for (int n = 1; n <= 100; ++n) WriteFile(Path(HistoryFileName(n)), "{\\rtf1 h}");
    ASSERT_TRUE(OpenWindow());
    EXPECT_EQ(GetMenuItemCount(ui_.window.historyMenu), 99 + 3);
    EXPECT_EQ(options_.settings.HistoryWarningShown, 1);
    EXPECT_NE(InboxText().find("Too plenty of files of a history."), std::string::npos);
    // After clearing the view, refilling the menu must not repeat the notice, because
    // HistoryWarningShown is already set.
    SetWindowTextA(ui_.window.inbox, "");
    FillHistoryMenu(ui_);
    EXPECT_EQ(InboxText(), "");
    EXPECT_EQ(GetMenuItemCount(ui_.window.historyMenu), 99 + 3);
}

TEST_F(InboxFilesTest, OutboxQuickSaveSavedInboxAndDebugLogFiles) {
    options_.settings.AutoSaveOutbox = 1;
    const std::string outbox = "saved line one\r\nline two";
    WriteFile(Path("outbox.txt"), outbox);
    ASSERT_TRUE(OpenWindow());
    EXPECT_EQ(ControlText(ui_.window.outbox), outbox);

    // Quick save writes the outbox text to kQuickSaveFile unchanged, then shows "Saved" in status
    // part 3.
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdQuickSave, 0);
    EXPECT_EQ(ReadFile(Path(inbox_literal::kQuickSaveFile)), outbox);
    EXPECT_EQ(StatusPart(3), "Saved");

    // "inbox.rtf" missing and "inbox.txt" there: the text file is opened.
    DeleteFileA(Path("inbox.rtf").c_str());
    WriteFile(Path("inbox.txt"), "plain");
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdOpenInboxFile, 0);
    // `executed_` records each path the command opens, so the first open must pick inbox.txt. Once
    // inbox.rtf exists again it is chosen instead.
    ASSERT_EQ(executed_.size(), 1u);
    EXPECT_EQ(executed_[0], Path("inbox.txt"));
    WriteFile(Path("inbox.rtf"), "{\\rtf1 x}");
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdOpenInboxFile, 0);
    EXPECT_EQ(executed_.back(), Path("inbox.rtf"));

    // The earlier run's content must not survive. The first write of a run replaces the file, and
    // later writes of the same run append to it.
    WriteFile(Path("log.txt"), "a log of an earlier run\n\r");
    WriteDebugLog(ui_, "Begin usersmenu");  // replaces the earlier run's log
    WriteDebugLog(ui_, "Done usersmenu");   // appended
    CloseDebugLog(ui_);
    const std::string log = ReadFile(Path("log.txt"));
    EXPECT_EQ(log, ui_.log.text());
    EXPECT_NE(log.find("] Begin usersmenu\n\r["), std::string::npos);
    // "Done usersmenu\n\r" is 14 + 2 = 16 bytes, so the log ends with the last entry and its
    // "\n\r" ending.
    EXPECT_EQ(log.substr(log.size() - 16), "Done usersmenu\n\r");
    EXPECT_EQ(log.find("earlier run"), std::string::npos);
}

// An outbox file longer than the outbox holds, saved between sessions or loaded by the
// user, gives its first 300,000 characters and a note in the inbox; a 600 MB one too.
TEST_F(InboxFilesTest, AnOutboxFileLongerThanTheOutboxLoadsItsFirstPartAndSaysSo) {
    std::string text;
    // Whole numbered lines are written until the text reaches 300001 characters, then it is cut to
    // exactly that. This is one over the outbox's 300000.
    for (int line = 0; text.size() < 300001; ++line) text += "outbox line " + std::to_string(line) + "\r\n";
    text.resize(300001);
    WriteFile(Path("outbox.txt"), text);
    // Sparse: the first bytes are text, the rest of the 600 MB holds nothing.
    const std::string huge = Path("huge.txt");
    WriteFile(huge, text);
    {
        HANDLE file = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end{};
        // 600 << 20 is 629145600 bytes. Moving the file pointer there and setting the end grows
        // the file without writing the bytes in between.
        end.QuadPart = 600LL << 20;
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
    }
    // The dialog hook stands in for the file dialog and always picks the huge file.
    ui_.hooks.fileDialog = [huge](HWND, const std::string&, bool, std::string& path) {
        path = huge;
        return true;
    };
    options_.settings.AutoSaveOutbox = 1;
    ASSERT_TRUE(OpenWindow());
    const std::string first = text.substr(0, 300000);
    // The strings are compared with EXPECT_TRUE so a failure prints only the length, not 300000
    // characters.
    EXPECT_TRUE(ControlText(ui_.window.outbox) == first) << ControlText(ui_.window.outbox).size();
    const std::string note = std::string(inbox_literal::kOutboxCutNote) + " " + Path("outbox.txt");
    EXPECT_NE(InboxText().find(note), std::string::npos) << InboxText();

    SetWindowTextA(ui_.window.outbox, "");
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdLoadFile, 0);
    // After loading the 600 MB file the window must still exist, and the outbox must hold the same
    // first 300000 characters.
    EXPECT_TRUE(IsWindow(ui_.window.window));
    EXPECT_TRUE(ControlText(ui_.window.outbox) == first) << ControlText(ui_.window.outbox).size();
    EXPECT_NE(InboxText().find(std::string(inbox_literal::kOutboxCutNote) + " " + huge), std::string::npos);
}

// "Load file into outbox" with one unbroken line as long as the outbox holds: loaded
// whole within a second or two; the next file, of short lines, is wrapped again.
TEST_F(InboxFilesTest, OneUnbrokenLineAsLongAsTheOutboxLoadsWithinSeconds) {
    // One 300000-character line with no breaks, as long as the outbox holds.
    const std::string line(300000, 'x');
    const std::string path = Path("one line.txt");
    WriteFile(path, line);
    std::string chosen = path;
    ui_.hooks.fileDialog = [&chosen](HWND, const std::string&, bool, std::string& out) {
        out = chosen;
        return true;
    };
    ASSERT_TRUE(OpenWindow());
    // The load and the repaint together must finish within 2500 milliseconds.
    const DWORD start = GetTickCount();
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdLoadFile, 0);
    UpdateWindow(ui_.window.window);
    EXPECT_LT(GetTickCount() - start, 2500u);
    EXPECT_TRUE(ControlText(ui_.window.outbox) == line) << ControlText(ui_.window.outbox).size();
    // The outbox handle must still be the control with the outbox's dialog ID after the load.
    EXPECT_EQ(GetDlgItem(ui_.window.window, ids::kIdOutbox), ui_.window.outbox);

    chosen = Path("lines.txt");
    WriteFile(chosen, "short\r\nlines");
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdLoadFile, 0);
    EXPECT_EQ(ControlText(ui_.window.outbox), "short\r\nlines");
    // After a file of short lines, ES_AUTOHSCROLL is clear again.
    EXPECT_EQ(GetWindowLongA(ui_.window.outbox, GWL_STYLE) & ES_AUTOHSCROLL, 0);
}

}  // namespace
}  // namespace fernwhit::testing_ui
