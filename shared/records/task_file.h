// A whole task file: the main packet, the kind packet of its kind, then the extra texts.
// The bytes come from outside (the common task folder is shared, files are copied
// around), so the reader checks every length before it uses it.
#pragma once

#include "records/task_kind_records.h"
#include "records/task_main_packet.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rec {

// One alternative per kind, in kind order: index = Kind - 1.
using TaskKindPacket = std::variant<MessageTaskRecord, BackupTaskRecord, CleanerTaskRecord, SwitchOffTaskRecord,
                                    LoadFileTaskRecord, AlarmTaskRecord, WallpaperTaskRecord, FindProcessTaskRecord>;
int32_t KindOf(const TaskKindPacket& packet);
// A zeroed packet of `kind`; none for an unknown kind.
std::optional<TaskKindPacket> EmptyKindPacket(int32_t kind);

// `TaskExtraData`: texts of items each followed by CR, no NUL, no length prefix.
// Kind 1: first = recipients, second = message. Kind 2: first = folders, second =
// extensions. Kind 3: first = the skip-folder tail. Other kinds: none.
struct TaskExtraData {
    std::string first;
    std::string second;
};

struct TaskFile {
    TaskMainPacket main;
    TaskKindPacket kind;
    TaskExtraData extra;
};

// Files larger than this are refused unread; no real task comes near it.
constexpr std::size_t kMaxTaskFileSize = 1 << 20;

enum class TaskFileFault {
    None,
    BadSignature,      // not a task file of this version
    UnknownKind,       // `Kind` outside 1..8
    Truncated,         // shorter than the main packet plus the kind packet
    UnterminatedText,  // a text field without its NUL
    ExtraBeyondEnd,    // a length field that runs past the end of the file
    TooLarge,
};
// True for faults that mean "not a task file of this version" rather than "damaged".
bool IsForeignFile(TaskFileFault fault);
// A short English description for logs and tests; user-visible texts come from the
// message tables.
const char* TaskFileFaultText(TaskFileFault fault);

// The signature test: the first 11 bytes, read up to the first NUL, are "Bellomiron".
bool HasTaskFileSignature(const void* data, std::size_t size);

struct TaskFileDecode {
    TaskFileFault fault = TaskFileFault::None;
    // The main packet was read whole under the signature. With a fault, `file.main`
    // still holds it, every text cut at its field's end, and the rest of `file` is empty.
    bool mainRead = false;
    // The main packet is sound as well (known kind, texts ended).
    bool mainLoaded = false;
    TaskFile file;
    bool ok() const { return fault == TaskFileFault::None; }
};
TaskFileDecode DecodeTaskFile(const void* data, std::size_t size);

// The file's bytes. The length fields of kinds 1 and 2 are set from the texts; a kind-2
// list is written only with filter mode 2 or 3 and only when it is at least 3
// characters long (a shorter one would be stored with length 0 and misread as the
// other list). The kind-3 tail follows the tail rule. Nothing is produced when `Kind`
// and the kind packet disagree or a text field lacks its NUL.
std::optional<std::vector<unsigned char>> EncodeTaskFile(const TaskFile& file);

// The password scrambling, keyed by the task name; applying it twice gives the text
// back. Works on bytes, so 8-bit characters scramble as they should. An empty key
// leaves only the fixed 0x81 mask.
std::string ScramblePassword(std::string_view key, std::string_view text);
// Whether a password can be stored in a field of `fieldSize` bytes under this key: a
// scrambled byte of 0 would end the stored text and cut the password.
bool PasswordStorable(std::string_view key, std::string_view password, std::size_t fieldSize);

}  // namespace rec
