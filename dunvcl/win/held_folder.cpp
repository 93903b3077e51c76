/*
 * Folder handles built on ntdll calls bound at run time. Names are opened relative to a held
 * handle through NtCreateFile, folders are listed through NtQueryDirectoryFile, and identities are
 * asked of the open handle through NtQueryInformationFile. A HeldFolder keeps two cached readings
 * of its folder: the full listing (name to id and attributes) for Entry, and the names-only set
 * for StillLists. Each is refreshed on demand. Names arrive wide and are narrowed to the ANSI code
 * page, and a name that does not convert exactly stays out of both caches. HoldChildFolder checks
 * a relative open against the parent's listing, so a link put under a name is refused.
 */
#include "win/held_folder.h"

#include "win/bind_proc.h"
#include "win/file_handles.h"

#include <winternl.h>

#include <vector>

namespace dunvcl {

namespace {

using NtCreateFileFn = LONG(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG,
                                    ULONG, ULONG, ULONG, PVOID, ULONG);
using NtQueryDirectoryFileFn = LONG(NTAPI*)(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                            FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);

// Each ntdll entry is bound on first use and cached in a function-local static. A null result
// means the system lacks the call, and every user checks for that.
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

// The name in the ANSI code page; a character it cannot spell becomes "?", as in the
// single-byte listings, and `lossy` tells.
std::string Narrow(const WCHAR* text, std::size_t chars, bool& lossy) {
    lossy = false;
    if (chars == 0) return {};
    BOOL lost = FALSE;
    // The first call only measures the output. The second fills it, writing "?" for characters the
    // code page lacks and setting `lost` when that happened.
    const int n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(chars), nullptr, 0, nullptr, &lost);
    // When conversion fails outright, the whole name becomes "?" and is marked lossy, so callers
    // keep it out of their caches.
    if (n <= 0) {
        lossy = true;
        return "?";
    }
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(chars), out.data(), n, "?", &lost);
    lossy = lost != FALSE;
    return out;
}

// One entry of a names-only listing.
struct NameEntry {
    // Laid out as the names-only listing returns each record. FileName is read only up to
    // FileNameLength bytes.
    ULONG NextEntryOffset;
    ULONG FileIndex;
    ULONG FileNameLength;
    WCHAR FileName[1];
};
constexpr FILE_INFORMATION_CLASS kNamesOnly = static_cast<FILE_INFORMATION_CLASS>(12);  // FileNamesInformation

uint64_t Time64(const LARGE_INTEGER& t) { return static_cast<uint64_t>(t.QuadPart); }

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

// Returns empty when the text is not valid in the ANSI code page, since the measuring call uses
// MB_ERR_INVALID_CHARS. Open then reports the name as not found, and Names answers false.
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
    // The buffer is 8-byte words so the UNICODE_STRING header at its start is aligned. Any failing
    // status returns empty.
    std::vector<ULONGLONG> buffer(4096 / sizeof(ULONGLONG));
    ULONG needed = 0;
    constexpr ULONG kObjectNameInformation = 1;
    if (ObjectCall()(h, kObjectNameInformation, buffer.data(), static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)),
                     &needed) < 0)
        return {};
    const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
    // Length is in bytes, so it is halved into wide characters; no terminator is relied on.
    return name->Buffer != nullptr ? std::wstring(name->Buffer, name->Length / sizeof(WCHAR)) : std::wstring();
}

// Reads the whole listing of `folder` in the given information class, from its start,
// handing each raw entry to `visit`; false when it cannot be read.
bool ReadListing(HANDLE folder, FILE_INFORMATION_CLASS kind, const std::function<void(const BYTE*)>& visit) {
    if (ListCall() == nullptr) return false;
    // The first call passes restart TRUE, so each reading starts at the folder's first entry even
    // when this handle was listed before. Later calls continue where the last one stopped.
    std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
    for (BOOLEAN restart = TRUE;; restart = FALSE) {
        IO_STATUS_BLOCK io{};
        const LONG status = ListCall()(folder, nullptr, nullptr, nullptr, &io, buffer.data(),
                                       static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)), kind, FALSE, nullptr,
                                       restart);
        // Reaching the end is the only successful exit. Any other negative status fails the whole
        // reading, even after some entries were already visited.
        if (status == kStatusNoMoreFiles) return true;
        if (status < 0) return false;
        // Records are chained by NextEntryOffset. A zero offset marks the last record in this
        // buffer, and the next call fetches more.
        for (const BYTE* at = reinterpret_cast<const BYTE*>(buffer.data());;) {
            visit(at);
            const ULONG next = *reinterpret_cast<const ULONG*>(at);  // NextEntryOffset comes first
            if (next == 0) break;
            at += next;
        }
    }
}

// Pinned leaves out FILE_SHARE_DELETE, so while this handle is open others cannot delete or rename
// the folder.
ULONG ShareMask(Share share) {
    return share == Share::Pinned ? FILE_SHARE_READ | FILE_SHARE_WRITE : kShareAll;
}

}  // namespace

// True only when all four ntdll calls were bound.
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
    // The query fills the 64-bit `index`; that value is the identity compared with the listing's
    // FileId.
    if (QueryCall()(h, &io, &index, sizeof index, kInternal) < 0) return false;
    id = static_cast<uint64_t>(index.QuadPart);
    return true;
}

std::string StatusText(LONG status) {
    using ToErrorFn = ULONG(NTAPI*)(LONG);
    static const auto toError = BindProc<ToErrorFn>("ntdll.dll", "RtlNtStatusToDosError");
    // Without RtlNtStatusToDosError, the text is that of ERROR_GEN_FAILURE rather than the
    // status's own.
    return ErrorText(toError != nullptr ? toError(status) : ERROR_GEN_FAILURE);
}

std::optional<uint64_t> HeldFolder::Identity() const {
    uint64_t id = 0;
    if (!IdentityOf(h_.get(), id)) return std::nullopt;
    return id;
}

bool HeldFolder::List(const std::function<bool(const FileEntry&)>& visit) {
    // The cache is emptied and marked unread first, so after a failed reading Entry relists
    // instead of trusting old entries.
    listing_.clear();
    listed_ = false;
    bool more = true;
    FileEntry entry;
    // One FileEntry is reused for every record. `visit` sees it by reference and must copy
    // whatever it keeps.
    const bool read = ReadListing(h_.get(), FileIdFullDirectoryInformation, [&](const BYTE* at) {
        const auto* e = reinterpret_cast<const FILE_ID_FULL_DIR_INFORMATION*>(at);
        bool lossy = false;
        entry.name = Narrow(e->FileName, e->FileNameLength / sizeof(WCHAR), lossy);
        entry.attributes = e->FileAttributes;
        // For a reparse point the listing carries its tag where the extended attributes'
        // size would be.
        entry.reparseTag = (e->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? e->EaSize : 0;
        entry.size = static_cast<uint64_t>(e->EndOfFile.QuadPart);
        entry.created = Time64(e->CreationTime);
        entry.written = Time64(e->LastWriteTime);
        entry.accessed = Time64(e->LastAccessTime);
        // Only exactly converted, non-empty names are cached. A "?" name may stand for several
        // entries and would not open again.
        if (!lossy && !entry.name.empty())
            listing_[entry.name] = ListedEntry{static_cast<uint64_t>(e->FileId.QuadPart), e->FileAttributes};
        // Once `visit` answers false it is not called again, but reading goes on so the cache
        // still covers the whole folder.
        if (more) more = visit(entry);
    });
    listed_ = read;
    return read;
}

bool HeldFolder::Relist() {
    // The visitor never stops, so the relisting fills the cache completely.
    return List([](const FileEntry&) { return true; });
}

bool HeldFolder::ReadNames() {
    names_.clear();
    // Marked stale before reading, so a failed read makes StillLists try again next time.
    namesStale_ = true;
    const bool read = ReadListing(h_.get(), kNamesOnly, [&](const BYTE* at) {
        const auto* e = reinterpret_cast<const NameEntry*>(at);
        bool lossy = false;
        std::string name = Narrow(e->FileName, e->FileNameLength / sizeof(WCHAR), lossy);
        // Lossy names are left out, so StillLists reports such a name as gone unless the folder
        // cannot be read.
        if (!lossy) names_.insert(std::move(name));
    });
    if (read) namesStale_ = false;
    return read;
}

bool HeldFolder::StillLists(const std::string& name) {
    // A folder that cannot be read again is taken to hold the name still.
    if (namesStale_ && !ReadNames()) return true;
    return names_.count(name) != 0;
}

const ListedEntry* HeldFolder::Entry(const std::string& name, const uint64_t* id) {
    const auto matching = [&]() -> const ListedEntry* {
        const auto found = listing_.find(name);
        return found != listing_.end() && (id == nullptr || found->second.id == *id) ? &found->second : nullptr;
    };
    // A cached match returns at once. A miss or a different identity costs one full relisting, and
    // its answer stands. For example, if the cache has id 5 and `id` is 7, the folder is relisted;
    // if it still shows 5, null is returned.
    if (listed_) {
        if (const ListedEntry* entry = matching()) return entry;
    }
    return Relist() ? matching() : nullptr;
}

bool HeldFolder::Names(HANDLE file, const std::string& name) {
    // The folder's object name is asked once and cached, even when empty. An empty name makes
    // Names false for every file.
    if (!objectName_) objectName_ = ObjectName(h_.get());
    const std::wstring wide = Wide(name);
    // The file's name must equal the folder's name, a backslash, and `name` exactly. For example,
    // folder \X\a and name b.txt need \X\a\b.txt.
    return !objectName_->empty() && !wide.empty() && ObjectName(file) == *objectName_ + L"\\" + wide;
}

bool HeldFolder::StillHolds(HANDLE file, const std::string& name, int checks) {
    uint64_t id = 0;
    // The file's own identity and name are checked first. Each round then opens `name` anew and
    // needs the same identity and the same system name. With `checks` at 0, only the first test
    // counts.
    if (!IdentityOf(file, id) || !Names(file, name)) return false;
    for (int check = 0; check < checks; ++check) {
        // Opened for attributes only, with no type option, so a file or a folder opens alike. The
        // handle closes at the end of each round.
        const suite::OwnedHandle again(Open(name, FILE_READ_ATTRIBUTES, kOpenExisting, 0).h);
        uint64_t againId = 0;
        if (!again || !IdentityOf(again.get(), againId) || againId != id || !Names(again.get(), name)) return false;
    }
    return true;
}

RelativeOpen HeldFolder::Open(const std::string& name, ACCESS_MASK access, ULONG disposition, ULONG options,
                              ULONG share) const {
    RelativeOpen result;
    std::wstring wide = Wide(name);
    // An unbound NtCreateFile, or a name that does not convert, is reported as name not found
    // without any system call.
    if (CreateCall() == nullptr || wide.empty()) {
        result.status = kStatusNameNotFound;
        return result;
    }
    // UNICODE_STRING lengths are 16-bit byte counts, without a terminator.
    const auto bytes = static_cast<USHORT>(wide.size() * sizeof(WCHAR));
    UNICODE_STRING unicode{bytes, bytes, wide.data()};
    // The exact name, as the listing spelled it: a name that is not there is then known
    // at once, without a search of the folder for other spellings.
    OBJECT_ATTRIBUTES attributes{sizeof attributes, h_.get(), &unicode, 0, nullptr, nullptr};
    IO_STATUS_BLOCK io{};
    HANDLE h = nullptr;
    // SYNCHRONIZE plus kSynchronous make I/O on the handle blocking. Backup intent is always
    // added. On failure `result.h` stays null.
    result.status = CreateCall()(&h, access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                 share, disposition, options | kSynchronous | kForBackup, nullptr, 0);
    if (result.status >= 0) result.h = h;
    return result;
}

std::unique_ptr<HeldFolder> HoldFolderByPath(const std::string& folder, Share share) {
    // Opened by path, so links on the way are followed. FILE_FLAG_BACKUP_SEMANTICS lets
    // CreateFileA open a folder.
    suite::OwnedHandle h(CreateFileA(folder.c_str(), kListAccess, ShareMask(share), nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    // A path that opens a file rather than a folder is refused, and `h` closes the handle.
    if (!GetFileInformationByHandle(h.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return nullptr;
    return std::make_unique<HeldFolder>(std::move(h));
}

std::unique_ptr<HeldFolder> HoldNamedFolder(const HeldFolder& parent, const std::string& name, Share share) {
    // kAsDirectory makes the open fail on a non-folder. A link under the name is followed.
    const RelativeOpen opened = parent.Open(name, kListAccess, kOpenExisting, kAsDirectory, ShareMask(share));
    if (opened.h == nullptr) return nullptr;
    return std::make_unique<HeldFolder>(suite::OwnedHandle(opened.h));
}

std::unique_ptr<HeldFolder> HoldChildFolder(HeldFolder& parent, const std::string& name, Share share) {
    std::unique_ptr<HeldFolder> child = HoldNamedFolder(parent, name, share);
    if (child == nullptr) return nullptr;
    // The opened folder's identity must match the parent's listing under the name, so a link that
    // leads elsewhere shows up as a different id.
    const std::optional<uint64_t> id = child->Identity();
    if (!id) return nullptr;
    // A link under the name, then or now, shows as a reparse point or as another identity.
    const ListedEntry* listed = parent.Entry(name, &*id);
    // With attributes masked to the folder and reparse bits, only the folder bit alone passes.
    if (listed == nullptr || (listed->attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                                 FILE_ATTRIBUTE_DIRECTORY)
        return nullptr;
    return child;
}

}  // namespace dunvcl
