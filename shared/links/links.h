// What the three programs say to each other: window identities, the private window
// messages and their command and page codes, the named shared-memory blocks, the file
// names one program starts of another and the command-line verbs it passes.
//
// Platform-free on purpose: the message numbers are plain integers (WM_USER is 0x400
// on every Windows), so the block codecs build and get tested natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace links {

// ---- Window messages --------------------------------------------------------------
constexpr unsigned kWmUser = 0x0400;
constexpr unsigned WM_LINKCOMMAND = kWmUser + 5;  // wParam command, lParam argument; reply 0
constexpr unsigned WM_LINKREQUEST = kWmUser + 6;  // agent -> messenger, wParam block size
constexpr unsigned WM_LINKDELIVER = kWmUser + 7;  // messenger -> agent, wParam block size
static_assert(WM_LINKCOMMAND == 1029 && WM_LINKREQUEST == 1030 && WM_LINKDELIVER == 1031);

// lParam the main program puts on every command to the agent, and the agent on the task
// notices it sends back; the main window ignores those notices without it.
constexpr std::int32_t LinkTag = 255;

// WM_LINKCOMMAND codes (wParam). Codes not listed carry no command and are ignored.
enum Command : std::int32_t {
    CmdOptionsToMessenger = 0,  // agent -> messenger; the agent takes 0 like 255
    CmdReloadTasks = 1,
    CmdRunTaskNow = 2,          // the task's name waits in the Options value "[executetask]"
    CmdTaskStatesChanged = 3,
    CmdPageRequest = 4,         // lParam is a PageCode
    CmdRunCleaner = 10,
    CmdApplyWallpaper = 11,
    CmdShowMessenger = 12,
    CmdMessengerFailed = 13,    // lParam is a MessengerFailure
    CmdTaskLogChanged = 14,
    CmdTaskListChanged = 15,
    CmdLogSystemEvent = 16,     // lParam is a log message number
    CmdChooseWallpaper = 17,
    CmdBackupReport = 19,       // lParam points into the agent's own memory
    CmdUsersChanged = 21,
    CmdOptionsChanged = 255,
    CmdWorkerEnded = 100,
};

// lParam of CmdMessengerFailed.
enum MessengerFailure : std::int32_t {
    MessengerNoRichEdit = 1,
    MessengerNoNetwork = 2,
    MessengerInboxNotSaved = 3,
};

// lParam of CmdPageRequest: what a dialog of the main program asks its main window for.
enum PageCode : std::int32_t {
    PageActivateMain = 1,
    PageOpenOptions = 2,
    PageOptionsApplied = 3,
    PageBrowseTaskFolder = 4,
    PageBrowseArchiver = 5,
    PageBack = 11,
    PageClosed = 12,
    PageBrowseFile = 13,
    PageBrowseWallpaperFolder = 14,
    PageLoadText = 15,
    PageSaveText = 16,
    PageDatePicked = 19,
    PageFinish = 22,
    PageOpened = 23,
    PageBrowseSound = 24,
    PageDrivesPicked = 26,
    PageDrivesClosed = 27,
    PageEnableMain = 28,
};

// lParam 1 on CmdWorkerEnded: the backup worker's loop has ended.
constexpr std::int32_t kWorkerEndedTag = 1;

// ---- Window identities (every lookup passes class and caption) ---------------------
constexpr const char* kMainClass = "TQVMain";
constexpr const char* kMainCaption = "Pellucor Scheduler 1.60";
constexpr const char* kAgentClass = "TQVAgent";
constexpr const char* kAgentCaption = " Bellomiron - Agent ";
// The messenger's hidden window; the agent and the messenger must use the same pair.
// The visible messenger window carries the same caption (under a class of its own).
constexpr const char* kMessengerClass = "TFernwhitHidden";
constexpr const char* kMessengerCaption = "Fernwhit";

// ---- Files of the install folder and the verbs one program passes another ---------
constexpr const char* kMainProgramFile = "pellucor.exe";
constexpr const char* kAgentFile = "qvagent32.exe";
constexpr const char* kAgentStartFile = "QVAGENT32.exe";  // the name the main program starts
constexpr const char* kMessengerFile = "fernwhit.exe";
constexpr const char* kControlFile = "control.dll";
constexpr const char* kCleanerFile = "dunvcl.dll";
constexpr const char* kBackupLibraryFile = "tarnel.dll";
constexpr const char* kHelpFile = "pellucor.chm";

constexpr const char* kVerbFirstConfig = "firstconfset";
constexpr const char* kVerbSetOptions = "set_options";
constexpr const char* kVerbApplyWallpaper = "wallpaper1";
constexpr const char* kVerbChooseWallpaper = "wallpaper2";
constexpr const char* kVerbReportOptions = "rep_options";
// Add-task verbs in the order of the kinds 1..8 (the agent's tray commands 30..37).
constexpr const char* kAddTaskVerbs[8] = {
    "add_message_task",  "add_backcopies_task", "add_hddclean_task",   "add_swcomp_task",
    "add_loadfile_task", "add_alarmclock_task", "add_chgwallpr_task", "add_fndprcs_task",
};

// ---- Named shared memory ------------------------------------------------------------
// The first byte of the two agent-messenger names is 0xA9 in the Windows code page,
// never the two UTF-8 bytes of the same sign: those would name another object.
constexpr const char* kPhraseBlockName = "\xA9 QV_PHRASE";
constexpr const char* kMessageBlockName = "\xA9 QV_MESSAGE";
constexpr const char* kUsersOnlineBlockName = "FW_USERONLINE";

#pragma pack(push, 1)

// A phrase from the agent's tray menu for the messenger to send.
struct PhraseBlock {
    std::uint8_t valid;      // 1: a phrase is ready
    char phrase[257];        // NUL-terminated, led by one blank
    char addressee[100];     // NUL-terminated user name
};

// A message: outgoing (agent -> messenger) or incoming (messenger -> agent).
struct MessageBlock {
    char text[7500];         // lines, each followed by CR, then NUL
    char addressee[100];
    char sender[100];        // written only by the messenger, for an incoming message
};

// The used head of "FW_USERONLINE"; the messenger maps kUsersOnlineMappingSize bytes.
struct UsersOnlineBlock {
    char names[1500];        // names, each followed by CR, then NUL
    std::uint8_t unused[4];
    std::int32_t count;      // users online, the local user included
};

// Head of the report a backup library posts with CmdBackupReport; the text follows.
struct BackupReportHead {
    std::int32_t status;     // 0: a report
    std::int32_t kind;       // 2: the archiver is packing files; other values: finished
};

#pragma pack(pop)

static_assert(sizeof(PhraseBlock) == 358);
static_assert(offsetof(PhraseBlock, phrase) == 1 && offsetof(PhraseBlock, addressee) == 258);
static_assert(sizeof(MessageBlock) == 7700);
static_assert(offsetof(MessageBlock, addressee) == 7500 && offsetof(MessageBlock, sender) == 7600);
static_assert(sizeof(UsersOnlineBlock) == 1508);
static_assert(offsetof(UsersOnlineBlock, count) == 1504);
static_assert(sizeof(BackupReportHead) == 8);

constexpr std::uint32_t kPhraseBlockSize = sizeof(PhraseBlock);
constexpr std::uint32_t kMessageBlockSize = sizeof(MessageBlock);
constexpr std::uint32_t kUsersOnlineMappingSize = 1508000;

// Separator between addressee and phrase in the agent's phrase menu texts.
constexpr char kPhraseSeparator = '\t';

// Fills a phrase block from a phrase menu text "addressee<TAB>phrase". The phrase keeps
// the separator, written as one blank. False (block untouched) for a text shorter than
// 2 characters or one without the separator.
bool FillPhraseBlock(PhraseBlock& block, std::string_view menuText);

// Fills a message block: each line followed by CR, the whole cut to 7499 characters; the
// addressee cut to 99. The block is cleared first.
void FillMessageBlock(MessageBlock& block, const std::vector<std::string>& lines, std::string_view addressee);

struct ReceivedMessage {
    std::vector<std::string> lines;
    std::string addressee;
    std::string sender;
};

// Reads a message block that another process filled: every field bounded by its size,
// lines split at CR, other characters below 32 dropped.
ReceivedMessage ReadMessageBlock(const MessageBlock& block);

// The online users' names; none when the count is not above 0. Bounded by the field.
std::vector<std::string> ReadUsersOnline(const UsersOnlineBlock& block);

// The text of a bounded field: up to the first NUL or the field's end.
std::string FieldText(const char* field, std::size_t size);

}  // namespace links
