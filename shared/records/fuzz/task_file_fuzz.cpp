// Task-file reader under libFuzzer: any bytes are read without a fault, and whatever
// is read writes back to a file that reads the same again.
#include "records/cleaner_task_record.h"
#include "records/settings_record.h"
#include "records/task_file.h"
#include "records/task_index.h"
#include "records/text_field.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>

namespace {

// Aborting makes libFuzzer record the input as a crash, with the message on stderr.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "task file fuzz: %s\n", what);
        std::abort();
    }
}

// A small file of one kind with chained tasks and per-kind extra texts, so the seed exercises more
// than the bare packets.
rec::TaskFile SeedFile(int32_t kind) {
    rec::TaskFile file{rec::TaskMainPacket{}, *rec::EmptyKindPacket(kind), {}};
    file.main.Kind = kind;
    file.main.DateMode = rec::DateEveryWeek;
    file.main.EveryN = 2;
    rec::SetFieldText(file.main.ChainedTasks, "Other\r");
    if (auto* backup = std::get_if<rec::BackupTaskRecord>(&file.kind)) {
        backup->FilterMode = rec::BackupFilterOnly;
        file.extra = {"docs\r", "txt\rdoc\r"};
    } else if (std::holds_alternative<rec::MessageTaskRecord>(file.kind)) {
        file.extra = {"all\r", "Hello\r"};
    } else if (std::holds_alternative<rec::CleanerTaskRecord>(file.kind)) {
        file.extra = {"SendTo\r", ""};
    }
    return file;
}

// A folder that cannot be opened counts as not empty, so it gets no seeds; only "." and ".." are
// ignored.
bool DirectoryEmpty(const char* path) {
    DIR* dir = opendir(path);
    if (dir == nullptr) return false;
    bool empty = true;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) empty = false;
    }
    closedir(dir);
    return empty;
}

}  // namespace

// An empty corpus folder gets one sound file of every kind, so the search starts past
// the signature and the 4792-byte main packet.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Arguments starting with '-' are libFuzzer flags. Only empty folders are seeded, so an
    // existing corpus is left as it is.
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (arg[0] == '-' || !DirectoryEmpty(arg)) continue;
        for (int32_t kind = rec::KindMessage; kind <= rec::KindFindProcess; ++kind) {
            const auto bytes = rec::EncodeTaskFile(SeedFile(kind));
            const std::string path = std::string(arg) + "/seed-kind-" + std::to_string(kind) + ".tsk";
            // A seed that cannot be written is skipped without a fault.
            if (FILE* out = std::fopen(path.c_str(), "wb")) {
                std::fwrite(bytes->data(), 1, bytes->size(), out);
                std::fclose(out);
            }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rec::TaskFileDecode read = rec::DecodeTaskFile(data, size);
    if (read.ok()) {
        // The check is a round trip: a file that reads must write, read back and write to the same
        // bytes.
        const auto written = rec::EncodeTaskFile(read.file);
        Require(written.has_value(), "a file that reads does not write");
        const rec::TaskFileDecode again = rec::DecodeTaskFile(written->data(), written->size());
        Require(again.ok(), "a written file does not read");
        const auto rewritten = rec::EncodeTaskFile(again.file);
        // Stability is measured against the first written bytes, not the input, since reading may
        // normalise fields.
        Require(rewritten.has_value() && *rewritten == *written, "writing is not stable");
        // The first extra text must survive unchanged, except for backup and cleaner files, whose
        // first text may be rewritten on the way.
        Require(again.file.extra.first == read.file.extra.first || read.file.main.Kind == rec::KindBackup ||
                    read.file.main.Kind == rec::KindCleaner,
                "texts changed on the way");
    }

    // The same bytes also go to the other parsers; their results are dropped, so only a crash or
    // an abort counts.
    const rec::CleanerTaskDecode cleaner = rec::DecodeCleanerTask(data, size);
    if (cleaner.fault == rec::CleanerTaskFault::None) rec::ParseSkipTail(cleaner.task.skipTail);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rec::ParseTaskIndexValue(text);
    rec::ShownLastRunText(text);
    rec::ParseTrayItems(data, size);
    rec::TrayHotKeyFromText(text);
    return 0;
}
