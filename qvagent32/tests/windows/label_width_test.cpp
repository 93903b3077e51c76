// Every label, check box and button of the agent's windows shows its whole English text:
// each is at least as wide as its text measured in its own font, lies inside its window
// and covers no other control.
#include "window_fixture.h"

#include "../test_support.h"
#include "records/task_kind_records.h"
#include "windows/message_viewer.h"
#include "windows/report_window.h"
#include "windows/request_window.h"
#include "windows/tools_window.h"

#include <functional>

namespace agent_test {
namespace {

// 49 characters, as long a name as the wizard lets through with room to spare.
constexpr const char* kLongName = "Weekly archive of the accounting department files";

struct Control {
    HWND window;
    std::string className;
    std::string text;
    LONG style;
    RECT rect;  // in the parent's client coordinates
};

std::vector<Control> Controls(HWND parent) {
    std::vector<Control> controls;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect = {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        controls.push_back({child, ClassOf(child), TextOf(child), GetWindowLongA(child, GWL_STYLE), rect});
    }
    return controls;
}

bool IsGroupBox(const Control& c) { return c.className == "Button" && (c.style & BS_TYPEMASK) == BS_GROUPBOX; }

bool IsCheckOrRadio(const Control& c) {
    const LONG type = c.style & BS_TYPEMASK;
    return c.className == "Button" && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX || type == BS_RADIOBUTTON ||
                                       type == BS_AUTORADIOBUTTON);
}

bool IsTextLabel(const Control& c) {
    const LONG type = c.style & SS_TYPEMASK;
    return c.className == "Static" && (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
}

// The text's width and one line's height in the control's own font.
SIZE TextSize(const Control& c) {
    HDC dc = GetDC(c.window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c.window, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(dc, c.text.c_str(), static_cast<int>(c.text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(c.window, dc);
    return size;
}

// What the window shows must be whole: checked control by control.
void ExpectWholeTexts(HWND window, const std::string& name) {
    ASSERT_NE(window, nullptr) << name;
    const SIZE client = ClientSize(window);
    const std::vector<Control> controls = Controls(window);
    for (const Control& c : controls) {
        const std::string what = name + ": \"" + c.text + "\"";
        if (IsGroupBox(c)) continue;  // its frame may reach under the window's border
        EXPECT_GE(c.rect.left, 0) << what;
        EXPECT_LE(c.rect.right, client.cx) << what;
        if (c.text.empty()) continue;
        const SIZE text = TextSize(c);
        const int width = c.rect.right - c.rect.left;
        const bool label = IsTextLabel(c);
        // A label with room for one line only must hold the text on that line.
        if (label && c.rect.bottom - c.rect.top < 2 * text.cy) EXPECT_GE(width, text.cx) << what;
        if (IsCheckOrRadio(c)) EXPECT_GE(width, text.cx + GetSystemMetrics(SM_CXMENUCHECK)) << what;
        if (c.className == "Button" && !IsCheckOrRadio(c)) EXPECT_GE(width, text.cx + 6) << what;
    }
    // Widened controls push nothing under one another (group boxes hold others).
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (IsGroupBox(controls[i]) || IsGroupBox(controls[j])) continue;
            RECT overlap = {};
            EXPECT_FALSE(IntersectRect(&overlap, &controls[i].rect, &controls[j].rect))
                << name << ": \"" << controls[i].text << "\" and \"" << controls[j].text << "\"";
        }
    }
}

class LabelWidthTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        agent::Agent().osFamily = "NT";
        LoadTasks({{kLongName, 4}, {"Wake up", 6}});
    }
    void TearDown() override {
        if (agent::ui::RequestWindow() != nullptr) agent::ui::ConfirmRequestedTask();
        if (agent::ui::AlarmWindow() != nullptr) SendMessageA(agent::ui::AlarmWindow(), WM_CLOSE, 0, 0);
        agent::ui::CloseToolsWindow();
        agent::ui::CloseRemindWindow();
        agent::ui::CloseMessageViewer();
        agent::ui::CloseReportWindow();
        WindowTest::TearDown();
    }
    TempFolder folder_;
    ScopedEnv dryRun_{"CONTROL_POWER_DRYRUN", folder_.File("power.txt")};
};

TEST_F(LabelWidthTest, NoLabelOfTheAgentsWindowsIsNarrowerThanItsText) {
    agent::ui::ShowRequestWindow(kLongName);
    ExpectWholeTexts(agent::ui::RequestWindow(), "request");
    agent::ui::ConfirmRequestedTask();

    rec::AlarmTaskRecord alarm;
    alarm.BeginHour = 10;
    alarm.EndHour = 11;
    agent::ui::ShowAlarmWindow(kLongName, alarm);
    ExpectWholeTexts(agent::ui::AlarmWindow(), "alarm");
    SendMessageA(agent::ui::AlarmWindow(), WM_CLOSE, 0, 0);

    for (int preset = 1; preset <= 5; ++preset) {
        agent::ui::ShowToolsWindow(preset);
        ExpectWholeTexts(agent::ui::ToolsWindow(), "tools " + std::to_string(preset));
        agent::ui::CloseToolsWindow();
    }

    agent::ui::ShowRemindWindow();
    ExpectWholeTexts(agent::ui::RemindWindow(), "remind");
    agent::ui::CloseRemindWindow();

    agent::ui::OpenReportWindow();
    ExpectWholeTexts(agent::ui::ReportWindow(), "report");
    agent::ui::CloseReportWindow();

    agent::ui::ShowIncomingMessage({"Lunch at noon?"}, "bob");
    agent::ui::ShowMessageWindow();
    ExpectWholeTexts(agent::ui::MessageViewer(), "viewer");
}

// The viewer's title bar at its first, default size holds its whole caption.
TEST_F(LabelWidthTest, TheMessageViewersDefaultWidthHoldsItsCaption) {
    agent::ui::ShowTaskMessage(kLongName, {"The archive is ready."});
    agent::ui::ShowMessageWindow();
    HWND viewer = agent::ui::MessageViewer();
    ASSERT_NE(viewer, nullptr);
    TITLEBARINFO bar = {};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetTitleBarInfo(viewer, &bar));
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    HDC dc = GetDC(viewer);
    HGDIOBJ old = SelectObject(dc, font);
    const std::string caption = TextOf(viewer);
    SIZE text = {};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    SelectObject(dc, old);
    ReleaseDC(viewer, dc);
    DeleteObject(font);
    RECT window = {};
    GetWindowRect(viewer, &window);
    // Room for the icon, the text and the three caption buttons.
    const int room = (window.right - window.left) - GetSystemMetrics(SM_CXSMICON) - 3 * GetSystemMetrics(SM_CXSIZE) -
                     2 * GetSystemMetrics(SM_CXFRAME);
    EXPECT_GE(room, text.cx) << caption;
}

}  // namespace
}  // namespace agent_test
