#include "win/held_folder.h"

#include "win/bind_proc.h"

#include <winternl.h>

#include <vector>

namespace dunvcl {

namespace {

using NtCreateFileFn = LONG(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG,
                                    ULONG, ULONG, ULONG, PVOID, ULONG);
using NtQueryDirectoryFileFn = LONG(NTAPI*)(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                            FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);

NtCreateFileFn CreateCall() {
    static const auto call = BindProc<NtCreateFileFn>("ntdll.dll", "NtCreateFile");
    return call;
}

NtQueryDirectoryFileFn ListCall() {
    static const auto call = BindProc<NtQueryDirectoryFileFn>("ntdll.dll", "NtQueryDirectoryFile");
    return call;
}

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ACCESS_MASK kListAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr LONG kStatusNoMoreFiles = static_cast<LONG>(0x80000006);

std::string Narrow(const WCHAR* text, std::size_t chars) {
    if (chars == 0) return {};
    BOOL lossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(chars), nullptr, 0, nullptr, &lossy);
    // A name the ANSI calls cannot spell matches no row.
    if (n <= 0 || lossy) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(chars), out.data(), n, nullptr, nullptr);
    return out;
}

using NtQueryInformationFileFn = LONG(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);

NtQueryInformationFileFn QueryCall() {
    static const auto call = BindProc<NtQueryInformationFileFn>("ntdll.dll", "NtQueryInformationFile");
    return call;
}

using NtQueryObjectFn = LONG(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

NtQueryObjectFn ObjectCall() {
    static const auto call = BindProc<NtQueryObjectFn>("ntdll.dll", "NtQueryObject");
    return call;
}

std::wstring Wide(const std::string& text) {
    const int chars = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.c_str(), static_cast<int>(text.size()),
                                          nullptr, 0);
    if (chars <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(chars), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), wide.data(), chars);
    return wide;
}

// The system's own name of an opened file (where the system resolved it); empty when it
// cannot say. Cheaper than a final path: no drive letter is looked up.
std::wstring ObjectName(HANDLE h) {
    if (ObjectCall() == nullptr) return {};
    std::vector<ULONGLONG> buffer(4096 / sizeof(ULONGLONG));
    ULONG needed = 0;
    constexpr ULONG kObjectNameInformation = 1;
    if (ObjectCall()(h, kObjectNameInformation, buffer.data(), static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)),
                     &needed) < 0)
        return {};
    const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
    return name->Buffer != nullptr ? std::wstring(name->Buffer, name->Length / sizeof(WCHAR)) : std::wstring();
}

}  // namespace

bool FolderHandlesWork() {
    return CreateCall() != nullptr && ListCall() != nullptr && QueryCall() != nullptr && ObjectCall() != nullptr;
}

bool IdentityOf(HANDLE h, uint64_t& id) {
    // Asked of the open file itself: a whole-information query also wants its name, which
    // a folder on the way renamed meanwhile no longer gives.
    if (QueryCall() == nullptr) return false;
    IO_STATUS_BLOCK io{};
    LARGE_INTEGER index{};
    constexpr FILE_INFORMATION_CLASS kInternal = static_cast<FILE_INFORMATION_CLASS>(6);
    if (QueryCall()(h, &io, &index, sizeof index, kInternal) < 0) return false;
    id = static_cast<uint64_t>(index.QuadPart);
    return true;
}

bool HeldFolder::Relist() {
    listing_.clear();
    listed_ = false;
    if (ListCall() == nullptr) return false;
    std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
    for (BOOLEAN restart = TRUE;; restart = FALSE) {
        IO_STATUS_BLOCK io{};
        const LONG status = ListCall()(h_, nullptr, nullptr, nullptr, &io, buffer.data(),
                                       static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)),
                                       FileIdFullDirectoryInformation, FALSE, nullptr, restart);
        if (status == kStatusNoMoreFiles) break;
        if (status < 0) return false;
        const auto* at = reinterpret_cast<const BYTE*>(buffer.data());
        for (;;) {
            const auto* e = reinterpret_cast<const FILE_ID_FULL_DIR_INFORMATION*>(at);
            const std::string name = Narrow(e->FileName, e->FileNameLength / sizeof(WCHAR));
            if (!name.empty()) {
                listing_[name] = ListedEntry{static_cast<uint64_t>(e->FileId.QuadPart), e->FileAttributes};
            }
            if (e->NextEntryOffset == 0) break;
            at += e->NextEntryOffset;
        }
    }
    listed_ = true;
    return true;
}

const ListedEntry* HeldFolder::Entry(const std::string& name, const uint64_t* id) {
    const auto matching = [&]() -> const ListedEntry* {
        const auto found = listing_.find(name);
        return found != listing_.end() && (id == nullptr || found->second.id == *id) ? &found->second : nullptr;
    };
    if (listed_) {
        if (const ListedEntry* entry = matching()) return entry;
    }
    return Relist() ? matching() : nullptr;
}

bool HeldFolder::Names(HANDLE file, const std::string& name) {
    if (!objectName_) objectName_ = ObjectName(h_);
    const std::wstring wide = Wide(name);
    return !objectName_->empty() && !wide.empty() && ObjectName(file) == *objectName_ + L"\\" + wide;
}

RelativeOpen HeldFolder::Open(const std::string& name, ACCESS_MASK access, ULONG disposition, ULONG options,
                              ULONG share) const {
    RelativeOpen result;
    if (CreateCall() == nullptr || name.empty()) {
        result.status = kStatusNameNotFound;
        return result;
    }
    const int chars = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.c_str(), static_cast<int>(name.size()),
                                          nullptr, 0);
    if (chars <= 0) {
        result.status = kStatusNameNotFound;
        return result;
    }
    std::vector<WCHAR> wide(static_cast<std::size_t>(chars));
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), wide.data(), chars);
    UNICODE_STRING unicode{static_cast<USHORT>(chars * sizeof(WCHAR)), static_cast<USHORT>(chars * sizeof(WCHAR)),
                           wide.data()};
    // The exact name, as the listing spelled it: a name that is not there is then known
    // at once, without a search of the folder for other spellings.
    OBJECT_ATTRIBUTES attributes{sizeof attributes, h_, &unicode, 0, nullptr, nullptr};
    IO_STATUS_BLOCK io{};
    HANDLE h = nullptr;
    result.status = CreateCall()(&h, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                 share, disposition, options | kSynchronous | kForBackup, nullptr, 0);
    if (result.status >= 0) result.h = h;
    return result;
}

std::unique_ptr<HeldFolder> HoldFolderByPath(const std::string& folder) {
    HANDLE h = CreateFileA(folder.c_str(), kListAccess, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<HeldFolder>(h);
}

std::unique_ptr<HeldFolder> HoldChildFolder(HeldFolder& parent, const std::string& name) {
    const RelativeOpen opened = parent.Open(name, kListAccess, kOpenExisting, kAsDirectory);
    if (opened.h == nullptr) return nullptr;
    auto child = std::make_unique<HeldFolder>(opened.h);
    uint64_t id = 0;
    if (!IdentityOf(opened.h, id)) return nullptr;
    // A link under the name, then or now, shows as a reparse point or as another identity.
    const ListedEntry* listed = parent.Entry(name, &id);
    if (listed == nullptr || (listed->attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                                 FILE_ATTRIBUTE_DIRECTORY)
        return nullptr;
    return child;
}

}  // namespace dunvcl
