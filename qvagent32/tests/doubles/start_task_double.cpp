// Test double of a plug-in library that exports StartTask (the backup library and the
// cleaner). Built twice, as tarnel.dll and dunvcl.dll; DOUBLE_PREFIX names the
// environment variables that steer it:
//   <prefix>_LOG      file to which every call is appended
//   <prefix>_RESULTS  comma list of results, one per call in order (last one repeats; default 0)
//   <prefix>_PUMP_MS  milliseconds to pump the caller's messages before returning
//   <prefix>_REPORT   "<kind>:<text>": posts a backup report to the agent's window, as a
//                     backup library does while it works, before anything else
// A call is recorded as the line "CALL <thread id> <size> <text>" and the block in hex on
// the next line; a call of MainProc (the interactive cleaner) as the line "MAINPROC".
#include "links/links.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Env(const char* suffix) {
    const std::string name = std::string(DOUBLE_PREFIX) + "_" + suffix;
    char value[1024] = {};
    const DWORD n = GetEnvironmentVariableA(name.c_str(), value, sizeof(value));
    return n > 0 && n < sizeof(value) ? std::string(value, n) : std::string();
}

int CallsSoFar(const std::string& logPath) {
    FILE* log = std::fopen(logPath.c_str(), "rb");
    if (log == nullptr) return 0;
    int calls = 0;
    char line[64];
    bool atLineStart = true;
    while (std::fgets(line, sizeof(line), log) != nullptr) {
        if (atLineStart && std::string(line).rfind("CALL ", 0) == 0) ++calls;
        const std::size_t len = std::string(line).size();
        atLineStart = len > 0 && line[len - 1] == '\n';
    }
    std::fclose(log);
    return calls;
}

int32_t ResultForCall(int call) {
    const std::string list = Env("RESULTS");
    if (list.empty()) return 0;
    int32_t result = 0;
    std::size_t start = 0;
    for (int i = 0; i <= call; ++i) {
        const std::size_t comma = list.find(',', start);
        result = std::atoi(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start).c_str());
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return result;
}

// The report stays where the library posted its address.
struct Report {
    links::BackupReportHead head;
    char text[64];
};
Report g_report;

void PostReport() {
    const std::string report = Env("REPORT");
    const std::size_t colon = report.find(':');
    if (colon == std::string::npos) return;
    g_report.head.status = 0;
    g_report.head.kind = std::atoi(report.substr(0, colon).c_str());
    lstrcpynA(g_report.text, report.substr(colon + 1).c_str(), sizeof g_report.text);
    HWND agent = FindWindowA(links::kAgentClass, links::kAgentCaption);
    PostMessageA(agent, links::WM_LINKCOMMAND, links::CmdBackupReport, reinterpret_cast<LPARAM>(&g_report));
}

}  // namespace

extern "C" int32_t __stdcall double_StartTask(const char* text, const unsigned char* block, int32_t size) {
    const std::string logPath = Env("LOG");
    const int call = logPath.empty() ? 0 : CallsSoFar(logPath);
    if (!logPath.empty()) {
        FILE* log = std::fopen(logPath.c_str(), "ab");
        if (log != nullptr) {
            std::fprintf(log, "CALL %lu %ld %s\n", static_cast<unsigned long>(GetCurrentThreadId()),
                         static_cast<long>(size), text != nullptr ? text : "(null)");
            for (int32_t i = 0; block != nullptr && i < size; ++i) std::fprintf(log, "%02x", block[i]);
            std::fprintf(log, "\n");
            std::fclose(log);
        }
    }
    PostReport();
    const int pumpMs = std::atoi(Env("PUMP_MS").c_str());
    if (pumpMs > 0) {
        const DWORD until = GetTickCount() + static_cast<DWORD>(pumpMs);
        while (static_cast<int32_t>(until - GetTickCount()) > 0) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return ResultForCall(call);
}

extern "C" int32_t __stdcall double_MainProc() {
    const std::string logPath = Env("LOG");
    FILE* log = logPath.empty() ? nullptr : std::fopen(logPath.c_str(), "ab");
    if (log != nullptr) {
        std::fprintf(log, "MAINPROC\n");
        std::fclose(log);
    }
    return 1;
}
