// Entry points of the disk-cleaner plug-in: a cleaning task, or the window for the user.
// Both run the cleaner window on the caller's thread and return once it has closed.
#include "records/cleaner_task_record.h"
#include "win/cleaner_window.h"
#include "win/recycle_holds.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

using namespace dunvcl;

namespace {

constexpr int32_t kRefused = -1;
constexpr int32_t kSearchRan = 1;
constexpr int32_t kNoSearch = 2;

int32_t RunTask(const unsigned char* bytes, std::size_t size) {
    rec::CleanerTaskRecord record;
    std::memcpy(&record, bytes, rec::kCleanerTaskRecordSize);
    // The tail is text up to its first NUL or its end.
    const char* tail = reinterpret_cast<const char*>(bytes) + rec::kCleanerTaskRecordSize;
    const std::size_t tailSize = size - rec::kCleanerTaskRecordSize;
    const std::string skipText(tail, strnlen(tail, tailSize));

    const bool hidden = record.StartHidden == 1;
    if (!CreateCleanerWindow(!hidden)) return kNoSearch;
    if (hidden) UpdateTrayIcon(kIconSearching, "Dunvesta: searching");
    FillControlsFromRecord(record);
    ShowPage(0);
    StartTaskSearch(record, skipText);
    RunCleanerLoop();
    const CleanerState& state = *Cleaner();
    // A search refused at its roots, or one that never started, cleaned nothing.
    const bool ran = state.taskSearchStarted && state.taskEnd != SearchState::Walking;
    DestroyCleaner();
    return ran ? kSearchRan : kNoSearch;
}

}  // namespace

extern "C" int32_t __stdcall dunvcl_StartTask(const char* text, const void* record, int32_t size) {
    if (record == nullptr || size < static_cast<int32_t>(rec::kCleanerTaskRecordSize)) return kRefused;
    if (static_cast<std::size_t>(size) - rec::kCleanerTaskRecordSize > rec::kMaxSkipTailSize) return kRefused;
    // One run at a time: the state block belongs to the window that is open.
    if (Cleaner() != nullptr) return kRefused;
    RecoverRecycleHolds();
    return RunTask(static_cast<const unsigned char*>(record), static_cast<std::size_t>(size));
}

extern "C" int32_t __stdcall dunvcl_MainProc() {
    if (Cleaner() != nullptr) return 0;
    RecoverRecycleHolds();
    if (CreateCleanerWindow(true)) {
        RunCleanerLoop();
        DestroyCleaner();
    }
    return 0;
}
