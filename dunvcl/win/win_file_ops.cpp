// How an action goes from a row to the file system:
//   result_actions.cpp takes the selected rows' paths once and asks ContainedFileOps
//   (core/file_ops.cpp) to open each; it checks the spelling and the root the path lies in
//   and asks Win32FileOps::OpenBelow here.
//   OpenBelow finds the root in the search's HeldRoots (win/held_tree.h): resolved once when
//   the search reached it, and pinned (held without share-delete, with every folder from
//   the drive's top down) while this object lives. The file's folder is reached from the
//   root through its parents, each the plain folder its parent lists; the file is opened
//   in it and must be a plain file the system names there.
//   Win32OpenedFile then acts through that one handle:
//     delete - marked for deletion and let go; the name is checked gone later, many files
//              with one reading of their folder (HeldFolder::StillLists);
//     move   - given its new name in the held target folder (Target, resolved once per
//              action and pinned) as a second link, once the name the system links by is
//              seen to hold this very file; seen there, its old name goes. Across
//              volumes copied as MoveFileA would, then deleted;
//     copy   - a new file made in the held target folder, never replacing one;
//     recycle- handed to the shell by win_recycle.cpp, with the held folder to check in.
#include "win/win_file_ops.h"

#include "handles/file_by_handle.h"

#include "core/paths.h"
#include "win/bind_proc.h"
#include "win/cleaner_texts.h"
#include "win/file_handles.h"
#include "win/win_dir_source.h"
#include "win/win_recycle.h"

#include <shellapi.h>
#include <winternl.h>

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

constexpr LONG kStatusNotSameDevice = static_cast<LONG>(0xC00000D4);
// How long a name made in the wrong instant is tried to be taken back: a plain loop lets
// its path lead there only for moments.
constexpr DWORD kTakeBackMs = 3000;

// A second name (a hard link) for an opened file, in a folder given by its handle; never
// over a file already there.
struct NameRequest {
    BOOLEAN replace;
    HANDLE folder;
    ULONG nameBytes;
    WCHAR name[1];
};
using SetFileInfoFn = LONG(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);

LONG LinkInto(HANDLE file, HANDLE folder, const std::string& name) {
    static const auto call = BindProc<SetFileInfoFn>("ntdll.dll", "NtSetInformationFile");
    const int chars = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name.c_str(),
                                          static_cast<int>(name.size()), nullptr, 0);
    if (call == nullptr || chars <= 0) return kStatusNameNotFound;
    std::vector<char> buffer(sizeof(NameRequest) + static_cast<std::size_t>(chars) * sizeof(WCHAR));
    auto* request = reinterpret_cast<NameRequest*>(buffer.data());
    request->replace = FALSE;
    request->folder = folder;
    request->nameBytes = static_cast<ULONG>(chars * sizeof(WCHAR));
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), request->name, chars);
    IO_STATUS_BLOCK io{};
    constexpr ULONG kFileLinkInformation = 11;
    return call(file, &io, request, static_cast<ULONG>(buffer.size()), kFileLinkInformation);
}

// Removes what `h` was opened as (when it is the file `id`); true once marked.
bool MarkRemoved(HANDLE h, uint64_t id) {
    uint64_t is = 0;
    return h != nullptr && IdentityOf(h, is) && is == id && suite::MarkForDeletion(h);
}

// Why a new file could not be made or written in a target folder.
std::string TargetFailure(LONG status) {
    if (status == kStatusNameCollision) return kTargetTakenText;
    if (status == kStatusDiskFull) return kTargetDiskFullText;
    return StatusText(status);
}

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

    bool PlainFile() override {
        if (!h_ || GetFileType(h_.get()) != FILE_TYPE_DISK) return false;
        BY_HANDLE_FILE_INFORMATION info{};
        return GetFileInformationByHandle(h_.get(), &info) &&
               (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    }

    std::optional<std::string> RealPath() override {
        if (!h_) return std::nullopt;
        if (!FinalPathKnown()) return path_;
        // Some systems work the path out only when asked, from the name the file was
        // opened by: it counts only while it still leads to this very file.
        std::optional<std::string> real = FinalPathOf(h_.get());
        if (!real || !Opens(*real)) return std::nullopt;
        return real;
    }

    bool Delete() override { return StartDelete() && FinishDelete(); }

    bool StartDelete() override {
        reason_.clear();
        pending_ = false;
        if (!h_) return false;
        // A copy made here may carry the read-only mark of its source.
        if (ownCopy_) SetBasicAttributes(FILE_ATTRIBUTE_NORMAL);
        if (SetFileInformationCall() == nullptr) {
            h_.Reset();
            return DeleteFileA(path_.c_str()) != 0 || Fail(ErrorText(GetLastError()));
        }
        // Wine removes the name only while it still leads to this file: the system checks
        // that itself right before the unlink.
        const bool marked = suite::MarkForDeletion(h_.get());
        const DWORD error = GetLastError();
        h_.Reset();
        if (!marked) return Fail(held_ ? kHeldText : ErrorText(error));
        if (binding_.folder != nullptr) binding_.folder->NoteRemoval();
        return true;
    }

    // The system may answer success and still keep the name (an immutable file, a folder
    // the user may not write to, a folder on the way given to a link): only the absence of
    // this very file from its own folder counts.
    bool FinishDelete() override {
        if (binding_.folder != nullptr) return GoneFromItsFolder();
        return NameGone(path_) || Fail(kSystemKeptText);
    }

    bool DeletePending() const override { return pending_; }

    bool MoveTo(const std::string& to) override {
        reason_.clear();
        if (!h_) return false;
        // A file another program holds without sharing its removal cannot take a new name:
        // its copy stays and the source goes once that program lets go.
        if (binding_.ops == nullptr || held_) return OpenedFile::MoveTo(to);
        const PathParts parts = SplitPath(to);
        const std::shared_ptr<HeldFolder> target = binding_.ops->Target(parts.folder);
        if (target == nullptr) return Fail(kTargetNotHeldText);
        const std::optional<bool> moved = MoveInVolume(*target, parts.name);
        // Across volumes the data must be copied, as MoveFileA does.
        return moved ? *moved : OpenedFile::MoveTo(to);
    }

    std::unique_ptr<OpenedFile> CopyTo(const std::string& to) override {
        reason_.clear();
        if (!h_) return nullptr;
        // The data read must be this file's own, not that of a link put under its name.
        if (binding_.folder != nullptr && !binding_.folder->StillHolds(h_.get(), binding_.name, kNameChecks))
            return Fail(kNameLedElsewhereText), nullptr;
        std::unique_ptr<Win32OpenedFile> copy = binding_.ops != nullptr ? CreateInTarget(to) : CreateByName(to);
        if (copy == nullptr) return nullptr;
        HANDLE out = copy->h_.get();
        if (!PumpData(h_.get(), out)) {
            const DWORD error = GetLastError();
            copy->Delete();
            return Fail(error == ERROR_DISK_FULL ? kTargetDiskFullText : ErrorText(error)), nullptr;
        }
        // As the system's own copy: times and attributes (the read-only mark included).
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(h_.get(), &info)) {
            SetFileTime(out, &info.ftCreationTime, &info.ftLastAccessTime, &info.ftLastWriteTime);
            copy->SetBasicAttributes(info.dwFileAttributes);
        }
        return copy;
    }

    // Asked by the user or not alike: the file never leaves for good.
    bool Recycle(bool /*interactive*/) override {
        reason_.clear();
        if (!h_) return false;
        if (held_) return Fail(kHeldText);
        HANDLE file = h_.Release();
        const bool recycled = RecycleOpenedFile(file, path_, binding_.folder.get(), reason_);
        h_.Reset(file);
        return recycled;
    }

    std::string FailureReason() const override { return reason_; }

    // Opened without delete access: another program holds the file without sharing that.
    void MarkHeld() { held_ = true; }

private:
    static constexpr ACCESS_MASK kCopyAccess = GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

    // The move into `target` on the same volume: true once this very file is there under
    // `name` and gone from here, false when it failed (the reason says why), nothing when
    // the data must be copied (another volume, or a file system without hard links). The
    // file takes its new name as a second link, which can never replace a file, even
    // where the system checks a name and then renames in two steps; then its old name goes.
    std::optional<bool> MoveInVolume(HeldFolder& target, const std::string& name) {
        // The system links the file by the name it was opened by: right before, that name
        // must still lead to this very file.
        const std::optional<std::string> named = FinalPathKnown() ? FinalPathOf(h_.get()) : std::optional<std::string>();
        if (!named || !Opens(*named)) return Fail(kNameLedElsewhereText);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(h_.get(), &info)) return Fail(ErrorText(GetLastError()));
        // The system makes the new name by the target's path: right before, that path must
        // still lead to the held target.
        if (!NamedAsHeld(target)) return Fail(kTargetSwappedText);
        const LONG status = LinkInto(h_.get(), target.Handle(), name);
        if (status == kStatusNameCollision)
            return Fail(target.Open(name, FILE_READ_ATTRIBUTES, kOpenExisting, 0).h != nullptr ? kTargetTakenText
                                                                                              : kTargetSwappedText);
        if (status < 0) return std::nullopt;
        if (!IsIn(target, name)) {
            const std::optional<std::string> left = TakeBackStrayName(target, name, info.nNumberOfLinks);
            return Fail(std::string(kTargetSwappedText) + (left ? "; a second name of the file is left as " + *left : ""));
        }
        // Its old name goes; a read-only mark, which keeps a name from going, is lifted for
        // that moment and set again.
        const DWORD attributes = info.dwFileAttributes;
        const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        if (readOnly) SetAttributesIn(target, name, attributes & ~FILE_ATTRIBUTE_READONLY);
        // Its count of names, asked through the new one, tells that the old one went
        // without a reading of the folder it left.
        const bool gone = StartDelete() && (LinksIn(target, name) == info.nNumberOfLinks || FinishDelete());
        if (readOnly) SetAttributesIn(target, name, attributes);
        // A name another program holds goes once it lets go.
        if (gone || pending_) return true;
        const std::string why = reason_;
        const suite::OwnedHandle added(target.Open(name, DELETE | FILE_READ_ATTRIBUTES, kOpenExisting, kAsFile).h);
        MarkRemoved(added.get(), binding_.id);
        return Fail(why);
    }

    // After a link that did not reach the held target: the name it made goes again. Made
    // in the target, it names another file that a folder on this file's way led to in
    // that instant; made elsewhere (the target's name led there), it names this file.
    // Nothing once the name went; otherwise where it was made, as far as the system says.
    std::optional<std::string> TakeBackStrayName(const HeldFolder& target, const std::string& name,
                                                 DWORD links) const {
        const suite::OwnedHandle there(target.Open(name, DELETE | FILE_READ_ATTRIBUTES, kOpenExisting, kAsFile).h);
        BY_HANDLE_FILE_INFORMATION info{};
        uint64_t id = 0;
        if (there && IdentityOf(there.get(), id) && id != binding_.id && GetFileInformationByHandle(there.get(), &info) &&
            info.nNumberOfLinks > 1) {
            suite::MarkForDeletion(there.get());
            return std::nullopt;
        }
        const std::optional<std::string> targetPath = FinalPathOf(target.Handle());
        if (!targetPath) return LinkCount() > links ? std::optional<std::string>(name) : std::nullopt;
        const std::string stray = WithTrailingSlash(*targetPath) + name;
        // The path leads there again only while the swap lasts; until then it leads to
        // the held target, which lacks the name.
        // Only this file's own count of names tells that the stray one went: the system
        // may answer success and keep it.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < kTakeBackMs && LinkCount() > links) {
            MarkRemoved(suite::OwnedHandle(CreateFileA(stray.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                                                       nullptr, OPEN_EXISTING, kOpenFlags, nullptr))
                            .get(),
                        binding_.id);
            Sleep(0);
        }
        return LinkCount() > links ? std::optional<std::string>(stray) : std::nullopt;
    }

    DWORD LinkCount() const {
        BY_HANDLE_FILE_INFORMATION info{};
        return GetFileInformationByHandle(h_.get(), &info) ? info.nNumberOfLinks : 0;
    }

    // How many names this file has, asked through `name` in `folder`; 0 when that is not
    // this file.
    DWORD LinksIn(const HeldFolder& folder, const std::string& name) const {
        const suite::OwnedHandle h(folder.Open(name, FILE_READ_ATTRIBUTES, kOpenExisting, 0).h);
        BY_HANDLE_FILE_INFORMATION info{};
        uint64_t id = 0;
        return h && IdentityOf(h.get(), id) && id == binding_.id && GetFileInformationByHandle(h.get(), &info)
                   ? info.nNumberOfLinks
                   : 0;
    }

    void SetAttributesIn(const HeldFolder& folder, const std::string& name, DWORD attributes) const {
        const suite::OwnedHandle h(folder.Open(name, FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES, kOpenExisting,
                                               kAsFile).h);
        uint64_t id = 0;
        if (!h || !IdentityOf(h.get(), id) || id != binding_.id) return;
        suite::SetAttributesByHandle(h.get(), attributes);
    }

    // True when `folder` holds this very file under `name`.
    bool IsIn(const HeldFolder& folder, const std::string& name) const {
        const RelativeOpen there = folder.Open(name, FILE_READ_ATTRIBUTES, kOpenExisting, 0);
        const suite::OwnedHandle h(there.h);
        uint64_t id = 0;
        return h && IdentityOf(h.get(), id) && id == binding_.id;
    }

    std::unique_ptr<Win32OpenedFile> CreateByName(const std::string& to) {
        HANDLE out = CreateFileA(to.c_str(), kCopyAccess, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            Fail(error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? kTargetTakenText
                 : error == ERROR_DISK_FULL                                  ? kTargetDiskFullText
                                                                             : ErrorText(error));
            return nullptr;
        }
        return std::make_unique<Win32OpenedFile>(out, to, true);
    }

    // A new file in the held target folder itself, never replacing one, whatever the
    // target's name leads to by now.
    std::unique_ptr<Win32OpenedFile> CreateInTarget(const std::string& to) {
        const PathParts parts = SplitPath(to);
        FolderBinding binding{binding_.ops, binding_.ops->Target(parts.folder), parts.name, 0};
        if (binding.folder == nullptr) return Fail(kTargetNotHeldText), nullptr;
        const RelativeOpen created = binding.folder->Open(parts.name, kCopyAccess, kCreateNew, kAsFile);
        if (created.h == nullptr) return Fail(TargetFailure(created.status)), nullptr;
        IdentityOf(created.h, binding.id);
        return std::make_unique<Win32OpenedFile>(created.h, to, true, std::move(binding));
    }

    // True when the folder this file was opened in no longer holds it under its name.
    bool GoneFromItsFolder() {
        if (!binding_.folder->StillLists(binding_.name)) return true;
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

    bool Fail(const std::string& reason) {
        reason_ = reason;
        return false;
    }
    void SetBasicAttributes(DWORD attributes) {
        if (h_) suite::SetAttributesByHandle(h_.get(), attributes);
    }
    // True when `path` opens as this very file.
    bool Opens(const std::string& path) const {
        const suite::OwnedHandle other(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                                   OPEN_EXISTING, kOpenFlags, nullptr));
        return other && SameObject(h_.get(), other.get());
    }

    suite::OwnedHandle h_;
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
const char* const kTargetTakenText = "the target folder already holds a file of this name";
const char* const kTargetDiskFullText = "the target drive is full";
const char* const kTargetNotHeldText = "the target folder could not be held open";
const char* const kTargetSwappedText = "the target folder's name led elsewhere during the move";
const char* const kNameLedElsewhereText = "the file's name led to another file; the file was kept";

Win32FileOps::Win32FileOps(std::shared_ptr<HeldRoots> roots)
    : roots_(roots != nullptr ? std::move(roots) : std::make_shared<HeldRoots>()) {
    roots_->PinAll();
}

Win32FileOps::~Win32FileOps() { roots_->UnpinAll(); }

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

std::shared_ptr<HeldFolder> Win32FileOps::Target(const std::string& folder) {
    auto found = targets_.find(folder);
    if (found == targets_.end()) {
        std::unique_ptr<HeldTree> tree = HeldTree::Resolve(folder);
        if (tree == nullptr) return nullptr;
        tree->Pin();
        found = targets_.emplace(folder, std::move(tree)).first;
    }
    return found->second->Below(folder);
}

bool Win32FileOps::HoldTarget(const std::string& folder) {
    reason_.clear();
    if (!FolderHandlesWork() || Target(folder) != nullptr) return true;
    reason_ = kTargetNotHeldText;
    return false;
}

std::unique_ptr<OpenedFile> Win32FileOps::OpenBelow(const std::string& root, const std::string& path) {
    reason_.clear();
    const PathParts parts = SplitPath(path);
    // A root this action meets first is resolved now, once, and pinned with the others.
    HeldTree* tree = roots_->Hold(root) ? roots_->Find(root) : nullptr;
    if (tree != nullptr && !tree->Pinned()) tree->Pin();
    const std::shared_ptr<HeldFolder> folder = tree != nullptr ? tree->Below(parts.folder) : nullptr;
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
        reason_ = opened.status == kStatusSharingViolation ? kHeldText : StatusText(opened.status);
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
