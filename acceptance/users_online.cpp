// Prints the names the running messenger of this prefix lists as online, one a line;
// nothing when no messenger runs. Used by the start test to see two suites find each other.
#include "links/links.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

int main() {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, links::kUsersOnlineBlockName);
    if (mapping == nullptr) return 0;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(links::UsersOnlineBlock));
    if (view != nullptr) {
        links::UsersOnlineBlock block;
        std::memcpy(&block, view, sizeof(block));
        for (const std::string& name : links::ReadUsersOnline(block)) std::printf("%s\n", name.c_str());
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return 0;
}
