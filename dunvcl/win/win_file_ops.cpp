#include "win/win_file_ops.h"

#include "core/paths.h"
#include "win/bind_proc.h"
#include "win/cleaner_texts.h"

#include <shellapi.h>

#include <vector>

namespace dunvcl {

bool Win32FileOps::Delete(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool RecycleBinTakes(const std::string& path) {
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
    const std::string root = path.substr(0, 3);
    if (GetDriveTypeA(root.c_str()) != DRIVE_FIXED) return false;
    using QueryFn = HRESULT(WINAPI*)(LPCSTR, LPSHQUERYRBINFO);
    const auto query = BindProc<QueryFn>("shell32.dll", "SHQueryRecycleBinA");
    if (query == nullptr) return false;
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    return query(root.c_str(), &info) == S_OK;
}

bool Win32FileOps::Recycle(const std::string& path, bool interactive) {
    if (!RecycleBinTakes(path)) return false;
    std::vector<char> from(path.begin(), path.end());
    from.push_back('\0');
    from.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.data();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    // Asked by the user: the shell warns before any file it could not keep.
    if (interactive) op.fFlags |= FOF_WANTNUKEWARNING;
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted &&
           GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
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
