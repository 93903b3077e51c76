// A stand-in for the main program's or the messenger's window: it takes that window's
// class and caption and writes one line per link message it receives into a log file.
//   link_peer.exe main|messenger <log file> [hung]
// With "hung" the window is made and never served, as by a program that stopped answering.
// Started without arguments (as the messenger's file, by the agent) it takes the
// messenger's part and logs to "messenger_peer.log" in its own folder.
// A request line carries the announced block's bytes in hex, read during the call.
#include "links/links.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string logPath;

void Record(const std::string& line) {
    FILE* file = std::fopen(logPath.c_str(), "ab");
    if (file == nullptr) return;
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

std::string BlockHex(WPARAM size) {
    const char* name = size == links::kPhraseBlockSize    ? links::kPhraseBlockName
                       : size == links::kMessageBlockSize ? links::kMessageBlockName
                                                          : nullptr;
    if (name == nullptr) return "unknown-size";
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
    if (mapping == nullptr) return "no-block";
    const unsigned char* view = static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size));
    std::string hex;
    if (view != nullptr) {
        static const char digits[] = "0123456789abcdef";
        for (WPARAM i = 0; i < size; ++i) {
            hex += digits[view[i] >> 4];
            hex += digits[view[i] & 15];
        }
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return hex;
}

LRESULT CALLBACK PeerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case links::WM_LINKCOMMAND:
        Record("command " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    case links::WM_LINKREQUEST:
        Record("request " + std::to_string(wParam) + " " + BlockHex(wParam));
        return 0;
    case WM_DESTROY:
        Record("destroy");
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool messenger = true;
    if (argc >= 3) {
        messenger = std::string(argv[1]) == "messenger";
        logPath = argv[2];
    } else {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        logPath = self;
        logPath.erase(logPath.find_last_of('\\') + 1);
        logPath += "messenger_peer.log";
    }
    const char* className = messenger ? links::kMessengerClass : links::kMainClass;
    const char* caption = messenger ? links::kMessengerCaption : links::kMainCaption;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PeerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass)) return 1;
    if (CreateWindowA(className, caption, WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, windowClass.hInstance,
                      nullptr) == nullptr)
        return 1;
    Record("ready");
    if (argc >= 4 && std::string(argv[3]) == "hung") Sleep(INFINITE);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
