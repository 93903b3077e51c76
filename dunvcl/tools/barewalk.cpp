// The plainest folder walk: FindFirstFileA over a tree, counting the files whose name
// matches one of the given masks ("*" stands for any run of characters, case ignored),
// and zero-length files when asked, and deleting them by name with DeleteFileA when asked.
// What the cleaner's search, and its search with a delete after it, are measured against.
//   barewalk ROOT [--zero] [--delete] MASK...
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> masks;
bool zero = false;
bool deleting = false;
unsigned long long count = 0, bytes = 0;

bool Glob(const char* mask, const char* name) {
    if (*mask == '\0') return *name == '\0';
    if (*mask == '*') return Glob(mask + 1, name) || (*name != '\0' && Glob(mask, name + 1));
    return *name != '\0' && *mask == *name && Glob(mask + 1, name + 1);
}

bool Wanted(const char* name, unsigned long long size) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& m : masks) {
        if (Glob(m.c_str(), lower.c_str())) return true;
    }
    return zero && size == 0;
}

void Walk(const std::string& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) Walk(folder + data.cFileName + "\\");
            continue;
        }
        const unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        if (Wanted(data.cFileName, size) && (!deleting || DeleteFileA((folder + data.cFileName).c_str()))) {
            ++count;
            bytes += size;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: barewalk ROOT [--zero] [--delete] MASK...\n");
        return 2;
    }
    std::string root = argv[1];
    if (root.back() != '\\') root += '\\';
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--zero") == 0) zero = true;
        else if (std::strcmp(argv[i], "--delete") == 0) deleting = true;
        else masks.push_back(argv[i]);
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    Walk(root);
    QueryPerformanceCounter(&end);
    std::printf("count=%llu bytes=%llu ms=%.1f\n", count, bytes,
                1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    return 0;
}
