// Stands in for a program the agent starts (the main program, a task's program): it
// appends its own file name and its arguments, as one line, to "started.log" in its
// own folder, then ends. A program without a console, so that starting it leaves the
// keyboard where it was.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self(path);
    const std::size_t slash = self.find_last_of('\\');
    const std::string folder = self.substr(0, slash + 1);
    const std::string name = self.substr(slash + 1);

    // The arguments: the command line after the program's own (possibly quoted) name.
    const char* rest = GetCommandLineA();
    if (*rest == '"') {
        rest = std::strchr(rest + 1, '"');
        rest = rest != nullptr ? rest + 1 : "";
    } else {
        while (*rest != '\0' && *rest != ' ') ++rest;
    }
    while (*rest == ' ') ++rest;

    FILE* file = std::fopen((folder + "started.log").c_str(), "ab");
    if (file == nullptr) return 1;
    std::fprintf(file, "%s|%s\n", name.c_str(), rest);
    std::fclose(file);
    return 0;
}
