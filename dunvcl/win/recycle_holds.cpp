#include "win/recycle_holds.h"

#include "core/paths.h"
#include "win/bind_proc.h"
#include "win/file_handles.h"
#include "win/held_folder.h"
#include "win/recycle_bin.h"

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace dunvcl {

namespace {

using HardLinkFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPSECURITY_ATTRIBUTES);
using FolderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr const char* kRecordSuffix = ".place";

bool HardLink(const std::string& made, const std::string& existing) {
    static const auto hardLink = BindProc<HardLinkFn>("kernel32.dll", "CreateHardLinkA");
    return hardLink != nullptr && hardLink(made.c_str(), existing.c_str(), nullptr);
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

// Where a held file belongs, as its record says.
struct HoldRecord {
    bool link = false;
    uint64_t identity = 0;
    DWORD names = 0;  // the file's names before the hold was made
    DWORD attributes = 0;
    std::string place;
};

// One line each: "link" or "copy", the identity, the names and the attributes (hex),
// then the place.
std::string EncodeHoldRecord(const HoldRecord& r) {
    char head[96];
    std::snprintf(head, sizeof head, "%s\n%016llx\n%lu\n%lx\n", r.link ? "link" : "copy",
                  static_cast<unsigned long long>(r.identity), static_cast<unsigned long>(r.names),
                  static_cast<unsigned long>(r.attributes));
    return head + r.place + "\n";
}

std::optional<HoldRecord> DecodeHoldRecord(const std::string& text) {
    std::string lines[5];
    std::size_t at = 0;
    for (std::string& line : lines) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return std::nullopt;
        line = text.substr(at, end - at);
        at = end + 1;
    }
    HoldRecord r;
    if (lines[0] != "link" && lines[0] != "copy") return std::nullopt;
    r.link = lines[0] == "link";
    char* end = nullptr;
    r.identity = std::strtoull(lines[1].c_str(), &end, 16);
    if (lines[1].size() != 16 || *end != '\0') return std::nullopt;
    r.names = std::strtoul(lines[2].c_str(), &end, 10);
    if (lines[2].empty() || *end != '\0') return std::nullopt;
    r.attributes = std::strtoul(lines[3].c_str(), &end, 16);
    if (lines[3].empty() || *end != '\0') return std::nullopt;
    r.place = lines[4];
    if (!IsAbsolutePath(r.place)) return std::nullopt;
    return r;
}

bool WriteRecord(HANDLE h, const HoldRecord& r) {
    const std::string text = EncodeHoldRecord(r);
    LARGE_INTEGER start{};
    DWORD written = 0;
    return SetFilePointerEx(h, start, nullptr, FILE_BEGIN) &&
           WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size() && SetEndOfFile(h) && FlushFileBuffers(h);
}

std::optional<HoldRecord> ReadRecord(HANDLE h) {
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(h, buffer, sizeof buffer, &got, nullptr) || got == sizeof buffer) return std::nullopt;
    return DecodeHoldRecord(std::string(buffer, got));
}

bool Gone(const std::string& path) {
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
}

// Removes one name of a file: true once it is gone, or once the system took the removal
// and carries it out when another program that holds the file lets go. A read-only file's
// name is removed by lifting the mark for that moment and setting it again: the file
// keeps it under its other names.
bool RemoveName(const std::string& path) {
    suite::OwnedHandle h(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                     nullptr));
    if (!h) return Gone(path);
    if (!suite::MarkForDeletion(h.get())) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(h.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0)
            return false;
        if (!suite::SetAttributesByHandle(h.get(), info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY)) return false;
        const bool marked = suite::MarkForDeletion(h.get());
        suite::SetAttributesByHandle(h.get(), info.dwFileAttributes);
        if (!marked) return false;
    }
    h.Reset();
    if (Gone(path)) return true;
    // Still listed: either held by another program (it goes once that one lets go; a
    // new open then shares nothing but the removal) or kept by the system.
    const suite::OwnedHandle alone(
        CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !alone && GetLastError() == ERROR_SHARING_VIOLATION;
}

DWORD NamesAt(const std::string& path) {
    const suite::OwnedHandle h(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return h && GetFileInformationByHandle(h.get(), &info) ? info.nNumberOfLinks : 0;
}

// The data of `file` in a new file at `to` with its times: whole, or nothing of it is left.
bool CopyHold(HANDLE file, const std::string& to, const BY_HANDLE_FILE_INFORMATION& data) {
    const suite::OwnedHandle out(
        CreateFileA(to.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return false;
    if (PumpData(file, out.get()) && FlushFileBuffers(out.get())) {
        SetFileTime(out.get(), &data.ftCreationTime, &data.ftLastAccessTime, &data.ftLastWriteTime);
        return true;
    }
    suite::MarkForDeletion(out.get());
    return false;
}

}  // namespace

HoldOutcome MakeRecycleHold(HANDLE file, const std::string& path, uint64_t identity,
                            const BY_HANDLE_FILE_INFORMATION& data, RecycleHold& hold) {
    const std::string own = OwnFolder();
    if (own.empty()) return HoldOutcome::NoHold;
    static LONG counter = 0;
    char name[64];
    wsprintfA(name, "keep%lx_%lx", GetCurrentProcessId(), InterlockedIncrement(&counter));
    hold.keep = own + name;
    // The record first, held open while the hold lives: a hold is never without its place.
    hold.record.Reset(CreateFileA((hold.keep + kRecordSuffix).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!hold.record) return HoldOutcome::NoHold;
    HoldRecord record{true, identity, data.nNumberOfLinks, data.dwFileAttributes, path};
    const auto giveUp = [&hold](HoldOutcome outcome) {
        suite::MarkForDeletion(hold.record.get());
        hold.record.Reset();
        return outcome;
    };
    if (!WriteRecord(hold.record.get(), record)) return giveUp(HoldOutcome::NoHold);
    if (HardLink(hold.keep, path)) {
        // The name was followed: it must have led to this very file.
        if (IdentityAt(hold.keep) == identity) {
            hold.link = true;
            return HoldOutcome::Made;
        }
        RemoveName(hold.keep);
        return giveUp(HoldOutcome::Swapped);
    }
    // Another volume than the cleaner's folder: a copy of the data is what can be kept.
    record.link = false;
    if (!WriteRecord(hold.record.get(), record) || !CopyHold(file, hold.keep, data)) return giveUp(HoldOutcome::NoHold);
    hold.link = false;
    return HoldOutcome::Made;
}

DWORD HeldFileNames(const RecycleHold& hold) { return NamesAt(hold.keep); }

bool DropRecycleHold(RecycleHold& hold) {
    if (!RemoveName(hold.keep)) {
        hold.record.Reset();
        return false;
    }
    if (hold.record) suite::MarkForDeletion(hold.record.get());
    hold.record.Reset();
    return true;
}

bool PutRecycleHoldBack(const RecycleHold& hold, const std::string& path, DWORD attributes) {
    if (hold.link) {
        // The same file under its own name again, its marks as they were.
        if (!HardLink(path, hold.keep)) return false;
        const suite::OwnedHandle h(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll,
                                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (h && GetFileInformationByHandle(h.get(), &info) && info.dwFileAttributes != attributes)
            suite::SetAttributesByHandle(h.get(), attributes);
        return true;
    }
    // A copy: renamed where it can be (which needs no room), else written whole or not at
    // all.
    if (!MoveFileExA(hold.keep.c_str(), path.c_str(), 0)) {
        const suite::OwnedHandle from(CreateFileA(hold.keep.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        BY_HANDLE_FILE_INFORMATION data{};
        if (!from || !GetFileInformationByHandle(from.get(), &data) || !CopyHold(from.get(), path, data)) return false;
    }
    SetFileAttributesA(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes);
    return true;
}

void RecoverRecycleHolds() {
    const std::string own = OwnFolder();
    if (own.empty()) return;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((own + "keep*" + kRecordSuffix).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string recordPath = own + found.cFileName;
        RecycleHold hold;
        hold.keep = recordPath.substr(0, recordPath.size() - std::char_traits<char>::length(kRecordSuffix));
        // A cleaner still at work holds its record: its hold is not left over.
        hold.record.Reset(CreateFileA(recordPath.c_str(), GENERIC_READ | DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!hold.record) continue;
        const std::optional<HoldRecord> record = ReadRecord(hold.record.get());
        // A record that cannot be read is left for the user, with its hold.
        if (!record) continue;
        hold.link = record->link;
        if (Gone(hold.keep)) {
            DropRecycleHold(hold);
            continue;
        }
        const std::optional<uint64_t> atPlace = IdentityAt(record->place);
        // In its place, or moved whole into the bin (every earlier name and the hold), or
        // recorded there as coming from its place.
        bool kept = atPlace.has_value() && *atPlace == record->identity;
        if (!kept && record->link) kept = NamesAt(hold.keep) > record->names;
        if (!kept) kept = BinItemsNaming(record->place) > 0;
        // Its place empty: it comes back. A place another file took keeps the hold.
        if (!kept && !atPlace) kept = PutRecycleHoldBack(hold, record->place, record->attributes);
        if (kept) DropRecycleHold(hold);
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

}  // namespace dunvcl
