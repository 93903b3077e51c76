#include "window/outbox_lines.h"

#include "inbox/inbox_files.h"
#include "window/messenger_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace fernwhit {

namespace {

constexpr UINT_PTR kOutboxWatchId = 1;

bool Wraps(HWND outbox) { return (GetWindowLongA(outbox, GWL_STYLE) & ES_AUTOHSCROLL) == 0; }

struct Selection {
    std::size_t from = 0, to = 0;
};

Selection SelectionOf(HWND outbox) {
    DWORD from = 0, to = 0;
    SendMessageA(outbox, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {std::min(from, to), std::max(from, to)};
}

// The clipboard's text, at most as much as the outbox holds and one more.
std::string ClipboardText(HWND owner) {
    std::string text;
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(data))) {
            const SIZE_T size = GlobalSize(data);
            const std::size_t most = std::min<std::size_t>(size, kOutboxLimit + 1);
            text.assign(chars, std::find(chars, chars + most, '\0'));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// True when replacing the selection by `adding` leaves a line longer than a wrapping
// outbox takes.
bool WouldBeTooLong(HWND outbox, const std::string& adding) {
    const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthA(outbox));
    if (length + adding.size() <= kLongestWrappedOutboxLine) return false;
    const Selection s = SelectionOf(outbox);
    return LongestLineAfterReplacing(ControlText(outbox), s.from, s.to, adding) > kLongestWrappedOutboxLine;
}

// The outbox made one that scrolls sideways, with the text and selection it had; the new one.
HWND MakeSideways(MessengerUi& ui) {
    HWND old = ui.window.outbox;
    const std::string text = ControlText(old);
    const Selection s = SelectionOf(old);
    const bool modified = SendMessageA(old, EM_GETMODIFY, 0, 0) != 0;
    SetOutboxWrapping(ui, false);
    HWND made = ui.window.outbox;
    if (made == old) return old;
    SetWindowTextA(made, text.c_str());
    SendMessageA(made, EM_SETSEL, s.from, s.to);
    SendMessageA(made, EM_SCROLLCARET, 0, 0);
    SendMessageA(made, EM_SETMODIFY, modified, 0);
    return made;
}

// Every way the editor pastes: the message, its own keys (which it may serve without the
// message) and its context menu, whose Paste item does.
bool Pastes(UINT message, WPARAM wParam) {
    constexpr WPARAM kCtrlV = 0x16;
    return message == WM_PASTE || message == WM_CONTEXTMENU || (message == WM_CHAR && wParam == kCtrlV) ||
           (message == WM_KEYDOWN && wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0);
}

LRESULT CALLBACK OutboxWatch(HWND outbox, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto& ui = *reinterpret_cast<MessengerUi*>(data);
    const bool typed = message == WM_CHAR && wParam >= ' ';
    if ((typed || Pastes(message, wParam)) && outbox == ui.window.outbox && Wraps(outbox)) {
        const std::string adding = typed ? std::string(1, static_cast<char>(wParam)) : ClipboardText(outbox);
        // The new outbox takes the paste, the key or the menu; this one is gone.
        if (WouldBeTooLong(outbox, adding)) {
            HWND sideways = MakeSideways(ui);
            if (message == WM_CONTEXTMENU) wParam = reinterpret_cast<WPARAM>(sideways);
            if (sideways != outbox) return SendMessageA(sideways, message, wParam, lParam);
        }
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(outbox, OutboxWatch, kOutboxWatchId);
    return DefSubclassProc(outbox, message, wParam, lParam);
}

}  // namespace

void WatchOutboxLines(MessengerUi& ui, HWND outbox) {
    if (outbox != nullptr) SetWindowSubclass(outbox, OutboxWatch, kOutboxWatchId, reinterpret_cast<DWORD_PTR>(&ui));
}

void CheckOutboxLines(MessengerUi& ui) {
    HWND outbox = ui.window.outbox;
    if (outbox == nullptr || !Wraps(outbox) || !WouldBeTooLong(outbox, {})) return;
    MakeSideways(ui);
}

}  // namespace fernwhit
