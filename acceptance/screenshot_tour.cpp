// Takes the README's pictures from the real programs in the acceptance prefix: the main
// window with two tasks made through the wizard, the wizard's schedule page, the agent's
// tray menu, the cleaner and the messenger. Each picture is the part of the screen the
// window covers, written as a BMP file into the folder given as the first argument.
//   screenshot_tour.exe <folder>
#include "desktop_input.h"
#include "suite_session.h"

#include "pellucor/wizard_ids.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace acceptance;

std::string folder;

bool SaveScreenPart(const RECT& part, const std::string& name) {
    const int width = part.right - part.left, height = part.bottom - part.top;
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, part.left, part.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<char> pixels(rowBytes * static_cast<DWORD>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen((folder + name + ".bmp").c_str(), "wb");
    if (out == nullptr) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
    std::printf("shot %s\n", name.c_str());
    return true;
}

bool Shoot(HWND window, const std::string& name) {
    if (window == nullptr) {
        std::printf("no window for %s; on screen: %s\n", name.c_str(), VisibleWindows().c_str());
        return false;
    }
    Sleep(700);  // painted
    RECT r = {};
    GetWindowRect(window, &r);
    return SaveScreenPart(r, name);
}

// A task made through the wizard: the chooser, the schedule page and the kind's page
// with its own step.
bool MakeTask(int kind, const std::string& name, const char* pageClass, int field, const std::string& text) {
    HWND chooser = OpenChooser(kind);
    if (chooser == nullptr) return false;
    Click(Control(chooser, IDC_WIZ_NEXT));
    if (!FillSchedulePage(name, Later(3600))) return false;
    HWND page = WaitForWindow(pageClass);
    if (page == nullptr) return false;
    Retype(Control(page, field), text);
    Click(Control(page, IDC_WIZ_NEXT));
    return WaitUntil([&] { return GetFileAttributesA((TaskFolder() + name + ".tsk").c_str()) != INVALID_FILE_ATTRIBUTES; });
}

// Chooses the tray menu's item `fromBottom` places above the last one.
void TrayItem(int fromBottom) {
    if (OpenTrayMenu() == nullptr) return;
    for (int i = 0; i <= fromBottom; ++i) Press(VK_UP);
    Press(VK_RETURN);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    folder = argv[1];
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    PrepareProfile(static_cast<uint16_t>(30000 + GetCurrentProcessId() % 20000), false);
    if (!StartSuite()) return 1;
    bool ok = MakeTask(kChooserMessage, "Tea time", "TQVMessageTask", IDC_MSG_TEXT, "Time for tea");
    HWND cleanPage = nullptr;
    if (ok && OpenChooser(kChooserCleaning) != nullptr) {
        Click(Control(VisibleWindow("TQVNewTask"), IDC_WIZ_NEXT));
        ok = FillSchedulePage("Sweep", Later(7200));
        cleanPage = WaitForWindow("TQVClearTask");
        Retype(Control(cleanPage, IDC_CL_PATH), "C:\\windows\\temp");
        Click(Control(cleanPage, IDC_WIZ_NEXT));
        ok = ok && WaitUntil([] { return GetFileAttributesA((TaskFolder() + "Sweep.tsk").c_str()) != INVALID_FILE_ATTRIBUTES; });
    }
    ok = Shoot(MainWindow(), "main-window") && ok;

    // The wizard's schedule page on its time tab.
    if (OpenChooser(kChooserMessage) != nullptr) {
        Click(Control(VisibleWindow("TQVNewTask"), IDC_WIZ_NEXT));
        FillSchedulePage("Lunch", Later(1800), false);
        ok = Shoot(VisibleWindow("TQVDate"), "wizard") && ok;
        Click(Control(VisibleWindow("TQVDate"), IDCANCEL));
    }

    // The tray menu with the taskbar below it.
    HWND menu = OpenTrayMenu();
    if (menu != nullptr) {
        Sleep(700);
        RECT part = {}, bar = {};
        GetWindowRect(menu, &part);
        GetWindowRect(VisibleWindow("Shell_TrayWnd"), &bar);
        part.bottom = bar.bottom;
        part.right = bar.right;
        part.left -= 20;
        part.top -= 20;
        ok = SaveScreenPart(part, "tray-menu") && ok;
        Press(VK_ESCAPE);
    } else {
        ok = false;
    }

    // From the bottom: Exit, Help, Options, main program, performance, then the cleaner.
    TrayItem(5);
    HWND cleaner = WaitForWindow("DunvestaCleaner");
    ok = Shoot(cleaner, "cleaner") && ok;
    if (cleaner != nullptr) PostMessageA(cleaner, WM_CLOSE, 0, 0);
    WaitUntil([] { return VisibleWindow("DunvestaCleaner") == nullptr; });

    // ... and four above the cleaner (turn-off tools, wallpaper, users online): the messenger.
    TrayItem(9);
    ok = Shoot(WaitForWindow("TFernwhitWindow"), "messenger") && ok;

    TrayItem(0);  // the agent's exit
    PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
    WaitUntil([] { return !Running(kAgentFile) && MainWindow() == nullptr; });
    return ok ? 0 : 1;
}
