// The record of one disk-cleaning task: the kind-3 packet of a task file and what the
// cleaner's StartTask receives, followed there by the skip-folder tail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rec {

enum CleanerWorkMode : int32_t { CleanerModeClean = 1, CleanerModeSearch = 3 };

// `AfterAction` codes.
enum CleanerAfterAction : int32_t {
    AfterDeleteFromDisk = 100,
    AfterDeleteToRecycleBin = 101,
    AfterRemoveFromList = 102,
    AfterCopyToTemp = 200,
    AfterCopyToFolder = 201,
    AfterMoveToTemp = 300,
    AfterMoveToFolder = 301,
};

struct CleanerTaskRecord {
    uint8_t Reserved0[552] = {};
    int32_t WorkMode = 0;
    char SearchRoots[261] = {};  // folders separated by ";"
    uint8_t Reserved817 = 0;
    uint8_t CleanTemp = 0;
    uint8_t CleanSetup = 0;
    uint8_t CleanHelp = 0;
    uint8_t CleanChkdsk = 0;
    uint8_t CleanZeroLength = 0;
    uint8_t CleanLog = 0;
    uint8_t Reserved824[40] = {};
    char FileMasks[1000] = {};  // lower-cased, separated by "|"
    char SearchText[260] = {};
    uint8_t MatchCase = 0;
    uint8_t WholeWords = 0;
    uint8_t FindText = 0;
    uint8_t Reserved2127 = 0;
    // Month before day before year.
    int32_t DateFromMonth = 0;
    int32_t DateFromDay = 0;
    int32_t DateFromYear = 0;
    int32_t DateToMonth = 0;
    int32_t DateToDay = 0;
    int32_t DateToYear = 0;
    uint8_t Reserved2152[24] = {};
    int32_t DateKind = 0;  // 1 created, 2 modified, 3 accessed
    uint8_t DateFilterOn = 0;
    uint8_t Reserved2181[3] = {};
    // Combo items, numbered from 0 (unlike the backup record's 1-based choices).
    int32_t SizeCompare = 0;  // 0 "=", 1 ">", 2 "<"
    int32_t SizeValue = 0;    // 0 = no size filter
    int32_t SizeUnit = 0;     // 0 bytes, 1 Kb, 2 Mb
    uint8_t AttrFilterOn = 0;
    uint8_t AttrExact = 0;
    uint8_t AttrHidden = 0;
    uint8_t AttrArchive = 0;
    uint8_t AttrReadOnly = 0;
    uint8_t AttrSystem = 0;
    uint8_t AttrCompressed = 0;
    uint8_t Reserved2203[17] = {};
    uint8_t AutoSaveResult = 0;
    uint8_t AfterActionOn = 0;
    uint8_t Reserved2222[2] = {};
    int32_t AfterAction = 0;
    char AfterFolder[316] = {};
    uint8_t SkipOnlyInCleanMode = 0;
    uint8_t Reserved2545 = 0;
    uint8_t StartHidden = 0;
    uint8_t CloseWhenDone = 0;
};

constexpr std::size_t kCleanerTaskRecordSize = 2548;
static_assert(sizeof(CleanerTaskRecord) == kCleanerTaskRecordSize);
static_assert(std::is_trivially_copyable_v<CleanerTaskRecord>);
static_assert(std::has_unique_object_representations_v<CleanerTaskRecord>, "no padding bytes");
static_assert(offsetof(CleanerTaskRecord, WorkMode) == 552);
static_assert(offsetof(CleanerTaskRecord, SearchRoots) == 556);
static_assert(offsetof(CleanerTaskRecord, Reserved817) == 817);
static_assert(offsetof(CleanerTaskRecord, CleanTemp) == 818);
static_assert(offsetof(CleanerTaskRecord, CleanSetup) == 819);
static_assert(offsetof(CleanerTaskRecord, CleanHelp) == 820);
static_assert(offsetof(CleanerTaskRecord, CleanChkdsk) == 821);
static_assert(offsetof(CleanerTaskRecord, CleanZeroLength) == 822);
static_assert(offsetof(CleanerTaskRecord, CleanLog) == 823);
static_assert(offsetof(CleanerTaskRecord, FileMasks) == 864);
static_assert(offsetof(CleanerTaskRecord, SearchText) == 1864);
static_assert(offsetof(CleanerTaskRecord, MatchCase) == 2124);
static_assert(offsetof(CleanerTaskRecord, WholeWords) == 2125);
static_assert(offsetof(CleanerTaskRecord, FindText) == 2126);
static_assert(offsetof(CleanerTaskRecord, DateFromMonth) == 2128);
static_assert(offsetof(CleanerTaskRecord, DateFromDay) == 2132);
static_assert(offsetof(CleanerTaskRecord, DateFromYear) == 2136);
static_assert(offsetof(CleanerTaskRecord, DateToMonth) == 2140);
static_assert(offsetof(CleanerTaskRecord, DateToDay) == 2144);
static_assert(offsetof(CleanerTaskRecord, DateToYear) == 2148);
static_assert(offsetof(CleanerTaskRecord, DateKind) == 2176);
static_assert(offsetof(CleanerTaskRecord, DateFilterOn) == 2180);
static_assert(offsetof(CleanerTaskRecord, SizeCompare) == 2184);
static_assert(offsetof(CleanerTaskRecord, SizeValue) == 2188);
static_assert(offsetof(CleanerTaskRecord, SizeUnit) == 2192);
static_assert(offsetof(CleanerTaskRecord, AttrFilterOn) == 2196);
static_assert(offsetof(CleanerTaskRecord, AttrExact) == 2197);
static_assert(offsetof(CleanerTaskRecord, AttrHidden) == 2198);
static_assert(offsetof(CleanerTaskRecord, AttrArchive) == 2199);
static_assert(offsetof(CleanerTaskRecord, AttrReadOnly) == 2200);
static_assert(offsetof(CleanerTaskRecord, AttrSystem) == 2201);
static_assert(offsetof(CleanerTaskRecord, AttrCompressed) == 2202);
static_assert(offsetof(CleanerTaskRecord, AutoSaveResult) == 2220);
static_assert(offsetof(CleanerTaskRecord, AfterActionOn) == 2221);
static_assert(offsetof(CleanerTaskRecord, AfterAction) == 2224);
static_assert(offsetof(CleanerTaskRecord, AfterFolder) == 2228);
static_assert(offsetof(CleanerTaskRecord, SkipOnlyInCleanMode) == 2544);
static_assert(offsetof(CleanerTaskRecord, StartHidden) == 2546);
static_assert(offsetof(CleanerTaskRecord, CloseWhenDone) == 2547);

// The skip-folder tail (`CleanerSkipTail`): every folder followed by one CR, no NUL. A
// list whose joined text is shorter than 2 characters is written as an empty tail.
std::string BuildSkipTail(const std::vector<std::string>& folders);
// The folders of a tail. It ends at a NUL; a last folder without its CR still counts,
// since a lost skip entry would widen what a search may delete.
std::vector<std::string> ParseSkipTail(std::string_view tail);

// Largest tail accepted from a task file or a StartTask caller.
constexpr std::size_t kMaxSkipTailSize = 1 << 20;

// A record with its tail, as StartTask receives it: `size` is 2548 plus the tail.
struct CleanerTask {
    CleanerTaskRecord record;
    std::string skipTail;
};
enum class CleanerTaskFault { None, TooShort, TooLong, UnterminatedText };
struct CleanerTaskDecode {
    CleanerTaskFault fault = CleanerTaskFault::None;
    CleanerTask task;
};
// Reads a record of `size` bytes without trusting it: too short, a tail over the limit
// or a text field without its NUL is a fault.
CleanerTaskDecode DecodeCleanerTask(const void* data, std::size_t size);
// The bytes StartTask is given for a task: the record, then the tail (rule above).
std::vector<unsigned char> EncodeCleanerTask(const CleanerTaskRecord& record, const std::vector<std::string>& skipFolders);
bool CleanerTextsTerminated(const CleanerTaskRecord& record);

// `AfterAction` from the two combos of the after-search action: action 0 delete, 1 copy,
// 2 move; for delete the target is 0 from disk, 1 to the Recycle Bin, 2 from the list,
// for copy and move 0 the chosen folder, 1 the temporary folder.
std::optional<int32_t> AfterActionFromCombos(int action, int target);
struct AfterActionCombos {
    int action;
    int target;
};
// The combos of a code; none for a code outside the table, which leaves the combos as they are.
std::optional<AfterActionCombos> CombosFromAfterAction(int32_t code);

}  // namespace rec
