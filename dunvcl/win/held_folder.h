// Folders held open by handle while files in them are acted on. A file opened, or a copy
// made, relative to a held folder lands in the very folder behind the handle, whatever
// its path leads to by then; and a folder is only held once it is seen to be the plain
// (no link) entry its parent's listing shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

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

class HeldFolder {
public:
    explicit HeldFolder(HANDLE h) : h_(h) {}
    ~HeldFolder() { CloseHandle(h_); }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The entry named exactly so, read again once when it is missing or shows another
    // identity than `id` (when given): the listing may predate the file.
    const ListedEntry* Entry(const std::string& name, const uint64_t* id = nullptr);
    // True when the system names the opened file `name` in this folder: a link to a file
    // shows in the listing as the file it leads to, and only the name the system gives
    // the opened file tells.
    bool Names(HANDLE file, const std::string& name);
    // Opens `name` in this very folder.
    RelativeOpen Open(const std::string& name, ACCESS_MASK access, ULONG disposition, ULONG options,
                      ULONG share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE) const;

private:
    // Reads the listing again through the handle; false when it cannot be read.
    bool Relist();

    HANDLE h_;
    std::unordered_map<std::string, ListedEntry> listing_;
    bool listed_ = false;
    std::optional<std::wstring> objectName_;
};

// True when the system can open names relative to a folder handle and list a folder
// with its entries' identities.
bool FolderHandlesWork();

// A folder opened by its path, for listing and for opening names in it.
std::unique_ptr<HeldFolder> HoldFolderByPath(const std::string& folder);
// The folder `name` of `parent`, held only when the handle opened is the plain folder its
// parent lists under that name; nothing otherwise.
std::unique_ptr<HeldFolder> HoldChildFolder(HeldFolder& parent, const std::string& name);

// The identity of an opened file, comparable with ListedEntry::id.
bool IdentityOf(HANDLE h, uint64_t& id);

// Status codes of relative opens the callers tell apart.
constexpr LONG kStatusNameNotFound = static_cast<LONG>(0xC0000034);
constexpr LONG kStatusPathNotFound = static_cast<LONG>(0xC000003A);
constexpr LONG kStatusDeletePending = static_cast<LONG>(0xC0000056);
constexpr LONG kStatusSharingViolation = static_cast<LONG>(0xC0000043);
constexpr LONG kStatusAccessDenied = static_cast<LONG>(0xC0000022);

// Open options and dispositions of the system's file calls.
constexpr ULONG kOpenExisting = 1;   // FILE_OPEN
constexpr ULONG kCreateNew = 2;      // FILE_CREATE
constexpr ULONG kAsDirectory = 0x1;  // FILE_DIRECTORY_FILE
constexpr ULONG kSynchronous = 0x20;  // FILE_SYNCHRONOUS_IO_NONALERT
constexpr ULONG kAsFile = 0x40;       // FILE_NON_DIRECTORY_FILE
constexpr ULONG kForBackup = 0x4000;  // FILE_OPEN_FOR_BACKUP_INTENT

}  // namespace dunvcl
