/*
 * Recycle-bin support through the shell. RecycleBinTakes and QueryBinTotals ask SHQueryRecycleBinA
 * about a drive's bin. BinItemsNaming walks the bin's shell folder to count items that came from a
 * given path. ShellRecycle hands one path to SHFileOperationA with undo. The enumeration runs with
 * COM set up on the calling thread, and the delete runs under a thread-local CBT hook that refuses
 * any dialog the shell raises. Only drive-letter paths reach the bin queries; anything else
 * answers false.
 */
#include "win/recycle_bin.h"

#include "core/paths.h"
#include "win/bind_proc.h"
#include "handles/owned_handle.h"

#include <shellapi.h>
#include <shlobj.h>

#include <optional>
#include <utility>
#include <vector>

namespace dunvcl {

namespace {

using QueryBinFn = HRESULT(WINAPI*)(LPCSTR, LPSHQUERYRBINFO);

bool QueryBin(const std::string& root, SHQUERYRBINFO& info) {
    // Bound once. If shell32 lacks SHQueryRecycleBinA, every query answers false. cbSize is set
    // before each call.
    static const auto query = BindProc<QueryBinFn>("shell32.dll", "SHQueryRecycleBinA");
    info = SHQUERYRBINFO{};
    info.cbSize = sizeof info;
    // Only S_OK counts; any other result, other success codes included, is failure.
    return query != nullptr && query(root.c_str(), &info) == S_OK;
}

std::string DriveRoot(const std::string& path) {
    // Only "X:\..." paths pass. UNC and short paths give empty, which callers take as no bin.
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return {};
    return path.substr(0, 3);
}

std::string DetailText(IShellFolder2* bin, LPCITEMIDLIST item, UINT column) {
    SHELLDETAILS details{};
    // A failed query gives empty text, which matches no name in BinItemsNaming.
    if (FAILED(bin->GetDetailsOf(item, column, &details))) return {};
    std::string text;
    switch (details.str.uType) {
    case STRRET_WSTR: {
        // Converted with its terminator (length -1), which is then dropped; n > 1 means non-empty.
        // The shell-allocated string is freed afterwards.
        const int n = WideCharToMultiByte(CP_ACP, 0, details.str.pOleStr, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            text.resize(static_cast<std::size_t>(n));
            WideCharToMultiByte(CP_ACP, 0, details.str.pOleStr, -1, text.data(), n, nullptr, nullptr);
            text.resize(static_cast<std::size_t>(n - 1));
        }
        CoTaskMemFree(details.str.pOleStr);
        break;
    }
    case STRRET_CSTR:
        text = details.str.cStr;
        break;
    case STRRET_OFFSET:
        // The text lies inside the item id itself, `uOffset` bytes from its start. The caller
        // frees the item only after both texts are read.
        text = reinterpret_cast<const char*>(item) + details.str.uOffset;
        break;
    default:
        break;
    }
    return text;
}

// A folder as the system knows it: its volume and its index there.
std::optional<std::pair<DWORD, uint64_t>> FolderKey(const std::string& folder) {
    // Relative paths get no key. The folder is opened with a trailing slash and must be a
    // directory.
    if (!IsAbsolutePath(folder)) return std::nullopt;
    const suite::OwnedHandle h(CreateFileA(WithTrailingSlash(folder).c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h || !GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return std::nullopt;
    // Volume serial plus 64-bit file index, so one folder reached through two drive letters gives
    // equal keys.
    return std::make_pair(info.dwVolumeSerialNumber,
                          (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

bool SameText(const std::string& a, const std::string& b) {
    // A case-insensitive comparison of the whole strings, independent of the user's locale.
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

// COM for this thread while the bin's folder is read; left as it was found.
class ComForThisThread {
public:
    // Only a successful CoInitializeEx is balanced by CoUninitialize. A thread already in another
    // apartment mode gets an error and is left as it was.
    ComForThisThread() : mine_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForThisThread() {
        if (mine_) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    bool mine_;
};

// While the shell works on this thread: any dialog it would open (the question whether to
// delete for good what the bin cannot take) is refused before it shows, which the shell
// takes as no.
class ShellQuestionsRefused {
public:
    // The hook watches this thread only.
    ShellQuestionsRefused() : hook_(SetWindowsHookExA(WH_CBT, Refuse, nullptr, GetCurrentThreadId())) {}
    ~ShellQuestionsRefused() {
        if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    }
    ShellQuestionsRefused(const ShellQuestionsRefused&) = delete;
    ShellQuestionsRefused& operator=(const ShellQuestionsRefused&) = delete;
    bool Active() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
        // A nonzero answer to HCBT_CREATEWND stops the window from being created. Only windows of
        // the standard dialog class "#32770" are stopped.
        if (code == HCBT_CREATEWND) {
            char className[16] = {};
            GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof className);
            if (lstrcmpA(className, "#32770") == 0) return 1;
        }
        if (code == HCBT_ACTIVATE) {
            // Shown all the same: answered no at once.
            char className[16] = {};
            GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof className);
            if (lstrcmpA(className, "#32770") == 0)
                PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_;
};

}  // namespace

bool RecycleBinTakes(const std::string& path, BinTotals* totals) {
    const std::string root = DriveRoot(path);
    // Only fixed drives are said to take files. Other drive types answer false before the bin is
    // queried.
    if (root.empty() || GetDriveTypeA(root.c_str()) != DRIVE_FIXED) return false;
    BinTotals answered;
    // With no `totals` from the caller, a local one takes the figures, so the query alone decides
    // the answer.
    return QueryBinTotals(path, totals != nullptr ? *totals : answered);
}

bool QueryBinTotals(const std::string& path, BinTotals& totals) {
    SHQUERYRBINFO info{};
    const std::string root = DriveRoot(path);
    if (root.empty() || !QueryBin(root, info)) return false;
    totals.items = static_cast<uint64_t>(info.i64NumItems);
    totals.bytes = static_cast<uint64_t>(info.i64Size);
    return true;
}

int BinItemsNaming(const std::string& path) {
    const PathParts parts = SplitPath(path);
    // A folder shorter than "X:\" cannot be matched, so zero is returned.
    if (parts.folder.size() < 3) return 0;
    // The trailing backslash is dropped except at a drive root: "C:\a\" becomes "C:\a", while
    // "C:\" stays.
    const std::string folder = parts.folder.size() > 3 ? parts.folder.substr(0, parts.folder.size() - 1) : parts.folder;
    // Computed once, before the enumeration. It is empty when the folder does not open, and then
    // only text matches count.
    const auto folderKey = FolderKey(parts.folder);
    ComForThisThread com;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return 0;
    LPITEMIDLIST binId = nullptr;
    IShellFolder2* bin = nullptr;
    // If the bin's location or its IShellFolder2 cannot be had, zero is returned; `binId` is freed
    // either way.
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &binId)))
        desktop->BindToObject(binId, nullptr, IID_IShellFolder2, reinterpret_cast<void**>(&bin));
    CoTaskMemFree(binId);
    desktop->Release();
    if (bin == nullptr) return 0;
    int count = 0;
    IEnumIDList* items = nullptr;
    // Files and folders alike are enumerated, hidden ones included.
    if (SUCCEEDED(bin->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items)) &&
        items != nullptr) {
        LPITEMIDLIST item = nullptr;
        ULONG got = 0;
        // Column 0 names the item, column 1 the folder it came from.
        while (items->Next(1, &item, &got) == S_OK) {
            const std::string name = DetailText(bin, item, 0);
            std::string place = DetailText(bin, item, 1);
            CoTaskMemFree(item);
            if (!SameText(name, parts.name)) continue;
            // The same folder may be spelt through another drive.
            bool same = SameText(place, folder);
            // Identities are compared only when the texts differ and the origin is absolute. That
            // costs one folder open per item whose name matched.
            if (!same && folderKey && IsAbsolutePath(place)) same = FolderKey(place) == folderKey;
            if (same) ++count;
        }
        items->Release();
    }
    bin->Release();
    return count;
}

bool ShellRecycle(const std::string& path) {
    std::vector<char> from(path.begin(), path.end());
    // pFrom is a list ended by two nulls, so two follow the path.
    from.push_back('\0');
    from.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.data();
    // The shell asks before deleting for good what its bin cannot take; without a way to
    // refuse, the file is not handed to it.
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_WANTNUKEWARNING | FOF_NOERRORUI;
    const ShellQuestionsRefused refused;
    // Without the hook, nothing is handed to the shell, since an unanswered prompt could delete
    // for good.
    if (!refused.Active()) return false;
    // A zero return with any aborted operation still counts as failure.
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

}  // namespace dunvcl
