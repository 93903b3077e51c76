// Runs one cleaning task through the plug-in as the agent does: dunvcl.dll loaded by its
// path, StartTask with a clean-mode record that closes the window when the search is done.
//   taskrun DLL ROOTS [--hidden] [--keep]
// --keep leaves the window open when the search is done (to look at it).
// The last line reads
//   result=N ms=N
#include "records/cleaner_task_record.h"
#include "records/text_field.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: taskrun DLL ROOTS [--hidden] [--keep]\n");
        return 2;
    }
    rec::CleanerTaskRecord record;
    record.WorkMode = rec::CleanerModeClean;
    record.CleanTemp = record.CleanSetup = record.CleanHelp = record.CleanChkdsk = record.CleanZeroLength =
        record.CleanLog = 1;
    if (!rec::SetFieldText(record.SearchRoots, argv[2])) return 2;
    record.CloseWhenDone = 1;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hidden") == 0) record.StartHidden = 1;
        if (std::strcmp(argv[i], "--keep") == 0) record.CloseWhenDone = 0;
    }

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    HMODULE plugin = LoadLibraryA(argv[1]);
    if (plugin == nullptr) {
        std::fprintf(stderr, "taskrun: cannot load %s\n", argv[1]);
        return 1;
    }
    using StartTaskFn = int32_t(__stdcall*)(const char*, const void*, int32_t);
    const auto startTask = reinterpret_cast<StartTaskFn>(reinterpret_cast<void (*)()>(GetProcAddress(plugin, "StartTask")));
    const int32_t result = startTask != nullptr ? startTask("", &record, sizeof record) : -1;
    FreeLibrary(plugin);
    QueryPerformanceCounter(&end);
    std::printf("result=%d ms=%.1f\n", result,
                1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    return result == 1 ? 0 : 1;
}
