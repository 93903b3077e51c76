// The task wizard of the program itself, started by the agent's add-task verbs or on a
// task file, driven with the mouse and looked at on the screen.
#include "links/links.h"
#include "records/records_registry.h"
#include "records/settings_record.h"
#include "records/text_field.h"
#include "testing/real_input.h"
#include "tests/program_run.h"
#include "wallpaper/picture.h"
#include "wizard_ids.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace program_run;

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 24-bit bitmap file of one colour.
std::vector<uint8_t> SolidBitmap(int32_t width, int32_t height, uint8_t red) {
    wallpaper::Picture picture;
    picture.width = width;
    picture.height = height;
    for (int32_t i = 0; i < width * height; ++i) picture.bgr.insert(picture.bgr.end(), {0, 0, red});
    return wallpaper::EncodeBitmapFile(picture);
}

// A 24-bit bitmap file whose headers claim the size given, followed by `data` bytes.
std::vector<uint8_t> ClaimingBitmap(uint32_t width, uint32_t height, std::size_t data) {
    std::vector<uint8_t> bytes = SolidBitmap(1, 1, 200);
    bytes.resize(54 + data, 0x7F);
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    Put32(bytes, 18, width);
    Put32(bytes, 22, height);
    Put32(bytes, 34, 0);
    return bytes;
}

bool SendKeyText(HWND edit, const std::string& text) {
    return SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

// A click on a row of another process's list box.
void ClickListRow(HWND list, int row) {
    const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    POINT point = {8, (row - top) * height + height / 2};
    ClientToScreen(list, &point);
    real_input::ClickAt(point);
}

// The pixels inside a control's border that differ from the dialog's face colour.
int DrawnPixels(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    HDC screen = GetDC(nullptr);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int drawn = 0;
    for (int y = r.top + 3; y < r.bottom - 3; y += 2)
        for (int x = r.left + 3; x < r.right - 3; x += 2)
            if (GetPixel(screen, x, y) != face) ++drawn;
    ReleaseDC(nullptr, screen);
    return drawn;
}

bool WaitFor(const std::function<bool()>& done, DWORD milliseconds = 5000) {
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (done()) return true;
        Sleep(50);
    }
    return done();
}

class WizardRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "pellucor_wizard_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        rec::SettingsRecord settings = rec::DefaultSettingsRecord();
        rec::SetFieldText(settings.UserTaskFolder, folder_);
        rec::SaveSettingsRecord(settings);
    }
    void TearDown() override {
        for (const std::string& name : made_) {
            SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(name.c_str());
        }
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) RemoveDirectoryA(folder->c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    std::string MakeFolder(const std::string& name) {
        const std::string folder = folder_ + name + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        folders_.push_back(folder);
        return folder;
    }
    std::string Make(const std::string& path, const std::vector<uint8_t>& bytes) {
        WriteBytes(path, bytes);
        made_.push_back(path);
        return path;
    }
    // The kind page of an add-task verb's wizard, reached through the schedule page.
    HWND OpenKindPage(ProgramRun& run, const char* verb, const char* pageClass) {
        if (!run.Start(verb)) return nullptr;
        HWND schedule = run.FindVisible("TQVDate");
        if (schedule == nullptr) return nullptr;
        real_input::ClickCentre(GetDlgItem(schedule, IDC_WIZ_NEXT));
        return run.FindVisible(pageClass);
    }
    std::string folder_;
    std::vector<std::string> made_;
    std::vector<std::string> folders_;
};

// Selecting a bitmap in the wallpaper page's list previews it; a file whose headers claim
// more rows than it holds, a cut file and an empty one draw nothing and read nothing
// beyond their bytes.
TEST_F(WizardRunTest, WallpaperPreviewDrawsOnlyWhatTheFileHolds) {
    const std::string pictures = MakeFolder("pictures");
    std::vector<uint8_t> cut = SolidBitmap(40, 30, 220);
    cut.resize(54 + 120 * 10);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool drawn;
    } cases[] = {
        {"a-whole.bmp", SolidBitmap(40, 30, 220), true},
        // Row size times rows wraps to 704 in 32 bits: 1000 x 1,431,656 in 758 bytes.
        {"b-tall.bmp", ClaimingBitmap(1000, 1431656, 704), false},
        // The row size itself wraps to 4.
        {"c-wide.bmp", ClaimingBitmap(0x55555556u, 1, 8), false},
        // A picture of the frame's proportions whose rows wrap to nothing.
        {"d-frame.bmp", ClaimingBitmap(43690, 32768, 64), false},
        {"e-cut.bmp", cut, false},
        {"f-empty.bmp", {}, false},
    };
    for (const Case& c : cases) Make(pictures + c.name, c.bytes);

    ProgramRun run;
    HWND page = OpenKindPage(run, "add_chgwallpr_task", "TQVWallpaperTask");
    ASSERT_NE(page, nullptr);
    HWND list = GetDlgItem(page, IDC_WP_FILES);
    HWND preview = GetDlgItem(page, IDC_WP_PREVIEW);
    SendKeyText(GetDlgItem(page, IDC_WP_FOLDER), pictures);
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 6; }));
    for (int row = 0; row < 6; ++row) {
        const Case& c = cases[row];
        ClickListRow(list, row);
        ASSERT_TRUE(WaitFor([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == row; })) << c.name;
        Sleep(300);
        ASSERT_FALSE(run.Ended(0)) << "the program ended on " << c.name;
        if (c.drawn) {
            EXPECT_TRUE(WaitFor([&] { return DrawnPixels(preview) > 100; })) << c.name;
        } else {
            EXPECT_EQ(DrawnPixels(preview), 0) << c.name;
        }
    }
    PostMessageA(page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.Ended());
}

}  // namespace
