#include "safe_file_write.h"

namespace pell {

bool RealWrite(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

SafeWrite WriteFileSafely(const std::string& target, const std::vector<unsigned char>& bytes, const WriteCall& write) {
    const std::size_t slash = target.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    char temporary[MAX_PATH] = {};
    if (GetTempFileNameA(folder.c_str(), "tsk", 0, temporary) == 0) return SafeWrite::CannotCreate;
    HANDLE file = CreateFileA(temporary, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileA(temporary);
        return SafeWrite::CannotCreate;
    }
    const bool written = write(file, bytes.data(), static_cast<DWORD>(bytes.size())) && FlushFileBuffers(file);
    CloseHandle(file);
    if (!written) {
        DeleteFileA(temporary);
        return SafeWrite::WriteFailed;
    }
    if (!MoveFileExA(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Systems without MoveFileEx: the old file goes only once the new one is complete.
        const bool replaced = GetLastError() == ERROR_CALL_NOT_IMPLEMENTED &&
                              (!FileExists(target) || DeleteFileA(target.c_str())) &&
                              MoveFileA(temporary, target.c_str());
        if (!replaced) {
            DeleteFileA(temporary);
            return SafeWrite::CannotReplace;
        }
    }
    return SafeWrite::Written;
}

bool FolderExists(const std::string& folder) {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    if (path.empty() || FolderExists(path)) return !path.empty();
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos && slash > 2) MakeFolder(path.substr(0, slash));
    CreateDirectoryA(path.c_str(), nullptr);
    return FolderExists(path);
}

}  // namespace pell
