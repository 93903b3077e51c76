#include "win/win_file_ops.h"

#include "handles/file_by_handle.h"

#include "core/paths.h"
#include "win/bind_proc.h"
#include "win/cleaner_texts.h"
#include "win/file_handles.h"
#include "win/win_dir_source.h"
#include "win/win_recycle.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

namespace dunvcl {

namespace {

// True when the folder no longer lists the name (a link left dangling still counts).
bool NameGone(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    FindClose(find);
    return false;
}

bool SameObject(HANDLE a, HANDLE b) {
    uint64_t x = 0, y = 0;
    return IdentityOf(a, x) && IdentityOf(b, y) && x == y;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The name itself, not what a link leads to, where the system can tell them apart.
constexpr DWORD kOpenFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN;

// Where a file opened through a held folder lies: that folder, its name in it and what
// the name held when opened.
struct FolderBinding {
    Win32FileOps* ops = nullptr;
    std::shared_ptr<HeldFolder> folder;
    std::string name;
    uint64_t id = 0;
};

class Win32OpenedFile : public OpenedFile {
public:
    Win32OpenedFile(HANDLE h, std::string path, bool ownCopy = false, FolderBinding binding = {})
        : h_(h), path_(std::move(path)), ownCopy_(ownCopy), binding_(std::move(binding)) {}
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
        pending_ = false;
        if (h_ == nullptr) return false;
        // A copy made here may carry the read-only mark of its source.
        if (ownCopy_) SetBasicAttributes(FILE_ATTRIBUTE_NORMAL);
        if (SetInfoCall() != nullptr) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            const bool marked = SetInfoCall()(h_, FileDispositionInfo, &disposition, sizeof disposition) != 0;
            Close();
            if (!marked) return held_ ? Fail(kHeldText) : false;
        } else {
            Close();
            if (!DeleteFileA(path_.c_str())) return false;
        }
        // The system may answer success and still keep the name (an immutable file, a
        // folder the user may not write to, a folder on the way given to a link): only the
        // absence of this very file from its own folder counts.
        if (binding_.folder != nullptr) return GoneFromItsFolder();
        if (NameGone(path_)) return true;
        return Fail(kSystemKeptText);
    }

    bool DeletePending() const override { return pending_; }

    bool Rename(const std::string& to) override {
        reason_.clear();
        if (h_ == nullptr) return false;
        if (SetInfoCall() == nullptr) {
            if (!MoveFileA(path_.c_str(), to.c_str())) return false;
            path_ = to;
            return true;
        }
        if (!suite::RenameByHandle(h_, to)) return false;
        path_ = to;
        return true;
    }

    std::unique_ptr<OpenedFile> CopyTo(const std::string& to) override {
        reason_.clear();
        if (h_ == nullptr) return nullptr;
        std::unique_ptr<Win32OpenedFile> copy = binding_.ops != nullptr ? CreateInTarget(to) : CreateByName(to);
        if (copy == nullptr) return nullptr;
        HANDLE out = copy->h_;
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
        if (held_) return Fail(kHeldText);
        return RecycleOpenedFile(h_, path_, binding_.folder.get(), reason_);
    }

    std::string FailureReason() const override { return reason_; }

    // Opened without delete access: another program holds the file without sharing that.
    void MarkHeld() { held_ = true; }

private:
    static constexpr ACCESS_MASK kCopyAccess = GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

    std::unique_ptr<Win32OpenedFile> CreateByName(const std::string& to) {
        HANDLE out = CreateFileA(to.c_str(), kCopyAccess, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) return nullptr;
        return std::make_unique<Win32OpenedFile>(out, to, true);
    }

    // A new file in the target folder itself, never replacing one, whatever the target's
    // name leads to by now.
    std::unique_ptr<Win32OpenedFile> CreateInTarget(const std::string& to) {
        const PathParts parts = SplitPath(to);
        FolderBinding binding{binding_.ops, binding_.ops->HeldTarget(parts.folder), parts.name, 0};
        if (binding.folder == nullptr) return Fail(kRefusedOutsideText), nullptr;
        const RelativeOpen created = binding.folder->Open(parts.name, kCopyAccess, kCreateNew, kAsFile);
        if (created.h == nullptr) return nullptr;
        IdentityOf(created.h, binding.id);
        return std::make_unique<Win32OpenedFile>(created.h, to, true, std::move(binding));
    }

    // True when the folder this file was opened in no longer holds it under its name.
    bool GoneFromItsFolder() {
        const RelativeOpen left = binding_.folder->Open(binding_.name, FILE_READ_ATTRIBUTES, kOpenExisting, 0);
        if (left.h == nullptr) {
            if (left.status == kStatusNameNotFound || left.status == kStatusPathNotFound) return true;
            if (left.status == kStatusDeletePending) {
                pending_ = true;
                return Fail(kDeletePendingText);
            }
            return Fail(kSystemKeptText);
        }
        uint64_t id = 0;
        const bool known = IdentityOf(left.h, id);
        CloseHandle(left.h);
        // Another file under the name since: this one went.
        if (known && id != binding_.id) return true;
        // Still here and held by another program: the system removes the name once that
        // program lets go.
        const RelativeOpen alone = binding_.folder->Open(binding_.name, GENERIC_READ, kOpenExisting, 0, 0);
        if (alone.h != nullptr) CloseHandle(alone.h);
        if (alone.status == kStatusSharingViolation) {
            pending_ = true;
            return Fail(kDeletePendingText);
        }
        return Fail(kSystemKeptText);
    }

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
    FolderBinding binding_;
    bool held_ = false;
    bool pending_ = false;
    std::string reason_;
};

}  // namespace

const char* const kSystemKeptText = "the system kept the file";
const char* const kHeldText = "another program holds the file open";
const char* const kDeletePendingText = "another program holds the file open; it goes once that program lets go";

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

std::shared_ptr<HeldFolder> Win32FileOps::Keep(const std::string& key, std::unique_ptr<HeldFolder> folder) {
    if (folder == nullptr) return nullptr;
    // A few folders at a time: the rows come folder by folder.
    if (held_.size() >= 64) held_.clear();
    std::shared_ptr<HeldFolder> shared = std::move(folder);
    held_[key] = shared;
    return shared;
}

std::shared_ptr<HeldFolder> Win32FileOps::HeldBelow(const std::string& root, const std::string& folder) {
    const auto found = held_.find(folder);
    if (found != held_.end()) return found->second;
    // The root itself is the folder the search walked.
    if (folder.size() <= root.size()) return Keep(folder, HoldFolderByPath(root));
    const PathParts parts = SplitPath(folder.substr(0, folder.size() - 1));
    const std::shared_ptr<HeldFolder> parent = HeldBelow(root, parts.folder);
    return parent != nullptr ? Keep(folder, HoldChildFolder(*parent, parts.name)) : nullptr;
}

std::shared_ptr<HeldFolder> Win32FileOps::HeldTarget(const std::string& folder) {
    const std::string key = "*" + folder;  // no path holds a wildcard
    const auto found = held_.find(key);
    if (found != held_.end()) return found->second;
    const PathParts parts = SplitPath(folder.substr(0, folder.size() - 1));
    // A drive's or a share's top folder has no parent folder to be listed in.
    const bool top = parts.folder.empty() || parts.name.empty() ||
                     (folder.compare(0, 2, "\\\\") == 0 && std::count(folder.begin(), folder.end(), '\\') == 4);
    if (top) return Keep(key, HoldFolderByPath(folder));
    const std::unique_ptr<HeldFolder> parent = HoldFolderByPath(parts.folder);
    return parent != nullptr ? Keep(key, HoldChildFolder(*parent, parts.name)) : nullptr;
}

std::unique_ptr<OpenedFile> Win32FileOps::OpenBelow(const std::string& root, const std::string& path) {
    reason_.clear();
    const PathParts parts = SplitPath(path);
    const std::shared_ptr<HeldFolder> folder = HeldBelow(root, parts.folder);
    if (folder == nullptr) {
        reason_ = kRefusedOutsideText;
        return nullptr;
    }
    // Read for a copy, delete for a removal; a file that may not be read can still be
    // removed, and one another program holds without sharing its removal still copied.
    constexpr ACCESS_MASK kAll = GENERIC_READ | DELETE | FILE_READ_ATTRIBUTES;
    RelativeOpen opened = folder->Open(parts.name, kAll, kOpenExisting, kAsFile);
    if (opened.status == kStatusAccessDenied)
        opened = folder->Open(parts.name, DELETE | FILE_READ_ATTRIBUTES, kOpenExisting, kAsFile);
    bool held = false;
    if (opened.status == kStatusSharingViolation) {
        opened = folder->Open(parts.name, GENERIC_READ | FILE_READ_ATTRIBUTES, kOpenExisting, kAsFile);
        held = true;
    }
    if (opened.h == nullptr) {
        if (opened.status == kStatusSharingViolation) reason_ = kHeldText;
        return nullptr;
    }
    FolderBinding binding{this, folder, parts.name, 0};
    // Opened in the held folder itself; a link to a file under the name shows as the
    // file it leads to in the listing, so what the system names the opened file tells.
    // A pipe or a device node is no file to act on; it has no size, and only then is the
    // slower question of its kind asked.
    LARGE_INTEGER size{};
    const bool disk = GetFileSizeEx(opened.h, &size) && (size.QuadPart > 0 || GetFileType(opened.h) == FILE_TYPE_DISK);
    if (!disk || !IdentityOf(opened.h, binding.id) || !folder->Names(opened.h, parts.name)) {
        CloseHandle(opened.h);
        reason_ = kRefusedOutsideText;
        return nullptr;
    }
    auto file = std::make_unique<Win32OpenedFile>(opened.h, path, false, std::move(binding));
    if (held) file->MarkHeld();
    return file;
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
