/*
 * Drives the program's forms inside the test process through CoreTest and checks what reaches the
 * agent window and the user. Commands that concern the agent end as link commands with argument
 * 255 on the FakeAgent's window. With no agent window, a refresh starts the agent program through
 * the fixture's recorded execute call. Page codes from the dialogs disable or enable the main
 * window. Other tests read the messenger's shared user block, open the about box and follow the
 * status bar hints. Each test relies on the fields CoreTest fills in place of real program starts,
 * message boxes and folder choices.
 */
#include "core_fixture.h"

#include "about_box.h"
#include "forms.h"
#include "link_hub.h"
#include "links/links.h"
#include "main_commands.h"
#include "main_window.h"
#include "records/registry_names.h"
#include "resource.h"
#include "status_bar.h"
#include "task_list_view.h"
#include "testing/registry_text.h"

#include <commctrl.h>
#include "task_table.h"

#include <cstring>

namespace pelltest {
namespace {

using Commands = std::vector<std::pair<int, int>>;

std::string OptionsText(const char* name) {
    return testing_support::RegistryText(HKEY_CURRENT_USER, "Software\\Corvel Corporation\\Bellomiron\\Options", name,
                                         "<none>");
}

// With no task selected, Execute sends nothing. Once "Run me" is selected, the task's name is
// stored under the execute-task value and the agent is told to run it. Refresh, Cleaner and Send
// Message send one command each, and Task Details sends none. A link command sent to the main
// window is passed on to the agent, and the 7 it carries arrives as 255.
TEST_F(CoreTest, MenuCommandsReachTheAgent) {
    FakeAgent agent;
    WriteTask(personal_, "Run me");
    // The tasks are loaded and printed first so the list has a row that SelectTask can find by its
    // name.
    pell::LoadAllTask();
    pell::PrintAll();

    pell::OnMainCommand(IDM_EXECUTE_TASK);
    EXPECT_TRUE(agent.Commands().empty()) << "nothing selected, nothing run";
    SelectTask("Run me");
    pell::OnMainCommand(IDM_EXECUTE_TASK);
    EXPECT_EQ(OptionsText(rec::reg::kExecuteTaskValue), "Run me");
    pell::OnMainCommand(IDM_REFRESH);
    pell::OnMainCommand(IDM_CLEANER);
    pell::OnMainCommand(IDM_SEND_MESSAGE);
    pell::OnMainCommand(IDM_TASK_DETAILS);  // no action
    SendMessageA(pell::MainWindow(), links::WM_LINKCOMMAND, links::CmdRunCleaner, 7);
    EXPECT_EQ(agent.Commands(), (Commands{{links::CmdRunTaskNow, 255},
                                          {links::CmdReloadTasks, 255},
                                          {links::CmdRunCleaner, 255},
                                          {links::CmdShowMessenger, 255},
                                          {links::CmdRunCleaner, 255}}));
}

// No FakeAgent exists here, so a refresh starts the agent program from root_ instead of sending to
// it. The default executeResult_ of 42 counts as a start and raises no box. A result of 2 gives
// exactly one information box naming the agent file and its folder.
TEST_F(CoreTest, WithoutAnAgentItIsStartedAndAFailedStartIsTold) {
    pell::RefreshTasks();
    EXPECT_EQ(executed_, std::vector<std::string>{root_ + "QVAGENT32.exe"});
    EXPECT_TRUE(boxes_.empty());

    executeResult_ = 2;  // file not found
    pell::AgentReloadIni(links::CmdReloadTasks, links::LinkTag);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find("QVAGENT32.exe (version 2.0)"), std::string::npos);
    EXPECT_NE(boxes_[0].text.find("(" + root_ + ")."), std::string::npos);
    EXPECT_EQ(boxes_[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

// An empty folder answer counts as cancelled and sends nothing. An accepted folder is passed to
// the options area and saved, stored with a trailing backslash, and the list is read again from
// it. Only the task written there is listed. The agent gets options-changed and then reload, in
// that order.
TEST_F(CoreTest, ChangingTheTaskFolderRereadsTheListAndTellsTheAgent) {
    FakeAgent agent;
    const std::string moved = root_ + "Moved";
    CreateDirectoryA(moved.c_str(), nullptr);
    WriteTask(moved + "\\", "Elsewhere");
    nextFolder_ = "";
    pell::ChangeTaskLocation();
    EXPECT_TRUE(agent.Commands().empty()) << "a cancelled choice changes nothing";

    std::string boxFolder;
    bool saved = false;
    // The options area's hooks are replaced so the test sees the folder and the save that the
    // program hands to them.
    pell::TheApp().optionsArea.setTaskFolder = [&](const std::string& folder) { boxFolder = folder; };
    pell::TheApp().optionsArea.save = [&] { saved = true; };
    nextFolder_ = moved;
    pell::ChangeTaskLocation();
    EXPECT_EQ(boxFolder, moved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(pell::TheApp().options.personalFolder, moved + "\\");
    ASSERT_EQ(ListCount(), 1);
    EXPECT_EQ(ListText(0, 0), "1. Elsewhere");
    EXPECT_EQ(agent.Commands(), (Commands{{links::CmdOptionsChanged, 255}, {links::CmdReloadTasks, 255}}));
}

// Opened disables the main window, and each of Closed, EnableMain and ActivateMain enables it
// again. A handler registered for a code is called when that code arrives. OptionsApplied calls
// the options area's apply hook and sends the agent the same two commands as a folder change.
TEST_F(CoreTest, PageRequestsOfTheDialogs) {
    FakeAgent agent;
    HWND main = pell::MainWindow();
    auto page = [&](int code) { SendMessageA(main, links::WM_LINKCOMMAND, links::CmdPageRequest, code); };
    page(links::PageOpened);
    EXPECT_FALSE(IsWindowEnabled(main));
    page(links::PageClosed);
    EXPECT_TRUE(IsWindowEnabled(main));
    page(links::PageOpened);
    page(links::PageEnableMain);
    EXPECT_TRUE(IsWindowEnabled(main));
    page(links::PageOpened);
    page(links::PageActivateMain);
    EXPECT_TRUE(IsWindowEnabled(main));

    // Each of these codes leaves the window enabled and sends nothing to the agent.
    for (int code : {6, 7, 8, 9, 10, 17, 18, 20, 21, 25, 99}) page(code);
    EXPECT_TRUE(agent.Commands().empty());
    EXPECT_TRUE(IsWindowEnabled(main));

    int browsed = 0;
    pell::RegisterPageHandler(links::PageBrowseSound, [&] { ++browsed; });
    page(links::PageBrowseSound);
    EXPECT_EQ(browsed, 1);

    int applied = 0;
    pell::TheApp().optionsArea.apply = [&] { ++applied; };
    page(links::PageOptionsApplied);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(agent.Commands(), (Commands{{links::CmdOptionsChanged, 255}, {links::CmdReloadTasks, 255}}));
}

// No shared block gives no value at all. With the block mapped, the count field decides what is
// read: count 0 gives an empty list, and count 3 gives "All" followed by ann and bob. The control
// byte between them is dropped.
TEST_F(CoreTest, UsersOnlineFromTheMessengersBlock) {
    EXPECT_FALSE(pell::UsersOnline().has_value()) << "no block: the list keeps its entries";
    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(links::UsersOnlineBlock),
                                      links::kUsersOnlineBlockName);
    ASSERT_NE(block, nullptr);
    auto* users = static_cast<links::UsersOnlineBlock*>(MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, 0));
    // The 14 bytes are five for "ann", CR and the control byte, eight for "bob\rcarl", and the
    // closing zero.
    std::memcpy(users->names, "ann\r\x01" "bob\rcarl", 14);  // control characters are skipped; "carl" has no CR
    users->count = 0;
    EXPECT_EQ(*pell::UsersOnline(), std::vector<std::string>{});
    users->count = 3;
    EXPECT_EQ(*pell::UsersOnline(), (std::vector<std::string>{"All", "ann", "bob"}));
    UnmapViewOfFile(users);
    CloseHandle(block);
}

// IDM_ABOUT shows the about form and disables the main window until the box closes. Its two link
// statics open through the recorded shell call: the web link with the "open" verb and the mail
// link as a mailto address. Help runs the help file from root_.
TEST_F(CoreTest, AboutBoxOpensItsLinksThroughTheShellAndEnablesTheMainWindowWhenClosed) {
    pell::OnMainCommand(IDM_ABOUT);
    HWND box = pell::Form(pell::FormId::About);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_FALSE(IsWindowEnabled(pell::MainWindow()));
    EXPECT_EQ(pell::WindowText(GetDlgItem(box, IDC_ABOUT_VERSION)), "Version 1.60.021 BETA (Jan 2005)");
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_WEB, STN_CLICKED), 0);
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_MAIL, STN_CLICKED), 0);
    ASSERT_EQ(shellOpens_.size(), 2u);
    EXPECT_EQ(shellOpens_[0], (std::pair<std::string, std::string>{"open", pell::kAboutWebAddress}));
    EXPECT_EQ(shellOpens_[1].second.rfind("mailto:", 0), 0u);
    // The box shows the program's own picture, not a system one.
    const HICON picture = reinterpret_cast<HICON>(SendDlgItemMessageA(box, IDC_ABOUT_PICTURE, STM_GETICON, 0, 0));
    EXPECT_NE(picture, nullptr);
    EXPECT_NE(picture, LoadIcon(nullptr, IDI_APPLICATION));
    SendMessageA(box, WM_COMMAND, IDCANCEL, 0);  // Esc
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_TRUE(IsWindowEnabled(pell::MainWindow()));

    pell::OnMainCommand(IDM_HELP);
    EXPECT_EQ(executed_, std::vector<std::string>{root_ + "pellucor.chm"});
}

// "Show the helps": a menu item or tool-bar button under the mouse or the keyboard
// tells in the status bar what it does; the hint goes when the menu closes.
TEST_F(CoreTest, MenuItemsAndToolButtonsShowTheirHints) {
    // WM_MENUSELECT with MF_HILITE puts the item's hint in status pane 0. Flags of 0xFFFF with a
    // null menu handle is how Windows reports a menu closing, and that clears the pane.
    HWND main = pell::MainWindow();
    pell::TheApp().options.showHints = true;
    SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(IDM_NEW_TASK, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(main)));
    EXPECT_EQ(pell::StatusText(0), "Create a new task");
    SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(pell::StatusText(0), "");
    NMTBHOTITEM hot = {};
    // The main window acts on the notice by its code alone, so the sender is left null.
    hot.hdr.hwndFrom = nullptr;
    hot.hdr.code = TBN_HOTITEMCHANGE;
    hot.idNew = IDM_EXECUTE_TASK;
    SendMessageA(main, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(pell::StatusText(0), "Run the selected task now");
    // HICF_LEAVING means the mouse left the tool bar, and the hint is cleared.
    hot.dwFlags = HICF_LEAVING;
    SendMessageA(main, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    EXPECT_EQ(pell::StatusText(0), "");

    // With showHints off, nothing is shown. The option is set back on at the end of the test.
    pell::TheApp().options.showHints = false;
    SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(IDM_DELETE_TASK, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(main)));
    EXPECT_EQ(pell::StatusText(0), "");
    pell::TheApp().options.showHints = true;
}

}  // namespace
}  // namespace pelltest
