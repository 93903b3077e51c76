#include "win/win_file_ops.h"

#include "core/paths.h"
#include "win/bind_proc.h"
#include "win/cleaner_texts.h"

#include <shellapi.h>

#include <vector>

namespace dunvcl {

namespace {

using QueryBinFn = HRESULT(WINAPI*)(LPCSTR, LPSHQUERYRBINFO);
using HardLinkFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPSECURITY_ATTRIBUTES);

bool QueryBin(const std::string& root, SHQUERYRBINFO& info) {
    static const auto query = BindProc<QueryBinFn>("shell32.dll", "SHQueryRecycleBinA");
    info = SHQUERYRBINFO{};
    info.cbSize = sizeof info;
    return query != nullptr && query(root.c_str(), &info) == S_OK;
}

// A free name beside the file for a second hold on its data while the shell works.
std::string KeepName(const std::string& path) {
    const std::string folder = SplitPath(path).folder;
    static LONG counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        wsprintfA(name, "~dvkeep%lx_%lx.tmp", GetCurrentProcessId(), InterlockedIncrement(&counter));
        const std::string keep = folder + name;
        if (GetFileAttributesA(keep.c_str()) == INVALID_FILE_ATTRIBUTES) return keep;
    }
    return {};
}

bool HoldData(const std::string& path, const std::string& keep) {
    static const auto hardLink = BindProc<HardLinkFn>("kernel32.dll", "CreateHardLinkA");
    if (hardLink != nullptr && hardLink(keep.c_str(), path.c_str(), nullptr)) return true;
    return CopyFileA(path.c_str(), keep.c_str(), TRUE) != 0;
}

}  // namespace

bool Win32FileOps::Delete(const std::string& path) {
    reason_.clear();
    return DeleteFileA(path.c_str()) != 0;
}

bool RecycleBinTakes(const std::string& path) {
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
    const std::string root = path.substr(0, 3);
    if (GetDriveTypeA(root.c_str()) != DRIVE_FIXED) return false;
    SHQUERYRBINFO info{};
    return QueryBin(root, info);
}


const char* const kNoRecycleBinText = "this drive has no Recycle Bin that would keep the file; the file was kept";
const char* const kNoSafeCopyText = "no second hold on the file could be made for recycling; the file was kept";
const char* const kBinDidNotKeepText = "the Recycle Bin did not keep the file whole; the file was kept";

bool Win32FileOps::Recycle(const std::string& path, bool interactive) {
    reason_.clear();
    if (!RecycleBinTakes(path)) return Fail(kNoRecycleBinText);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return Fail(kDeleteErrorText);
    const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const std::string root = path.substr(0, 3);
    SHQUERYRBINFO before{};
    if (!QueryBin(root, before)) return Fail(kNoRecycleBinText);
    // The shell may delete for good what its bin cannot take, or leave a cut copy there: a
    // second hold on the data lets the file come back unless the bin is seen to keep it whole.
    const std::string keep = KeepName(path);
    if (keep.empty() || !HoldData(path, keep)) return Fail(kNoSafeCopyText);
    SetFileAttributesA(keep.c_str(), FILE_ATTRIBUTE_HIDDEN);
    std::vector<char> from(path.begin(), path.end());
    from.push_back('\0');
    from.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.data();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    // Asked by the user: the shell warns before any file it could not keep.
    if (interactive) op.fFlags |= FOF_WANTNUKEWARNING;
    const bool shellDone = SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
    const bool gone = GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    SHQUERYRBINFO after{};
    const bool kept = shellDone && gone && QueryBin(root, after) && after.i64NumItems == before.i64NumItems + 1 &&
                      static_cast<uint64_t>(after.i64Size) >= static_cast<uint64_t>(before.i64Size) + size;
    if (kept) {
        SetFileAttributesA(keep.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(keep.c_str());
        return true;
    }
    if (!gone) {
        SetFileAttributesA(keep.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(keep.c_str());
        return Fail(kDeleteErrorText);
    }
    if (!MoveFileA(keep.c_str(), path.c_str())) {
        // Its name was taken meanwhile: the data stays under the second name.
        SetFileAttributesA(keep.c_str(), FILE_ATTRIBUTE_NORMAL);
        reason_ = std::string(kBinDidNotKeepText) + " as " + keep;
        return false;
    }
    SetFileAttributesA(path.c_str(), data.dwFileAttributes);
    return Fail(kBinDidNotKeepText);
}

bool Win32FileOps::Copy(const std::string& from, const std::string& to) {
    return CopyFileA(from.c_str(), to.c_str(), TRUE) != 0;
}

bool Win32FileOps::Move(const std::string& from, const std::string& to) {
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool Win32FileOps::FolderExists(const std::string& folder) {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileOps::MakeDir(const std::string& folder) {
    // Each missing folder of the path, from the top down (below the drive or the share).
    std::size_t first = 3;
    if (folder.compare(0, 2, "\\\\") == 0) {
        const std::size_t server = folder.find('\\', 2);
        first = server == std::string::npos ? std::string::npos : folder.find('\\', server + 1);
        if (first == std::string::npos) return false;
        ++first;
    }
    for (std::size_t slash = folder.find('\\', first); slash != std::string::npos; slash = folder.find('\\', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!FolderExists(part) && !CreateDirectoryA(part.c_str(), nullptr)) return false;
    }
    return FolderExists(folder);
}

Win32ActionUi::Win32ActionUi(HWND owner, std::function<void(const std::string&)> status)
    : owner_(owner), status_(std::move(status)) {}

Answer Win32ActionUi::Ask(int message, bool withCancel) {
    const int answer = MessageBoxA(owner_, LocalText(message).c_str(), kMessageBoxCaption,
                                   (withCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION);
    return answer == IDYES ? Answer::Yes : answer == IDNO ? Answer::No : Answer::Cancel;
}

int Win32ActionUi::ShellOpen(const std::string& path) {
    return static_cast<int>(
        reinterpret_cast<INT_PTR>(ShellExecuteA(owner_, "open", path.c_str(), "", "", SW_SHOW)));
}

void Win32ActionUi::ShellEdit(const std::string& path) {
    ShellExecuteA(owner_, "edit", path.c_str(), "", "", SW_SHOW);
}

void Win32ActionUi::ShellExplore(const std::string& folder) {
    ShellExecuteA(owner_, "explore", folder.c_str(), "", "", SW_SHOW);
}

void Win32ActionUi::ShowProperties(const std::string& path) {
    using PropertiesFn = BOOL(WINAPI*)(HWND, DWORD, LPCVOID, LPCVOID);
    // Exported by ordinal only.
    const auto properties = BindProc<PropertiesFn>("shell32.dll", MAKEINTRESOURCEA(178));
    if (properties == nullptr) return;
    constexpr DWORD kObjectFilePath = 2;
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        std::vector<wchar_t> wide(path.size() + 1);
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
        properties(owner_, kObjectFilePath, wide.data(), nullptr);
    } else {
        properties(owner_, kObjectFilePath, path.c_str(), nullptr);
    }
}

std::string OpenWithCommandLine(const std::string& path) {
    char system[MAX_PATH + 1] = {};
    const UINT n = GetSystemDirectoryA(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return "\"" + std::string(system, n) + "\\rundll32.exe\" shell32.dll,OpenAs_RunDLL " + path;
}

void Win32ActionUi::OpenWith(const std::string& path) {
    const std::string command = OpenWithCommandLine(path);
    if (!command.empty()) WinExec(command.c_str(), SW_SHOWNORMAL);
}

void Win32ActionUi::Status(const std::string& text) {
    if (status_) status_(text);
}

std::string Win32ActionUi::Text(int message) { return LocalText(message); }

}  // namespace dunvcl
