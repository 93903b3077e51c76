// Exports of the file and folder helpers.
#define CONTROL_BUILDING_DLL
#include "control/control_api.h"

#include "core/file_facts.h"
#include "core/file_lists.h"
#include "core/file_names.h"
#include "core/lp_text.h"
#include "export_guard.h"
#include "file_search.h"
#include "platform_info.h"

#include <shlobj.h>
#include <shellapi.h>

#include <cstring>
#include <optional>
#include <string>

using namespace control;

namespace {

// A name counts only when it is present, non-empty and shorter than MAX_PATH.
bool Usable(const char* path) { return path != nullptr && path[0] != '\0' && std::strlen(path) < MAX_PATH; }

// Find data holds times in UTC, so they are turned into local time before being split and packed;
// if either conversion fails, there is no value.
std::optional<int32_t> PackedLocalTime(const FILETIME& time) {
    FILETIME local;
    SYSTEMTIME parts;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &parts)) return std::nullopt;
    return PackDosDateTime({parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond});
}

enum class FileTime { LastWrite, Creation };

// Gives -1 when the name is unusable, matches nothing or names a folder; otherwise gives the
// chosen time of the first entry found.
int32_t PackedFileTime(const char* name, FileTime which) {
    if (!Usable(name)) return -1;
    FileSearch search(name);
    if (!search.Found() || search.IsFolder()) return -1;
    const WIN32_FIND_DATAA& entry = search.Entry();
    return PackedLocalTime(which == FileTime::LastWrite ? entry.ftLastWriteTime : entry.ftCreationTime).value_or(-1);
}

// The caller's buffer must have room for text.size() + 1 bytes.
void CopyList(const std::string& text, char* list) {
    std::memcpy(list, text.data(), text.size());
    list[text.size()] = '\0';
}

// Kinds 1 to 4 each pick one browse mode; any other value passes through as raw BIF flags, so a
// caller may combine flags itself.
UINT BrowseFlags(int32_t kind) {
    switch (kind) {
    case 1: return BIF_RETURNONLYFSDIRS;
    case 2: return BIF_BROWSEINCLUDEFILES;
    case 3: return BIF_BROWSEFORCOMPUTER;
    case 4: return BIF_BROWSEFORPRINTER;
    default: return static_cast<UINT>(kind);
    }
}

}  // namespace

void __stdcall ctl_ExtractFilePath(CtlOut out, CtlLp fileName) {
    GuardedVoid([&] { ToOut(out, FilePathPart(FromLp(fileName), AnsiLeadByte)); });
}

void __stdcall ctl_ExtractFileName(CtlOut out, CtlLp fileName) {
    GuardedVoid([&] { ToOut(out, FileNamePart(FromLp(fileName), AnsiLeadByte)); });
}

void __stdcall ctl_ExtractFileExt(CtlOut out, CtlLp fileName) {
    GuardedVoid([&] { ToOut(out, FileExtPart(FromLp(fileName), AnsiLeadByte)); });
}

// The find data's file name holds only the long form of the last path component, not the whole
// path; nothing is written when no entry is found.
void __stdcall ctl_ShortToLongPath(CtlOut out, CtlLp path) {
    ClearOut(out);
    GuardedVoid([&] {
        const std::string name = FromLp(path);
        if (name.empty()) return;
        FileSearch search(name);
        if (search.Found()) ToOut(out, search.Entry().cFileName);
    });
}

CtlBool __stdcall ctl_FileExists(const char* fileName) {
    // By attributes alone: a file dated before 1980 exists as much as any other.
    if (!Usable(fileName)) return 0;
    const DWORD attributes = GetFileAttributesA(fileName);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? 1 : 0;
}

// A throw from the search gives -1, the same as a missing file; the two halves of the size go
// through SaturatedFileSize.
int32_t __stdcall ctl_GetFileSize(const char* fileName) {
    return Guarded<int32_t>(-1, [&] {
        if (!Usable(fileName)) return -1;
        FileSearch search(fileName);
        if (!search.Found()) return -1;
        return SaturatedFileSize(search.Entry().nFileSizeHigh, search.Entry().nFileSizeLow);
    });
}

int32_t __stdcall ctl_GetLastFileDate(const char* fileName) {
    return Guarded<int32_t>(-1, [&] { return PackedFileTime(fileName, FileTime::LastWrite); });
}

// Uses the creation time, where ctl_GetLastFileDate uses the last write time; both give -1 on
// failure.
int32_t __stdcall ctl_FileAge(const char* fileName) {
    return Guarded<int32_t>(-1, [&] { return PackedFileTime(fileName, FileTime::Creation); });
}

// The output is cleared first, so an unusable name or a missing file leaves empty text rather than
// the caller's old contents.
void __stdcall ctl_FileAttr(CtlOut out, const char* fileName) {
    ClearOut(out);
    if (!Usable(fileName)) return;
    const DWORD attributes = GetFileAttributesA(fileName);
    if (attributes != INVALID_FILE_ATTRIBUTES) GuardedVoid([&] { ToOut(out, AttributeTags(attributes)); });
}

// Gives -1 for a null list, an unusable or missing folder, or no match; otherwise gives the count
// that ExtensionList reports.
int32_t __stdcall ctl_FilesInDir(const char* folder, CtlLp extension, char* list, int32_t maxLength) {
    return Guarded<int32_t>(-1, [&] {
        if (list == nullptr || !Usable(folder) || !FolderExists(folder)) return -1;
        std::string dir = folder;
        // Without the trailing backslash, the folder's last name and "*." would join into one
        // component.
        if (dir.back() != '\\') dir.push_back('\\');
        const std::string wanted = FromLp(extension);
        FileSearch search(dir + "*." + AnsiLower(wanted));
        if (!search.Found()) return -1;
        ExtensionList names(wanted, maxLength, AnsiLeadByte, AnsiLower);
        do {
            // The walk stops as soon as the list refuses a name, so later entries are never
            // offered.
            if (!names.Offer(search.Entry().cFileName)) break;
        } while (search.Next());
        names.CopyTo(list);
        return names.Count();
    });
}

int32_t __stdcall ctl_FilesInDir2(CtlLp folder, char* list, int32_t maxLength) {
    return Guarded<int32_t>(-1, [&] {
        const std::string dir = FromLp(folder);
        if (list == nullptr || dir.empty()) return -1;
        FolderListing listing(dir);
        FileSearch search(listing.Folder() + "*.*");
        if (!search.Found()) return -1;
        do {
            listing.Add(search.Entry().cFileName, search.IsFolder());
        } while (search.Next());
        // When Result gives no text, -1 is returned and the list buffer is left untouched.
        const std::optional<std::string> text = listing.Result(maxLength);
        if (!text) return -1;
        CopyList(*text, list);
        return listing.Count();
    });
}

CtlBool __stdcall ctl_GetAllDir(const char* path, char* list) {
    // The list is never longer than the path and its NUL: the caller's buffer must hold that.
    return Guarded<CtlBool>(0, [&]() -> CtlBool {
        if (path == nullptr || list == nullptr) return 0;
        const std::optional<std::string> names = FolderNamesAlongPath(path, AnsiLeadByte);
        if (!names) return 0;
        CopyList(*names, list);
        return 1;
    });
}

// Each prefix is made only if it is missing. CreateDirectoryA makes a single level, so the earlier
// prefixes must exist before a later one is tried.
CtlBool __stdcall ctl_MakeDir(const char* path) {
    return Guarded<CtlBool>(0, [&]() -> CtlBool {
        if (!Usable(path)) return 0;
        for (const std::string& prefix : FolderPrefixesToMake(path, AnsiLeadByte)) {
            if (FolderExists(prefix)) continue;
            // Another program may make the same folder at the same moment.
            if (!CreateDirectoryA(prefix.c_str(), nullptr) && !FolderExists(prefix)) return 0;
        }
        return 1;
    });
}

// The shell returns an HINSTANCE whose value above 32 means success and is otherwise an error
// code; that number is passed back as it is.
int32_t __stdcall ctl_ExecuteFile(const char* file, const char* parameters, const char* folder, int32_t showCommand) {
    // With no file name the shell would open the working folder instead.
    if (file == nullptr || file[0] == '\0') return SE_ERR_FNF;
    HINSTANCE result = ShellExecuteA(nullptr, nullptr, file, parameters, folder, showCommand);
    return static_cast<int32_t>(reinterpret_cast<INT_PTR>(result));
}

const char* __stdcall ctl_BrowseDialog(const char* title, int32_t kind, HWND owner) {
    // Library-owned until the next call; callers copy it at once.
    static char chosen[MAX_PATH + 1];
    // Cleared first, so a cancelled dialog or a choice with no file-system path returns the empty
    // text.
    chosen[0] = '\0';
    GuardedVoid([&] {
        // COM is released only when this call's initialisation succeeded, which keeps the
        // per-thread count balanced; the item list from the dialog is freed with CoTaskMemFree.
        const HRESULT com = CoInitialize(nullptr);
        char displayName[MAX_PATH + 1] = {};
        BROWSEINFOA info = {};
        info.hwndOwner = owner;
        info.pszDisplayName = displayName;
        info.lpszTitle = title;
        info.ulFlags = BrowseFlags(kind);
        if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
            if (!SHGetPathFromIDListA(item, chosen)) chosen[0] = '\0';
            CoTaskMemFree(item);
        }
        if (SUCCEEDED(com)) CoUninitialize();
    });
    return chosen;
}

void __stdcall ctl_GetDir(int32_t) {}
