/*
 * Windows helpers shared by the agent tests. TempFolder makes a folder of its own under the
 * temporary folder and removes the whole tree when it goes, and the byte helpers read and write
 * whole files. DoublesFolder finds the doubles folder beside the test program, from which
 * CopyDouble and Sleeper copy their files. Sleeper runs a private copy of the sleeper,
 * ReadDoubleCalls parses the call log a double writes, and ScopedEnv sets an environment variable
 * of this process for a scope.
 */
#include "test_support.h"

#include "testing/remove_tree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace agent_test {

using testing_support::RemoveTree;

// The name joins the process id and a counter shared by all instances. The loop moves on to the
// next counter until CreateDirectoryA makes a new folder, which skips any folder an earlier run
// left behind. The trailing backslash in the format gives path() its final separator.
TempFolder::TempFolder() {
    static int counter = 0;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    for (;;) {
        char name[64];
        std::snprintf(name, sizeof(name), "qvagent_test_%lu_%d\\", GetCurrentProcessId(), ++counter);
        path_ = std::string(temp) + name;
        if (CreateDirectoryA(path_.c_str(), nullptr)) break;
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::string DoublesFolder() {
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe);
    // Cuts after the last backslash, leaving the program's folder with its separator.
    folder.erase(folder.find_last_of('\\') + 1);
    return folder + "doubles\\";
}

bool CopyDouble(const std::string& name, const std::string& toFolder) {
    return CopyFileA((DoublesFolder() + name).c_str(), (toFolder + name).c_str(), FALSE) != 0;
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // An empty vector writes nothing and leaves an empty file; the result is false if either the
    // write or the close failed.
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    if (file == nullptr) return bytes;
    unsigned char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    return bytes;
}

bool FileThere(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

Sleeper::Sleeper(const TempFolder& folder, const std::string& exeName) {
    static int counter = 0;
    char name[64];
    std::snprintf(name, sizeof(name), "qvsleep_%lu_%d.exe", GetCurrentProcessId(), ++counter);
    exeName_ = exeName.empty() ? name : exeName;
    path_ = folder.File(exeName_);
    // The copy's result is not checked here; Start fails if nothing was copied to path_.
    CopyFileA((DoublesFolder() + "sleeper.exe").c_str(), path_.c_str(), FALSE);
}

Sleeper::~Sleeper() {
    // Terminates the process only if it is still running, then waits up to 5 s before closing both
    // handles.
    if (info_.hProcess != nullptr) {
        // Only ever the process this object started.
        if (!Ended()) TerminateProcess(info_.hProcess, 0);
        WaitForSingleObject(info_.hProcess, 5000);
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
    }
}

bool Sleeper::Start() {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    // The path is quoted so that spaces in the temporary folder stay one argument. CreateProcessA
    // gets a writable buffer because it may change it.
    std::string commandLine = "\"" + path_ + "\"";
    return CreateProcessA(path_.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &info_) != 0;
}

// Returns false for a process that was never started; a waitMs of 0 only polls.
bool Sleeper::Ended(DWORD waitMs) const {
    return info_.hProcess != nullptr && WaitForSingleObject(info_.hProcess, waitMs) == WAIT_OBJECT_0;
}

// The handles stay open so that Ended can still be asked; the destructor closes them.
void Sleeper::Stop() {
    if (info_.hProcess == nullptr) return;
    TerminateProcess(info_.hProcess, 0);
    WaitForSingleObject(info_.hProcess, 5000);
}

DWORD Sleeper::PriorityClass() const { return GetPriorityClass(info_.hProcess); }

// The log holds pairs of lines: a header "CALL <thread> <size>[ <text>]" and a line of hex pairs,
// and lines not starting with "CALL " are passed over. For example, "CALL 12 3 hi\n0a0b0c\n" gives
// thread 12, size 3, text "hi" and the block 0a 0b 0c. A header with no newline after it ends the
// parse.
std::vector<DoubleCall> ReadDoubleCalls(const std::string& logPath) {
    std::vector<DoubleCall> calls;
    const std::vector<unsigned char> bytes = ReadFileBytes(logPath);
    std::string text(bytes.begin(), bytes.end());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) break;
        const std::string header = text.substr(pos, end - pos);
        pos = end + 1;
        if (header.rfind("CALL ", 0) != 0) continue;
        DoubleCall call;
        char* rest = nullptr;
        call.threadId = std::strtoul(header.c_str() + 5, &rest, 10);
        call.size = static_cast<int32_t>(std::strtol(rest, &rest, 10));
        call.text = *rest == ' ' ? std::string(rest + 1) : std::string();
        end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // Reads two characters per byte, so a lone last character is left out; the last block line
        // may end at the end of the file.
        for (std::size_t i = pos; i + 1 < end; i += 2)
            call.block.push_back(static_cast<unsigned char>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
        pos = end + 1;
        calls.push_back(std::move(call));
    }
    return calls;
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    SetEnvironmentVariableA(name_.c_str(), value.c_str());
}

// Removes the variable instead of bringing back any earlier value.
ScopedEnv::~ScopedEnv() { SetEnvironmentVariableA(name_.c_str(), nullptr); }

}  // namespace agent_test
