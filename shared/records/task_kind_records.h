// The kind packets that follow the main packet in a task file, one fixed-size record per
// kind. The cleaning record (kind 3) has a header of its own, since the cleaner plug-in
// receives it directly.
#pragma once

#include "records/cleaner_task_record.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rec {

// Kind 1. The two lengths are stored in the opposite order to their texts in the extra
// data: recipients come first in the file, the message second.
struct MessageTaskRecord {
    int32_t MessageLength = 0;
    int32_t RecipientsLength = 0;
    uint8_t NetworkOnly = 0;
    uint8_t Reserved9[3] = {};
};

// Kind 2. Here too the lengths are in the opposite order: folders first in the file,
// extensions second.
struct BackupTaskRecord {
    char SourceFolder[257] = {};
    char TargetFolder[257] = {};
    uint8_t Overwrite = 0;
    uint8_t OverwriteNewerOnly = 0;
    uint8_t CopyPermissions = 0;
    uint8_t Archiver = 0;
    uint8_t Reserved518 = 0;
    char ArchivePassword[257] = {};  // scrambled with the task name
    uint8_t CompressMode = 0;        // 1 compress only, 2 copy and compress
    uint8_t FilterMode = 0;          // 1 all, 2 only the listed, 3 all but the listed
    uint8_t Reserved778[2] = {};
    int32_t AgeValue = 0;
    uint8_t AgeUnit = 0;      // 1 minutes .. 6 years
    uint8_t AgeBy = 0;        // 1 created, 2 modified
    uint8_t SizeCompare = 0;  // 1 "=", 2 ">", 3 "<"
    uint8_t Reserved787 = 0;
    int32_t SizeValue = 0;
    uint8_t SizeUnit = 0;  // 1 bytes, 2 Kb, 3 Mb
    uint8_t Reserved793[3] = {};
    int32_t ExtensionsLength = 0;
    int32_t FoldersLength = 0;
    uint8_t Reserved804 = 0;
    uint8_t CloseWhenDone = 0;
    uint8_t RunMinimized = 0;
    uint8_t Reserved807 = 0;
};

enum BackupFilterModeValue : uint8_t { BackupFilterAll = 1, BackupFilterOnly = 2, BackupFilterExcept = 3 };

// Kind 4.
struct SwitchOffTaskRecord {
    uint8_t Force = 0;
    uint8_t Action = 0;  // 1 shut down, 2 reboot, 3 stand by, 4 log off
};

// Kind 5.
struct LoadFileTaskRecord {
    char FilePath[257] = {};
    char Parameters[257] = {};
    uint8_t Reserved514[2] = {};
    int32_t AutoCloseMinutes = 0;
    uint8_t ShowMode = 0;  // 1 normal, 2 minimize, 3 maximize, 4 hide
    uint8_t Priority = 0;  // 1 real time, 2 high, 3 normal, 4 low
    uint8_t OnlyIfNotRunning = 0;
    uint8_t Reserved523 = 0;
};

// Kind 6. The six times are also in the main packet at 137..142.
struct AlarmTaskRecord {
    uint8_t BeginHour = 0;
    uint8_t BeginMinute = 0;
    uint8_t BeginSecond = 0;
    uint8_t EndHour = 0;
    uint8_t EndMinute = 0;
    uint8_t EndSecond = 0;
    uint8_t Device = 0;  // 1 PC speaker, 2 sound card, 3 both
};

// Kind 7.
struct WallpaperTaskRecord {
    char Folder[257] = {};  // only when Random is 1
    char File[257] = {};    // only when Random is 0
    uint8_t Random = 0;
    uint8_t ProportionalOnly = 0;
};

// Kind 8.
struct FindProcessTaskRecord {
    char ProcessName[257] = {};
    uint8_t Action = 0;  // 1 close, 2 if found run tasks, 3 if not found run tasks
};

static_assert(sizeof(MessageTaskRecord) == 12);
static_assert(offsetof(MessageTaskRecord, RecipientsLength) == 4);
static_assert(offsetof(MessageTaskRecord, NetworkOnly) == 8);

static_assert(sizeof(BackupTaskRecord) == 808);
static_assert(offsetof(BackupTaskRecord, TargetFolder) == 257);
static_assert(offsetof(BackupTaskRecord, Overwrite) == 514);
static_assert(offsetof(BackupTaskRecord, OverwriteNewerOnly) == 515);
static_assert(offsetof(BackupTaskRecord, CopyPermissions) == 516);
static_assert(offsetof(BackupTaskRecord, Archiver) == 517);
static_assert(offsetof(BackupTaskRecord, ArchivePassword) == 519);
static_assert(offsetof(BackupTaskRecord, CompressMode) == 776);
static_assert(offsetof(BackupTaskRecord, FilterMode) == 777);
static_assert(offsetof(BackupTaskRecord, AgeValue) == 780);
static_assert(offsetof(BackupTaskRecord, AgeUnit) == 784);
static_assert(offsetof(BackupTaskRecord, AgeBy) == 785);
static_assert(offsetof(BackupTaskRecord, SizeCompare) == 786);
static_assert(offsetof(BackupTaskRecord, SizeValue) == 788);
static_assert(offsetof(BackupTaskRecord, SizeUnit) == 792);
static_assert(offsetof(BackupTaskRecord, ExtensionsLength) == 796);
static_assert(offsetof(BackupTaskRecord, FoldersLength) == 800);
static_assert(offsetof(BackupTaskRecord, CloseWhenDone) == 805);
static_assert(offsetof(BackupTaskRecord, RunMinimized) == 806);

static_assert(sizeof(SwitchOffTaskRecord) == 2);
static_assert(offsetof(SwitchOffTaskRecord, Action) == 1);

static_assert(sizeof(LoadFileTaskRecord) == 524);
static_assert(offsetof(LoadFileTaskRecord, Parameters) == 257);
static_assert(offsetof(LoadFileTaskRecord, AutoCloseMinutes) == 516);
static_assert(offsetof(LoadFileTaskRecord, ShowMode) == 520);
static_assert(offsetof(LoadFileTaskRecord, Priority) == 521);
static_assert(offsetof(LoadFileTaskRecord, OnlyIfNotRunning) == 522);

static_assert(sizeof(AlarmTaskRecord) == 7);
static_assert(offsetof(AlarmTaskRecord, EndHour) == 3);
static_assert(offsetof(AlarmTaskRecord, Device) == 6);

static_assert(sizeof(WallpaperTaskRecord) == 516);
static_assert(offsetof(WallpaperTaskRecord, File) == 257);
static_assert(offsetof(WallpaperTaskRecord, Random) == 514);
static_assert(offsetof(WallpaperTaskRecord, ProportionalOnly) == 515);

static_assert(sizeof(FindProcessTaskRecord) == 258);
static_assert(offsetof(FindProcessTaskRecord, Action) == 257);

static_assert(std::has_unique_object_representations_v<MessageTaskRecord>);
static_assert(std::has_unique_object_representations_v<BackupTaskRecord>);
static_assert(std::has_unique_object_representations_v<SwitchOffTaskRecord>);
static_assert(std::has_unique_object_representations_v<LoadFileTaskRecord>);
static_assert(std::has_unique_object_representations_v<AlarmTaskRecord>);
static_assert(std::has_unique_object_representations_v<WallpaperTaskRecord>);
static_assert(std::has_unique_object_representations_v<FindProcessTaskRecord>);

// Size of the kind packet of `kind`, 0 for an unknown kind.
std::size_t KindPacketSize(int32_t kind);

}  // namespace rec
