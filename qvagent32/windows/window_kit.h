// What every small window of the agent shares: its link to the agent's task list and
// scheduler, the seam to sounds and message boxes, the two fonts, texts by number,
// child controls and placements in the registry.
#pragma once

#include "core/calendar.h"
#include "core/scheduler.h"
#include "core/task_list.h"
#include "core/window_rules.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace agent::ui {

// Sounds and questions: the real calls in the agent, recorders in tests.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Speaker beep of `hertz` for `milliseconds`.
    virtual void Beep(int hertz, int milliseconds) = 0;
    // Starts a sound file asynchronously.
    virtual void PlayFile(const std::string& path) = 0;
    virtual void StopSound() = 0;
    // A modal message box; returns the button chosen.
    virtual int Ask(HWND owner, const std::string& text, const std::string& caption, UINT flags) = 0;
    // An open-file dialog; false when nothing was chosen.
    virtual bool PickFile(HWND owner, const std::string& title, std::string& path) = 0;
};

// The system calls themselves.
WindowSystem& RealWindowSystem();

// What the windows act on, set once by the agent (or a test).
struct WindowContext {
    TaskList* tasks = nullptr;
    Scheduler* scheduler = nullptr;
    WindowSystem* system = nullptr;
    std::function<ClockTime()> now;
    // The event log's lines, oldest first, and emptying it.
    std::function<std::vector<std::string>()> logLines;
    std::function<void()> clearLog;
    // A link command to the main program (started with the verb when absent), and a
    // command posted to it only when it runs.
    std::function<void(int32_t command, int32_t argument, const char* verb)> notifyMain;
    std::function<void(int32_t command)> postToMain;
    // The agent's hidden window, which hears the agent's own commands.
    HWND agentWindow = nullptr;
};

void AttachWindows(const WindowContext& context);
WindowContext& Windows();

// The caption of the agent's message boxes.
extern const char kBoxCaption[];

// The text of a message number in the agent's language.
std::string Text(int32_t number);

// Height -11, normal and bold, and the message viewer's height -13 text font.
HFONT NormalFont();
HFONT BoldFont();
HFONT MessageFont();

HICON AgentIcon();

// Registers a window class (agent icon, arrow cursor) unless it exists; false on failure.
bool RegisterSmallWindowClass(const char* className, WNDPROC procedure, HICON icon);

// A child control. A one-line label, check box, radio or push button is made at least as
// wide as its text needs in its font (a centred label grows on both sides), so no
// language's text is cut; FitToChildren then makes the window room for it.
HWND AddControl(HWND parent, const char* className, const std::string& text, DWORD style, int x, int y, int width,
                int height, int id, HFONT font, DWORD exStyle = 0);
// The width a control of that class and style needs to show `text` on one line in
// `font`; 0 for controls that wrap, scroll or show no text.
int NeededWidth(const char* className, DWORD style, const std::string& text, HFONT font, int height);
// Widens the window (about its centre on the screen) until every child fits inside its
// client area with a margin of 8 pixels. Controls keep their left edge; push buttons and
// centred labels keep their place relative to the centre; full-width group boxes widen.
void FitToChildren(HWND window);
// The right edge of a child control in its parent's client area: where the control
// that follows it on its row may begin.
int RightOf(HWND control);
// The width a framed window needs to show `caption` whole in its title bar (icon and
// the three caption buttons beside it).
int CaptionWindowWidth(const std::string& caption);
HWND AddIcon(HWND parent, HICON icon, int x, int y);

std::string WindowText(HWND window);
bool IsChecked(HWND button);
void Click(HWND parent, int id);

// Destroys every child control of a window.
void DestroyChildren(HWND window);

// Closes one of the agent's small windows: hidden and minimized first, so it leaves no
// trace on the screen, then its controls and the window itself.
void HideAndDestroy(HWND window);

// Placement values "[width]", "[height]", "[top]", "[left]" (REG_DWORD) under a key of
// the current user; extra values by name.
StoredPlacement ReadPlacement(const char* key);
void WritePlacement(const char* key, const WindowPlacement& placement);
std::optional<int32_t> ReadDword(const char* key, const char* name);
void WriteDword(const char* key, const char* name, int32_t value);

// The window rectangle as a placement.
WindowPlacement PlacementOf(HWND window);

int ScreenWidth();
int ScreenHeight();

}  // namespace agent::ui
