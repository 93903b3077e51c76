/*
 * Helpers on opened Windows files. IdentityAt opens a path without following a final reparse point
 * and asks IdentityOf for that handle's identity. ErrorText turns a Win32 error code into a
 * trimmed message. PumpData rewinds one handle and copies it into another.
 */
#include "win/file_handles.h"

#include "win/held_folder.h"

#include <vector>

namespace dunvcl {

std::optional<uint64_t> IdentityAt(const std::string& path) {
    const suite::OwnedHandle h(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    uint64_t id = 0;
    if (!h || !IdentityOf(h.get(), id)) return std::nullopt;
    return id;
}

std::string ErrorText(DWORD error) {
    char text[512] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                             sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.' || text[n - 1] == ' ')) --n;
    if (n == 0) return "system error " + std::to_string(error);
    std::string result(text, n);
    // Only an ASCII capital is lowered. For example, "Access is denied.\r\n" comes out as "access
    // is denied".
    if (result[0] >= 'A' && result[0] <= 'Z') result[0] = static_cast<char>(result[0] - 'A' + 'a');
    return result;
}

bool PumpData(HANDLE from, HANDLE to) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(from, start, nullptr, FILE_BEGIN)) return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return false;
        // A zero-byte read is end of file and the loop's only successful exit. A short write
        // counts as failure.
        if (got == 0) return true;
        DWORD written = 0;
        if (!WriteFile(to, buffer.data(), got, &written, nullptr) || written != got) return false;
    }
}

}  // namespace dunvcl
