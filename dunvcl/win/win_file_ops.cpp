#include "win/win_file_ops.h"

#include "core/paths.h"
#include "win/bind_proc.h"
#include "win/cleaner_texts.h"
#include "win/file_handles.h"
#include "win/win_dir_source.h"
#include "win/win_recycle.h"

#include <shellapi.h>

#include <vector>

namespace dunvcl {

namespace {

using SetInfoFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

// Not on every system this runs on: without it, names are acted on as before.
SetInfoFn SetInfoCall() {
    static const auto call = BindProc<SetInfoFn>("kernel32.dll", "SetFileInformationByHandle");
    return call;
}

// True when the folder no longer lists the name (a link left dangling still counts).
bool NameGone(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    FindClose(find);
    return false;
}

bool SameObject(HANDLE a, HANDLE b) {
    const std::optional<FileIdentity> x = IdentityOf(a);
    return x && x == IdentityOf(b);
}

// The name itself, not what a link leads to, where the system can tell them apart.
constexpr DWORD kOpenFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN;

class Win32OpenedFile : public OpenedFile {
public:
    Win32OpenedFile(HANDLE h, std::string path, bool ownCopy = false)
        : h_(h), path_(std::move(path)), ownCopy_(ownCopy) {}
    ~Win32OpenedFile() override { Close(); }
    Win32OpenedFile(const Win32OpenedFile&) = delete;
    Win32OpenedFile& operator=(const Win32OpenedFile&) = delete;

    bool PlainFile() override {
        if (h_ == nullptr || GetFileType(h_) != FILE_TYPE_DISK) return false;
        BY_HANDLE_FILE_INFORMATION info{};
        return GetFileInformationByHandle(h_, &info) &&
               (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    }

    std::optional<std::string> RealPath() override {
        if (h_ == nullptr) return std::nullopt;
        if (!FinalPathKnown()) return path_;
        // Some systems work the path out only when asked, from the name the file was
        // opened by: it counts only while it still leads to this very file.
        std::optional<std::string> real = FinalPathOf(h_);
        if (!real || !Opens(*real, nullptr)) return std::nullopt;
        return real;
    }

    bool Delete() override {
        reason_.clear();
        if (h_ == nullptr) return false;
        // A copy made here may carry the read-only mark of its source.
        if (ownCopy_) SetBasicAttributes(FILE_ATTRIBUTE_NORMAL);
        if (SetInfoCall() != nullptr) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            const bool marked = SetInfoCall()(h_, FileDispositionInfo, &disposition, sizeof disposition) != 0;
            Close();
            if (!marked) return false;
        } else {
            Close();
            if (!DeleteFileA(path_.c_str())) return false;
        }
        // The system may answer success and still keep the name (an immutable file, a
        // folder the user may not write to): only its absence counts.
        if (NameGone(path_)) return true;
        return Fail(kSystemKeptText);
    }

    bool Rename(const std::string& to) override {
        reason_.clear();
        if (h_ == nullptr) return false;
        if (SetInfoCall() == nullptr) {
            if (!MoveFileA(path_.c_str(), to.c_str())) return false;
            path_ = to;
            return true;
        }
        const std::string target = "\\??\\" + to;
        const int chars = MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, nullptr, 0);
        if (chars <= 0) return false;
        std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + static_cast<std::size_t>(chars) * sizeof(WCHAR));
        auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        info->ReplaceIfExists = FALSE;
        info->RootDirectory = nullptr;
        MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, info->FileName, chars);
        info->FileNameLength = static_cast<DWORD>((chars - 1) * sizeof(WCHAR));
        if (!SetInfoCall()(h_, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) return false;
        path_ = to;
        return true;
    }

    std::unique_ptr<OpenedFile> CopyTo(const std::string& to) override {
        reason_.clear();
        if (h_ == nullptr) return nullptr;
        HANDLE out = CreateFileA(to.c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) return nullptr;
        auto copy = std::make_unique<Win32OpenedFile>(out, to, true);
        if (!PumpData(h_, out)) {
            copy->Delete();
            return nullptr;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(h_, &info)) {
            SetFileTime(out, &info.ftCreationTime, &info.ftLastAccessTime, &info.ftLastWriteTime);
            copy->SetBasicAttributes(info.dwFileAttributes);
        }
        return copy;
    }

    // Asked by the user or not alike: the file never leaves for good.
    bool Recycle(bool /*interactive*/) override {
        reason_.clear();
        if (h_ == nullptr) return false;
        return RecycleOpenedFile(h_, path_, reason_);
    }

    std::string FailureReason() const override { return reason_; }

private:
    bool Fail(const char* reason) {
        reason_ = reason;
        return false;
    }
    void Close() {
        if (h_ != nullptr) CloseHandle(h_);
        h_ = nullptr;
    }
    void SetBasicAttributes(DWORD attributes) {
        if (SetInfoCall() == nullptr || h_ == nullptr) return;
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
        SetInfoCall()(h_, FileBasicInfo, &basic, sizeof basic);
    }
    // True when `path` opens as this very file; `real` (when given) must be where the
    // system then says it lies.
    bool Opens(const std::string& path, const std::string* real) {
        HANDLE other = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, kOpenFlags,
                                   nullptr);
        if (other == INVALID_HANDLE_VALUE) return false;
        bool same = SameObject(h_, other);
        if (same && real != nullptr && FinalPathKnown()) {
            const std::optional<std::string> theirs = FinalPathOf(other);
            same = theirs && *theirs == *real;
        }
        CloseHandle(other);
        return same;
    }

    HANDLE h_;
    std::string path_;
    bool ownCopy_;
    std::string reason_;
};

}  // namespace

const char* const kSystemKeptText = "the system kept the file";
const char* const kHeldText = "another program holds the file open";

std::unique_ptr<OpenedFile> Win32FileOps::Open(const std::string& path) {
    // Read for a copy, delete for a removal or a new name; a file that may not be read can
    // still be removed.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                           OPEN_EXISTING, kOpenFlags, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, kOpenFlags,
                        nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        reason_ = GetLastError() == ERROR_SHARING_VIOLATION ? kHeldText : "";
        return nullptr;
    }
    reason_.clear();
    return std::make_unique<Win32OpenedFile>(h, path);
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
