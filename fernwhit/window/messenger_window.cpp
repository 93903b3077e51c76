// The messenger window: creation, layout, keys, notifications and the window procedure.
#include "window/messenger_window.h"

#include "core/messenger_core.h"
#include "inbox/inbox_files.h"
#include "inbox/inbox_view.h"
#include "links/links.h"
#include "messenger/messenger_constants.h"
#include "options/name_lists.h"
#include "window/outbox_lines.h"
#include "window/small_windows.h"
#include "window/user_images.h"
#include "window/window_commands.h"
#include "window/window_ids.h"
#include "window/window_rules.h"

#include <richedit.h>

#include <algorithm>

namespace fernwhit {

using messenger::FieldText;

namespace {

// The rich-edit 1.0 class of RICHED32.DLL, which the program loads at start.
constexpr const char kInboxClass[] = "RICHEDIT";
constexpr const char kAddressBoxClass[] = "ComboBox";
constexpr const char kUiFontFace[] = "MS Sans Serif";
constexpr const char kOnlineBranch[] = "Online";
constexpr const char kBlockedBranch[] = "Blocked";
// The order matters: ShowPresenceState uses indexes 0 to 2 as accept, redirect and busy, both here
// and in the marked pictures. Only index 3 has no marked form.
constexpr ModePicture kModePictures[4] = {ModePicture::Accept, ModePicture::Redirect, ModePicture::Busy,
                                          ModePicture::Configuration};
// These strings serve as both the buttons' window texts and their tooltips, so changing one
// changes both.
constexpr const char* kModeButtonTips[4] = {"Accept messages", "Redirect messages", "Busy", "Configuration"};
// CreateChildren sends this character limit to the hidden edit with EM_SETLIMITTEXT.
constexpr int kHiddenEditLimit = 7498;
constexpr const char kUsersTreeTip[] = "Users on the network";
constexpr const char kOutboxTip[] = "The message to send";
constexpr const char kSendCaption[] = "Send";
constexpr const char kClearCaption[] = "Clear";
// The state, the clock, a narrow borderless gap and the status texts to the right edge
// (with two parts running to the edge the last one would have no room at all).
constexpr int kStatusEdges[4] = {90, 150, 160, -1};
// In a narrow window the state part and the clock give up room first, down to these.
constexpr int kNarrowStatePart = 60;
// In the narrow case the clock keeps exactly this width, and the borderless gap after it shrinks
// to zero.
constexpr int kNarrowClockPart = 45;
constexpr int kStatusTextMargin = 16;  // the part's borders and inner space

// Reads the pointer that CreateMessengerWindow stores right after CreateWindowExA returns.
// Messages that arrive before that, during creation, find null here and go to DefWindowProcA.
MessengerUi* UiOf(HWND window) {
    return reinterpret_cast<MessengerUi*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// A negative height asks for a character height of that many logical units, as CreateFontA defines
// it. The caller owns the returned font; DestroyMessengerWindow deletes the three stored in the
// window state.
HFONT MakeFont(int height, int weight, const std::string& face) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
}

// Each control starts at a 10 by 10 placeholder at the origin; LayoutMessengerWindow gives the
// real rectangle. The id travels as the HMENU, so it comes back in WM_COMMAND. The UI font set
// here may be replaced afterwards, as the outbox and the Send button do.
HWND Child(MessengerUi& ui, const char* cls, const char* text, DWORD style, DWORD exStyle, int id) {
    HWND child = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, ui.window.window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ui.instance, nullptr);
    if (child != nullptr) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(ui.window.uiFont), FALSE);
    return child;
}

// TTF_IDISHWND keys the tip on the control's handle and covers the whole control. TTF_SUBCLASS
// lets the tooltip watch the control's mouse messages itself. This does nothing when the tooltip
// window or the control is missing.
void AddToolTip(MessengerUi& ui, HWND control, const char* text) {
    if (ui.window.tooltips == nullptr || control == nullptr) return;
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = ui.window.window;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = const_cast<char*>(text);
    SendMessageA(ui.window.tooltips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

// Moves without repainting; LayoutMessengerWindow invalidates the whole window once after placing
// every control.
void Place(HWND control, const ControlRect& r) {
    if (control != nullptr) MoveWindow(control, r.x, r.y, r.width, r.height, FALSE);
}

// Appends a top-level branch. The returned handles are kept as onlineRoot and blockedRoot, and
// OnTreeNotify compares a clicked item's parent against them.
HTREEITEM InsertRoot(HWND tree, const char* text) {
    TVINSERTSTRUCTA item{};
    item.hParent = TVI_ROOT;
    item.hInsertAfter = TVI_LAST;
    item.item.mask = TVIF_TEXT;
    item.item.pszText = const_cast<char*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

// The outbox editor, wrapping its lines or (for a text with a line too long to wrap)
// scrolling sideways; not yet placed.
HWND CreateOutbox(MessengerUi& ui, bool wrap) {
    // Without ES_AUTOHSCROLL a multiline edit wraps at its width. SetOutboxWrapping reads that
    // same style bit to tell the two kinds apart.
    const DWORD sideways = wrap ? 0 : ES_AUTOHSCROLL | WS_HSCROLL;
    HWND outbox = Child(ui, "Edit", "", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP | sideways,
                        WS_EX_CLIENTEDGE, ids::kIdOutbox);
    if (outbox != nullptr) {
        SendMessageA(outbox, EM_SETLIMITTEXT, kOutboxLimit, 0);
        // This replaces the UI font that Child set, so the outbox shows messages in the message
        // font.
        SendMessageA(outbox, WM_SETFONT, reinterpret_cast<WPARAM>(ui.window.messageFont), FALSE);
        // This runs for every outbox made, including each replacement made by SetOutboxWrapping.
        WatchOutboxLines(ui, outbox);
    }
    return outbox;
}

// This needs the main window and the three fonts to exist already. The tooltips come after every
// control they describe, because AddToolTip needs the handles.
void CreateChildren(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    const auto& s = ui.settings();
    w.usersTree = Child(ui, WC_TREEVIEWA, "", TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, WS_EX_CLIENTEDGE,
                        ids::kIdUsersTree);
    // The tree is created even when the option is off, so its handle and branch roots always
    // exist. LayoutFor gets the same flag and leaves room accordingly.
    if (s.ShowUsersTree == 0) ShowWindow(w.usersTree, SW_HIDE);
    if (ui.images != nullptr) TreeView_SetImageList(w.usersTree, ui.images, TVSIL_NORMAL);
    w.onlineRoot = InsertRoot(w.usersTree, kOnlineBranch);
    w.blockedRoot = InsertRoot(w.usersTree, kBlockedBranch);

    w.inbox = CreateInboxView(ui);
    w.sendFrame = Child(ui, "Button", ui.Text(ids::text::kSendMessage).c_str(), BS_GROUPBOX, 0, ids::kIdSendFrame);
    w.addressLabel = Child(ui, "Static", ui.Text(ids::text::kSendTo).c_str(), 0, 0, ids::kIdAddressLabel);
    w.addressBox = Child(ui, kAddressBoxClass, "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0,
                         ids::kIdAddressBox);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The button ids run on from kIdModeButtonFirst, and OnButton maps a click back to a mode by
    // its offset.
    for (int i = 0; i < 4; ++i) {
        w.modeButtons[i] = Child(ui, "Button", kModeButtonTips[i], BS_PUSHBUTTON | BS_BITMAP, 0,
                                 ids::kIdModeButtonFirst + i);
        w.modeBitmaps[i] = CreateModeButtonPicture(kModePictures[i], false, face);
        SendMessageA(w.modeButtons[i], BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(w.modeBitmaps[i]));
    }
    // Marked pictures exist only for the three modes; ShowPresenceState swaps between these and
    // the plain ones.
    for (int i = 0; i < 3; ++i) w.markedModeBitmaps[i] = CreateModeButtonPicture(kModePictures[i], true, face);
    w.outbox = CreateOutbox(ui, true);
    // Created without WS_VISIBLE and without Child, so it has no UI font and LayoutMessengerWindow
    // never places it.
    w.hiddenEdit = CreateWindowExA(0, "Edit", "", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, w.window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kIdHiddenEdit)), ui.instance,
                                   nullptr);
    SendMessageA(w.hiddenEdit, EM_SETLIMITTEXT, kHiddenEditLimit, 0);
    w.sendButton = Child(ui, "Button", kSendCaption, BS_PUSHBUTTON | WS_TABSTOP, 0, ids::kIdSendButton);
    w.clearButton = Child(ui, "Button", kClearCaption, BS_PUSHBUTTON | WS_TABSTOP, 0, ids::kIdClearButton);
    SendMessageA(w.sendButton, WM_SETFONT, reinterpret_cast<WPARAM>(w.boldFont), FALSE);

    w.statusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "", w.window, ids::kIdStatusBar);
    // The values are right edges, and -1 stretches the last part to the bar's end. SetStatusParts
    // replaces them on each layout.
    SendMessageA(w.statusBar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(kStatusEdges));
    // Part 2 is the narrow gap, drawn without borders.
    SendMessageA(w.statusBar, SB_SETTEXTA, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(""));

    w.tooltips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, w.window, nullptr, ui.instance, nullptr);
    // Held in a local so its buffer outlives the AddToolTip call below.
    const std::string sendToTip = ui.Text(ids::text::kSendTo);
    if (w.tooltips != nullptr) {
        SendMessageA(w.tooltips, TTM_SETTIPBKCOLOR, RGB(250, 250, 250), 0);
        SendMessageA(w.tooltips, TTM_SETTIPTEXTCOLOR, RGB(112, 0, 0), 0);
        for (int i = 0; i < 4; ++i) AddToolTip(ui, w.modeButtons[i], kModeButtonTips[i]);
        AddToolTip(ui, w.sendButton, kSendCaption);
        AddToolTip(ui, w.clearButton, kClearCaption);
        // The inbox view has none: with a tip on that rich edit, this Wine's window thread
        // fell behind a burst of datagrams and some of them were lost.
        AddToolTip(ui, w.usersTree, kUsersTreeTip);
        AddToolTip(ui, w.outbox, kOutboxTip);
        AddToolTip(ui, w.addressBox, sendToTip.c_str());
    }

    // The box has no CBS_SORT, so the addresses keep the list's order.
    for (const std::string& address : *ui.addressList) {
        SendMessageA(w.addressBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(address.c_str()));
    }
    SetWindowTextA(w.addressBox, FieldText(s.LastAddressee).c_str());
}

// Width in pixels of a text in the status bar's font.
int StatusTextWidth(HWND statusBar, const std::string& text) {
    HDC dc = GetDC(statusBar);
    if (dc == nullptr) return 0;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(statusBar, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(statusBar, dc);
    return size.cx;
}

// The longest status text the program shows while it waits ("Message is sent. Waiting
// for the answer...") fits whole in the status texts' part at any width the window takes.
void SetStatusParts(MessengerUi& ui, int width) {
    MessengerWindowState& w = ui.window;
    int edges[4] = {kStatusEdges[0], kStatusEdges[1], kStatusEdges[2], kStatusEdges[3]};
    const int needed = StatusTextWidth(w.statusBar, ui.Text(text::kWaitingForAnswer)) + kStatusTextMargin;
    if (width - edges[2] < needed) {
        edges[0] = std::max(kNarrowStatePart, std::min(kStatusEdges[0], width - needed - kNarrowClockPart));
        edges[1] = edges[0] + kNarrowClockPart;
        edges[2] = edges[1];
    }
    SendMessageA(w.statusBar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
}

// A status bar given WM_SIZE sizes itself to its parent, so it is sent first, and its parts are
// then fitted to the new width. LayoutFor computes every other control's rectangle from the client
// size and the tree option.
void LayoutMessengerWindow(MessengerUi& ui, int width, int height) {
    MessengerWindowState& w = ui.window;
    RECT status{};
    if (w.statusBar != nullptr) {
        SendMessageA(w.statusBar, WM_SIZE, 0, 0);
        GetWindowRect(w.statusBar, &status);
        SetStatusParts(ui, width);
    }
    const WindowLayout l = LayoutFor(width, height, ui.settings().ShowUsersTree != 0);
    Place(w.usersTree, l.usersTree);
    Place(w.inbox, l.inbox);
    Place(w.sendFrame, l.sendFrame);
    Place(w.addressLabel, l.addressLabel);
    Place(w.addressBox, l.addressBox);
    for (int i = 0; i < 4; ++i) Place(w.modeButtons[i], l.modeButtons[i]);
    Place(w.outbox, l.outbox);
    Place(w.sendButton, l.sendButton);
    Place(w.clearButton, l.clearButton);
    // Place moves without repainting, so one invalidation here repaints everything.
    InvalidateRect(w.window, nullptr, TRUE);
}

// Close: the window hides, its state is kept and written.
void HideOnClose(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    ResetInboxView(ui);
    RECT r{};
    // A minimized window's rectangle is not its normal place, so the saved place is left unchanged
    // then.
    if (!IsIconic(w.window) && GetWindowRect(w.window, &r)) {
        ui.options->place = WindowPlace{r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    ShowWindow(w.window, SW_HIDE);
    WriteMessageFile(ui);
    std::string address = ControlText(w.addressBox);
    // At most 90 characters of the address go into the LastAddressee field.
    if (address.size() > 90) address.resize(90);
    messenger::SetFieldText(ui.settings().LastAddressee, address);
    SaveMessengerOptions(ui.keys, *ui.options);
}

// NM_DBLCLK and NM_RCLICK name no item, so the item is found by hit-testing the current cursor
// position in tree client coordinates. The result is null over empty space.
HTREEITEM ItemAtCursor(HWND tree) {
    TVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(tree, &hit.pt);
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

// The buffer is zeroed and cchTextMax leaves its last byte alone, so the text always ends in a
// terminator. Longer item texts come back cut to 399 characters.
std::string TreeItemText(HWND tree, HTREEITEM item) {
    char text[400] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text - 1;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

// Returns null for the branch heads themselves, so clicks on "Online" or "Blocked" match neither
// root in OnTreeNotify.
HTREEITEM ParentOf(HWND tree, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
}

// Puts the user's name into the pop-up's first item and grays it, so it reads as a title rather
// than a command.
void SetHeadItem(HMENU menu, int command, const std::string& name) {
    ModifyMenuA(menu, command, MF_BYCOMMAND | MF_STRING | MF_GRAYED, command, name.c_str());
}

// On the online branch, a double-click puts another user's name in the address box. A right-click
// there opens the user pop-up, but only for a user the findUser hook knows. On the blocked branch
// only a right-click does anything.
void OnTreeNotify(MessengerUi& ui, const NMHDR& header) {
    MessengerWindowState& w = ui.window;
    if (header.code != NM_DBLCLK && header.code != NM_RCLICK) return;
    const HTREEITEM item = ItemAtCursor(w.usersTree);
    if (item == nullptr) return;
    const HTREEITEM parent = ParentOf(w.usersTree, item);
    const std::string name = TreeItemText(w.usersTree, item);
    bool own = false;
    // Without a findUser hook, known and own both stay false, so a right-click on an online user
    // only shows "user not found".
    const bool known = ui.hooks.findUser && ui.hooks.findUser(name, own);
    if (parent == w.onlineRoot) {
        if (header.code == NM_DBLCLK) {
            if (!own) SetWindowTextA(w.addressBox, name.c_str());
            return;
        }
        if (!known) {
            SetStatusText(ui, ui.Text(ids::text::kUserNotFound), 130);
            return;
        }
        SetHeadItem(w.userPopup, ids::kCmdUserHead, name);
        // The user's own entry keeps Block and Check grayed.
        const UINT state = own ? MF_GRAYED : MF_ENABLED;
        EnableMenuItem(w.userPopup, ids::kCmdBlockUser, MF_BYCOMMAND | state);
        EnableMenuItem(w.userPopup, ids::kCmdCheckUser, MF_BYCOMMAND | state);
        POINT at;
        GetCursorPos(&at);
        // The menu's owner is the main window, so a chosen item arrives as WM_COMMAND with lParam
        // 0 and reaches RunCommand through OnCommand.
        TrackPopupMenu(w.userPopup, TPM_LEFTALIGN, at.x, at.y, 0, w.window, nullptr);
    } else if (parent == w.blockedRoot && header.code == NM_RCLICK) {
        SetHeadItem(w.blockedPopup, ids::kCmdBlockedHead, name);
        POINT at;
        GetCursorPos(&at);
        TrackPopupMenu(w.blockedPopup, TPM_LEFTALIGN, at.x, at.y, 0, w.window, nullptr);
    }
}

void OnButton(MessengerUi& ui, int id) {
    MessengerWindowState& w = ui.window;
    switch (id) {
    case ids::kIdSendButton: SendOutbox(ui); break;
    case ids::kIdClearButton:
        SetWindowTextA(w.outbox, "");
        SetFocus(w.outbox);
        break;
    // The first three mode buttons post their menu commands, so these run after this click's
    // message returns, on the same path as the menu items. Configuration runs at once.
    case ids::kIdModeButtonFirst: PostMessageA(w.window, WM_COMMAND, ids::kCmdAccept, 0); break;
    case ids::kIdModeButtonFirst + 1: PostMessageA(w.window, WM_COMMAND, ids::kCmdRedirect, 0); break;
    case ids::kIdModeButtonFirst + 2: PostMessageA(w.window, WM_COMMAND, ids::kCmdBusy, 0); break;
    case ids::kIdModeButtonFirst + 3: RunCommand(ui, ids::kCmdConfiguration); break;
    default: break;
    }
}

// A nonzero lParam marks a control's notification. Otherwise HIWORD is 1 for an accelerator and 0
// for a menu item or a posted command.
LRESULT OnCommand(MessengerUi& ui, WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    MessengerWindowState& w = ui.window;
    if (lParam != 0) {
        const HWND control = reinterpret_cast<HWND>(lParam);
        if ((control == w.inbox || control == w.outbox) && code == EN_SETFOCUS) {
            // Only the inbox and the outbox are tracked, so that the Edit menu acts on the last
            // one of the two that had the focus.
            w.lastFocusedEdit = control;
            UpdateEditMenu(ui);
        } else if (control == w.outbox && code == EN_CHANGE) {
            CheckOutboxLines(ui);
        } else if (code == BN_CLICKED) {
            OnButton(ui, id);
        }
        return 0;
    }
    if (code == 1) {
        RunKey(ui, id);
    } else {
        RunCommand(ui, id);
    }
    return 0;
}

}  // namespace

// Returns early when the outbox is already of the wanted kind. For example, with wrap true and no
// ES_AUTOHSCROLL bit, (true) == true holds and nothing is done. A replacement starts empty.
void SetOutboxWrapping(MessengerUi& ui, bool wrap) {
    MessengerWindowState& w = ui.window;
    HWND old = w.outbox;
    if (old == nullptr || ((GetWindowLongA(old, GWL_STYLE) & ES_AUTOHSCROLL) == 0) == wrap) return;
    // An edit control keeps its wrapping for life: a new one takes the old one's place,
    // order, tip and focus.
    RECT r{};
    GetWindowRect(old, &r);
    // GetWindowRect gives screen coordinates, and the two-point mapping turns them into the
    // parent's client coordinates for SetWindowPos.
    MapWindowPoints(nullptr, w.window, reinterpret_cast<POINT*>(&r), 2);
    // The sibling in front of the old outbox; inserting the new one after it keeps the old tab
    // order.
    const HWND above = GetWindow(old, GW_HWNDPREV);
    HWND made = CreateOutbox(ui, wrap);
    if (made == nullptr) return;
    // Read before DestroyWindow, because destroying the focused control moves the focus elsewhere.
    const bool hadFocus = GetFocus() == old;
    // The old tool is keyed on the old handle, so it is removed before that handle dies.
    if (w.tooltips != nullptr) {
        TOOLINFOA info{};
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.hwnd = w.window;
        info.uId = reinterpret_cast<UINT_PTR>(old);
        SendMessageA(w.tooltips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    DestroyWindow(old);
    w.outbox = made;
    // Keeps the Edit menu from pointing at the destroyed control.
    if (w.lastFocusedEdit == old) w.lastFocusedEdit = made;
    // If the old outbox was first among its siblings, the new one goes to the top.
    SetWindowPos(made, above != nullptr ? above : HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE);
    AddToolTip(ui, made, kOutboxTip);
    if (hadFocus) SetFocus(made);
}

// EM_EXLIMITTEXT lifts a rich edit's default limit of 32,767 characters to kInboxLimit. With 0 in
// wParam, EM_SETBKGNDCOLOR uses the colour in lParam.
HWND CreateInboxView(MessengerUi& ui) {
    HWND view = Child(ui, kInboxClass, "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE,
                      ids::kIdInbox);
    if (view != nullptr) {
        SendMessageA(view, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
        SendMessageA(view, EM_EXLIMITTEXT, 0, static_cast<LPARAM>(kInboxLimit));
        // A read-only view is never undone: keep no undo history.
        SendMessageA(view, EM_SETUNDOLIMIT, 0, 0);
    }
    return view;
}

// The steps run in a fixed order. The class is registered at most once per life, since
// DestroyMessengerWindow unregisters it. The fonts come before the controls that take them, and
// the menus before CreateWindowExA, which receives the menu bar. The window pointer is set before
// any child exists. Pending entries are drained only after the window is shown.
bool CreateMessengerWindow(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    if (w.window != nullptr) {
        BringWindowToFront(w.window, false);
        return true;
    }
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    if (!GetClassInfoExA(ui.instance, kMessengerWindowClass, &cls)) {
        cls = WNDCLASSEXA{};
        cls.cbSize = sizeof cls;
        cls.style = CS_CLASSDC | CS_PARENTDC;
        cls.lpfnWndProc = MessengerCommand;
        cls.hInstance = ui.instance;
        cls.hIcon = LoadIconA(ui.instance, kMessengerIconName);
        cls.hIconSm = static_cast<HICON>(LoadImageA(ui.instance, kMessengerIconName, IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                    LR_SHARED));
        cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        // A system colour index plus one in hbrBackground is the Win32 way to paint with that
        // system colour.
        cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        cls.lpszClassName = kMessengerWindowClass;
        if (!RegisterClassExA(&cls)) return false;
    }
    const auto& s = ui.settings();
    const WindowPlace& p = ui.options->place;
    w.uiFont = MakeFont(-11, FW_NORMAL, kUiFontFace);
    w.boldFont = MakeFont(-11, FW_BOLD, kUiFontFace);
    w.messageFont = MakeFont(s.FontSize, FW_NORMAL, messenger::kDefaultFontFace);

    BuildMessengerMenus(ui);
    w.window = CreateWindowExA(0, kMessengerWindowClass, links::kMessengerCaption, WS_POPUP | WS_OVERLAPPEDWINDOW,
                               p.left, p.top, p.width, p.height, nullptr, w.menuBar, ui.instance, nullptr);
    // The cleanup frees the fonts and menus made above and clears the state, so a later call
    // starts afresh.
    if (w.window == nullptr) {
        DestroyMessengerWindow(ui);
        return false;
    }
    SetWindowLongPtrA(w.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&ui));
    if (s.StayOnTop != 0) SetWindowPos(w.window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&common);
    CreateChildren(ui);
    // Laid out before anything fills the view: a view still at its first size of a few
    // pixels would wrap every paragraph of a saved inbox into rows of a letter or two.
    RECT client{};
    GetClientRect(w.window, &client);
    LayoutMessengerWindow(ui, client.right, client.bottom);
    BuildPhrasesMenu(ui);
    FillHistoryMenu(ui);

    if (ui.hooks.startUsersThread) ui.hooks.startUsersThread();
    ShowPresenceState(ui);
    if (s.AutoSaveInbox != 0) StartInbox(ui);
    // After the inbox, which streams its file in over whatever the view held.
    if (s.AutoSaveOutbox != 0) LoadOutboxFile(ui, ui.dataFolder + inbox_literal::kOutboxFile);

    // A second pass places anything made since the first one, such as a fresh view from
    // CreateInboxView, which leaves it unplaced.
    GetClientRect(w.window, &client);
    LayoutMessengerWindow(ui, client.right, client.bottom);
    ShowWindow(w.window, SW_SHOW);
    SetFocus(w.outbox);
    w.lastFocusedEdit = w.outbox;
    // Entries that arrived while no window existed are taken from the queue and shown now.
    for (const InboxEntry& entry : ui.pending.TakeAll()) AddInboxEntry(ui, entry);
    return true;
}

// Also serves the failure path of CreateMessengerWindow, where the menu bar may exist without a
// window. Resetting the state at the end leaves w.window null, so the next CreateMessengerWindow
// builds everything again.
void DestroyMessengerWindow(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    if (w.findWindow != nullptr) DestroyWindow(w.findWindow);
    if (w.window != nullptr) DestroyWindow(w.window);  // takes the menu bar with it
    else if (w.menuBar != nullptr) DestroyMenu(w.menuBar);
    // The pop-ups are not attached to the menu bar, so they must be destroyed one by one.
    for (HMENU popup : {w.userPopup, w.blockedPopup, w.thirdPopup}) {
        if (popup != nullptr) DestroyMenu(popup);
    }
    for (HFONT font : {w.uiFont, w.boldFont, w.messageFont}) {
        if (font != nullptr) DeleteObject(font);
    }
    for (HBITMAP picture : w.modeBitmaps) {
        if (picture != nullptr) DeleteObject(picture);
    }
    for (HBITMAP picture : w.markedModeBitmaps) {
        if (picture != nullptr) DeleteObject(picture);
    }
    for (HBITMAP picture : w.menuPictures) DeleteObject(picture);
    // Nothing of the program stays registered once its windows are gone.
    UnregisterClassA(kMessengerWindowClass, ui.instance);
    UnregisterSmallWindowClasses(ui.instance);
    w = MessengerWindowState{};
}

// Every entry becomes a virtual-key accelerator, with Ctrl and Alt added from its modifiers. The
// caller owns the returned table.
HACCEL CreateMessengerAccelerators() {
    std::vector<ACCEL> table;
    for (const AcceleratorEntry& e : MessengerAccelerators()) {
        BYTE flags = FVIRTKEY;
        if (e.modifiers & kKeyCtrl) flags |= FCONTROL;
        if (e.modifiers & kKeyAlt) flags |= FALT;
        table.push_back(ACCEL{flags, e.virtualKey, e.command});
    }
    return CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}

namespace {

// True for the window itself or any descendant; false when either handle is null.
bool IsWithin(HWND window, HWND target) {
    return window != nullptr && target != nullptr && (target == window || IsChild(window, target));
}

}  // namespace

bool PreTranslateMessengerMessage(MessengerUi& ui, HACCEL keys, MSG& message) {
    MessengerWindowState& w = ui.window;
    // A small window keeps its own keys: Enter there answers it and never sends the outbox.
    for (HWND small : {w.findWindow, w.inputBox}) {
        if (IsWithin(small, message.hwnd)) return IsDialogMessageA(small, &message) != FALSE;
    }
    // Nothing is translated while the main window is disabled, and the message then goes on to
    // normal dispatch.
    if (!IsWithin(w.window, message.hwnd) || !IsWindowEnabled(w.window)) return false;
    // Accelerators are tried before dialog navigation, so a window key wins over
    // IsDialogMessageA's handling of the same key.
    if (keys != nullptr && TranslateAcceleratorA(w.window, keys, &message)) return true;
    return IsDialogMessageA(w.window, &message) != FALSE;
}

// The tick count is stored for the timer, and the optional hook is told of it, before the text
// goes into part 3.
void SetStatusText(MessengerUi& ui, const std::string& text, int ticks) {
    ui.statusTicks = ticks;
    if (ui.hooks.statusShown) ui.hooks.statusShown(ticks);
    if (ui.window.statusBar != nullptr) {
        SendMessageA(ui.window.statusBar, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

// Busy takes precedence over redirect; with neither set, accept is marked. For example, with both
// BusyMode and RedirectMode set, button 2 gets its marked picture and part 0 reads busy.
void ShowPresenceState(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    if (w.window == nullptr) return;
    const auto& s = ui.settings();
    int marked = 0;  // accept, redirect, busy
    std::string state = ui.Text(ids::text::kConnected);
    if (s.BusyMode != 0) {
        marked = 2;
        state = ui.Text(ids::text::kBusy);
    } else if (s.RedirectMode != 0) {
        marked = 1;
        state = ui.Text(ids::text::kRedirectTo) + " " + FieldText(s.RedirectTarget);
    }
    // Only the three mode buttons change; the configuration button keeps its picture.
    for (int i = 0; i < 3; ++i) {
        const HBITMAP picture = i == marked ? w.markedModeBitmaps[i] : w.modeBitmaps[i];
        SendMessageA(w.modeButtons[i], BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    }
    SendMessageA(w.statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(state.c_str()));
}

// The window part is skipped when no window exists, but the hooks, the inbox reset and the save
// always run.
void ApplyMessengerSettings(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    const auto& s = ui.settings();
    if (w.window != nullptr) {
        RefreshChecks(ui);
        SetWindowPos(w.window, s.StayOnTop != 0 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The old message font is deleted before its replacement is made and given to the outbox,
        // with a redraw.
        if (w.messageFont != nullptr) DeleteObject(w.messageFont);
        w.messageFont = MakeFont(s.FontSize, FW_NORMAL, FieldText(s.FontFace));
        SendMessageA(w.outbox, WM_SETFONT, reinterpret_cast<WPARAM>(w.messageFont), TRUE);
        UpdateWindow(w.window);
        SetStatusText(ui, ui.Text(ids::text::kChangesNextMessage), 60);
        DrawMenuBar(w.window);
    }
    if (ui.hooks.ownRecordChanged) ui.hooks.ownRecordChanged();
    // With HideOwnAddress set, the users thread is started again through the hook.
    if (s.HideOwnAddress != 0 && ui.hooks.startUsersThread) ui.hooks.startUsersThread();
    ResetInboxView(ui);
    SaveMessengerOptions(ui.keys, *ui.options);
}

// Returns DefWindowProcA until the UI pointer is stored. The find dialog's message is a number
// known only at run time, so it is compared before the switch.
LRESULT CALLBACK MessengerCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessengerUi* ui = UiOf(window);
    if (ui == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (ui->window.findMessage != 0 && message == ui->window.findMessage) {
        OnFindMessage(*ui, *reinterpret_cast<const FINDREPLACEA*>(lParam));
        return 0;
    }
    switch (message) {
    // Closing hides the window and keeps its state; see HideOnClose.
    case WM_CLOSE: HideOnClose(*ui); return 0;
    case WM_SIZE:
        // A minimized window reports a zero client size, so layout is skipped then.
        if (wParam != SIZE_MINIMIZED) LayoutMessengerWindow(*ui, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The maximum track size is the full screen size.
        info->ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
        info->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only the users tree's notifications are handled; all others return 0.
        if (header->hwndFrom == ui->window.usersTree) OnTreeNotify(*ui, *header);
        return 0;
    }
    case WM_COMMAND: return OnCommand(*ui, wParam, lParam);
    case ids::kWmInputResult: TakeInputResult(*ui); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace fernwhit
