// A Windows program for the cleaner's race tests, run under the same Wine as the cleaner:
// it keeps trading a folder's name with an outside twin by renames, as any Windows program
// can, until told to stop.
//   swap_folders_win CONTROL TWIN FOLDER
// Each round renames FOLDER to CONTROL\hold, the TWIN to FOLDER, and back again. Writes
// CONTROL\ready once running; stops once CONTROL\stop exists, with FOLDER and TWIN back
// under their own names, and writes the count of rounds in which the twin stood under
// FOLDER's name to CONTROL\stopped.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteFile(const std::string& path, const std::string& text) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: swap_folders_win CONTROL TWIN FOLDER\n");
        return 2;
    }
    const std::string control = std::string(argv[1]) + "\\";
    const std::string twin = argv[2];
    const std::string folder = argv[3];
    const std::string hold = control + "hold";
    unsigned long won = 0;
    WriteFile(control + "ready", "");
    const DWORD started = GetTickCount();
    for (unsigned long round = 0;; ++round) {
        // Also ends when its control folder is gone or after ten minutes: it never outlives
        // its test for long.
        if ((round & 15) == 0 &&
            (Exists(control + "stop") || !Exists(control) || GetTickCount() - started > 600000))
            break;
        if (!MoveFileExA(folder.c_str(), hold.c_str(), 0)) continue;
        if (MoveFileExA(twin.c_str(), folder.c_str(), 0)) {
            ++won;
            MoveFileExA(folder.c_str(), twin.c_str(), 0);
        }
        MoveFileExA(hold.c_str(), folder.c_str(), 0);
    }
    WriteFile(control + "stopped", std::to_string(won));
    return 0;
}
