#include "win/win_dir_source.h"

#include "core/categories.h"
#include "win/bind_proc.h"
#include "core/paths.h"
#include "win/held_folder.h"

#include <windows.h>

#include <vector>

namespace dunvcl {

namespace {

using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);

// Not on every system this runs on: bound when first needed.
FinalPathFn FinalPathCall() {
    static const auto call = BindProc<FinalPathFn>("kernel32.dll", "GetFinalPathNameByHandleA");
    return call;
}

}  // namespace

bool FinalPathKnown() { return FinalPathCall() != nullptr; }

std::optional<std::string> FinalPathOf(HANDLE h) {
    const FinalPathFn call = FinalPathCall();
    if (call == nullptr) return std::nullopt;
    std::vector<char> buffer(MAX_PATH + 1);
    DWORD n = call(h, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = call(h, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    }
    if (n == 0 || n >= buffer.size()) return std::nullopt;
    std::string path(buffer.data(), n);
    if (path.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + path.substr(8);
    if (path.compare(0, 4, "\\\\?\\") == 0) return path.substr(4);
    return path;
}

namespace {

class Win32FileReader : public FileReader {
public:
    Win32FileReader(HANDLE h, std::string realPath) : h_(h), realPath_(std::move(realPath)) {}
    long Read(uint8_t* buffer, std::size_t size) override {
        // Only files on a disk: a pipe or a device could keep a read waiting for ever. Asked
        // only now, once the caller knows where the file lies: under Wine the question
        // itself counts as a read of the file.
        if (!kindChecked_) {
            kindChecked_ = true;
            onDisk_ = GetFileType(h_.get()) == FILE_TYPE_DISK;
        }
        if (!onDisk_) return -1;
        DWORD got = 0;
        if (!ReadFile(h_.get(), buffer, static_cast<DWORD>(size), &got, nullptr)) return -1;
        return static_cast<long>(got);
    }
    std::optional<std::string> RealPath() override { return realPath_; }

private:
    suite::OwnedHandle h_;
    std::string realPath_;
    bool kindChecked_ = false;
    bool onDisk_ = false;
};

}  // namespace

bool Win32DirSource::List(const std::string& folder, const std::function<bool(const FileEntry&)>& visit) {
    HeldTree* tree = roots_.Find(folder);
    const std::shared_ptr<HeldFolder> held = tree != nullptr ? tree->Below(folder) : nullptr;
    return held != nullptr && held->List(visit);
}

std::unique_ptr<FileReader> Win32DirSource::OpenRead(const std::string& path) {
    HeldTree* tree = roots_.Find(path);
    if (tree == nullptr || !tree->RealPath()) return nullptr;
    const PathParts parts = SplitPath(path);
    const std::shared_ptr<HeldFolder> folder = tree->Below(parts.folder);
    if (folder == nullptr) return nullptr;
    // Read in the held folder itself; a link under the name is not the file it names.
    const RelativeOpen opened =
        folder->Open(parts.name, GENERIC_READ, kOpenExisting, kAsFile, FILE_SHARE_READ | FILE_SHARE_WRITE);
    suite::OwnedHandle h(opened.h);
    if (!h || !folder->StillHolds(h.get(), parts.name, kNameChecks)) return nullptr;
    return std::make_unique<Win32FileReader>(h.Release(), *tree->RealPath() + path.substr(tree->Path().size()));
}

std::optional<std::string> Win32DirSource::RealRoot(const std::string& root) {
    HeldTree* tree = roots_.Find(root);
    return tree != nullptr && tree->Path() == root ? tree->RealPath() : std::nullopt;
}

std::optional<std::string> Win32PathProbe::FullPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::vector<char> full(MAX_PATH + 1);
    DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n + 1);
        n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size()) return std::nullopt;
    std::string result(full.data(), n);
    // Short (8.3) names would let a skip entry or a root comparison miss; use the long
    // form where the path exists and the system can give it.
    using LongPathFn = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);
    static const auto longPath = BindProc<LongPathFn>("kernel32.dll", "GetLongPathNameA");
    if (longPath != nullptr) {
        std::vector<char> buffer(32768);
        const DWORD m = longPath(result.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (m > 0 && m < buffer.size()) result.assign(buffer.data(), m);
    }
    return result;
}

PathKind Win32PathProbe::Kind(const std::string& path) {
    std::string name = path;
    while (name.size() > 3 && name.back() == '\\') name.pop_back();
    DWORD attributes;
    if (name.size() <= 3) {
        attributes = GetFileAttributesA(name.c_str());  // a drive root has no entry of its own
    } else {
        // The entry itself, as its folder lists it: asking for its attributes would
        // follow a link to its target.
        WIN32_FIND_DATAA data;
        const HANDLE find = FindFirstFileA(name.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return PathKind::Missing;
        FindClose(find);
        attributes = data.dwFileAttributes;
        if ((attributes & kAttrDirectory) == 0 && IsLinkEntry(attributes, data.dwReserved0)) return PathKind::LinkFile;
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    if ((attributes & kAttrDirectory) == 0) return PathKind::File;
    return (attributes & kAttrReparsePoint) != 0 ? PathKind::LinkFolder : PathKind::Folder;
}

std::optional<std::string> Win32PathProbe::RealPath(const std::string& path) {
    if (FinalPathCall() == nullptr) return FullPath(path);
    // No access asked for: only the name of what is opened is wanted.
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> real = FinalPathOf(h);
    CloseHandle(h);
    return real;
}

}  // namespace dunvcl
