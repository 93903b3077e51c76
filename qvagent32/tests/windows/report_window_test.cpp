// The report window: the log lines in five columns, clearing, minimizing, the close
// countdown, and its placement kept in the registry.
#include "window_fixture.h"

#include "windows/report_window.h"
#include "windows/window_ids.h"

#include "control/control.hpp"

#include <commctrl.h>

namespace agent_test {
namespace {

namespace ids = agent::ui::ids;
using agent::ui::ReportWindow;

// Registry key under the current user where the report window keeps its placement and column
// widths, as DWORD values with bracketed names.
constexpr const char* kKey = "\\Software\\Corvel Corporation\\Bellomiron\\Agent\\Report";

// Reads one cell of a list view: column 0 is the item's own text, higher columns are subitems. The
// zeroed 256-byte buffer gives an empty string when the message fills nothing.
std::string Cell(HWND list, int item, int column) {
    char text[256] = {};
    LVITEMA cell = {};
    cell.iSubItem = column;
    cell.pszText = text;
    cell.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&cell));
    return text;
}

class ReportWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Deletes any stored placement before each test, so the window opens at its defaults of
        // 530 by 230, centred on the screen.
        ctl_OpenKey(HKEY_CURRENT_USER, "\\Software\\Corvel Corporation\\Bellomiron", 0xF003F, 1);
        ctl_DeleteKey("Agent\\Report");
        ctl_CloseKey();
        // In the first line " \r" follows the last bracket; the test expects the fifth column to
        // hold only the bracketed "Started ", with its inner space kept.
        lines_ = {"[Backup] [12/12/2026] [19:05:01] [Started ] \r", "[System] [12/12/2026] [19:06:00] [Low disk]"};
        agent::ui::WindowContext& context = agent::ui::Windows();
        // The window gets its lines through logLines and empties the log through clearLog;
        // notifyMain records each call as "command argument verb".
        context.logLines = [this] { return lines_; };
        context.clearLog = [this] { lines_.clear(); };
        context.notifyMain = [this](int32_t command, int32_t argument, const char* verb) {
            notices_.push_back(std::to_string(command) + " " + std::to_string(argument) + " " + verb);
        };
    }
    void TearDown() override {
        agent::ui::CloseReportWindow();
        WindowTest::TearDown();
    }
    HWND List() const { return GetDlgItem(ReportWindow(), ids::kReportList); }
    int Rows() const { return static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0)); }

    std::vector<std::string> lines_;
    std::vector<std::string> notices_;
};

TEST_F(ReportWindowTest, ListsTheLogInFiveColumnsAndClearsIt) {
    agent::ui::OpenReportWindow();
    HWND window = ReportWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("TQVReport", ClassOf(window));
    EXPECT_EQ("Window of the reports and results", TextOf(window));
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(530, rect.right - rect.left);  // defaults, centred
    EXPECT_EQ(230, rect.bottom - rect.top);
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 530) / 2, rect.left);
    ASSERT_EQ(2, Rows());
    // Column 0 numbers the rows from 1; columns 1 to 4 hold the four bracketed fields in order.
    EXPECT_EQ("1", Cell(List(), 0, 0));
    EXPECT_EQ("Backup", Cell(List(), 0, 1));
    EXPECT_EQ("12/12/2026", Cell(List(), 0, 2));
    EXPECT_EQ("19:05:01", Cell(List(), 0, 3));
    EXPECT_EQ("Started ", Cell(List(), 0, 4));
    EXPECT_EQ("2", Cell(List(), 1, 0));
    EXPECT_EQ("Low disk", Cell(List(), 1, 4));
    EXPECT_EQ(200, SendMessageA(List(), LVM_GETCOLUMNWIDTH, 4, 0));
    EXPECT_EQ("Close", TextOf(GetDlgItem(window, ids::kReportClose)));

    // A new line and opening again refills the same window.
    lines_.push_back("[Task] [12/12/2026] [19:07:00] [Done]");
    agent::ui::OpenReportWindow();
    EXPECT_EQ(window, ReportWindow());
    EXPECT_EQ(3, Rows());

    // Clear empties both the list and, through clearLog, the log itself.
    agent::ui::Click(window, ids::kReportClear);
    EXPECT_EQ(0, Rows());
    EXPECT_TRUE(lines_.empty());

    agent::ui::Click(window, ids::kReportOptions);
    // Options sends one notice: command 4, argument 2, verb "rep_options".
    EXPECT_EQ(std::vector<std::string>{"4 2 rep_options"}, notices_);
}

// A minimized report window is hidden; RestoreOrOpenReportWindow shows the same window again, no
// longer iconic.
TEST_F(ReportWindowTest, MinimizingHidesAndTheHotKeyBringsItBack) {
    agent::ui::OpenReportWindow();
    HWND window = ReportWindow();
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(window));
    agent::ui::RestoreOrOpenReportWindow();
    EXPECT_EQ(window, ReportWindow());
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
}

// After arming with 61, tick k shows 62 - k, but only below 60: the third tick shows 59, the
// sixtieth shows 2, and the sixty-first shows 1 and closes the window.
TEST_F(ReportWindowTest, TheCloseCountdownShowsOnlyInItsLastMinute) {
    agent::ui::OpenReportWindow();
    HWND close = GetDlgItem(ReportWindow(), ids::kReportClose);
    agent::ui::ReportSecond();  // not armed: nothing
    EXPECT_EQ("Close", TextOf(close));
    agent::ui::ArmReportAutoClose(61);
    agent::ui::ReportSecond();
    agent::ui::ReportSecond();
    EXPECT_EQ("Close", TextOf(close));  // 61 and 60 do not show
    agent::ui::ReportSecond();
    EXPECT_EQ("Close [59]", TextOf(close));
    for (int i = 0; i < 57; ++i) agent::ui::ReportSecond();
    EXPECT_EQ("Close [2]", TextOf(close));
    agent::ui::ReportSecond();  // shows 1 and runs out
    EXPECT_EQ(nullptr, ReportWindow());
}

// With the option defaults a log change opens nothing. After bytes 544 and 543 and int 632 are
// set, it opens the window with both lines, and the sixtieth tick closes it.
TEST_F(ReportWindowTest, TheLogOpensItAndArmsTheCountdownByTheOptions) {
    agent::AgentOptions& options = agent::Agent().options;
    agent::ui::ReportLogChanged();  // auto-open off: nothing opens
    EXPECT_EQ(nullptr, ReportWindow());
    options.SetByte(544, 1);
    options.SetByte(543, 1);
    options.SetInt(632, 1);
    agent::ui::ReportLogChanged();
    ASSERT_NE(nullptr, ReportWindow());
    EXPECT_EQ(2, Rows());
    for (int i = 0; i < 59; ++i) agent::ui::ReportSecond();
    EXPECT_NE(nullptr, ReportWindow());
    agent::ui::ReportSecond();
    EXPECT_EQ(nullptr, ReportWindow());
}

// Closing stores width, height, top, left and each column width, and reopening restores them.
// Stored values that do not fit are replaced when they are loaded.
TEST_F(ReportWindowTest, PlacementAndColumnsAreSavedAndCorrectedWhenLoaded) {
    agent::ui::OpenReportWindow();
    MoveWindow(ReportWindow(), 40, 30, 600, 300, TRUE);
    SendMessageA(List(), LVM_SETCOLUMNWIDTH, 1, 120);
    agent::ui::Click(ReportWindow(), ids::kReportClose);
    EXPECT_EQ(nullptr, ReportWindow());
    EXPECT_EQ(600, agent::ui::ReadDword(kKey, "[width]"));
    EXPECT_EQ(300, agent::ui::ReadDword(kKey, "[height]"));
    EXPECT_EQ(30, agent::ui::ReadDword(kKey, "[top]"));
    EXPECT_EQ(40, agent::ui::ReadDword(kKey, "[left]"));
    EXPECT_EQ(120, agent::ui::ReadDword(kKey, "[column1]"));

    agent::ui::OpenReportWindow();
    RECT rect = {};
    GetWindowRect(ReportWindow(), &rect);
    EXPECT_EQ(40, rect.left);
    EXPECT_EQ(600, rect.right - rect.left);
    EXPECT_EQ(120, SendMessageA(List(), LVM_GETCOLUMNWIDTH, 1, 0));
    agent::ui::CloseReportWindow();

    // Too narrow, off the right edge, a column wider than the window.
    agent::ui::WriteDword(kKey, "[width]", 400);
    agent::ui::WriteDword(kKey, "[left]", GetSystemMetrics(SM_CXSCREEN) - 100);
    agent::ui::WriteDword(kKey, "[column2]", 5000);
    agent::ui::OpenReportWindow();
    GetWindowRect(ReportWindow(), &rect);
    // Width 400 is below the 530 default, so the default is used and the window is centred again
    // rather than left off the right edge.
    EXPECT_EQ(530, rect.right - rect.left);
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 530) / 2, rect.left);
    // A stored 5000 for column 2 is wider than the window, so that column falls back to 80.
    EXPECT_EQ(80, SendMessageA(List(), LVM_GETCOLUMNWIDTH, 2, 0));
}

}  // namespace
}  // namespace agent_test
