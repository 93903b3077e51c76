/*
 * Wraps Win32 file calls for the data folder. ReplaceFileWith writes to a ".new" file beside the
 * target and renames it over the target, so a failed write leaves the old file whole. The readers
 * copy at most a given number of bytes and tell whether the file held more. FileHandle closes each
 * handle on every return path.
 */
#include "inbox/inbox_files.h"

#include "control/control.hpp"

#include <algorithm>
#include <vector>

namespace fernwhit {

bool FileThere(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // True only for an existing entry that is not a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

namespace {

// Owns one handle and closes it unless it is INVALID_HANDLE_VALUE. Copying is deleted so that the
// handle is closed once.
struct FileHandle {
    HANDLE h;
    explicit FileHandle(HANDLE handle) : h(handle) {}
    ~FileHandle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
};

bool WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        // Chunks of at most 1 MiB keep each count within a DWORD whatever the string's size.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        // A write that reports zero bytes counts as a failure, so the loop cannot spin without
        // progress.
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

bool ReplaceFileWith(const std::string& path, const std::string& bytes) {
    // A file marked read-only is never written over (the system would let a rename replace it).
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    // CREATE_ALWAYS below truncates any ".new" file left by an earlier failed attempt.
    const std::string temp = path + ".new";
    {
        // No sharing, so nothing else opens the half-written file. The scope closes the handle
        // before the rename, which the open handle would otherwise block.
        FileHandle file(CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.h == INVALID_HANDLE_VALUE) return false;
        if (!WriteAll(file.h, bytes)) {
            // The handle is closed and marked invalid first, so the temporary file can be deleted
            // and the destructor does not close it a second time.
            CloseHandle(file.h);
            file.h = INVALID_HANDLE_VALUE;
            DeleteFileA(temp.c_str());
            return false;
        }
    }
    // If the rename fails, the temporary file goes and the target stays as it was. Empty bytes
    // replace the target with an empty file.
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temp.c_str());
        return false;
    }
    return true;
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
    // OPEN_EXISTING means a missing file yields false and is never created. FILE_APPEND_DATA puts
    // every write at the end, and readers may keep the file open meanwhile.
    FileHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.h != INVALID_HANDLE_VALUE && WriteAll(file.h, bytes);
}

std::string ControlText(HWND control) {
    const int length = GetWindowTextLengthA(control);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    // The buffer has room for the NUL. Only the count actually copied is kept, since it can be
    // smaller than the length reported.
    const int got = GetWindowTextA(control, buffer.data(), length + 1);
    return std::string(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
}

TextLoad ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes) {
    // Cleared first, so every failure returns with the output empty.
    bytes.clear();
    // Sharing reads and writes lets a file that another program holds open still be read.
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.h == INVALID_HANDLE_VALUE) return TextLoad::Failed;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.h, &size) || size.QuadPart < 0) return TextLoad::Failed;
    const bool longer = static_cast<uint64_t>(size.QuadPart) > limit;
    // The wanted count is the smaller of the file's size and the limit: a 10-byte file with limit
    // 4 gives 4 bytes and FirstPart.
    const std::size_t wanted = longer ? limit : static_cast<std::size_t>(size.QuadPart);
    bytes.resize(wanted);
    std::size_t done = 0;
    while (done < wanted) {
        DWORD read = 0;
        if (!ReadFile(file.h, &bytes[done], static_cast<DWORD>(wanted - done), &read, nullptr)) {
            bytes.clear();
            return TextLoad::Failed;
        }
        // A read of zero bytes means the file ended early, for example by shrinking. The result is
        // cut to what arrived, and FirstPart is still decided by the size measured before reading.
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    return longer ? TextLoad::FirstPart : TextLoad::Whole;
}

TextLoad ReadTextFile(const std::string& path, std::size_t limit, std::string& text) {
    const TextLoad load = ReadFileBytes(path, limit, text);
    if (load == TextLoad::Failed) return load;
    // An edit control holds text up to its first NUL.
    const std::size_t nul = text.find('\0');
    if (nul == std::string::npos) return load;
    // A NUL makes the result FirstPart even when the whole file was read: "ab\0cd" gives "ab".
    text.resize(nul);
    return TextLoad::FirstPart;
}

bool SaveRichText(const std::string& path, HWND control) {
    return ReplaceFileWith(path, ControlText(control));
}

}  // namespace fernwhit
