#include "win/win_dir_source.h"

#include "core/categories.h"
#include "win/bind_proc.h"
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

FileTime64 Time64(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

class FindHandle {
public:
    explicit FindHandle(HANDLE h) : h_(h) {}
    ~FindHandle() {
        if (h_ != INVALID_HANDLE_VALUE) FindClose(h_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

// How often the path the system gives an opened file must open that very file again.
constexpr int kPathChecks = 10;

class Win32FileReader : public FileReader {
public:
    Win32FileReader(HANDLE h, std::string path) : h_(h), path_(std::move(path)) {}
    ~Win32FileReader() override { CloseHandle(h_); }
    long Read(uint8_t* buffer, std::size_t size) override {
        // Only files on a disk: a pipe or a device could keep a read waiting for ever. Asked
        // only now, once the caller knows where the file lies: under Wine the question
        // itself counts as a read of the file.
        if (!kindChecked_) {
            kindChecked_ = true;
            onDisk_ = GetFileType(h_) == FILE_TYPE_DISK;
        }
        if (!onDisk_) return -1;
        DWORD got = 0;
        if (!ReadFile(h_, buffer, static_cast<DWORD>(size), &got, nullptr)) return -1;
        return static_cast<long>(got);
    }
    std::optional<std::string> RealPath() override {
        if (FinalPathCall() == nullptr) return path_;
        // Some systems (Wine) work the path out after the open, from the name, and follow
        // a link without marking it in the listing: a name exchanged with a link meanwhile
        // opens one file and names another. The path counts only while it opens this very
        // file again, as often as it takes such an exchange to lose.
        const std::optional<std::string> real = FinalPathOf(h_);
        uint64_t id = 0;
        if (!real || !IdentityOf(h_, id)) return std::nullopt;
        for (int check = 0; check < kPathChecks; ++check) {
            HANDLE again = CreateFileA(real->c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (again == INVALID_HANDLE_VALUE) return std::nullopt;
            uint64_t againId = 0;
            const bool same = IdentityOf(again, againId) && againId == id && FinalPathOf(again) == real;
            CloseHandle(again);
            if (!same) return std::nullopt;
        }
        return real;
    }

private:
    HANDLE h_;
    std::string path_;
    bool kindChecked_ = false;
    bool onDisk_ = false;
};

}  // namespace

bool Win32DirSource::List(const std::string& folder, const std::function<bool(const FileEntry&)>& visit) {
    WIN32_FIND_DATAA data;
    FindHandle find(FindFirstFileA((folder + "*.*").c_str(), &data));
    if (find.get() == INVALID_HANDLE_VALUE) return false;
    FileEntry entry;
    do {
        entry.name = data.cFileName;
        entry.attributes = data.dwFileAttributes;
        entry.reparseTag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? data.dwReserved0 : 0;
        // The listing's own 64-bit size: no second look-up per file, and no size cut to 32 bits.
        entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entry.created = Time64(data.ftCreationTime);
        entry.written = Time64(data.ftLastWriteTime);
        entry.accessed = Time64(data.ftLastAccessTime);
        if (!visit(entry)) break;
    } while (FindNextFileA(find.get(), &data));
    return true;
}

std::unique_ptr<FileReader> Win32DirSource::OpenRead(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32FileReader>(h, path);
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
        FindHandle find(FindFirstFileA(name.c_str(), &data));
        if (find.get() == INVALID_HANDLE_VALUE) return PathKind::Missing;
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
