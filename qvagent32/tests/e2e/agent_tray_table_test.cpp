// The real agent's tray menu on Wine's desktop, worked as a user works it: a right click
// on the notification icon, the arrow keys and Enter. Every item of the menu is chosen
// once, and each must reach its action: a window opens, a program is started, the
// messenger is told, a power call is made (recorded, never made) or a state changes.
#include "agent_profile.h"
#include "tray_desktop.h"

#include "agent_options.h"
#include "links/links.h"
#include "messenger/messenger_constants.h"
#include "records/task_file.h"
#include "testing/real_input.h"
#include "windows/window_ids.h"

#include <gtest/gtest.h>


#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

namespace agent_e2e {
namespace {

// One key, then the time a menu takes to move its highlight.
void Press(WORD key) {
    real_input::Press({key});
    Sleep(100);
}

bool FileHolds(const std::string& path, const std::string& text) {
    for (const std::string& line : ReadLines(path))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// A task that starts only when run now: it starts the marker with "now".
bool WriteMarkerTask(const AgentProfile& profile) {
    rec::TaskFile file{};
    file.main.Kind = rec::KindLoadFile;
    StartsTodayWhenRunNow(file);
    rec::LoadFileTaskRecord record{};
    std::snprintf(record.FilePath, sizeof record.FilePath, "%smarker.exe", profile.install().c_str());
    std::snprintf(record.Parameters, sizeof record.Parameters, "now");
    record.ShowMode = 1;
    record.Priority = 3;
    file.kind = record;
    return WriteTask(profile.tasks(), "Marker", file);
}

void CloseWindowOf(const char* className) {
    if (HWND window = FindWindowA(className, nullptr)) PostMessageA(window, WM_CLOSE, 0, 0);
    WaitUntil([&] { return VisibleWindow(className) == nullptr; });
}

// The tools window is answered "No": nothing is done.
void AnswerToolsNo() {
    if (HWND tools = FindWindowA("TQVTools", nullptr))
        PostMessageA(tools, WM_COMMAND, MAKEWPARAM(agent::ui::ids::kToolsNo, BN_CLICKED), 0);
    WaitUntil([] { return VisibleWindow("TQVTools") == nullptr; });
}

// Pixels of the open menu's highlighted row, left of its text (where its picture is),
// that show the menu's own colour or that colour inverted: the picture's background
// drawn as a square. -1 when no row is highlighted.
int SquarePixelsOfHighlightedPicture() {
    RECT r = {};
    GetWindowRect(VisibleMenu(), &r);
    HDC screen = GetDC(nullptr);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF face = GetSysColor(COLOR_MENU);
    const COLORREF inverted = RGB(255 - GetRValue(face), 255 - GetGValue(face), 255 - GetBValue(face));
    int top = -1;
    int bottom = -1;
    for (int y = r.top; y < r.bottom; ++y) {
        if (GetPixel(screen, r.right - 8, y) != highlight) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    int square = top < 0 ? -1 : 0;
    for (int y = top; top >= 0 && y <= bottom; ++y) {
        for (int x = r.left + 3; x < r.left + 32; ++x) {
            const COLORREF pixel = GetPixel(screen, x, y);
            if (pixel == face || pixel == inverted) ++square;
        }
    }
    ReleaseDC(nullptr, screen);
    return square;
}

class AgentTrayTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profile_.Install("start_recorder.exe", "marker.exe"));
        ASSERT_TRUE(profile_.Install("start_recorder.exe", "item.exe"));
        ASSERT_TRUE(profile_.Install("start_recorder.exe", links::kMessengerFile));
        ASSERT_TRUE(profile_.Install("doubles\\dunvcl.dll", links::kCleanerFile));
        // The help file, opened by a recording viewer: the system's own help viewer may
        // end before anyone sees it, so the open itself is what the test reads.
        std::ofstream(profile_.install() + links::kHelpFile) << "help";
        ASSERT_TRUE(profile_.Install("start_recorder.exe", "helpview.exe"));
        const std::string viewer = "\"" + profile_.install() + "helpview.exe\" \"%1\"";
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(HKEY_CLASSES_ROOT, ".chm", REG_SZ, "PellucorTest.Help", 0));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(HKEY_CLASSES_ROOT, "PellucorTest.Help\\shell\\open\\command", REG_SZ,
                                              viewer.c_str(), 0));
        agent::AgentOptions options = agent::FirstRunOptions();
        std::memcpy(options.bytes.data() + agent::opt::UserTaskFolder, profile_.tasks().c_str(),
                    profile_.tasks().size() + 1);
        options.SetByte(agent::opt::StartMessenger, 0);
        options.SetByte(782, 1);  // the message viewer's item
        options.SetByte(783, 1);  // the phrases
        options.SetByte(779, 0);  // no users-online submenu: it holds no actions
        options.SetByte(780, 0);  // no plug-in item: it has no action
        ASSERT_TRUE(SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "Settings", options.bytes.data(),
                                      static_cast<DWORD>(options.bytes.size())));
        unsigned char item[313] = {};
        std::memcpy(item, "Item", 5);
        const std::string path = profile_.install() + "item.exe";
        std::memcpy(item + 50, path.c_str(), path.size() + 1);
        ASSERT_TRUE(SetRegistryBinary(HKEY_CURRENT_USER, kOptionsKey, "trayitems", item, sizeof item));
        HKEY phrases = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, messenger::kPhrasesKey + 1, &phrases));
        RegSetValueExA(phrases, "bob Lunch?", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
        RegCloseKey(phrases);
        ASSERT_TRUE(WriteMarkerTask(profile_));
        ASSERT_TRUE(messenger_.Start());
        ASSERT_TRUE(profile_.StartAgent());
    }

    // Chooses the item reached by the keys from a freshly opened menu.
    bool Choose(const std::vector<WORD>& keys) {
        if (!OpenTrayMenu()) return false;
        for (WORD key : keys) Press(key);
        Press(VK_RETURN);
        return WaitUntil([] { return VisibleMenu() == nullptr; });
    }

    bool Started(const std::string& line) { return profile_.WaitForStart(line) == line; }

    agent_test::TempFolder power_;
    std::string powerCalls_ = power_.File("power.txt");
    agent_test::ScopedEnv dryRun_{"CONTROL_POWER_DRYRUN", powerCalls_};
    agent_test::TempFolder cleaner_;
    std::string cleanerCalls_ = cleaner_.File("dunvcl.log");
    agent_test::ScopedEnv cleanerLog_{"DUNVCL_DOUBLE_LOG", cleanerCalls_};
    AgentProfile profile_;
    LinkPeer messenger_{profile_.temp(), "messenger"};
};

// Steps from the menu's end: Up n times reaches the n-th item from the bottom
// (separators are passed over). Into a submenu: Right, then Down to its item.
std::vector<WORD> Up(int n, std::vector<WORD> then = {}) {
    std::vector<WORD> keys(static_cast<std::size_t>(n), VK_UP);
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}
std::vector<WORD> Down(int n) { return std::vector<WORD>(static_cast<std::size_t>(n), VK_DOWN); }
std::vector<WORD> Sub(int n) {
    std::vector<WORD> keys{VK_RIGHT};
    const std::vector<WORD> down = Down(n);
    keys.insert(keys.end(), down.begin(), down.end());
    return keys;
}
std::vector<WORD> operator+(std::vector<WORD> a, const std::vector<WORD>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AgentTrayTable, EveryItemOfTheTrayMenuReachesItsAction) {
    // From the bottom: Exit, Help, Options, Open Bellomiron, the user item, performance,
    // cleaner, Turn Off Tools, wallpaper, phrases, Open Fernwhit, Remind, Add new task,
    // Execute task, Message viewer, Reports, the title.
    const std::string verbs = "pellucor.exe|";
    struct Row {
        const char* item;
        std::vector<WORD> keys;
        std::function<bool()> reached;
        std::function<void()> undo;
    };
    auto window = [](const char* className) { return [className] { return WaitUntil([&] { return VisibleWindow(className) != nullptr; }); }; };
    auto closeWindow = [](const char* className) { return [className] { CloseWindowOf(className); }; };
    auto started = [this](const std::string& line) { return [this, line] { return Started(line); }; };
    auto power = [this](const std::string& call) {
        return [this, call] { return WaitUntil([&] { return FileHolds(powerCalls_, call); }); };
    };
    std::vector<Row> rows = {
        {"Reports > Open reports", Up(16) + Sub(1), window("TQVReport"), closeWindow("TQVReport")},
        {"Message viewer", Up(15), window("TQVMessages"), closeWindow("TQVMessages")},
        {"Remind", Up(12), window("TQVRemind"), closeWindow("TQVRemind")},
        {"Execute task > Marker", Up(14) + Sub(0), started("marker.exe|now"), nullptr},
        {"Open Fernwhit", Up(11), [this] { return messenger_.WaitFor("command 12") == "command 12 0"; }, nullptr},
        {"Send Fernwhit phrase > bob", Up(10) + Sub(0), [this] { return !messenger_.WaitFor("request 358").empty(); },
         nullptr},
        {"Change Wallpaper", Up(9), started(verbs + links::kVerbChooseWallpaper), nullptr},
        {"Turn Off Tools > Stand by", Up(8) + Sub(0), window("TQVTools"), AnswerToolsNo},
        {"Turn Off Tools > Shut Down", Up(8) + Sub(1), window("TQVTools"), AnswerToolsNo},
        {"Turn Off Tools > Restart", Up(8) + Sub(2), window("TQVTools"), AnswerToolsNo},
        {"Turn Off Tools > Log Off", Up(8) + Sub(3), window("TQVTools"), AnswerToolsNo},
        {"Turn Off Tools > Screen Saver", Up(8) + Sub(5), power("WM_SYSCOMMAND"), nullptr},
        {"Turn Off Tools > Lock Computer", Up(8) + Sub(6), window("TQVTools"), AnswerToolsNo},
        {"System Clean", Up(7), [this] { return WaitUntil([&] { return FileHolds(cleanerCalls_, "MAINPROC"); }); },
         nullptr},
        {"Item", Up(5), started("item.exe|"), nullptr},
        {"Open Bellomiron", Up(4), started(verbs), nullptr},
        {"Options", Up(3), started(verbs + links::kVerbSetOptions), nullptr},
        {"Help", Up(2),
         [this] {
             return WaitUntil([this] {
                 for (const std::string& line : profile_.Started())
                     if (line.rfind("helpview.exe|", 0) == 0 && line.find(links::kHelpFile) != std::string::npos)
                         return true;
                 return false;
             });
         },
         nullptr},
    };
    for (int kind = 1; kind <= 7; ++kind)
        rows.push_back({"Add new task", Up(13) + Sub(kind - 1), started(verbs + links::kAddTaskVerbs[kind - 1]),
                        nullptr});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        ASSERT_TRUE(Choose(row.keys));
        EXPECT_TRUE(row.reached());
        if (row.undo) row.undo();
    }

    // A highlighted item shows its picture on the highlight, with no square around it.
    ASSERT_TRUE(OpenTrayMenu());
    for (WORD key : Up(6)) Press(key);
    Sleep(300);
    EXPECT_EQ(0, SquarePixelsOfHighlightedPicture());
    Press(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([] { return VisibleMenu() == nullptr; }));

    // Performance off, then Exit: the agent ends and keeps the switched state.
    ASSERT_TRUE(Choose(Up(6)));
    ASSERT_TRUE(Choose(Up(1)));
    EXPECT_TRUE(profile_.AgentEnded(5000));
    DWORD perfomance = 7;
    ASSERT_TRUE(RegistryDword(HKEY_CURRENT_USER, kOptionsKey, "perfomance", &perfomance));
    EXPECT_EQ(0u, perfomance);
}

}  // namespace
}  // namespace agent_e2e
