/*
 * Holds what the agent's small windows share: the one WindowContext they act on, the system calls
 * behind WindowSystem, texts by message number, cached fonts, and controls sized to their text. A
 * window registers its class, then adds controls with AddControl, which widens one-line labels and
 * buttons to NeededWidth. It then calls FitToChildren to grow around them, and HideAndDestroy
 * tears it down. Registry reads and writes each use one RegKey, opened and closed within the call.
 */
#include "windows/window_kit.h"

#include "agent_state.h"
#include "control/control.hpp"

#include <commdlg.h>
#include <mmsystem.h>

#include <algorithm>
#include <vector>

namespace agent::ui {

const char kBoxCaption[] = "Bellomiron";

namespace {

constexpr const char* kFontFace = "Tahoma";

// The real calls, returned by RealWindowSystem and filled in by Windows() when no system was
// attached.
class SystemCalls : public WindowSystem {
public:
    void Beep(int hertz, int milliseconds) override {
        // On the 9x family the speaker is reached through its ports, as control does it.
        if (IsNtFamily(Agent())) {
            ::Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(milliseconds));
        } else {
            // The speaker export takes a divisor rather than a frequency; for example, 440 hertz
            // gives 1193180 / 440 = 2711 after integer division.
            ctl_SpeakerBeep(static_cast<uint16_t>(1193180 / hertz), milliseconds);
        }
    }
    // Returns at once; with SND_NOWAIT the call gives up rather than waits when the driver is
    // busy.
    void PlayFile(const std::string& path) override {
        PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_NOWAIT | SND_FILENAME);
    }
    // A null sound name stops whatever sound is playing.
    void StopSound() override { PlaySoundA(nullptr, nullptr, 0); }
    int Ask(HWND owner, const std::string& text, const std::string& caption, UINT flags) override {
        return MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
    }
    // Sets path only when a file was chosen; the file and its folder must exist. Cancel or failure
    // returns false and leaves path unchanged.
    bool PickFile(HWND owner, const std::string& title, std::string& path) override {
        char file[MAX_PATH] = {};
        OPENFILENAMEA dialog = {};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        // Pairs of description and pattern, each NUL-ended, with the literal's own NUL closing the
        // list.
        dialog.lpstrFilter = "All files (*.*)\0*.*\0";
        dialog.lpstrFile = file;
        dialog.nMaxFile = sizeof file;
        dialog.lpstrTitle = title.c_str();
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
        if (!GetOpenFileNameA(&dialog)) return false;
        path = file;
        return true;
    }
};

// A negative height asks for that character height in pixels, so -11 gives 11-pixel letters.
HFONT MakeFont(int height, int weight) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace);
}

// The single context all windows share; AttachWindows overwrites it whole.
WindowContext& Context() {
    static WindowContext context;
    return context;
}

}  // namespace

WindowSystem& RealWindowSystem() {
    static SystemCalls calls;
    return calls;
}

// Copies everything, including a null system, which Windows() then replaces with the real calls.
void AttachWindows(const WindowContext& context) { Context() = context; }

WindowContext& Windows() {
    WindowContext& context = Context();
    if (context.system == nullptr) context.system = &RealWindowSystem();
    return context;
}

// A Language is built on each call from the agent's current language name with no file contents. A
// number the language gives no text for falls back to the English table.
std::string Text(int32_t number) {
    ctl::Language language;
    language.name = Agent().language;
    return language.Message(number);
}

// Each font is created once on first use and shared by every window for the life of the process.
HFONT NormalFont() {
    static HFONT font = MakeFont(-11, FW_NORMAL);
    return font;
}

HFONT BoldFont() {
    static HFONT font = MakeFont(-11, FW_BOLD);
    return font;
}

HFONT MessageFont() {
    static HFONT font = MakeFont(-13, FW_NORMAL);
    return font;
}

// The module's MAINICON resource, or the stock application icon when the module has none.
HICON AgentIcon() {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
    return icon != nullptr ? icon : LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
}

// A class already registered in this module counts as success and keeps its own procedure.
// COLOR_BTNFACE + 1 is how a system colour is given as a class background.
bool RegisterSmallWindowClass(const char* className, WNDPROC procedure, HICON icon) {
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), className, &existing)) return true;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    return RegisterClassExA(&windowClass) != 0;
}

// Measures the text with tabs expanded, in the given font or the stock GUI font. A one-line label
// needs its width plus 2, but one at least two text lines tall wraps and needs 0. Check boxes and
// radios add the check-mark width plus 8, push buttons add 12, and other classes or styles need 0.
// Example: 100 pixels of text beside a 13-pixel mark needs 121.
int NeededWidth(const char* className, DWORD style, const std::string& text, HFONT font, int height) {
    if (text.empty()) return 0;
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    const DWORD extent = GetTabbedTextExtentA(screen, text.c_str(), static_cast<int>(text.size()), 0, nullptr);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // The low word of the extent is the width; the high word is the height.
    const int textWidth = LOWORD(extent);
    if (lstrcmpiA(className, "STATIC") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        const bool textLabel = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP;
        // A label with room for more lines is a text block that wraps.
        if (!textLabel || height >= 2 * metrics.tmHeight) return 0;
        return textWidth + 2;
    }
    if (lstrcmpiA(className, "BUTTON") == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE: return textWidth + GetSystemMetrics(SM_CXMENUCHECK) + 8;
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: return textWidth + 12;
        default: return 0;
        }
    }
    return 0;
}

HWND AddControl(HWND parent, const char* className, const std::string& text, DWORD style, int x, int y, int width,
                int height, int id, HFONT font, DWORD exStyle) {
    const int needed = NeededWidth(className, style, text, font, height);
    if (needed > width) {
        // A centred label moves left by half its growth, rounded up: 60 wide but needing 75 moves
        // 8 left and becomes 75 wide.
        if (lstrcmpiA(className, "STATIC") == 0 && (style & SS_TYPEMASK) == SS_CENTER) x -= (needed - width + 1) / 2;
        width = needed;
    }
    HWND control = CreateWindowExA(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                                   height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleA(nullptr), nullptr);
    // Controls given no font keep the system font.
    if (control != nullptr && font != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return control;
}

// Collects each child's rectangle in client coordinates and the client width it needs. Ordinary
// controls need their right edge plus 8, centred labels their width plus 8 on each side, and group
// boxes nothing. Then every child is placed by its anchor and the window grows.
void FitToChildren(HWND window) {
    constexpr int kMargin = 8;
    RECT client = {};
    GetClientRect(window, &client);
    enum class Anchor { Left, Centre, Stretch };
    struct Child {
        HWND window;
        RECT rect;
        Anchor anchor;
    };
    std::vector<Child> children;
    int needed = client.right;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect = {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        // Only BUTTON and STATIC are compared, so 16 characters are enough; a longer name is cut
        // and matches neither.
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        const bool button = lstrcmpiA(className, "BUTTON") == 0;
        const bool group = button && (style & BS_TYPEMASK) == BS_GROUPBOX;
        const bool push = button && ((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        const bool centred = lstrcmpiA(className, "STATIC") == 0 && (style & SS_TYPEMASK) == SS_CENTER;
        // A group box is full width when it starts at the left edge and ends at the client's right
        // edge, give or take a couple of pixels.
        const bool spans = rect.left <= 1 && rect.right >= client.right - 1 && rect.right <= client.right + 2;
        Anchor anchor = Anchor::Left;
        if (group && spans) anchor = Anchor::Stretch;
        else if (centred || push) anchor = Anchor::Centre;
        children.push_back({child, rect, anchor});
        // A centred label needs its width and a margin on each side; a group box may
        // reach under the window's border by design.
        if (centred) needed = std::max<int>(needed, rect.right - rect.left + 2 * kMargin);
        else if (!group) needed = std::max<int>(needed, rect.right + kMargin);
    }
    // Example: a 382-wide client whose widest check box ends at 390 needs 398 and grows by 16.
    // Push buttons then move 8 right and the window 8 left, so its centre stays put.
    const int grow = needed - client.right;
    if (grow <= 0) return;
    for (const Child& child : children) {
        RECT rect = child.rect;
        switch (child.anchor) {
        case Anchor::Stretch: rect.right += grow; break;
        case Anchor::Centre: OffsetRect(&rect, grow / 2, 0); break;
        case Anchor::Left: break;
        }
        // Moved without repainting; the whole window is invalidated once at the end.
        MoveWindow(child.window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    }
    RECT frame = {};
    GetWindowRect(window, &frame);
    SetWindowPos(window, nullptr, frame.left - grow / 2, frame.top, frame.right - frame.left + grow,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
}

// The right edge of a child control, in its parent's client coordinates.
int RightOf(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect.right;
}

// Measures the caption in the system's caption font, then adds the small icon, three caption
// buttons, both frame edges and 16 pixels of padding. The font is created and deleted on each
// call.
int CaptionWindowWidth(const std::string& caption) {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE text = {};
    GetTextExtentPoint32A(screen, caption.c_str(), static_cast<int>(caption.size()), &text);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    constexpr int kPadding = 16;  // between icon, text and buttons
    return text.cx + GetSystemMetrics(SM_CXSMICON) + 3 * GetSystemMetrics(SM_CXSIZE) +
           2 * GetSystemMetrics(SM_CXFRAME) + kPadding;
}

HWND AddIcon(HWND parent, HICON icon, int x, int y) {
    // An empty text makes NeededWidth return 0, so the icon keeps its 32 by 32 size.
    HWND control = AddControl(parent, "STATIC", "", SS_ICON, x, y, 32, 32, -1, nullptr);
    if (control != nullptr) SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    return control;
}

// Allocates the length plus one for the terminator; the text ends at its first NUL.
std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    return std::string(text.data());
}

// An indeterminate three-state box counts as unchecked.
bool IsChecked(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Presses the button as a user would, so its parent receives the click's WM_COMMAND.
void Click(HWND parent, int id) { SendMessageA(GetDlgItem(parent, id), BM_CLICK, 0, 0); }

// All children are gathered first, because destroying one while walking with GW_HWNDNEXT would
// lose the next sibling.
void DestroyChildren(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) DestroyWindow(child);
}

void HideAndDestroy(HWND window) {
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, SW_MINIMIZE);
    DestroyChildren(window);
    DestroyWindow(window);
}

// Tells an absent value, where callers use their default, from a stored 0; a key that cannot be
// opened also gives nullopt.
std::optional<int32_t> ReadDword(const char* key, const char* name) {
    ctl::RegKey reg(HKEY_CURRENT_USER, key, false);
    if (!reg.Has(name)) return std::nullopt;
    return reg.ReadInteger(name);
}

// Opens with create, so a missing key is made; the write's result is not returned.
void WriteDword(const char* key, const char* name, int32_t value) {
    ctl::RegKey reg(HKEY_CURRENT_USER, key, true);
    reg.WriteInteger(name, value);
}

// Each value is optional on its own, so a window with nothing stored gets four empty fields.
StoredPlacement ReadPlacement(const char* key) {
    StoredPlacement stored;
    ctl::RegKey reg(HKEY_CURRENT_USER, key, false);
    auto read = [&reg](const char* name) -> std::optional<int32_t> {
        if (!reg.Has(name)) return std::nullopt;
        return reg.ReadInteger(name);
    };
    stored.width = read("[width]");
    stored.height = read("[height]");
    stored.top = read("[top]");
    stored.left = read("[left]");
    return stored;
}

// Writes all four values under a key created when missing; a failed write is ignored.
void WritePlacement(const char* key, const WindowPlacement& placement) {
    ctl::RegKey reg(HKEY_CURRENT_USER, key, true);
    reg.WriteInteger("[width]", placement.width);
    reg.WriteInteger("[height]", placement.height);
    reg.WriteInteger("[top]", placement.top);
    reg.WriteInteger("[left]", placement.left);
}

// The outer rectangle in screen coordinates, frame included, given in the order width, height,
// top, left.
WindowPlacement PlacementOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return WindowPlacement{rect.right - rect.left, rect.bottom - rect.top, rect.top, rect.left};
}

// Size of the primary screen in pixels.
int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

}  // namespace agent::ui
