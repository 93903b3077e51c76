// Folders held open by handle while files in them are listed and acted on. A file opened,
// or a copy made, relative to a held folder lands in the very folder behind the handle,
// whatever its path leads to by then; and a folder below another is only held once it is
// seen to be the plain (no link) entry its parent's listing shows.
#pragma once

#include "core/dir_source.h"
#include "handles/owned_handle.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace dunvcl {

// An entry of a held folder's listing: the identity of what the name itself holds.
struct ListedEntry {
    uint64_t id = 0;
    DWORD attributes = 0;
};

// What a name relative to a held folder opened, or why it did not.
struct RelativeOpen {
    HANDLE h = nullptr;
    LONG status = 0;  // the system's status code; 0 on success
};

// How others may use a folder while it is held: as they please, or pinned, so that no
// Windows program can rename it, remove it or put a link in its place meanwhile.
enum class Share { All, Pinned };

class HeldFolder {
public:
    explicit HeldFolder(suite::OwnedHandle h) : h_(std::move(h)) {}
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    HANDLE Handle() const { return h_.get(); }
    // The identity of the folder itself.
    std::optional<uint64_t> Identity() const;

    // Every entry of the folder, read through the handle, to `visit` until it answers
    // false; false when the folder cannot be listed. The entries are also kept for Entry.
    bool List(const std::function<bool(const FileEntry&)>& visit);
    // The entry named exactly so, read again once when it is missing or shows another
    // identity than `id` (when given): the listing may predate the file.
    const ListedEntry* Entry(const std::string& name, const uint64_t* id = nullptr);
    // True when the folder still lists the name. The names are read again only once
    // something was removed from the folder since they were last read (NoteRemoval): many
    // removals are then seen with one reading of the folder, where asking for each name
    // that is gone would make the system read the whole folder every time.
    bool StillLists(const std::string& name);
    void NoteRemoval() { namesStale_ = true; }
    // True when the system names the opened file `name` in this folder: a link to a file
    // shows in the listing as the file it leads to, and only the name the system gives
    // the opened file tells.
    bool Names(HANDLE file, const std::string& name);
    // True when `name` opens here as the very file `file` is, and the system names it so,
    // `checks` times over: some systems (Wine) name an opened file by looking its path up
    // again after the open, so a name exchanged with a link meanwhile opens one file and
    // names another; such an exchange has to win every time.
    bool StillHolds(HANDLE file, const std::string& name, int checks);
    // Opens `name` in this very folder.
    RelativeOpen Open(const std::string& name, ACCESS_MASK access, ULONG disposition, ULONG options,
                      ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) const;

private:
    // Reads the listing again through the handle; false when it cannot be read.
    bool Relist();
    bool ReadNames();

    suite::OwnedHandle h_;
    std::unordered_map<std::string, ListedEntry> listing_;
    bool listed_ = false;
    std::unordered_set<std::string> names_;
    bool namesStale_ = true;
    std::optional<std::wstring> objectName_;
};

// True when the system can open names relative to a folder handle and list a folder
// with its entries' identities.
bool FolderHandlesWork();

// A folder opened by its path, for listing and for opening names in it.
std::unique_ptr<HeldFolder> HoldFolderByPath(const std::string& folder, Share share = Share::All);
// The folder `name` of `parent`, held only when the handle opened is the plain folder its
// parent lists under that name; nothing otherwise.
std::unique_ptr<HeldFolder> HoldChildFolder(HeldFolder& parent, const std::string& name, Share share = Share::All);
// The folder `name` of `parent` as the system resolves it, a link followed.
std::unique_ptr<HeldFolder> HoldNamedFolder(const HeldFolder& parent, const std::string& name, Share share);

// The identity of an opened file, comparable with ListedEntry::id.
bool IdentityOf(HANDLE h, uint64_t& id);

// The system's text for a status code of its file calls.
std::string StatusText(LONG status);

// How often a file's name must open that very file again before its data is read.
constexpr int kNameChecks = 10;

// Status codes of relative opens the callers tell apart.
constexpr LONG kStatusNameNotFound = static_cast<LONG>(0xC0000034);
constexpr LONG kStatusNameCollision = static_cast<LONG>(0xC0000035);
constexpr LONG kStatusPathNotFound = static_cast<LONG>(0xC000003A);
constexpr LONG kStatusDeletePending = static_cast<LONG>(0xC0000056);
constexpr LONG kStatusSharingViolation = static_cast<LONG>(0xC0000043);
constexpr LONG kStatusAccessDenied = static_cast<LONG>(0xC0000022);
constexpr LONG kStatusDiskFull = static_cast<LONG>(0xC000007F);

// Open options and dispositions of the system's file calls.
constexpr ULONG kOpenExisting = 1;   // FILE_OPEN
constexpr ULONG kCreateNew = 2;      // FILE_CREATE
constexpr ULONG kAsDirectory = 0x1;  // FILE_DIRECTORY_FILE
constexpr ULONG kSynchronous = 0x20;  // FILE_SYNCHRONOUS_IO_NONALERT
constexpr ULONG kAsFile = 0x40;       // FILE_NON_DIRECTORY_FILE
constexpr ULONG kForBackup = 0x4000;  // FILE_OPEN_FOR_BACKUP_INTENT

}  // namespace dunvcl
