// Helpers of the agent's Windows tests: a private temporary folder, the test doubles
// and a sleeping process of the tests' own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace agent_test {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }  // ends with a backslash
    std::string File(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Folder of the test doubles beside the test program ("...\bin\doubles\").
std::string DoublesFolder();
bool CopyDouble(const std::string& name, const std::string& toFolder);

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadFileBytes(const std::string& path);
bool FileThere(const std::string& path);

// A copy of the sleeper under a name no other process has (or under `exeName`), started
// and closed by the test.
class Sleeper {
public:
    explicit Sleeper(const TempFolder& folder, const std::string& exeName = "");
    ~Sleeper();
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;
    bool Start();
    const std::string& exeName() const { return exeName_; }
    const std::string& path() const { return path_; }
    DWORD id() const { return info_.dwProcessId; }
    bool Ended(DWORD waitMs = 0) const;
    void Stop();  // ends this test's own process and waits for it
    DWORD PriorityClass() const;

private:
    std::string exeName_;
    std::string path_;
    PROCESS_INFORMATION info_ = {};
};

// One call recorded by a StartTask double.
struct DoubleCall {
    DWORD threadId = 0;
    int32_t size = 0;
    std::string text;
    std::vector<unsigned char> block;
};
std::vector<DoubleCall> ReadDoubleCalls(const std::string& logPath);

// Sets an environment variable for this test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();

private:
    std::string name_;
};

// Pumps this thread's messages until `done` is true or the time is up.
template <class Done>
bool PumpUntil(Done&& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

}  // namespace agent_test
