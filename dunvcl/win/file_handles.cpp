#include "win/file_handles.h"

#include "win/bind_proc.h"

#include <winternl.h>

#include <vector>

namespace dunvcl {

namespace {

using NtCreateFileFn = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER,
                                        ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);

constexpr ULONG kFileOpen = 1;
constexpr ULONG kSynchronousIo = 0x20;
constexpr ULONG kNonDirectoryFile = 0x40;
constexpr ULONG kOpenReparsePoint = 0x00200000;

}  // namespace

std::optional<FileIdentity> IdentityOf(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (h == nullptr || !GetFileInformationByHandle(h, &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::optional<FileIdentity> IdentityAt(const std::string& path) {
    const FileHandle h(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return IdentityOf(h.get());
}

FileHandle OpenInFolder(HANDLE folder, const std::string& name, DWORD access) {
    static const auto create = BindProc<NtCreateFileFn>("ntdll.dll", "NtCreateFile");
    if (create == nullptr || folder == nullptr || name.empty()) return FileHandle();
    const int chars = MultiByteToWideChar(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), nullptr, 0);
    if (chars <= 0 || chars > 32767) return FileHandle();
    std::vector<WCHAR> wide(static_cast<std::size_t>(chars));
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), wide.data(), chars);
    UNICODE_STRING text;
    text.Buffer = wide.data();
    text.Length = text.MaximumLength = static_cast<USHORT>(chars * sizeof(WCHAR));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE h = nullptr;
    if (create(&h, access | SYNCHRONIZE, &attributes, &status, nullptr, 0, kShareAll, kFileOpen,
               kSynchronousIo | kNonDirectoryFile | kOpenReparsePoint, nullptr, 0) < 0)
        return FileHandle();
    return FileHandle(h);
}

FileHandle OpenFolder(const std::string& folder) {
    return FileHandle(CreateFileA(folder.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE, kShareAll,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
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
