/*
 * Implements the desktop helpers declared in the header. Waiting means polling while serving this
 * thread's messages. Windows and controls are found by enumeration: a Search record is handed to a
 * callback, which fills in its result. Clicks and key strokes go through real input, with a fixed
 * pause after each. Reading another program's list view puts a block in that program's memory,
 * because LVM_GETITEMTEXTA carries a pointer that the list writes through. The cell structure and
 * an empty text go into that block, the message is sent, and the text is read back.
 */
#include "desktop_input.h"

#include "testing/real_input.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

namespace acceptance {

namespace {

// Time for the other program to take each input in before the next one comes.
constexpr DWORD kInputPauseMs = 60;

// Dispatches everything queued for this thread, so this process's own windows and any messages
// sent to it keep being served while it polls.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Both enumeration callbacks use this record. className (plus title for top-level windows) or id
// picks the window, and found stays null until a match stops the enumeration.
struct Search {
    const char* className;
    const char* title;
    int id;
    HWND found;
};

// Top-level class names compare case-sensitively here, unlike in MatchChild. A null title accepts
// any title. Returning FALSE stops EnumWindows at the first match.
BOOL CALLBACK MatchTop(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    if (!IsWindowVisible(window) || std::strcmp(name, search->className) != 0) return TRUE;
    if (search->title != nullptr && Text(window) != search->title) return TRUE;
    search->found = window;
    return FALSE;
}

// With a class name, case is ignored and the id is not looked at; without one, the control id
// decides. EnumChildWindows walks every descendant, and hidden windows are skipped, so when tab
// pages reuse an id, the visible control is the one found.
BOOL CALLBACK MatchChild(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (!IsWindowVisible(window)) return TRUE;
    if (search->className != nullptr) {
        char name[128] = {};
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpiA(name, search->className) != 0) return TRUE;
    } else if (GetDlgCtrlID(window) != search->id) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

// A block of memory inside the process that owns a window, for messages that carry a
// pointer the other process has to write through.
class RemoteBlock {
public:
    // address_ stays null when the process cannot be opened or the allocation fails. Callers test
    // address() before using the block.
    RemoteBlock(HWND window, SIZE_T size) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (process_ != nullptr)
            address_ = static_cast<char*>(VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    }
    ~RemoteBlock() {
        if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_ != nullptr) CloseHandle(process_);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    char* address() const { return address_; }
    // offset counts from the block's start; callers keep offset plus size within the size given to
    // the constructor.
    bool Write(SIZE_T offset, const void* data, SIZE_T size) const {
        return WriteProcessMemory(process_, address_ + offset, data, size, nullptr) != 0;
    }
    bool Read(SIZE_T offset, void* data, SIZE_T size) const {
        return ReadProcessMemory(process_, address_ + offset, data, size, nullptr) != 0;
    }

private:
    HANDLE process_ = nullptr;
    char* address_ = nullptr;
};

}  // namespace

// The subtraction is unsigned, so the elapsed time stays right when GetTickCount wraps. After the
// deadline, done is tried once more, so a condition that turns true during the last sleep still
// counts; with 0 ms it is checked exactly once.
bool WaitUntil(const std::function<bool()>& done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        Pump();
        if (done()) return true;
        Sleep(50);
    }
    Pump();
    return done();
}

HWND VisibleWindow(const char* className, const char* title) {
    Search search = {className, title, 0, nullptr};
    EnumWindows(MatchTop, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Returns TRUE every time so that every visible top-level window gets listed.
BOOL CALLBACK ListTop(HWND window, LPARAM data) {
    if (!IsWindowVisible(window)) return TRUE;
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    *reinterpret_cast<std::string*>(data) += std::string(name) + " '" + Text(window) + "'; ";
    return TRUE;
}

std::string VisibleWindows() {
    std::string list;
    EnumWindows(ListTop, reinterpret_cast<LPARAM>(&list));
    return list;
}

// found holds the last search's result, so a timeout returns null.
HWND WaitForWindow(const char* className, DWORD milliseconds, const char* title) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = VisibleWindow(className, title)) != nullptr; }, milliseconds);
    return found;
}

// A null top gives null without any enumeration.
HWND Control(HWND top, int id) {
    Search search = {nullptr, nullptr, id, nullptr};
    if (top != nullptr) EnumChildWindows(top, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ControlOfClass(HWND top, const char* className) {
    Search search = {className, nullptr, 0, nullptr};
    if (top != nullptr) EnumChildWindows(top, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void ClickAt(int x, int y, bool right) {
    if (right)
        real_input::RightClickAt({x, y});
    else
        real_input::ClickAt({x, y});
    Sleep(kInputPauseMs);
}

// GetWindowRect is in screen coordinates, as ClickAt expects; e.g. (100,50)-(300,90) is clicked at
// (200,70).
void Click(HWND window, bool right) {
    RECT r = {};
    GetWindowRect(window, &r);
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2, right);
}

void Press(WORD key) { Chord({key}); }

void Chord(std::initializer_list<WORD> keys) {
    real_input::Press(keys);
    Sleep(kInputPauseMs);
}

// VkKeyScanA puts the key in the low byte and the shift state in the high byte, where bit 0 means
// Shift; e.g. 'T' is sent as Shift+T.
void Type(const std::string& text) {
    for (char c : text) {
        const SHORT scan = VkKeyScanA(c);
        const WORD key = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            Chord({VK_SHIFT, key});
        else
            Press(key);
    }
}

// End, then Shift+Home, selects everything from the end back to the start, and Delete clears it.
// The typed text therefore replaces the old text instead of adding to it.
void Retype(HWND edit, const std::string& text) {
    Click(edit);
    Press(VK_END);
    Chord({VK_SHIFT, VK_HOME});
    Press(VK_DELETE);
    Type(text);
}

// WM_GETTEXT needs no remote memory, because the system carries its buffer across processes.
// SMTO_ABORTIFHUNG and the 5 s limit stop a hung window from blocking the run; the zero-filled
// buffer then gives "". Texts are cut to 8191 characters.
std::string Text(HWND window) {
    char text[8192] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &length);
    return text;
}

// The text pointer aims inside the remote block, just past the structure. The list writes at most
// cchTextMax characters there, leaving room for the zero.
std::string ListCell(HWND list, int item, int column) {
    constexpr SIZE_T kTextSize = 1024;
    RemoteBlock block(list, sizeof(LVITEMA) + kTextSize);
    if (block.address() == nullptr) return {};
    LVITEMA cell = {};
    cell.iSubItem = column;
    cell.pszText = block.address() + sizeof(LVITEMA);
    cell.cchTextMax = kTextSize - 1;
    const char nothing = 0;
    block.Write(0, &cell, sizeof cell);
    // A zero is written at the text's start first, so a message that fails or times out reads back
    // as "" instead of whatever memory held.
    block.Write(sizeof(LVITEMA), &nothing, 1);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(block.address()), SMTO_ABORTIFHUNG,
                        5000, &result);
    char text[kTextSize] = {};
    // Only kTextSize - 1 bytes are copied, so the local array's last zero always ends the string.
    block.Read(sizeof(LVITEMA), text, kTextSize - 1);
    return text;
}

// Matches on the ending because the first column starts with a number; e.g. "1. Tea time" ends
// with ". Tea time". Each cell read costs its own remote block and message.
int ListFind(HWND list, const std::string& ending) {
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        const std::string text = ListCell(list, item, 0);
        if (text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
            return item;
    }
    return -1;
}

}  // namespace acceptance
