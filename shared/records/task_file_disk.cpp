#include "records/task_file_disk.h"

#include <windows.h>

#include <vector>

namespace rec {

TaskFileLoadResult LoadTaskFile(const char* path) {
    TaskFileLoadResult result;
    if (path == nullptr || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        result.status = TaskFileLoad::Missing;
        return result;
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        result.status = TaskFileLoad::CannotOpen;
        return result;
    }
    LARGE_INTEGER size{};
    bool readOk = GetFileSizeEx(file, &size) != 0;
    std::vector<unsigned char> bytes;
    if (readOk && static_cast<unsigned long long>(size.QuadPart) > kMaxTaskFileSize) {
        CloseHandle(file);
        result.status = TaskFileLoad::Invalid;
        result.decode.fault = TaskFileFault::TooLarge;
        return result;
    }
    if (readOk) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        while (readOk && done < bytes.size()) {
            DWORD got = 0;
            readOk = ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr) != 0;
            if (got == 0) break;
            done += got;
        }
        bytes.resize(done);
    }
    CloseHandle(file);
    if (!readOk) {
        result.status = TaskFileLoad::CannotOpen;
        return result;
    }
    result.decode = DecodeTaskFile(bytes.data(), bytes.size());
    result.status = result.decode.ok() ? TaskFileLoad::Loaded : TaskFileLoad::Invalid;
    return result;
}

bool TaskFileGone(const std::vector<std::string>& folders, std::string_view taskName) {
    // No task file can carry a name that leaves its folder, names a stream or a pattern.
    if (taskName.empty() || taskName.find_first_of("\\/:*?\"<>|") != std::string_view::npos) return true;
    for (char c : taskName)
        if (static_cast<unsigned char>(c) < 32) return true;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        // Only a folder that is there can tell that a file is not: a drive or a share that
        // is away, or a folder gone, says nothing about the files it holds.
        const DWORD folderAttributes = GetFileAttributesA(folder.c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES || (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return false;
        const std::string path = folder + std::string(taskName) + ".tsk";
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_INVALID_NAME) return false;
    }
    return true;
}

}  // namespace rec
