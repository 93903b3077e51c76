// The host system under Wine, for tests: a Windows path as the host sees it, host programs
// run by their host path, and drive letters of the test's own prefix, mapped to a folder
// and taken away again as a pulled stick or an unmapped network drive is.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace testing_support {

inline std::string HostPath(const std::string& windowsPath) {
    using UnixNameFn = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixNameFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) return {};
    std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* name = unixName(wide.c_str());
    if (name == nullptr) return {};
    std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Runs a host program of the test, by its path as the host sees it, until `done`.
inline bool RunHostCommand(const std::string& commandLine, const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    std::string line = commandLine;
    // The host program gets no standard handles of this test's: given the test's output,
    // it leaves the test's later lines unseen.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul;
    PROCESS_INFORMATION pi{};
    const bool started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi) != 0;
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) return false;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // A host program's handle tells neither its end nor its exit code: watch for its effect.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (done()) return true;
        Sleep(10);
    }
    return false;
}

// A drive letter of the prefix (its link in "dosdevices") leading to a folder of the
// test's. Away() removes the link, as a pulled stick or an unmapped share goes; Back()
// puts it again. The link goes with the object.
class DriveLetter {
public:
    DriveLetter(char letter, const std::string& folder) : letter_(letter) {
        const std::string system = HostPath("C:\\");
        const std::size_t at = system.find("/dosdevices/");
        if (at != std::string::npos) link_ = system.substr(0, at) + "/dosdevices/" + std::string(1, Lower()) + ":";
        target_ = HostPath(folder);
    }
    ~DriveLetter() { Away(); }
    DriveLetter(const DriveLetter&) = delete;
    DriveLetter& operator=(const DriveLetter&) = delete;

    // "Q:\".
    std::string Root() const { return std::string(1, letter_) + ":\\"; }
    bool Back() {
        if (link_.empty() || target_.empty()) return false;
        return RunHostCommand("/bin/ln -sfn \"" + target_ + "\" \"" + link_ + "\"", [&] { return There(); });
    }
    bool Away() {
        if (link_.empty()) return false;
        return RunHostCommand("/bin/rm -f \"" + link_ + "\"", [&] { return !There(); });
    }
    bool There() const { return GetFileAttributesA(Root().c_str()) != INVALID_FILE_ATTRIBUTES; }

private:
    char Lower() const { return static_cast<char>(letter_ | 0x20); }
    char letter_;
    std::string link_;
    std::string target_;
};

}  // namespace testing_support
