/*
 * Reads and writes task files. DecodeTaskFile checks, in order, the signature, the size, the main
 * packet, its kind and the NUL of every text field, and only then splits the bytes after the kind
 * packet into the extra texts of that kind. EncodeTaskFile runs the other way: it refuses a file
 * whose kind or texts disagree, sets the length fields from the texts, and lays out main packet,
 * kind packet and extras. kKindSizes and the KindTextsTerminated visitor tie each kind to its byte
 * length and its text checks. Password scrambling is a separate byte-wise XOR helper.
 */
#include "records/task_file.h"

#include "records/text_field.h"

#include <cstring>

namespace rec {

namespace {

// Indexed by Kind; index 0 is no kind and holds 0.
constexpr std::size_t kKindSizes[] = {0, 12, 808, 2548, 2, 524, 7, 516, 258};

bool MainTextsTerminated(const TaskMainPacket& main) {
    return FieldTerminated(main.Owner) && FieldTerminated(main.StartSound) && FieldTerminated(main.LockPassword) &&
           FieldTerminated(main.ChainedTasks) && FieldTerminated(main.Comments);
}

// Sets a NUL at the last byte of each field, whatever the field held; it is used on the failure
// path so a kept main packet can still be read as C texts.
void CutMainTexts(TaskMainPacket& main) {
    for (char* end : {&main.Owner[sizeof main.Owner - 1], &main.StartSound[sizeof main.StartSound - 1],
                      &main.LockPassword[sizeof main.LockPassword - 1],
                      &main.ChainedTasks[sizeof main.ChainedTasks - 1], &main.Comments[sizeof main.Comments - 1]})
        *end = '\0';
}

// std::visit requires one overload per variant alternative, so a new kind cannot compile without
// its check. Kinds without text fields return true.
struct KindTextsTerminated {
    bool operator()(const MessageTaskRecord&) const { return true; }
    bool operator()(const BackupTaskRecord& r) const {
        return FieldTerminated(r.SourceFolder) && FieldTerminated(r.TargetFolder) && FieldTerminated(r.ArchivePassword);
    }
    bool operator()(const CleanerTaskRecord& r) const { return CleanerTextsTerminated(r); }
    bool operator()(const SwitchOffTaskRecord&) const { return true; }
    bool operator()(const LoadFileTaskRecord& r) const {
        return FieldTerminated(r.FilePath) && FieldTerminated(r.Parameters);
    }
    bool operator()(const AlarmTaskRecord&) const { return true; }
    bool operator()(const WallpaperTaskRecord& r) const { return FieldTerminated(r.Folder) && FieldTerminated(r.File); }
    bool operator()(const FindProcessTaskRecord& r) const { return FieldTerminated(r.ProcessName); }
};

// Does no bounds check of its own; callers have already checked offset and length.
std::string Slice(const unsigned char* data, std::size_t offset, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(data) + offset, length);
}

// Splits the extra data of kind 2 by its two length fields. Files of the
// earlier writer can hold a kind-2 list under 3 characters whose length field is 0;
// it stands before the second list, which then ends at the end of the file.
bool SplitTwoTexts(const unsigned char* rest, std::size_t restSize, int32_t firstLength, int32_t secondLength,
                   TaskExtraData& extra) {
    if (firstLength < 0 || secondLength < 0) return false;
    const std::size_t first = static_cast<std::size_t>(firstLength);
    const std::size_t second = static_cast<std::size_t>(secondLength);
    // Written as a subtraction so that first + second cannot overflow. Example: with restSize 10,
    // first 6 and second 5, 5 > 4 and the split fails.
    if (first > restSize || second > restSize - first) return false;
    std::size_t secondStart = first;
    // Example: with restSize 20, first 0 and second 15, the second list starts at byte 5; the five
    // bytes before it are skipped, and first stays empty.
    if (first == 0 && restSize > second) secondStart = restSize - second;
    extra.first = Slice(rest, 0, first);
    extra.second = Slice(rest, secondStart, second);
    return true;
}

}  // namespace

std::size_t KindPacketSize(int32_t kind) {
    return IsKnownKind(kind) ? kKindSizes[kind] : 0;
}

// Depends on the variant listing the kinds in order, so index 0 is kind 1.
int32_t KindOf(const TaskKindPacket& packet) {
    return static_cast<int32_t>(packet.index()) + 1;
}

std::optional<TaskKindPacket> EmptyKindPacket(int32_t kind) {
    switch (kind) {
        case KindMessage: return TaskKindPacket{MessageTaskRecord{}};
        case KindBackup: return TaskKindPacket{BackupTaskRecord{}};
        case KindCleaner: return TaskKindPacket{CleanerTaskRecord{}};
        case KindSwitchOff: return TaskKindPacket{SwitchOffTaskRecord{}};
        case KindLoadFile: return TaskKindPacket{LoadFileTaskRecord{}};
        case KindAlarm: return TaskKindPacket{AlarmTaskRecord{}};
        case KindWallpaper: return TaskKindPacket{WallpaperTaskRecord{}};
        case KindFindProcess: return TaskKindPacket{FindProcessTaskRecord{}};
        default: return std::nullopt;
    }
}

bool IsForeignFile(TaskFileFault fault) {
    return fault == TaskFileFault::BadSignature || fault == TaskFileFault::UnknownKind;
}

// The final return covers values outside the enumerators, such as a cast integer.
const char* TaskFileFaultText(TaskFileFault fault) {
    switch (fault) {
        case TaskFileFault::None: return "task file read";
        case TaskFileFault::BadSignature: return "not a task file of this version";
        case TaskFileFault::UnknownKind: return "task of an unknown kind";
        case TaskFileFault::Truncated: return "damaged task file: shorter than its kind needs";
        case TaskFileFault::UnterminatedText: return "damaged task file: a text field has no end";
        case TaskFileFault::ExtraBeyondEnd: return "damaged task file: its texts run past the end of the file";
        case TaskFileFault::TooLarge: return "damaged task file: too large";
    }
    return "damaged task file";
}

bool HasTaskFileSignature(const void* data, std::size_t size) {
    return data != nullptr && size >= sizeof kTaskFileSignature &&
           std::memcmp(data, kTaskFileSignature, sizeof kTaskFileSignature) == 0;
}

// The signature is tested before the size, so a large foreign file reports BadSignature rather
// than TooLarge.
TaskFileDecode DecodeTaskFile(const void* data, std::size_t size) {
    TaskFileDecode result;
    // A main packet read whole is kept, its texts cut at their fields' ends.
    auto fail = [&result](TaskFileFault fault) {
        result.fault = fault;
        // Copied before the reset, which would otherwise clear it.
        const TaskMainPacket main = result.file.main;
        result.file = TaskFile{};
        if (result.mainRead) {
            result.file.main = main;
            CutMainTexts(result.file.main);
        }
        return result;
    };
    if (!HasTaskFileSignature(data, size)) return fail(TaskFileFault::BadSignature);
    if (size > kMaxTaskFileSize) return fail(TaskFileFault::TooLarge);
    if (size < kTaskMainPacketSize) return fail(TaskFileFault::Truncated);

    const auto* bytes = static_cast<const unsigned char*>(data);
    TaskFile& file = result.file;
    // mainRead is set here, so every later failure keeps this packet, cut at its fields' ends.
    std::memcpy(&file.main, bytes, kTaskMainPacketSize);
    result.mainRead = true;
    std::optional<TaskKindPacket> kind = EmptyKindPacket(file.main.Kind);
    if (!kind) return fail(TaskFileFault::UnknownKind);
    if (!MainTextsTerminated(file.main)) return fail(TaskFileFault::UnterminatedText);
    // Set before the kind-size check, so a Truncated fault can still come with mainLoaded true.
    result.mainLoaded = true;
    const std::size_t kindSize = KindPacketSize(file.main.Kind);
    if (size < kTaskMainPacketSize + kindSize) return fail(TaskFileFault::Truncated);
    file.kind = *kind;
    std::visit([&](auto& record) { std::memcpy(&record, bytes + kTaskMainPacketSize, sizeof record); }, file.kind);
    if (!std::visit(KindTextsTerminated{}, file.kind)) return fail(TaskFileFault::UnterminatedText);

    const unsigned char* rest = bytes + kTaskMainPacketSize + kindSize;
    const std::size_t restSize = size - kTaskMainPacketSize - kindSize;
    if (const auto* message = std::get_if<MessageTaskRecord>(&file.kind)) {
        // The message is the rest of the file after the recipients, whatever its
        // length field says: both programs read it that way.
        if (message->RecipientsLength < 0 || static_cast<std::size_t>(message->RecipientsLength) > restSize) {
            return fail(TaskFileFault::ExtraBeyondEnd);
        }
        const std::size_t recipients = static_cast<std::size_t>(message->RecipientsLength);
        file.extra.first = Slice(rest, 0, recipients);
        // MessageLength is not read; the message is whatever follows the recipients.
        file.extra.second = Slice(rest, recipients, restSize - recipients);
    } else if (const auto* backup = std::get_if<BackupTaskRecord>(&file.kind)) {
        if (!SplitTwoTexts(rest, restSize, backup->FoldersLength, backup->ExtensionsLength, file.extra)) {
            return fail(TaskFileFault::ExtraBeyondEnd);
        }
    } else if (std::holds_alternative<CleanerTaskRecord>(file.kind)) {
        // For kind 3 the whole remainder is the tail; no length field is involved.
        file.extra.first = Slice(rest, 0, restSize);
    }
    // Other kinds ignore any bytes after their kind packet and leave extra empty.
    return result;
}

std::optional<std::vector<unsigned char>> EncodeTaskFile(const TaskFile& file) {
    if (file.main.Kind != KindOf(file.kind)) return std::nullopt;
    if (!MainTextsTerminated(file.main) || !std::visit(KindTextsTerminated{}, file.kind)) return std::nullopt;

    // A copy, so the length fields can be set without changing the caller's file.
    TaskKindPacket kind = file.kind;
    std::string first;
    std::string second;
    if (std::holds_alternative<MessageTaskRecord>(kind)) {
        first = file.extra.first;
        second = file.extra.second;
    } else if (auto* backup = std::get_if<BackupTaskRecord>(&kind)) {
        if (backup->FilterMode == BackupFilterOnly || backup->FilterMode == BackupFilterExcept) {
            if (file.extra.first.size() >= 3) first = file.extra.first;
            if (file.extra.second.size() >= 3) second = file.extra.second;
        }
    } else if (std::holds_alternative<CleanerTaskRecord>(kind)) {
        // A tail shorter than two characters is written as nothing.
        if (file.extra.first.size() >= 2) first = file.extra.first;
    }
    const std::size_t kindSize = KindPacketSize(file.main.Kind);
    const std::size_t total = kTaskMainPacketSize + kindSize + first.size() + second.size();
    // Checked before the int32_t casts below, so every length written fits.
    if (total > kMaxTaskFileSize) return std::nullopt;

    if (auto* message = std::get_if<MessageTaskRecord>(&kind)) {
        message->RecipientsLength = static_cast<int32_t>(first.size());
        message->MessageLength = static_cast<int32_t>(second.size());
    } else if (auto* backup = std::get_if<BackupTaskRecord>(&kind)) {
        backup->FoldersLength = static_cast<int32_t>(first.size());
        backup->ExtensionsLength = static_cast<int32_t>(second.size());
    }

    std::vector<unsigned char> bytes(total);
    std::memcpy(bytes.data(), &file.main, kTaskMainPacketSize);
    // Overwrites the start of the copied main packet, so the output always carries the signature,
    // whatever that part of main held.
    std::memcpy(bytes.data(), kTaskFileSignature, sizeof kTaskFileSignature);
    std::visit([&](const auto& record) { std::memcpy(bytes.data() + kTaskMainPacketSize, &record, sizeof record); },
               kind);
    unsigned char* rest = bytes.data() + kTaskMainPacketSize + kindSize;
    std::memcpy(rest, first.data(), first.size());
    std::memcpy(rest + first.size(), second.data(), second.size());
    return bytes;
}

// Each byte is XORed with the key byte at the same position (the key repeats) and with 0x81.
// Example: text 'A' (0x41) under key 'K' (0x4B) gives 0x0A, then 0x8B, and the same steps turn
// 0x8B back into 0x41.
std::string ScramblePassword(std::string_view key, std::string_view text) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char k = key.empty() ? 0 : static_cast<unsigned char>(key[i % key.size()]);
        out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ k ^ 0x81);
    }
    return out;
}

bool PasswordStorable(std::string_view key, std::string_view password, std::size_t fieldSize) {
    // One byte is left for the NUL; the fieldSize of 0 test keeps fieldSize - 1 from wrapping
    // around.
    if (fieldSize == 0 || password.size() > fieldSize - 1) return false;
    return ScramblePassword(key, password).find('\0') == std::string::npos;
}

}  // namespace rec
