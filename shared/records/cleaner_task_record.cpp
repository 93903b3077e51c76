/*
 * Converts a cleaner task between bytes and its fixed 2548-byte record followed by a skip-folder
 * tail, and maps the stored after-action code to and from two combo indices. DecodeCleanerTask
 * checks the size, copies the record, then requires every text field to end in a NUL before it
 * keeps the tail. EncodeCleanerTask writes the record, then the tail that BuildSkipTail makes.
 */
#include "records/cleaner_task_record.h"

#include "records/text_field.h"

#include <cstring>

namespace rec {

std::string BuildSkipTail(const std::vector<std::string>& folders) {
    std::string tail = JoinCrList(folders);
    // A join of 0 or 1 bytes is written as no tail at all.
    return tail.size() < 2 ? std::string() : tail;
}

std::vector<std::string> ParseSkipTail(std::string_view tail) {
    return SplitCrList(tail);
}

bool CleanerTextsTerminated(const CleanerTaskRecord& record) {
    return FieldTerminated(record.SearchRoots) && FieldTerminated(record.FileMasks) &&
           FieldTerminated(record.SearchText) && FieldTerminated(record.AfterFolder);
}

CleanerTaskDecode DecodeCleanerTask(const void* data, std::size_t size) {
    CleanerTaskDecode result;
    if (data == nullptr || size < kCleanerTaskRecordSize) {
        result.fault = CleanerTaskFault::TooShort;
        return result;
    }
    // This subtraction cannot wrap because the size was checked first; a tail over 1 << 20 bytes
    // is refused.
    if (size - kCleanerTaskRecordSize > kMaxSkipTailSize) {
        result.fault = CleanerTaskFault::TooLong;
        return result;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::memcpy(&result.task.record, bytes, kCleanerTaskRecordSize);
    if (!CleanerTextsTerminated(result.task.record)) {
        result.fault = CleanerTaskFault::UnterminatedText;
        // The record is reset so a faulting result never carries text fields without their NUL.
        result.task = CleanerTask{};
        return result;
    }
    // The tail is kept as raw bytes, NULs included; ParseSkipTail stops at the first NUL.
    result.task.skipTail.assign(reinterpret_cast<const char*>(bytes) + kCleanerTaskRecordSize,
                                size - kCleanerTaskRecordSize);
    return result;
}

std::vector<unsigned char> EncodeCleanerTask(const CleanerTaskRecord& record, const std::vector<std::string>& skipFolders) {
    const std::string tail = BuildSkipTail(skipFolders);
    std::vector<unsigned char> bytes(kCleanerTaskRecordSize + tail.size());
    std::memcpy(bytes.data(), &record, kCleanerTaskRecordSize);
    std::memcpy(bytes.data() + kCleanerTaskRecordSize, tail.data(), tail.size());
    return bytes;
}

std::optional<int32_t> AfterActionFromCombos(int action, int target) {
    // Delete codes are 100 plus the target: action 0, target 1 gives 101.
    if (action == 0 && target >= 0 && target <= 2) return AfterDeleteFromDisk + target;
    if ((action == 1 || action == 2) && (target == 0 || target == 1)) {
        const int32_t base = action == 1 ? 200 : 300;
        // Target 0 (the chosen folder) adds 1: copy to folder is 201, move to temp (action 2,
        // target 1) is 300.
        return base + (target == 0 ? 1 : 0);
    }
    return std::nullopt;
}

std::optional<AfterActionCombos> CombosFromAfterAction(int32_t code) {
    // This inverts AfterActionFromCombos for all seven enum codes.
    switch (code) {
        case AfterDeleteFromDisk: return AfterActionCombos{0, 0};
        case AfterDeleteToRecycleBin: return AfterActionCombos{0, 1};
        case AfterRemoveFromList: return AfterActionCombos{0, 2};
        case AfterCopyToFolder: return AfterActionCombos{1, 0};
        case AfterCopyToTemp: return AfterActionCombos{1, 1};
        case AfterMoveToFolder: return AfterActionCombos{2, 0};
        case AfterMoveToTemp: return AfterActionCombos{2, 1};
        default: return std::nullopt;
    }
}

}  // namespace rec
