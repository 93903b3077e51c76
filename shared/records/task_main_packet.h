// The fixed first block of every task file: signature, kind, schedule, start options,
// chaining and comments. Little-endian, 4792 bytes; every i32 sits on a 4-byte offset,
// so the natural layout is the file layout (checked below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rec {

constexpr char kTaskFileSignature[11] = "Bellomiron";
constexpr int32_t kTaskFormatNumber = 150010;

// `Kind`: the task kind stored in the main packet.
enum TaskKind : int32_t {
    KindMessage = 1,
    KindBackup = 2,
    KindCleaner = 3,
    KindSwitchOff = 4,
    KindLoadFile = 5,
    KindAlarm = 6,
    KindWallpaper = 7,
    KindFindProcess = 8,
};
constexpr bool IsKnownKind(int32_t kind) { return kind >= KindMessage && kind <= KindFindProcess; }

// `DateMode`
enum DateModeValue : uint8_t {
    DateEveryDay = 1,
    DateEveryWeek = 2,
    DateEveryMonth = 3,
    DateEveryYear = 4,
    DateOnce = 5,
    DateAtSystemStartup = 6,
    DateNotAutoStart = 7,
};

// `TimeMode`
enum TimeModeValue : uint8_t {
    TimeNone = 0,
    TimeExact = 1,
    TimeAfter = 2,
    TimeInPeriod = 3,
};

// `AfterRunAction` is stored as an ASCII digit; 0 means none.
enum AfterRunActionValue : char {
    AfterRunNone = 0,
    AfterRunDeleteFile = '2',
    AfterRunRecycleFile = '3',
    AfterRunMoveToTemp = '4',
    AfterRunEnableTask = '5',
    AfterRunDisableTask = '6',
};

// `ChainCondition`
enum ChainConditionValue : uint8_t {
    ChainNone = 0,
    ChainOnSuccess = 1,
    ChainOnError = 2,
    ChainAlways = 3,
};

// `HotKeyModifiers` bits, shared with the tray items.
constexpr uint8_t kHotKeyAlt = 1;
constexpr uint8_t kHotKeyCtrl = 2;
constexpr uint8_t kHotKeyShift = 4;

struct TaskMainPacket {
    char TaskFileSignature[11] = "Bellomiron";
    uint8_t Reserved11 = 0;
    int32_t FormatNumber = kTaskFormatNumber;
    int32_t Kind = 0;
    int32_t CreatedDay = 0;
    int32_t CreatedMonth = 0;
    int32_t CreatedHour = 0;
    uint8_t CreatedTime[3] = {};  // hour, minute, second
    uint8_t Reserved35 = 0;
    int32_t StartDay = 0;
    int32_t StartMonth = 0;
    int32_t StartYear = 0;
    uint8_t EndDateOn = 0;
    uint8_t Reserved49[3] = {};
    int32_t EndDay = 0;
    int32_t EndMonth = 0;
    int32_t EndYear = 0;
    uint8_t DateMode = 0;
    uint8_t WeekOfMonth = 0;
    uint8_t MonthByDayList = 0;
    uint8_t Reserved67 = 0;
    int32_t EveryN = 0;
    uint8_t WeekdayFlags[7] = {};  // Monday..Sunday
    uint8_t MonthFlags[12] = {};   // January..December
    uint8_t DayFlags[31] = {};     // days 1..31
    uint8_t TimeOn = 0;
    uint8_t RepeatOn = 0;
    int32_t RepeatHours = 0;
    int32_t RepeatMinutes = 0;
    int32_t RepeatTimes = 0;
    // 136..148 travel as one 13-byte time block in the agent: mode, time, end time, rest.
    uint8_t TimeMode = 0;
    uint8_t TimeHour = 0;  // kind 6: alarm begin
    uint8_t TimeMinute = 0;
    uint8_t TimeSecond = 0;
    uint8_t EndHour = 0;  // kind 6: alarm end
    uint8_t EndMinute = 0;
    uint8_t EndSecond = 0;
    uint8_t Reserved143[6] = {};
    char Owner[101] = {};
    char StartSound[257] = {};
    uint8_t AskBeforeRun = 0;
    char LockPassword[257] = {};  // scrambled with the task name
    char AfterRunAction = AfterRunNone;
    uint8_t ChainCondition = 0;
    char ChainedTasks[2001] = {};  // names, each followed by CR
    char Comments[2001] = {};      // lines, each followed by CR
    uint8_t HotKeyModifiers = 0;
    uint8_t HotKeyKey = 0;
    uint8_t Reserved4771 = 0;
    int32_t ScreensaverMinutes = 0;
    // Reserved in the file; the agent copies 4776, 4777 (bytes) and 4780, 4784 (i32) as they are.
    uint8_t Reserved4776[12] = {};
    uint8_t PowerFlags[4] = {};
};

constexpr std::size_t kTaskMainPacketSize = 4792;
static_assert(sizeof(TaskMainPacket) == kTaskMainPacketSize);
static_assert(std::is_trivially_copyable_v<TaskMainPacket>);
static_assert(std::has_unique_object_representations_v<TaskMainPacket>, "no padding bytes");
static_assert(offsetof(TaskMainPacket, FormatNumber) == 12);
static_assert(offsetof(TaskMainPacket, Kind) == 16);
static_assert(offsetof(TaskMainPacket, CreatedDay) == 20);
static_assert(offsetof(TaskMainPacket, CreatedMonth) == 24);
static_assert(offsetof(TaskMainPacket, CreatedHour) == 28);
static_assert(offsetof(TaskMainPacket, CreatedTime) == 32);
static_assert(offsetof(TaskMainPacket, StartDay) == 36);
static_assert(offsetof(TaskMainPacket, StartMonth) == 40);
static_assert(offsetof(TaskMainPacket, StartYear) == 44);
static_assert(offsetof(TaskMainPacket, EndDateOn) == 48);
static_assert(offsetof(TaskMainPacket, EndDay) == 52);
static_assert(offsetof(TaskMainPacket, EndMonth) == 56);
static_assert(offsetof(TaskMainPacket, EndYear) == 60);
static_assert(offsetof(TaskMainPacket, DateMode) == 64);
static_assert(offsetof(TaskMainPacket, WeekOfMonth) == 65);
static_assert(offsetof(TaskMainPacket, MonthByDayList) == 66);
static_assert(offsetof(TaskMainPacket, EveryN) == 68);
static_assert(offsetof(TaskMainPacket, WeekdayFlags) == 72);
static_assert(offsetof(TaskMainPacket, MonthFlags) == 79);
static_assert(offsetof(TaskMainPacket, DayFlags) == 91);
static_assert(offsetof(TaskMainPacket, TimeOn) == 122);
static_assert(offsetof(TaskMainPacket, RepeatOn) == 123);
static_assert(offsetof(TaskMainPacket, RepeatHours) == 124);
static_assert(offsetof(TaskMainPacket, RepeatMinutes) == 128);
static_assert(offsetof(TaskMainPacket, RepeatTimes) == 132);
static_assert(offsetof(TaskMainPacket, TimeMode) == 136);
static_assert(offsetof(TaskMainPacket, TimeHour) == 137);
static_assert(offsetof(TaskMainPacket, EndHour) == 140);
static_assert(offsetof(TaskMainPacket, Reserved143) == 143);
static_assert(offsetof(TaskMainPacket, Owner) == 149);
static_assert(offsetof(TaskMainPacket, StartSound) == 250);
static_assert(offsetof(TaskMainPacket, AskBeforeRun) == 507);
static_assert(offsetof(TaskMainPacket, LockPassword) == 508);
static_assert(offsetof(TaskMainPacket, AfterRunAction) == 765);
static_assert(offsetof(TaskMainPacket, ChainCondition) == 766);
static_assert(offsetof(TaskMainPacket, ChainedTasks) == 767);
static_assert(offsetof(TaskMainPacket, Comments) == 2768);
static_assert(offsetof(TaskMainPacket, HotKeyModifiers) == 4769);
static_assert(offsetof(TaskMainPacket, HotKeyKey) == 4770);
static_assert(offsetof(TaskMainPacket, ScreensaverMinutes) == 4772);
static_assert(offsetof(TaskMainPacket, Reserved4776) == 4776);
static_assert(offsetof(TaskMainPacket, PowerFlags) == 4788);

// Years below 100 are stored as 2000 + year.
constexpr int32_t StoredYear(int32_t year) { return year >= 0 && year < 100 ? year + 2000 : year; }

// The wizard's hot-key list: position -> virtual-key code. No choice (-1) stores 48.
constexpr int kHotKeyChoices = 57;
uint8_t HotKeyCodeForChoice(int position);
// The list position of a stored code, or -1 when the code is not in the list.
int HotKeyChoiceForCode(uint8_t code);

// The wizard numbers kinds 1..9 with 5 unused (letters 'A'..'I', no 'E').
int32_t KindFromWizardKind(int wizardKind);  // 0 for 5 or out of range
int WizardKindFromKind(int32_t kind);        // 0 for an unknown kind
char WizardLetterForKind(int32_t kind);      // 0 for an unknown kind

}  // namespace rec
