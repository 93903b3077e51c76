// A folder of the test's own under the system's temporary folder, removed with all it
// holds when the test ends.
#pragma once

#include <windows.h>

#include <string>

#include "testing/remove_tree.h"

namespace testing_support {

// Owns one uniquely named folder for as long as the object lives and removes the whole tree in the
// destructor, so copying is deleted to keep that removal to a single owner.
class TempFolder {
public:
    explicit TempFolder(const char* tag) {
        char base[MAX_PATH] = {};
        GetTempPathA(sizeof base, base);
        // The name joins the tag, process id and tick count, so tag "scan", process 1200 and tick
        // 5000 give "<temp>scan-1200-5000\" with its trailing backslash.
        path_ = std::string(base) + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount()) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() { RemoveTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing backslash.
    const std::string& Path() const { return path_; }
    // No separator is added because path_ already ends in a backslash: folder / "a.txt" is the
    // full file path.
    std::string operator/(const std::string& name) const { return path_ + name; }

    bool WriteFile(const std::string& name, const std::string& content = "x") const {
        HANDLE file = CreateFileA((path_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(file);
        // True only when every byte was written; a file that cannot be created answers false
        // before any write.
        return written == content.size();
    }
    std::string ReadFile(const std::string& name) const {
        std::string content;
        HANDLE file = CreateFileA((path_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A file that cannot be opened reads as the empty string, the same as an empty file.
        if (file == INVALID_HANDLE_VALUE) return content;
        char chunk[4096];
        DWORD read = 0;
        while (::ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) content.append(chunk, read);
        CloseHandle(file);
        return content;
    }

private:
    std::string path_;
};

}  // namespace testing_support
