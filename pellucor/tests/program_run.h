// The program itself, started as the agent and the shell start it, and looked at from
// outside: its windows, controls and message boxes.
#pragma once

#include "records/records_registry.h"
#include "records/settings_record.h"
#include "records/text_field.h"
#include "testing/process_windows.h"

#include <windows.h>

#include <string>
#include <utility>

namespace program_run {

inline constexpr DWORD kEndMilliseconds = 15000;

inline std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Serves this thread's messages until the condition holds: the program may be sending to
// a window of the test's own (a stand-in agent) and waits for the answer.
template <class Done>
bool WaitServing(DWORD milliseconds, Done&& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
    return true;
}

// A folder of the test's own in the temp folder, stored as the personal task folder;
// ends in a backslash.
inline std::string UseTempTaskFolder(const std::string& prefix) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    rec::SettingsRecord settings = rec::DefaultSettingsRecord();
    rec::SetFieldText(settings.UserTaskFolder, folder);
    rec::SaveSettingsRecord(settings);
    return folder;
}

struct ProgramRun {
    PROCESS_INFORMATION process = {};
    ~ProgramRun() {
        if (process.hProcess != nullptr) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 9);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    bool Start(const std::string& argument) {
        std::string line = "\"" + ProgramFolder() + "pellucor.exe\" " + argument;
        STARTUPINFOA start = {};
        start.cb = sizeof(start);
        return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process) != 0;
    }
    bool Ended(DWORD milliseconds = kEndMilliseconds) {
        return WaitServing(milliseconds, [&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; });
    }
    DWORD ExitCode() {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
    // A visible top-level window of the run with this class ("#32770" for a message box).
    HWND FindVisible(const char* className, DWORD milliseconds = kEndMilliseconds) {
        HWND found = nullptr;
        WaitServing(milliseconds, [&] {
            found = testing_support::VisibleWindowOf(process.dwProcessId, className);
            return found != nullptr || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
        });
        return found;
    }
};

inline BOOL CALLBACK MatchVisibleChild(HWND child, LPARAM data) {
    auto* found = reinterpret_cast<std::pair<int, HWND>*>(data);
    if (GetDlgCtrlID(child) != found->first || !IsWindowVisible(child)) return TRUE;
    found->second = child;
    return FALSE;
}

// A visible control of a window, at any depth (the pages of a notebook hold their own).
inline HWND VisibleDescendant(HWND window, int id) {
    std::pair<int, HWND> found{id, nullptr};
    EnumChildWindows(window, MatchVisibleChild, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

inline std::string BoxText(HWND box) {
    // The text of a message box is its static control 0xFFFF.
    char text[512] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
    return text;
}

}  // namespace program_run
