// Tray mode: the hidden cleaner window as an icon in the notification area.
#include "win/cleaner_window.h"

#include <shellapi.h>

#include <cstring>

namespace dunvcl {
namespace {

constexpr UINT kTrayIconId = 1;
// The oldest layout of the notification data, which every shell takes.
constexpr DWORD kNotifyDataSize = 88;

NOTIFYICONDATAA TrayData(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = kNotifyDataSize;
    data.hWnd = window;
    data.uID = kTrayIconId;
    return data;
}

}  // namespace

void UpdateTrayIcon(int icon, const std::string& tip) {
    CleanerState* s = Cleaner();
    if (s == nullptr || s->window == nullptr) return;
    NOTIFYICONDATAA data = TrayData(s->window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kMsgTrayCallback;
    data.hIcon = static_cast<HICON>(LoadImageA(s->instance, MAKEINTRESOURCEA(icon), IMAGE_ICON, 16, 16, 0));
    std::strncpy(data.szTip, tip.c_str(), 63);
    const bool shown = s->shell.notifyIcon(NIM_ADD, data) || s->shell.notifyIcon(NIM_MODIFY, data);
    // The shell keeps its own copy of the icon.
    if (data.hIcon != nullptr) DestroyIcon(data.hIcon);
    if (!shown) return;
    s->trayIcon = true;
    s->trayIconId = icon;
}

void RemoveTrayIcon() {
    CleanerState* s = Cleaner();
    if (s == nullptr || !s->trayIcon || s->window == nullptr) return;
    NOTIFYICONDATAA data = TrayData(s->window);
    s->shell.notifyIcon(NIM_DELETE, data);
    s->trayIcon = false;
}

void HideToTray() {
    CleanerState* s = Cleaner();
    if (s == nullptr) return;
    const bool running = SearchRunning();
    UpdateTrayIcon(running ? kIconSearching : kIconIdle, running ? "Dunvesta: searching" : "Dunvesta: idle");
    // Without an icon to bring it back, the window stays where the user can reach it.
    if (s->trayIcon) ShowWindow(s->window, SW_HIDE);
}

}  // namespace dunvcl
