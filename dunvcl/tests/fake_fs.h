// An in-memory folder tree for the walk and the actions: entries the real file system
// here cannot make (temporary and compressed attributes, 5 GiB sizes, links, "." in odd
// places) and a record of every operation asked of it.
#pragma once

#include "core/categories.h"
#include "core/dir_source.h"
#include "core/file_ops.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace dunvcl::testing {

class FakeFs : public DirSource, public PathProbe, public FileOps {
public:
    // Folders end with "\"; the parent gets a folder entry unless it is a root.
    void AddFolder(const std::string& folder, uint32_t extra = 0) {
        listings_[folder];
        const std::size_t cut = folder.rfind('\\', folder.size() - 2);
        if (cut == std::string::npos || cut + 1 == folder.size() - 1) return;
        const std::string parent = folder.substr(0, cut + 1);
        if (!listings_.count(parent)) AddFolder(parent);
        FileEntry e;
        e.name = folder.substr(cut + 1, folder.size() - cut - 2);
        e.attributes = kAttrDirectory | extra;
        listings_[parent].push_back(e);
        if (extra & kAttrReparsePoint) links_.insert(folder);
    }
    void AddFile(const std::string& path, uint64_t size = 1, uint32_t attributes = kAttrArchive,
                 std::string content = {}) {
        const std::size_t cut = path.rfind('\\');
        const std::string folder = path.substr(0, cut + 1);
        if (!listings_.count(folder)) AddFolder(folder);
        FileEntry e;
        e.name = path.substr(cut + 1);
        e.attributes = attributes;
        e.size = size;
        listings_[folder].push_back(e);
        files_[path] = content;
    }
    void AddRawEntry(const std::string& folder, const FileEntry& e) { listings_[folder].push_back(e); }
    void SetTimes(const std::string& path, FileTime64 t) {
        for (auto& [folder, entries] : listings_) {
            for (FileEntry& e : entries) {
                if (folder + e.name == path) e.created = e.written = e.accessed = t;
            }
        }
    }

    bool List(const std::string& folder, const std::function<bool(const FileEntry&)>& visit) override {
        listed.push_back(folder);
        auto it = listings_.find(folder);
        if (it == listings_.end()) return false;
        const std::vector<FileEntry> entries = it->second;
        for (const FileEntry& e : entries) {
            if (!visit(e)) break;
        }
        return true;
    }

    std::unique_ptr<FileReader> OpenRead(const std::string& path) override {
        opened.push_back(path);
        auto it = files_.find(path);
        if (it == files_.end()) return nullptr;
        struct Reader : FileReader {
            std::string data;
            std::string real;
            std::optional<std::string> RealPath() override { return real; }
            std::size_t pos = 0;
            long Read(uint8_t* buffer, std::size_t size) override {
                const std::size_t n = std::min(size, data.size() - pos);
                std::copy(data.begin() + pos, data.begin() + pos + n, buffer);
                pos += n;
                return static_cast<long>(n);
            }
        };
        auto reader = std::make_unique<Reader>();
        reader->data = it->second;
        reader->real = *RealPath(path);
        return reader;
    }

    std::optional<std::string> FullPath(const std::string& path) override {
        if (path.size() < 3 || path[1] != ':') return std::nullopt;
        return path;
    }
    // Where a path really leads (a file link); every other path leads to itself.
    void SetRealPath(const std::string& path, const std::string& real) { real_[path] = real; }
    std::optional<std::string> RealPath(const std::string& path) override {
        auto it = real_.find(path);
        return it != real_.end() ? it->second : path;
    }
    PathKind Kind(const std::string& path) override {
        std::string folder = path.back() == '\\' ? path : path + "\\";
        if (links_.count(folder)) return PathKind::LinkFolder;
        if (listings_.count(folder)) return PathKind::Folder;
        if (files_.count(path)) return PathKind::File;
        return PathKind::Missing;
    }

    // The name is swapped for a link to `target` once the guard has looked at it: the
    // path questions still see the plain file, what is opened is the target.
    void SwapForLink(const std::string& path, const std::string& target) { swapped_[path] = target; }
    // Opens as a pipe or device would: no plain file.
    void MarkNotPlain(const std::string& path) { notPlain_.insert(path); }

    // File operations: every call is recorded; `fail` names paths whose operation fails.
    std::unique_ptr<OpenedFile> Open(const std::string& path) override {
        if (!files_.count(path)) return nullptr;
        return std::make_unique<Opened>(*this, Reached(path));
    }
    bool FolderExists(const std::string& folder) override { return listings_.count(folder) != 0; }
    bool MakeDir(const std::string& folder) override {
        calls.push_back("mkdir " + folder);
        AddFolder(folder);
        return true;
    }

    std::vector<std::string> listed;
    std::vector<std::string> opened;
    std::vector<std::string> calls;
    std::set<std::string> fail;
    std::set<std::string> undeletable;  // the system keeps the name whatever it answers

private:
    // The opened file: its operations go to what was reached when it was opened.
    struct Opened : OpenedFile {
        Opened(FakeFs& fs, std::string path) : fs(fs), path(std::move(path)) {}
        bool PlainFile() override { return !fs.notPlain_.count(path); }
        std::optional<std::string> RealPath() override { return fs.RealPath(path); }
        bool Delete() override {
            // As a system that answers success and keeps the name, seen by the check after.
            if (fs.undeletable.count(path)) return fs.Op("delete " + path, path, true);
            return fs.Op("delete " + path, path);
        }
        bool Recycle(bool) override { return fs.Op("recycle " + path, path); }
        std::unique_ptr<OpenedFile> CopyTo(const std::string& to) override {
            const bool taken = fs.files_.count(to) != 0;
            if (!fs.Op("copy " + path + " > " + to, taken ? to : path, taken)) return nullptr;
            fs.files_[to] = fs.files_[path];
            return std::make_unique<Opened>(fs, to);
        }
        FakeFs& fs;
        std::string path;
    };

    std::string Reached(const std::string& path) const {
        auto it = swapped_.find(path);
        return it != swapped_.end() ? it->second : path;
    }
    bool Op(const std::string& call, const std::string& path, bool forceFail = false) {
        calls.push_back(call);
        return !forceFail && !fail.count(path);
    }

    std::map<std::string, std::vector<FileEntry>> listings_;
    std::map<std::string, std::string> files_;
    std::set<std::string> links_;
    std::map<std::string, std::string> real_;
    std::map<std::string, std::string> swapped_;
    std::set<std::string> notPlain_;
};

}  // namespace dunvcl::testing
