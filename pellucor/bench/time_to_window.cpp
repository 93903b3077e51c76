// Starts a program and prints how long it took until a window of the given class (and,
// when asked, visible) belonged to it; then ends that program. Used by the start-up
// benchmark, run by hand.
//
//   time_to_window <class> <visible|exists> <timeout-ms> <program> [argument]
// Prints "ms=<milliseconds>" or "timeout"; exit code 0 when the window came.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
    DWORD processId;
    const char* className;
    bool mustBeVisible;
    HWND found;
};

BOOL CALLBACK Look(HWND window, LPARAM context) {
    Search& search = *reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId) return TRUE;
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    if (lstrcmpiA(name, search.className) != 0) return TRUE;
    if (search.mustBeVisible && !IsWindowVisible(window)) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: time_to_window <class> <visible|exists> <timeout-ms> <program> [argument]\n");
        return 2;
    }
    Search search = {0, argv[1], std::string(argv[2]) == "visible", nullptr};
    const DWORD timeout = static_cast<DWORD>(std::atoi(argv[3]));
    std::string commandLine = std::string("\"") + argv[4] + "\"";
    if (argc > 5) commandLine += std::string(" \"") + argv[5] + "\"";

    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, begin, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start %s\n", argv[4]);
        return 2;
    }
    search.processId = process.dwProcessId;
    double elapsed = 0;
    for (;;) {
        EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&now);
        elapsed = 1000.0 * static_cast<double>(now.QuadPart - begin.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (search.found != nullptr || elapsed > timeout) break;
        if (WaitForSingleObject(process.hProcess, 2) == WAIT_OBJECT_0) break;
    }
    if (search.found != nullptr) {
        std::printf("ms=%.1f\n", elapsed);
    } else {
        std::printf("timeout\n");
    }
    // The program was started here for the measurement only.
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return search.found != nullptr ? 0 : 1;
}
