// A stand-in program for the tests of ExecuteFile: it writes "marker.txt" into its
// working folder, holding its command-line arguments and the folder it ran in.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    const std::string text = std::string(arguments) + "\r\n" + folder + "\r\n";
    // Written under another name first, so that a test never reads half a marker.
    HANDLE file = CreateFileA("marker.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileA("marker.tmp", "marker.txt") ? 0 : 1;
}
