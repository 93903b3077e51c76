#include "win/file_handles.h"

#include "win/bind_proc.h"
#include "win/held_folder.h"

#include <vector>

namespace dunvcl {

SetInfoFn SetInfoCall() {
    static const auto call = BindProc<SetInfoFn>("kernel32.dll", "SetFileInformationByHandle");
    return call;
}

std::optional<uint64_t> IdentityAt(const std::string& path) {
    const suite::OwnedHandle h(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    uint64_t id = 0;
    if (!h || !IdentityOf(h.get(), id)) return std::nullopt;
    return id;
}

bool PumpData(HANDLE from, HANDLE to) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(from, start, nullptr, FILE_BEGIN)) return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return false;
        if (got == 0) return true;
        DWORD written = 0;
        if (!WriteFile(to, buffer.data(), got, &written, nullptr) || written != got) return false;
    }
}

}  // namespace dunvcl
