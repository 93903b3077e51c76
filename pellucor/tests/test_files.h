// A test's own files: task files made, files read whole, looked for, and its temporary folder removed with all
// it holds.
#pragma once

#include "records/task_file.h"
#include "testing/remove_tree.h"

#include <windows.h>

#include <string>
#include <vector>

namespace pelltest {

// The whole file, read while others may write or even delete it; empty when it cannot be read.
inline std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

// A task of the kind given, its schedule starting on the 1st of January of `year`.
inline rec::TaskFile TaskStartingOn(int32_t kind, uint8_t dateMode, int32_t year) {
    rec::TaskFile file{rec::TaskMainPacket(), *rec::EmptyKindPacket(kind), {}};
    file.main.Kind = kind;
    file.main.DateMode = dateMode;
    file.main.StartDay = 1;
    file.main.StartMonth = 1;
    file.main.StartYear = year;
    return file;
}

inline void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(handle);
}

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

using testing_support::RemoveTree;

// A fresh folder of the test's own in the temp folder, holding a personal and a common
// task folder; each path ends in a backslash.
struct TaskFolderTree {
    std::string root;
    std::string personal;
    std::string common;
};
inline TaskFolderTree MakeTaskFolderTree(const std::string& name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    TaskFolderTree tree;
    tree.root = std::string(temp) + name + "\\";
    RemoveTree(tree.root);
    CreateDirectoryA(tree.root.c_str(), nullptr);
    tree.personal = tree.root + "My Task\\";
    tree.common = tree.root + "Common Task\\";
    CreateDirectoryA(tree.personal.c_str(), nullptr);
    CreateDirectoryA(tree.common.c_str(), nullptr);
    return tree;
}

}  // namespace pelltest
