#include "win/win_recycle.h"

#include "core/paths.h"
#include "core/result_actions.h"
#include "win/bind_proc.h"
#include "win/file_handles.h"
#include "win/held_folder.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace dunvcl {

const char* const kNoRecycleBinText = "this drive has no Recycle Bin that would keep the file; the file was kept";
const char* const kNoSafeCopyText = "no second hold on the file could be made for recycling; the file was kept";
const char* const kBinDidNotKeepText = "the Recycle Bin did not keep the file whole; the file was kept";
const char* const kSwappedText = "the name led to something else while the file was recycled; the file was kept";

namespace {

using QueryBinFn = HRESULT(WINAPI*)(LPCSTR, LPSHQUERYRBINFO);
using HardLinkFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPSECURITY_ATTRIBUTES);
using FolderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

bool QueryBin(const std::string& root, SHQUERYRBINFO& info) {
    static const auto query = BindProc<QueryBinFn>("shell32.dll", "SHQueryRecycleBinA");
    info = SHQUERYRBINFO{};
    info.cbSize = sizeof info;
    return query != nullptr && query(root.c_str(), &info) == S_OK;
}

// The cleaner's own folder, in the user's local application data (the temporary folder
// where the system has none): no one else writes there, so nothing in it can be swapped.
std::string OwnFolder() {
    static const auto folderPath = BindProc<FolderPathFn>("shell32.dll", "SHGetFolderPathA");
    char base[MAX_PATH + 1] = {};
    if (folderPath == nullptr || folderPath(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, base) != S_OK) {
        const DWORD n = GetTempPathA(MAX_PATH, base);
        if (n == 0 || n >= MAX_PATH) return {};
    }
    const std::string folder = WithTrailingSlash(base) + "dunvcl";
    CreateDirectoryA(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return {};
    return folder + "\\";
}

DWORD LinkCount(const std::string& path) {
    const suite::OwnedHandle h(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return h && GetFileInformationByHandle(h.get(), &info) ? info.nNumberOfLinks : 0;
}

// A second hold on the file's data in the cleaner's own folder while the shell works:
// the shell may delete for good what its bin cannot take, or leave a cut copy there.
enum class Hold { None, Link, Copy, Swapped };

Hold MakeHold(HANDLE file, const std::string& path, uint64_t identity,
              const BY_HANDLE_FILE_INFORMATION& data, const std::string& keep) {
    static const auto hardLink = BindProc<HardLinkFn>("kernel32.dll", "CreateHardLinkA");
    // A read-only second name could not be removed again without changing the file itself.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0 && hardLink != nullptr &&
        hardLink(keep.c_str(), path.c_str(), nullptr)) {
        // The name was followed: it must have led to this very file.
        if (IdentityAt(keep) == identity) return Hold::Link;
        DeleteFileA(keep.c_str());
        return Hold::Swapped;
    }
    const suite::OwnedHandle out(CreateFileA(keep.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return Hold::None;
    if (PumpData(file, out.get())) {
        SetFileTime(out.get(), &data.ftCreationTime, &data.ftLastAccessTime, &data.ftLastWriteTime);
        return Hold::Copy;
    }
    DeleteFileA(keep.c_str());
    return Hold::None;
}

// The hold back in the file's place: a copy made in the held folder itself, whatever its
// path leads to by then; by name only where no copy could be written (a full disk, say),
// since a rename writes nothing.
bool PutBack(const HeldFolder& folder, const std::string& name, const std::string& keep, const std::string& path,
             const BY_HANDLE_FILE_INFORMATION& data) {
    {
        const suite::OwnedHandle from(CreateFileA(keep.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        const RelativeOpen made =
            folder.Open(name, GENERIC_WRITE | FILE_WRITE_ATTRIBUTES | DELETE, kCreateNew, kAsFile, 0);
        const suite::OwnedHandle to(made.h);
        if (from && to && SetInfoCall() != nullptr) {
            if (PumpData(from.get(), to.get())) {
                FILE_BASIC_INFO basic{};
                basic.CreationTime.LowPart = data.ftCreationTime.dwLowDateTime;
                basic.CreationTime.HighPart = static_cast<LONG>(data.ftCreationTime.dwHighDateTime);
                basic.LastAccessTime.LowPart = data.ftLastAccessTime.dwLowDateTime;
                basic.LastAccessTime.HighPart = static_cast<LONG>(data.ftLastAccessTime.dwHighDateTime);
                basic.LastWriteTime.LowPart = data.ftLastWriteTime.dwLowDateTime;
                basic.LastWriteTime.HighPart = static_cast<LONG>(data.ftLastWriteTime.dwHighDateTime);
                basic.FileAttributes = data.dwFileAttributes != 0 ? data.dwFileAttributes : FILE_ATTRIBUTE_NORMAL;
                SetInfoCall()(to.get(), FileBasicInfo, &basic, sizeof basic);
                DeleteFileA(keep.c_str());
                return true;
            }
            FILE_DISPOSITION_INFO cut{TRUE};
            SetInfoCall()(to.get(), FileDispositionInfo, &cut, sizeof cut);
        }
    }
    if (!MoveFileA(keep.c_str(), path.c_str())) return false;
    SetFileAttributesA(path.c_str(), data.dwFileAttributes);  // a copied hold carries none
    return true;
}

}  // namespace

bool RecycleBinTakes(const std::string& path) {
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
    const std::string root = path.substr(0, 3);
    if (GetDriveTypeA(root.c_str()) != DRIVE_FIXED) return false;
    SHQUERYRBINFO info{};
    return QueryBin(root, info);
}

bool RecycleOpenedFile(HANDLE& file, const std::string& path, HeldFolder* heldFolder, std::string& reason) {
    suite::OwnedHandle owned(file);
    file = nullptr;
    const auto fail = [&reason](const char* why) {
        reason = why;
        return false;
    };
    if (!RecycleBinTakes(path)) return fail(kNoRecycleBinText);
    BY_HANDLE_FILE_INFORMATION data{};
    uint64_t identity = 0;
    if (!GetFileInformationByHandle(owned.get(), &data) || !IdentityOf(owned.get(), identity))
        return fail(kDeleteErrorText);
    const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const std::string root = path.substr(0, 3);
    SHQUERYRBINFO before{};
    if (!QueryBin(root, before)) return fail(kNoRecycleBinText);

    // The folder the file was checked in, held: whatever its path leads to later, it tells
    // whether the file itself is still in it.
    const PathParts parts = SplitPath(path);
    std::unique_ptr<HeldFolder> byPath;
    if (heldFolder == nullptr) {
        byPath = HoldFolderByPath(parts.folder);
        heldFolder = byPath.get();
    }
    const auto inFolder = [&] {
        const RelativeOpen opened = heldFolder->Open(parts.name, FILE_READ_ATTRIBUTES, kOpenExisting, 0);
        const suite::OwnedHandle h(opened.h);
        uint64_t id = 0;
        return h && IdentityOf(h.get(), id) && id == identity;
    };
    if (heldFolder == nullptr || !inFolder()) return fail(kSwappedText);

    static LONG counter = 0;
    char keepName[64];
    wsprintfA(keepName, "keep%lx_%lx", GetCurrentProcessId(), InterlockedIncrement(&counter));
    const std::string own = OwnFolder();
    const std::string keep = own + keepName;
    const Hold hold = own.empty() ? Hold::None : MakeHold(owned.get(), path, identity, data, keep);
    if (hold == Hold::Swapped) return fail(kSwappedText);
    if (hold == Hold::None) return fail(kNoSafeCopyText);
    // A delete the shell marks would otherwise wait for this handle to close.
    owned.Reset();

    // The shell goes by the name (and records it as the file's place): it is given the name
    // only while it still leads to this file.
    if (IdentityAt(path) != identity) {
        DeleteFileA(keep.c_str());
        return fail(kSwappedText);
    }
    std::vector<char> from(path.begin(), path.end());
    from.push_back('\0');
    from.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.data();
    // No question about deleting for good: what the bin does not keep comes back from the
    // hold, whatever the answer would have been.
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    const bool shellDone = SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;

    SHQUERYRBINFO after{};
    const bool binGrew = QueryBin(root, after) && after.i64NumItems > before.i64NumItems;
    if (inFolder()) {
        // Still in its folder: the bin refused it or the system kept it, or the shell took
        // whatever the name led to by then.
        DeleteFileA(keep.c_str());
        return fail(shellDone && binGrew ? kSwappedText : kBinDidNotKeepText);
    }
    bool kept = shellDone && binGrew;
    // The bin holds this very file when it still has a name beside the hold; a copy of it
    // only when the bin grew by its whole size.
    if (hold == Hold::Link) {
        kept = kept && LinkCount(keep) >= 2;
    } else {
        kept = kept && static_cast<uint64_t>(after.i64Size) >= static_cast<uint64_t>(before.i64Size) + size;
    }
    if (kept) {
        DeleteFileA(keep.c_str());
        return true;
    }
    // Deleted for good or cut: the hold takes the file's place again.
    if (!PutBack(*heldFolder, parts.name, keep, path, data)) {
        reason = std::string(kBinDidNotKeepText) + " as " + keep;
        return false;
    }
    return fail(kBinDidNotKeepText);
}

}  // namespace dunvcl
