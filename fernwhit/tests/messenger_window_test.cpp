// The messenger window under Wine: layout, menus and their check marks, keys, sending,
// modes, phrases and closing.
#include "control/control.hpp"
#include "inbox/inbox_files.h"
#include "links/links.h"
#include "messenger/settings_record.h"
#include "ui_fixture.h"
#include "window/messenger_language.h"
#include "window/user_images.h"
#include "window/window_ids.h"
#include "window/window_rules.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace fernwhit::testing_ui {
namespace {

using MessengerWindowTest = UiTest;

// Converts the child's screen rectangle into the parent's client coordinates: the RECT is passed
// to MapWindowPoints as its two corner POINTs, and a null source window means screen coordinates.
// The result is left, top, width and height, so corners (134,0) and (600,457) give {134, 0, 466,
// 457}.
ControlRect RectIn(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return ControlRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

TEST_F(MessengerWindowTest, ControlsSitWhereTheLayoutPutsThemWithAndWithoutTheTree) {
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;
    RECT client{};
    GetClientRect(w, &client);
    // The layout is computed for the window's real client size with the tree shown, so each
    // control's mapped rectangle must match that layout exactly.
    const WindowLayout with = LayoutFor(client.right, client.bottom, true);
    EXPECT_EQ(RectIn(w, ui_.window.usersTree), with.usersTree);
    EXPECT_EQ(RectIn(w, ui_.window.inbox), with.inbox);
    EXPECT_EQ(RectIn(w, ui_.window.outbox), with.outbox);
    EXPECT_EQ(RectIn(w, ui_.window.sendButton), with.sendButton);
    EXPECT_EQ(RectIn(w, ui_.window.modeButtons[2]), with.modeButtons[2]);
    EXPECT_TRUE(IsWindowVisible(ui_.window.usersTree));

    // The command flips the tree's visibility. The inbox then takes the freed space, the menu item
    // loses its check, and the stored settings byte at offset 36 drops to 0.
    SendMessageA(w, WM_COMMAND, ids::kCmdShowUsersTree, 0);
    // Without the tree the inbox starts at x 1 and is client.right - 2 wide. With the tree (two
    // lines down) it starts at 134 and is client.right - 135 wide, so its right edge stays at
    // client.right - 1 in both cases. For a client width of 600 that gives widths of 598 and 465.
    EXPECT_EQ(RectIn(w, ui_.window.inbox), (ControlRect{1, 0, client.right - 2, client.bottom - 143}));
    EXPECT_FALSE(IsWindowVisible(ui_.window.usersTree));
    EXPECT_FALSE(Checked(ids::kCmdShowUsersTree));
    EXPECT_EQ(StoredSettings().at(36), 0);
    SendMessageA(w, WM_COMMAND, ids::kCmdShowUsersTree, 0);
    EXPECT_EQ(RectIn(w, ui_.window.inbox), (ControlRect{134, 0, client.right - 135, client.bottom - 143}));

    // The status texts' part has room of its own.
    int edges[4] = {};
    // SB_GETPARTS returns the number of parts and fills each part's right edge. Edges of 90 and
    // 150 give the first part 90 pixels and the second 60.
    ASSERT_EQ(SendMessageA(ui_.window.statusBar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
    EXPECT_EQ(edges[0], 90);
    EXPECT_EQ(edges[1], 150);
    RECT part{};
    SendMessageA(ui_.window.statusBar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part));
    EXPECT_GT(part.right - part.left, 200);

    // The controls the user points at have their tips (the inbox view aside).
    const MessengerWindowState& s = ui_.window;
    // Each of these controls must be registered as a tool on the main window under its own handle
    // as uId. An empty tip or a failed lookup reports the control's id.
    for (HWND control : {s.usersTree, s.addressBox, s.outbox, s.sendButton, s.clearButton, s.modeButtons[0],
                         s.modeButtons[1], s.modeButtons[2], s.modeButtons[3]}) {
        char tip[80] = {};
        TOOLINFOA tool{};
        // The version-1 size asks only for the fields that every tooltip control version accepts;
        // lpszText points at a local buffer that receives the tip.
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = w;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = tip;
        EXPECT_TRUE(SendMessageA(s.tooltips, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)))
            << GetDlgCtrlID(control);
        EXPECT_NE(tip[0], 0) << GetDlgCtrlID(control);
    }

    MINMAXINFO info{};
    // The message is sent straight to the window procedure, which must fill in the smallest size
    // the user can drag the window to.
    SendMessageA(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 350);
    EXPECT_EQ(info.ptMinTrackSize.y, 250);
}

// Looks up an item by position or by command, depending on "by". At most 255 characters are copied
// so the terminator fits, and the zeroed buffer yields an empty string when no item matches.
std::string MenuCaption(HMENU menu, UINT item, UINT by) {
    char text[256] = {};
    GetMenuStringA(menu, item, text, 255, by);
    return text;
}

TEST_F(MessengerWindowTest, MenuBarCaptionsAndChecksFollowTheOptionsAndEveryToggleIsSaved) {
    ASSERT_TRUE(OpenWindow());
    HMENU bar = GetMenu(ui_.window.window);
    // All seven top-level menus are checked in order, by position.
    ASSERT_EQ(GetMenuItemCount(bar), 7);
    const char* captions[] = {"Main", "Edit", "View", "Options", "Mode", "Phrase", "Help"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(MenuCaption(bar, i, MF_BYPOSITION), captions[i]);
    EXPECT_EQ(MenuCaption(bar, ids::kCmdExit, MF_BYCOMMAND), "Close and Disconnect");

    // First-run options: these on, those off.
    for (int on : {ids::kCmdSaveInbox, ids::kCmdClearAfterSend, ids::kCmdHeadingTime, ids::kCmdNormal,
                   ids::kCmdFontNormal, ids::kCmdAccept, ids::kCmdShowUsersTree}) {
        EXPECT_TRUE(Checked(on)) << on;
    }
    for (int off : {ids::kCmdSaveOutbox, ids::kCmdHeadingDate, ids::kCmdOnTop, ids::kCmdBusy, ids::kCmdFontBig}) {
        EXPECT_FALSE(Checked(off)) << off;
    }

    // Pairs each toggling command with the byte offset where its state lands in the stored
    // settings record.
    struct Toggle {
        int command;
        std::size_t offset;
    } toggles[] = {{ids::kCmdSaveInbox, 3}, {ids::kCmdHeadingDate, 10}, {ids::kCmdConfirmPhrases, 34},
                   {ids::kCmdShowTreeIcons, 37}, {ids::kCmdKeepWhenBusy, 22}};
    // The check state is read first, so each step expects the opposite whatever the first-run
    // value was, and the stored byte must be 1 exactly when the item was off before.
    for (const Toggle& t : toggles) {
        const bool before = Checked(t.command);
        SendMessageA(ui_.window.window, WM_COMMAND, t.command, 0);
        EXPECT_NE(Checked(t.command), before) << t.command;
        const auto stored = StoredSettings();
        // The stored record keeps its fixed size of 1692 bytes after every save.
        ASSERT_EQ(stored.size(), 1692u);
        EXPECT_EQ(stored[t.offset], before ? 0 : 1) << t.command;
    }

    // On top and Normal act as a pair: choosing one clears the other's check, and the byte at
    // offset 20 follows the choice.
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdOnTop, 0);
    EXPECT_TRUE(Checked(ids::kCmdOnTop));
    EXPECT_FALSE(Checked(ids::kCmdNormal));
    EXPECT_EQ(StoredSettings().at(20), 1);
    // (This Wine keeps no topmost mark in the window's style, so the placement itself
    // is not checked here.)
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdNormal, 0);
    EXPECT_EQ(StoredSettings().at(20), 0);

    // Picking the third tree-info item stores mode 3 (one more than its distance from the first
    // item) and makes it the default item of the tree-info menu. Passing FALSE to
    // GetMenuDefaultItem returns a command id rather than a position.
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdTreeInfoFirst + 2, 0);
    EXPECT_EQ(options_.settings.TreeInfoMode, 3);
    EXPECT_EQ(GetMenuDefaultItem(ui_.window.treeInfoMenu, FALSE, 0), static_cast<UINT>(ids::kCmdTreeInfoFirst + 2));
}

TEST_F(MessengerWindowTest, BigFontIsStoredAsTwelveAndTheOutboxGetsHeightSixteen) {
    ASSERT_TRUE(OpenWindow());
    // The big font is held as height -16 in memory but stored as 12 at offset 72. memcpy reads the
    // four bytes without assuming the record is aligned.
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdFontBig, 0);
    EXPECT_EQ(options_.settings.FontSize, -16);
    const auto stored = StoredSettings();
    int32_t storedSize = 0;
    memcpy(&storedSize, stored.data() + 72, 4);
    EXPECT_EQ(storedSize, 12);
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(ui_.window.outbox, WM_GETFONT, 0, 0)), sizeof font, &font);
    // A negative lfHeight is a character height, which the outbox's font must match. The status
    // bar says the change applies from the next message.
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_TRUE(Checked(ids::kCmdFontBig));
    EXPECT_FALSE(Checked(ids::kCmdFontNormal));
    EXPECT_EQ(StatusPart(3), "Changes will be from the following message");
}

// At the default width of 400 pixels the longest waiting text fits its part whole; the
// window's class is not left registered when the window goes at exit.
TEST_F(MessengerWindowTest, TheWaitingTextFitsAtTheDefaultWidthAndTheClassGoesAtExit) {
    options_.place = WindowPlace{20, 20, 400, 300};
    ASSERT_TRUE(OpenWindow());
    const std::string waiting = ui_.Text(28);
    ASSERT_EQ(waiting, "Message is sent. Waiting for the answer...");
    SetStatusText(ui_, waiting, 10);
    HWND bar = ui_.window.statusBar;
    RECT part{};
    SendMessageA(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part));
    HDC dc = GetDC(bar);
    // The text is measured with the status bar's own font selected into the DC. The old font is
    // selected back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(bar, WM_GETFONT, 0, 0)));
    SIZE text{};
    GetTextExtentPoint32A(dc, waiting.c_str(), static_cast<int>(waiting.size()), &text);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    RECT bar_{};
    GetClientRect(bar, &bar_);
    // Six pixels are taken off the part's width for its borders and margins before comparing it
    // with the text's width. The part must also end inside the bar's client area, so the text is
    // not cut off at the bar's edge.
    EXPECT_GE(part.right - part.left - 6, text.cx);  // the part's borders and inner margins
    EXPECT_LE(part.right, bar_.right);
    int edges[4] = {};
    SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges));
    EXPECT_GE(edges[0], 60);  // the state keeps room too
    EXPECT_GE(edges[1] - edges[0], 40);  // and the clock

    // Once the window is destroyed, GetClassInfoExA must fail because the class was unregistered.
    DestroyMessengerWindow(ui_);
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    EXPECT_FALSE(GetClassInfoExA(ui_.instance, kMessengerWindowClass, &cls));
}

// Another language comes from its file in the install folder; what the file lacks is
// shown in English, never as an empty menu or status text. A file too small to hold
// texts, or none, leaves English.
TEST_F(MessengerWindowTest, ALanguageFileIsLoadedWithEnglishForWhatItLacks) {
    // The German file defines 1552, leaves 1553 empty and is padded with semicolons; the tiny file
    // holds the same key but only a few bytes.
    const std::string german = "[MESSENGER]\r\n1552=Haupt\r\n1553=\r\n" + std::string(600, ';') + "\r\n";
    WriteFile(Path("deutsch.lng"), german);
    WriteFile(Path("tiny.lng"), "1552=Haupt\r\n");
    // Too large to be a language file, one that holds nothing, and names that leave the
    // install folder: English.
    WriteFile(Path("large.lng"), german + std::string(2 << 20, ';'));
    WriteFile(Path("zeros.lng"), std::string(4096, '\0'));
    // Searching for the backslash from size - 2 skips the folder's trailing one. A folder such as
    // "C:\t\data\" yields "data\", so "..\data\deutsch" goes up and comes back into the same
    // folder, and must still be refused.
    const std::string ownFolder = dataFolder_.substr(dataFolder_.rfind('\\', dataFolder_.size() - 2) + 1);
    struct Case {
        std::string name;
        const char* loaded;
        bool text;
    };
    // Each case gives the name asked for, the name expected after loading, and whether any texts
    // were read. Only the German file loads texts; a refused name becomes "english", except
    // "English", which keeps its spelling. Text 1553 reads "Edit" in every case, because an empty
    // or missing value falls back to English.
    for (const Case& c : {Case{"deutsch", "deutsch", true}, Case{"tiny", "english", false},
                          Case{"missing", "english", false}, Case{"English", "English", false},
                          Case{"large", "english", false}, Case{"zeros", "english", false},
                          Case{"..\\" + ownFolder + "deutsch", "english", false},
                          Case{dataFolder_ + "deutsch", "english", false}}) {
        ctl::Language language{c.name, {}};
        LoadMessengerLanguage(dataFolder_, language);
        EXPECT_EQ(language.name, c.loaded) << c.name;
        EXPECT_EQ(!language.text.empty(), c.text) << c.name;
        EXPECT_EQ(MessengerText(language, 1553), "Edit") << c.name;
    }
    // The window is built with the German language, so menu captions come from the file where it
    // has a non-empty text and from English otherwise.
    ui_.language = ctl::Language{"deutsch", {}};
    LoadMessengerLanguage(dataFolder_, ui_.language);
    ASSERT_TRUE(OpenWindow());
    const auto caption = [this](int position) {
        char text[64] = {};
        GetMenuStringA(ui_.window.menuBar, position, text, sizeof text, MF_BYPOSITION);
        return std::string(text);
    };
    EXPECT_EQ(caption(0), "Haupt");
    EXPECT_EQ(caption(1), "Edit");  // empty in the file
    EXPECT_EQ(caption(2), "View");  // not in the file
    EXPECT_EQ(ui_.Text(28), "Message is sent. Waiting for the answer...");
}

// The users tree has its pictures and the mode buttons carry theirs, not letters.
TEST_F(MessengerWindowTest, TheTreeAndTheModeButtonsHavePictures) {
    // The image list has twelve 12 by 12 pictures and is handed to the window before it opens. The
    // tree must use that very list, and every mode button must show a bitmap instead of a caption.
    HIMAGELIST images = CreateUserImages();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 12);
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 12);
    ui_.images = images;
    ASSERT_TRUE(OpenWindow());
    EXPECT_EQ(TreeView_GetImageList(ui_.window.usersTree, TVSIL_NORMAL), images);
    for (HWND button : ui_.window.modeButtons) {
        EXPECT_NE(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
        EXPECT_TRUE(GetWindowLongA(button, GWL_STYLE) & BS_BITMAP);
    }
    // The window goes first, so the tree never refers to the image list after it is destroyed.
    DestroyMessengerWindow(ui_);
    ImageList_Destroy(images);
}

// Reads a bitmap's pixels as 32-bit colours so two pictures can be compared by content, not by
// handle. A null handle, or one GetObjectA cannot read, gives an empty vector. A positive height
// reads the rows bottom-up, which makes no difference to an equality check.
std::vector<uint32_t> Pixels(HBITMAP picture) {
    BITMAP shape{};
    if (picture == nullptr || GetObjectA(picture, sizeof shape, &shape) == 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shape.bmWidth;
    info.bmiHeader.biHeight = shape.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(shape.bmWidth) * shape.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, picture, 0, shape.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The window wears the program's own icon and the hidden window's title; each mode button
// shows its marked picture while its mode is on and its plain one otherwise.
TEST_F(MessengerWindowTest, TheWindowHasItsIconAndTheModeInUseShowsItsMarkedPicture) {
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;
    EXPECT_NE(GetClassLongPtrA(w, GCLP_HICON), 0);
    char title[64] = {};
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ(title, links::kMessengerCaption);
    HWND hiddenEdit = GetDlgItem(w, ids::kIdHiddenEdit);
    ASSERT_NE(hiddenEdit, nullptr);
    EXPECT_FALSE(IsWindowVisible(hiddenEdit));
    EXPECT_TRUE(GetWindowLongA(hiddenEdit, GWL_STYLE) & ES_MULTILINE);
    // The hidden multiline edit exists on the window and keeps a text limit of 7498.
    EXPECT_EQ(SendMessageA(hiddenEdit, EM_GETLIMITTEXT, 0, 0), 7498);

    const auto picture = [this](int button) {
        return reinterpret_cast<HBITMAP>(SendMessageA(ui_.window.modeButtons[button], BM_GETIMAGE, IMAGE_BITMAP, 0));
    };
    enum { kAccept, kRedirect, kBusy };
    // Accept is the first-run mode, so its button starts with the marked picture while Redirect
    // and Busy start plain.
    const HBITMAP acceptMarked = picture(kAccept), redirectPlain = picture(kRedirect), busyPlain = picture(kBusy);
    SendMessageA(w, WM_COMMAND, ids::kCmdBusy, 0);
    const HBITMAP acceptPlain = picture(kAccept), busyMarked = picture(kBusy);
    EXPECT_EQ(picture(kRedirect), redirectPlain);
    // Switching to Busy swaps both buttons' pictures and leaves Redirect's alone. The pixel checks
    // show the swap changes the picture itself, not only the handle.
    ASSERT_NE(busyMarked, busyPlain);
    ASSERT_NE(acceptPlain, acceptMarked);
    EXPECT_NE(Pixels(busyMarked), Pixels(busyPlain));
    EXPECT_NE(Pixels(acceptMarked), Pixels(acceptPlain));

    // Redirect is only taken with a usable target in the address box, so "bob" is set first.
    SetWindowTextA(ui_.window.addressBox, "bob");
    SendMessageA(w, WM_COMMAND, ids::kCmdRedirect, 0);
    EXPECT_NE(picture(kRedirect), redirectPlain);
    EXPECT_NE(Pixels(picture(kRedirect)), Pixels(redirectPlain));
    EXPECT_EQ(picture(kBusy), busyPlain);
    EXPECT_EQ(picture(kAccept), acceptPlain);

    SendMessageA(w, WM_COMMAND, ids::kCmdAccept, 0);
    // Going back to Accept restores the very first handles, so the marked and plain pictures are
    // kept and reused, not built again.
    EXPECT_EQ(picture(kAccept), acceptMarked);
    EXPECT_EQ(picture(kRedirect), redirectPlain);
    // The mark is the picture, not a button held down.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SendMessageA(ui_.window.modeButtons[i], BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

// Looks the item up by command; passing FALSE means by id, which also searches the bar's submenus.
// The item counts as having a picture only when the lookup succeeds and the item has a bitmap.
bool HasPicture(HMENU menu, int command) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    return GetMenuItemInfoA(menu, static_cast<UINT>(command), FALSE, &info) && info.hbmpItem != nullptr;
}

// The items the menu table gives a picture carry one, also once the mode and Edit items
// were written again for a new mode and another focused control.
TEST_F(MessengerWindowTest, TheMenuTablesItemsCarryPictures) {
    ASSERT_TRUE(OpenWindow());
    const int withPicture[] = {
        ids::kCmdLoadFile, ids::kCmdQuickSave, ids::kCmdSend, ids::kCmdClearOutbox, ids::kCmdMinimise,
        ids::kCmdCloseWindow, ids::kCmdUndo, ids::kCmdSelectAll, ids::kCmdCut, ids::kCmdCopy, ids::kCmdPaste,
        ids::kCmdDelete, ids::kCmdFind, ids::kCmdClearInbox, ids::kCmdAccept, ids::kCmdBusy, ids::kCmdRedirect,
        ids::kCmdTreeInfoFirst, ids::kCmdTreeInfoFirst + 1, ids::kCmdTreeInfoFirst + 2, ids::kCmdTreeInfoFirst + 3,
        ids::kCmdTreeInfoLast, ids::kCmdBusyAnswer, ids::kCmdAbout, ids::kCmdHomepage};
    const int withoutPicture[] = {ids::kCmdSaveText, ids::kCmdNewLine, ids::kCmdExit, ids::kCmdOnTop, ids::kCmdHelp};
    HMENU bar = GetMenu(ui_.window.window);
    // The second pass runs after a mode change, a tree-info change and a focus change. Pump
    // delivers the focus messages, so the rebuilt mode and Edit items are checked for their
    // pictures too.
    for (int pass = 0; pass < 2; ++pass) {
        for (int command : withPicture) EXPECT_TRUE(HasPicture(bar, command)) << command << " pass " << pass;
        for (int command : withoutPicture) EXPECT_FALSE(HasPicture(bar, command)) << command;
        SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdBusy, 0);
        SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdTreeInfoFirst + 1, 0);
        SetFocus(ui_.window.inbox);
        Pump();
    }
    EXPECT_EQ(ui_.window.lastFocusedEdit, ui_.window.inbox);
}

TEST_F(MessengerWindowTest, EnterSendsCtrlEnterTypesALineBreakAndAnEmptyOutboxSendsNothing) {
    ASSERT_TRUE(OpenWindow());
    HWND outbox = ui_.window.outbox;
    SetWindowTextA(ui_.window.addressBox, "bob");
    SetWindowTextA(outbox, "hello");
    SetFocus(outbox);
    // The caret is placed after "hello", so Ctrl+Enter appends a line break there and sends
    // nothing.
    SendMessageA(outbox, EM_SETSEL, 5, 5);
    PressKey(outbox, VK_RETURN, true);
    EXPECT_EQ(ControlText(outbox), "hello\r\n");
    EXPECT_TRUE(sent_.empty());

    // Plain Enter sends the outbox text, line break included, as an ordinary message rather than a
    // phrase. The text goes to the address in the box, which is saved as the last addressee.
    PressKey(outbox, VK_RETURN);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].text, "hello\r\n");
    EXPECT_EQ(sent_[0].address, "bob");
    EXPECT_FALSE(sent_[0].phrase);
    EXPECT_EQ(ControlText(outbox), "");  // clear after send is on
    EXPECT_EQ(messenger::FieldText(options_.settings.LastAddressee), "bob");

    // An empty outbox sends nothing and reports the error in status part 3.
    PressKey(outbox, VK_RETURN);
    EXPECT_EQ(sent_.size(), 1u);
    EXPECT_EQ(StatusPart(3), "Error: The empty message");

    // A second send to the same new address adds it once; one character is never added.
    SetWindowTextA(outbox, "again");
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdSend, 0);
    SetWindowTextA(ui_.window.addressBox, "x");
    SetWindowTextA(outbox, "to x");
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdSend, 0);
    EXPECT_EQ(sent_.size(), 3u);
    // The address list starts with "all" and gains "bob" only once, however often he is written
    // to. The one-character "x" is sent to but never added, so the combo box holds two entries.
    EXPECT_EQ(addresses_, (std::vector<std::string>{"all", "bob"}));
    EXPECT_EQ(SendMessageA(ui_.window.addressBox, CB_GETCOUNT, 0, 0), 2);

    // With no address a message box asks for one, and nothing is sent.
    SetWindowTextA(ui_.window.addressBox, "");
    SetWindowTextA(outbox, "nobody");
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdSend, 0);
    EXPECT_EQ(sent_.size(), 3u);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Please fill in the address of the addressee (\"Send To\")");
}

TEST_F(MessengerWindowTest, ModesCheckOneItemShowTheStateAndRefuseALoopingRedirect) {
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;
    EXPECT_EQ(StatusPart(0), "Connected");
    // Ctrl+N switches to Busy. The menu item's check moves from Accept to Busy, the state part
    // shows it, and the item's caption carries its shortcut after a tab.
    PressKey(ui_.window.outbox, 'N', true);
    EXPECT_EQ(options_.settings.BusyMode, 1);
    EXPECT_TRUE(Checked(ids::kCmdBusy));
    EXPECT_FALSE(Checked(ids::kCmdAccept));
    EXPECT_EQ(StatusPart(0), "Busy");
    EXPECT_EQ(MenuCaption(ui_.window.menuBar, ids::kCmdBusy, MF_BYCOMMAND), "Not accept messages (busy)\tCtrl+N");

    // Each of these targets is refused for redirecting: Redirect mode stays off and the earlier
    // Busy mode stays on.
    for (const char* target : {"", "x", "ALL", "me", "127.0.0.1"}) {
        SetWindowTextA(ui_.window.addressBox, target);
        SendMessageA(w, WM_COMMAND, ids::kCmdRedirect, 0);
        EXPECT_EQ(options_.settings.RedirectMode, 0) << target;
        EXPECT_EQ(options_.settings.BusyMode, 1) << target;
    }
    // A usable target turns Redirect on and Busy off, stores the target, and names it in the state
    // part.
    SetWindowTextA(ui_.window.addressBox, "bob");
    SendMessageA(w, WM_COMMAND, ids::kCmdRedirect, 0);
    EXPECT_EQ(options_.settings.RedirectMode, 1);
    EXPECT_EQ(options_.settings.BusyMode, 0);
    EXPECT_EQ(messenger::FieldText(options_.settings.RedirectTarget), "bob");
    EXPECT_EQ(StatusPart(0), "Redirect to bob");
    EXPECT_TRUE(Checked(ids::kCmdRedirect));

    // BM_CLICK posts the button's command, so Pump must run before the change to Accept is
    // visible. By then the users thread has been started at least three times.
    SendMessageA(ui_.window.modeButtons[0], BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(options_.settings.RedirectMode, 0);
    EXPECT_TRUE(Checked(ids::kCmdAccept));
    EXPECT_GE(usersThreadStarts_, 3);
}

TEST_F(MessengerWindowTest, PhrasesAreCheckedStoredListedAndSent) {
    {
        // The phrase is stored as a value named "bob see you" with a single space as its data. It
        // is read back as "bob\tsee you", so the first space splits the address from the text, and
        // the key is closed when the block ends.
        const ctl::RegKey key(HKEY_CURRENT_USER, ui_.keys.phrases.c_str(), true);
        key.WriteString("bob see you", " ");
    }
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;
    ASSERT_EQ(ui_.window.phrases, (std::vector<std::string>{"bob\tsee you"}));
    // The first phrase command sends the text to the phrase's own address and marks it as a
    // phrase.
    SendMessageA(w, WM_COMMAND, ids::kCmdFirstPhrase, 0);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].address, "bob");
    EXPECT_EQ(sent_[0].text, "see you");
    EXPECT_TRUE(sent_[0].phrase);

    SetWindowTextA(ui_.window.addressBox, "ann");
    // 51 characters is one more than the 50 allowed, so the add is refused with a message box.
    SetWindowTextA(ui_.window.outbox, std::string(51, 'p').c_str());
    SendMessageA(w, WM_COMMAND, ids::kCmdAddPhrase, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Is long phrases should not to exceed 50 symbols");
    // Twenty-six more phrases fill the list to its limit of 27 without another box; the 28th is
    // refused.
    for (int i = 1; i < 27; ++i) {
        SetWindowTextA(ui_.window.outbox, ("phrase " + std::to_string(i)).c_str());
        SendMessageA(w, WM_COMMAND, ids::kCmdAddPhrase, 0);
    }
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(ui_.window.phrases.size(), 27u);
    SetWindowTextA(ui_.window.outbox, "one too many");
    SendMessageA(w, WM_COMMAND, ids::kCmdAddPhrase, 0);
    EXPECT_EQ(boxes_.back().text, "The quantity of phrases exceeds allowable quantity (more than 27)");

    // Stored as value names; the menu built again from the key shows them all.
    BuildPhrasesMenu(ui_);
    EXPECT_EQ(ui_.window.phrases.size(), 27u);
    EXPECT_NE(std::find(ui_.window.phrases.begin(), ui_.window.phrases.end(), "ann\tphrase 26"),
              ui_.window.phrases.end());

    // With confirmation on and the answer No, the second phrase is not sent. The question quotes
    // the phrase and names its addressee.
    options_.settings.ConfirmPhrases = 1;
    answer_ = IDNO;
    SendMessageA(w, WM_COMMAND, ids::kCmdFirstPhrase + 1, 0);
    EXPECT_EQ(sent_.size(), 1u);
    EXPECT_NE(boxes_.back().text.find("Send a phrase? \n\r\""), std::string::npos);
    EXPECT_NE(boxes_.back().text.find("\"\n\rTo user - "), std::string::npos);
}

TEST_F(MessengerWindowTest, ClosingHidesTheWindowAndWritesItsStateAndTheMessageFile) {
    // With no time heading, each inbox entry reads as the sender, the text and a blank line.
    options_.settings.HeadingTime = 0;
    ASSERT_TRUE(OpenWindow());
    InboxEntry e;
    e.sender = "Ann";
    e.text = "kept";
    AddInboxEntry(ui_, e);
    SetWindowTextA(ui_.window.addressBox, "10.0.0.9");
    // Closing only hides the window; it still exists. The inbox is saved to inbox.rtf, and the
    // settings record gets the address box's text at offset 1340 (read up to its terminator) and a
    // width of 600 at offset 96.
    SendMessageA(ui_.window.window, WM_COMMAND, ids::kCmdCloseWindow, 0);
    EXPECT_FALSE(IsWindowVisible(ui_.window.window));
    EXPECT_TRUE(IsWindow(ui_.window.window));
    EXPECT_TRUE(FileThere(Path("inbox.rtf")));
    const auto stored = StoredSettings();
    ASSERT_EQ(stored.size(), 1692u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.data() + 1340)), "10.0.0.9");
    int32_t width = 0;
    memcpy(&width, stored.data() + 96, 4);
    EXPECT_EQ(width, 600);

    // Shown again: the same window, the same inbox.
    ASSERT_TRUE(CreateMessengerWindow(ui_));
    EXPECT_TRUE(IsWindowVisible(ui_.window.window));
    EXPECT_EQ(InboxText(), "Ann\nkept\n\n");
}

TEST_F(MessengerWindowTest, HelpClearInboxAndOutsideProgramsGoThroughTheirHooks) {
    ASSERT_TRUE(OpenWindow());
    HWND w = ui_.window.window;
    // The hot-keys help goes through the message-box hook, with its own title and as a topmost
    // box.
    SendMessageA(w, WM_COMMAND, ids::kCmdHotKeys, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, HotKeyHelpText());
    EXPECT_EQ(boxes_[0].title, "Hot keys");
    EXPECT_TRUE(boxes_[0].flags & MB_TOPMOST);

    InboxEntry e;
    e.sender = "Ann";
    e.text = "to clear";
    AddInboxEntry(ui_, e);
    // A No answer keeps the inbox. Ctrl+Delete then asks the same question, and Yes empties it.
    answer_ = IDNO;
    SendMessageA(w, WM_COMMAND, ids::kCmdClearInbox, 0);
    EXPECT_NE(InboxText(), "");
    answer_ = IDYES;
    PressKey(ui_.window.outbox, VK_DELETE, true);
    EXPECT_EQ(boxes_.back().text, "You are sure what to remove all inbox messages?");
    EXPECT_EQ(InboxText(), "");

    // Each of these commands goes to the execute hook instead of starting anything, and the hook
    // records them in the order they were sent.
    SendMessageA(w, WM_COMMAND, ids::kCmdConfiguration, 0);
    SendMessageA(w, WM_COMMAND, ids::kCmdHelp, 0);
    SendMessageA(w, WM_COMMAND, ids::kCmdHomepage, 0);
    EXPECT_EQ(executed_, (std::vector<std::string>{"C:\\base\\pellucor.exe fw_options", "C:\\base\\pellucor.chm",
                                                   "https://www.example.com/"}));
}

}  // namespace
}  // namespace fernwhit::testing_ui
