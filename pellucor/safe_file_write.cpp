#include "safe_file_write.h"

#include "writer_temp_name.h"

#include <cstdint>

namespace pell {
namespace {

// Names tried before giving up; another name is needed only when a file of this
// process's earlier run with the same id is still there.
constexpr uint32_t kTempAttempts = 64;
uint32_t nextAttempt = 0;

// False only when the process is known to be gone; a process that cannot be asked
// (another user's, say) counts as running.
bool ProcessRuns(DWORD processId) {
    if (processId == GetCurrentProcessId()) return true;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
    const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

}  // namespace

bool RealWrite(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

SafeWrite WriteFileSafely(const std::string& target, const std::vector<unsigned char>& bytes, const WriteCall& write) {
    const std::size_t slash = target.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    // The temporary file is named after this process, so a later start removes it only
    // when no running writer owns it; it is never shared for deletion while written.
    std::string temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (uint32_t attempt = 0; attempt < kTempAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder + "\\" + WriterTempName(GetCurrentProcessId(), nextAttempt++);
        file = CreateFileA(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) return SafeWrite::CannotCreate;
    const bool written = write(file, bytes.data(), static_cast<DWORD>(bytes.size())) && FlushFileBuffers(file);
    CloseHandle(file);
    if (!written) {
        DeleteFileA(temporary.c_str());
        return SafeWrite::WriteFailed;
    }
    if (!MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Systems without MoveFileEx: the old file goes only once the new one is complete.
        const bool replaced = GetLastError() == ERROR_CALL_NOT_IMPLEMENTED &&
                              (!FileExists(target) || DeleteFileA(target.c_str())) &&
                              MoveFileA(temporary.c_str(), target.c_str());
        if (!replaced) {
            DeleteFileA(temporary.c_str());
            return SafeWrite::CannotReplace;
        }
    }
    return SafeWrite::Written;
}

int RemoveLeftoverTempFiles(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '\\') base.push_back('\\');
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((base + kWriterTempPattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::optional<WriterTempOwner> owner = WriterTempOwnerOf(found.cFileName);
        if (!owner || (owner->processId && ProcessRuns(*owner->processId))) continue;
        // A writer still holding the file open keeps it: it is never shared for deletion.
        if (DeleteFileA((base + found.cFileName).c_str())) ++removed;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return removed;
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
