/*
 * Builds the messenger's own popup windows: a one-line input box, the standard find dialog over
 * the inbox view, and a picture window that the about window fills with text. Each popup registers
 * its class when first needed and disables its owner while it is open. On close it destroys
 * itself, unregisters its class and gives the owner back input. OK in the input box stores its
 * text in ui.window.inputResult and notifies the owner. TakeInputResult then uses
 * ui.window.inputMode, set by EditBusyAnswer or EditUserName, to decide which setting receives it.
 */
#include "window/small_windows.h"

#include "inbox/inbox_files.h"
#include "inbox/inbox_view.h"
#include "options/options_store.h"
#include "window/messenger_window.h"
#include "window/window_ids.h"

#include <richedit.h>

#include <array>
#include <cstring>

namespace fernwhit {

using messenger::FieldText;

namespace {

constexpr const char kInputClass[] = "TFernwhitInput";
constexpr const char kPictureClass[] = "TFernwhitPicture";
constexpr const char kFinishedTitle[] = "Fernwhit";
constexpr const char kCloseCaption[] = "Close";

MessengerUi* UiOf(HWND window) {
    return reinterpret_cast<MessengerUi*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Centres a width x height box on the owner's window rectangle, or on the screen when there is no
// owner. For a 1920 x 1080 screen and a 300 x 120 box, x = 810 and y = 480.
void Centre(HWND owner, int width, int height, int& x, int& y) {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner != nullptr) GetWindowRect(owner, &r);
    x = r.left + (r.right - r.left - width) / 2;
    y = r.top + (r.bottom - r.top - height) / 2;
}

HWND Control(HWND parent, MessengerUi& ui, const char* cls, const char* text, DWORD style, DWORD exStyle, int x,
             int y, int w, int h, int id) {
    HWND c = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ui.instance, nullptr);
    if (c != nullptr) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(ui.window.uiFont), FALSE);
    return c;
}

// Closing a small window gives its owner back the input.
void ReleaseOwner(HWND window) {
    // Re-enables the owner that InputBox or ShowPictureWindow disabled and brings it forward.
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner == nullptr) return;
    EnableWindow(owner, TRUE);
    SetForegroundWindow(owner);
}

// A small window takes its class with it when it closes; the next one registers it again.
void CloseSmallWindow(HWND window) {
    char name[64] = {};
    // The class name and instance are read before DestroyWindow, while the handle is still valid.
    GetClassNameA(window, name, sizeof name);
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    DestroyWindow(window);
    UnregisterClassA(name, instance);
}

LRESULT CALLBACK InputBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The creation parameter is the MessengerUi passed by InputBox; storing it here lets later
    // messages find it through UiOf, while earlier ones see null.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    MessengerUi* ui = UiOf(window);
    switch (message) {
    case WM_COMMAND: {
        if (ui == nullptr || HIWORD(wParam) != BN_CLICKED) break;
        // Read while the window still exists, because OK destroys it before notifying the owner.
        const HWND owner = GetWindow(window, GW_OWNER);
        switch (LOWORD(wParam)) {
        case IDCANCEL:  // Esc
        case ids::kIdInputCancel: CloseSmallWindow(window); break;
        case ids::kIdInputDefault:
            // Default zeroes the first 10 bytes of the stored busy answer and closes without
            // producing an input result.
            std::memset(ui->settings().BusyAnswer, 0, 10);
            CloseSmallWindow(window);
            break;
        case IDOK:
        case ids::kIdInputOk: {
            std::string text = ControlText(GetDlgItem(window, ids::kIdInputEdit));
            // The result is cut to 255 characters whatever the edit's limit, so a 399-character
            // busy answer keeps only its first 255.
            if (text.size() > 255) text.resize(255);
            ui->window.inputResult = text;
            CloseSmallWindow(window);
            // The owner is told only after DestroyWindow has run WM_DESTROY, so it already sees
            // inputBox cleared and itself re-enabled.
            if (owner != nullptr) SendMessageA(owner, ids::kWmInputResult, 0, 0);
            break;
        }
        default: break;
        }
        return 0;
    }
    // Enter presses OK.
    case DM_GETDEFID: return MAKELRESULT(ids::kIdInputOk, DC_HASDEFID);
    case WM_CLOSE: CloseSmallWindow(window); return 0;
    case WM_DESTROY:
        // Clears the pointer only when it still names this box.
        if (ui != nullptr && ui->window.inputBox == window) ui->window.inputBox = nullptr;
        ReleaseOwner(window);
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterOnce(HINSTANCE instance, const char* name, WNDPROC procedure) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    // An existing class is reused as it is; since each small window unregisters its class on
    // close, the next window usually registers it anew.
    if (GetClassInfoExA(instance, name, &cls)) return true;
    cls = WNDCLASSEXA{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = procedure;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    cls.lpszClassName = name;
    return RegisterClassExA(&cls) != 0;
}

}  // namespace

HWND InputBox(MessengerUi& ui, HWND owner, const std::string& prompt, const std::string& title,
              const std::string& initial, int maxLength) {
    if (!RegisterOnce(ui.instance, kInputClass, InputBoxWndProc)) return nullptr;
    int x = 0, y = 0;
    Centre(owner, 300, 120, x, y);
    HWND box = CreateWindowExA(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kInputClass, title.c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, 300, 120, owner, nullptr, ui.instance, &ui);
    if (box == nullptr) return nullptr;
    // The client area is 300 x 120: the frame goes around it.
    RECT r{0, 0, 300, 120};
    // Grows the 300 x 120 client rectangle by the caption and frame, so the controls placed in
    // client coordinates fit; the box is then re-centred on its outer size.
    AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOPMOST | WS_EX_DLGMODALFRAME);
    Centre(owner, r.right - r.left, r.bottom - r.top, x, y);
    MoveWindow(box, x, y, r.right - r.left, r.bottom - r.top, FALSE);
    Control(box, ui, "Static", prompt.c_str(), 0, 0, 5, 5, 280, 13, -1);
    HWND edit = Control(box, ui, "Edit", initial.c_str(), ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 5, 30, 282,
                        23, ids::kIdInputEdit);
    SendMessageA(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(maxLength), 0);
    Control(box, ui, "Button", ui.Text(ids::text::kDefault).c_str(), BS_PUSHBUTTON | WS_TABSTOP, 0, 35, 65, 80, 23,
            ids::kIdInputDefault);
    Control(box, ui, "Button", ui.Text(ids::text::kOk).c_str(), BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 120, 65, 80, 23,
            ids::kIdInputOk);
    Control(box, ui, "Button", ui.Text(ids::text::kCancel).c_str(), BS_PUSHBUTTON | WS_TABSTOP, 0, 205, 65, 80, 23,
            ids::kIdInputCancel);
    // Disabling the owner makes the box modal without a nested message loop; ReleaseOwner undoes
    // this on WM_DESTROY however the box closes.
    if (owner != nullptr) EnableWindow(owner, FALSE);
    ui.window.inputBox = box;
    ShowWindow(box, SW_SHOW);
    SetFocus(edit);
    return box;
}

void UnregisterSmallWindowClasses(HINSTANCE instance) {
    UnregisterClassA(kInputClass, instance);
    UnregisterClassA(kPictureClass, instance);
}

void EditBusyAnswer(MessengerUi& ui) {
    ui.window.inputMode = ids::kInputBusyAnswer;
    // The current answer is cut to 257 characters before it becomes the initial text; typing may
    // still go up to 399.
    std::string current = FieldText(ui.settings().BusyAnswer);
    if (current.size() > 257) current.resize(257);
    InputBox(ui, ui.window.window, ui.Text(ids::text::kBusyAnswerPrompt), ui.Text(ids::text::kEnterLine), current, 399);
    SetForegroundWindow(ui.window.window);
}

void EditUserName(MessengerUi& ui) {
    ui.window.inputMode = ids::kInputUserName;
    InputBox(ui, ui.window.window, ui.Text(ids::text::kUserNamePrompt), ui.Text(ids::text::kUserNameTitle), "", 30);
    SetForegroundWindow(ui.window.window);
}

void TakeInputResult(MessengerUi& ui) {
    const std::string result = ui.window.inputResult;
    // An empty result changes nothing, so the box cannot clear a name or an answer.
    if (result.empty()) return;
    auto& s = ui.settings();
    switch (ui.window.inputMode) {
    case ids::kInputBusyAnswer: messenger::SetFieldText(s.BusyAnswer, result); break;
    case ids::kInputUserName:
        messenger::SetFieldText(s.UserName, result);
        // A new user name calls the own-record and users-thread hooks, when they are set, before
        // the address book is saved with the address box's current text.
        if (ui.hooks.ownRecordChanged) ui.hooks.ownRecordChanged();
        if (ui.hooks.startUsersThread) ui.hooks.startUsersThread();
        SaveAddressBook(ui.keys, s, *ui.addressList, ControlText(ui.window.addressBox));
        break;
    default: break;
    }
}

// ---- Find ---------------------------------------------------------------------------------

void ShowFindDialog(MessengerUi& ui) {
    MessengerWindowState& w = ui.window;
    if (w.findWindow != nullptr || w.window == nullptr) return;
    // The request and its buffer live in the window state because the modeless find dialog keeps
    // reading them until it closes; the buffer is cleared so the dialog opens empty.
    std::memset(w.findText, 0, sizeof w.findText);
    w.findRequest = FINDREPLACEA{};
    w.findRequest.lStructSize = sizeof w.findRequest;
    w.findRequest.hwndOwner = w.window;
    w.findRequest.lpstrFindWhat = w.findText;
    // The buffer length given to the dialog, which must not exceed the size of findText.
    w.findRequest.wFindWhatLen = 200;
    w.findRequest.Flags = FR_DOWN | FR_HIDEUPDOWN | FR_FINDNEXT;
    // The dialog reports to its owner through this registered message number, kept so the owner
    // can recognise it.
    w.findMessage = RegisterWindowMessageA(FINDMSGSTRINGA);
    w.findPosition = 0;
    w.findWindow = FindTextA(&w.findRequest);
}

LONG FindInInbox(MessengerUi& ui, const std::string& text, LONG start, bool wholeWord, bool matchCase) {
    HWND view = ui.window.inbox;
    FINDTEXTEXA find{};
    find.chrg.cpMin = start;
    // The search runs from start to the end of the view's text.
    find.chrg.cpMax = GetWindowTextLengthA(view);
    find.lpstrText = text.c_str();
    WPARAM flags = FR_DOWN;
    if (wholeWord) flags |= FR_WHOLEWORD;
    if (matchCase) flags |= FR_MATCHCASE;
    const LONG at = static_cast<LONG>(SendMessageA(view, EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&find)));
    if (at < 0) return -1;
    // The hit is selected, and its end is returned so the next Find Next starts after it; a hit at
    // 40..45 returns 45.
    SendMessageA(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&find.chrgText));
    return find.chrgText.cpMax;
}

void OnFindMessage(MessengerUi& ui, const FINDREPLACEA& request) {
    MessengerWindowState& w = ui.window;
    // Closing the dialog clears findWindow, so ShowFindDialog may open a new one, and the focus
    // returns to the outbox.
    if (request.Flags & FR_DIALOGTERM) {
        w.findWindow = nullptr;
        SetFocus(w.outbox);
        return;
    }
    if ((request.Flags & FR_FINDNEXT) == 0) return;
    const LONG next = FindInInbox(ui, request.lpstrFindWhat, w.findPosition, (request.Flags & FR_WHOLEWORD) != 0,
                                  (request.Flags & FR_MATCHCASE) != 0);
    if (next >= 0) {
        w.findPosition = next;
        return;
    }
    // After the last hit the next search starts again from the top.
    w.findPosition = 0;
    if (ui.hooks.messageBox) {
        ui.hooks.messageBox(w.findWindow != nullptr ? w.findWindow : w.window, ui.Text(ids::text::kFinishedSearching),
                            kFinishedTitle, MB_OK | MB_ICONINFORMATION);
    }
}

// ---- Picture and about windows ----------------------------------------------------------------

namespace {

// The about texts are kept scrambled in the program file and unscrambled when shown.
constexpr char kScrambleKey = 0x2C;

// Holds a string XOR-ed with kScrambleKey at compile time. N counts the terminating zero, which
// Plain skips.
template <std::size_t N>
struct Scrambled {
    std::array<char, N> bytes{};
    constexpr explicit Scrambled(const char (&plain)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<char>(plain[i] ^ kScrambleKey);
    }
    std::string Plain() const {
        std::string text;
        for (std::size_t i = 0; i + 1 < N; ++i) text += static_cast<char>(bytes[i] ^ kScrambleKey);
        return text;
    }
};

constexpr Scrambled kAboutTitle("Fernwhit LAN chat");
constexpr Scrambled kAboutBody(
    "Short messages and phrases between the users of the suite on your local network. "
    "Part of the Corvel Corporation task scheduler and system-management suite.");

struct PictureState {
    HBITMAP picture = nullptr;
};

HBITMAP DrawPicture(int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y) {
        // One brush per row fades the colour downward: with height 120, row 0 is RGB(40, 60, 140)
        // and row 60 is RGB(40, 120, 190).
        HBRUSH band = CreateSolidBrush(RGB(40, 60 + y * 120 / height, 140 + y * 100 / height));
        RECT row{0, y, width, y + 1};
        FillRect(dc, &row, band);
        DeleteObject(band);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

LRESULT CALLBACK PictureWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == ids::kIdPictureClose) CloseSmallWindow(window);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_CLOSE: CloseSmallWindow(window); return 0;
    case WM_DESTROY: {
        ReleaseOwner(window);
        // The owner is released first. The user data holds the PictureState, which is freed with
        // its bitmap, and the slot is cleared so no later message reads it.
        auto* state = reinterpret_cast<PictureState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (state != nullptr) {
            if (state->picture != nullptr) DeleteObject(state->picture);
            delete state;
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        }
        return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

HWND ShowPictureWindow(MessengerUi& ui, HWND owner) {
    if (!RegisterOnce(ui.instance, kPictureClass, PictureWndProc)) return nullptr;
    int x = 0, y = 0;
    Centre(owner, 400, 300, x, y);
    const DWORD exStyle = ui.settings().StayOnTop != 0 ? WS_EX_TOPMOST : 0;
    HWND window = CreateWindowExA(exStyle, kPictureClass, "", WS_POPUP | WS_SYSMENU | WS_BORDER, x, y, 400, 300, owner,
                                  nullptr, ui.instance, nullptr);
    if (window == nullptr) return nullptr;
    auto* state = new PictureState;
    // The picture fills the top 120 pixels of the 400 x 300 window; the static control shows it,
    // while PictureState keeps ownership.
    state->picture = DrawPicture(400, 120);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    HWND image = Control(window, ui, "Static", "", SS_BITMAP, 0, 0, 0, 400, 120, -1);
    SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(state->picture));
    Control(window, ui, "Button", kCloseCaption, BS_PUSHBUTTON, 0, 160, 260, 80, 23, ids::kIdPictureClose);
    if (owner != nullptr) EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    return window;
}

void ShowAboutWindow(MessengerUi& ui) {
    HWND window = ShowPictureWindow(ui, ui.window.window);
    if (window == nullptr) return;
    // The about texts go under the picture: a bold title at 130 and the body from 155 down to 250.
    HWND title = Control(window, ui, "Static", kAboutTitle.Plain().c_str(), SS_CENTER, 0, 10, 130, 380, 16, -1);
    SendMessageA(title, WM_SETFONT, reinterpret_cast<WPARAM>(ui.window.boldFont), FALSE);
    Control(window, ui, "Static", kAboutBody.Plain().c_str(), 0, 0, 10, 155, 380, 95, -1);
}

}  // namespace fernwhit
