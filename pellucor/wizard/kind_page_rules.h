// The kind pages of the task wizard without windows: what each page holds, its rules
// and the checks of its "Next >>", and the kind packet and extra texts built from it
// (and back, for the editor).
#pragma once

#include "records/task_file.h"
#include "wizard/schedule_rules.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wiz {

// ---- Message (kind 1) -------------------------------------------------------------
constexpr std::size_t kMaxMessageText = 7490;
struct MessagePage {
    std::vector<std::string> lines;
    std::string recipientBox = "All";
    std::vector<std::string> recipients;
    bool networkOnly = false;
};
// "Next >>": a memo with some non-blank character passes. An all-blank memo moves the
// recipient typed into the box (unless it is "all") into the list, then fails.
CheckResult CheckMessagePage(MessagePage& page);
// "add": a new recipient of at least two characters joins the list; the box empties
// unless the text is already listed.
void AddRecipient(MessagePage& page);

// ---- Backup (kind 2) and its advanced page ------------------------------------------
struct BackupPage {
    std::string source;
    std::string target;
    bool overwrite = true;
    bool overwriteNewerOnly = false;
    bool copyPermissions = false;
    int method = 1;  // "Fast", "Normal", "Slow"; the file has no field for it
    bool compress = false;
    int archiver = 0;
    bool withPassword = false;
    std::string password;
    std::string confirm;
    int compressMode = 0;  // "Compress Only", "Copy & Compress"
};
struct BackupAdvancedPage {
    std::vector<std::string> folders;  // rows: the path below the source
    std::vector<bool> foldersChecked;
    std::vector<std::string> types;    // rows: the extension with its dot
    std::vector<bool> typesChecked;
    int filterMode = 0;  // "All folders and expansions", "Specified only ", "Except for ..."
    bool sizeOn = false;
    int sizeCompare = 2;  // "=", ">", "<"
    int sizeValue = 5;
    int sizeUnit = 2;     // "bytes", "Kb", "Mb"
    bool runMinimized = false;
    bool closeWhenDone = true;
    // The age filter ("Not older than:"), whose controls are there but never shown: a
    // task keeps what its file holds. Value 0 is no age filter.
    int ageValue = 0;
    int ageUnit = 4;  // "Minute(s)" .. "Year(s)"
    int ageBy = 1;    // "by Created", "by Modified"
};
// "rewrite files" and "rewrite new files only" exclude each other.
void SetRewrite(BackupPage& page, bool newerOnlyBox, bool checked);
struct BackupControls {
    bool compressControls = false;  // "with password", archiver list, "Mode" and its list
    bool passwordEdits = false;     // both edits and "Confirm"
    bool advanced = false;
};
BackupControls BackupControlsFor(const BackupPage& page);
CheckResult CheckBackupPage(const BackupPage& page, std::string_view taskName,
                            const std::function<bool(const std::string&)>& folderExists);

// The scan of the advanced page: breadth first over the source, one row per folder (its
// path below the source) and one per new extension (letter case counts). The lister
// gives the entries of a folder; `keepGoing` is asked after each entry and ends the scan
// when it answers false. Folder links are not entered, so a loop cannot grow forever.
struct FolderEntry {
    std::string name;
    bool folder = false;
    bool link = false;
};
struct ScanResult {
    std::vector<std::string> folders;
    std::vector<std::string> types;
    bool stopped = false;
};
ScanResult ScanBackupSource(const std::string& source,
                            const std::function<std::optional<std::vector<FolderEntry>>(const std::string&)>& list,
                            const std::function<bool()>& keepGoing);
std::string ExtensionOf(std::string_view fileName);  // with its dot; "" when none

// ---- Cleaning (kind 3) -------------------------------------------------------------
struct CleanerPage {
    bool searchMode = false;  // "Search of files" (else "Temporary files"); neither when both off
    bool cleanMode = true;
    std::string path;
    bool cleanTemp = true, cleanSetup = true, cleanHelp = true, cleanLog = true, cleanZero = true,
         cleanChkdsk = false;
    bool dateOn = false;
    std::string dateFrom = "01.12.2000";  // month.day.year
    std::string dateTo;
    int dateKind = 0;  // "Created", "Modified", "Accessed"
    bool sizeOn = false;
    int sizeCompare = 2;
    int sizeValue = 5;
    int sizeUnit = 2;
    bool attrOn = false;
    bool attrArchive = true, attrReadOnly = true, attrHidden = true, attrSystem = true, attrCompressed = true;
    bool attrExact = false;  // "Only selected" (else "If is present")
    std::string masks;
    bool findTextOn = false;
    std::string findText;
    bool wholeWords = false;
    bool matchCase = false;
    std::vector<std::string> skipFolders;
    bool afterOn = false;
    int afterAction = 0;  // "Delete", "Copy", "Move"
    int afterTarget = 0;
    std::string afterFolder;
    bool runInBackground = false;
    bool closeWhenDone = false;
};
// The target list for an after-action: delete offers three, copy and move two.
std::vector<std::string> AfterTargetItems(int afterAction);
// "Browse" beside the target list shows only for a copy or move to a chosen folder.
bool AfterBrowseVisible(int afterAction, int afterTarget);
// month.day.year with two digits for month and day (03.07.2004 for 7 March 2004).
std::string CleanerDateText(const Date& date);
std::optional<Date> ParseCleanerDate(std::string_view text);

// ---- Switch-off (kind 4), load (kind 5), alarm (kind 6) ------------------------------
struct SwitchOffPage {
    int action = 0;  // "Shut down", "Reboot", "Stand by", "Log off"
    bool force = false;
};
struct LoadPage {
    std::string file;
    std::string parameters;
    bool onlyIfNotRunning = false;
    bool autoCloseOn = false;
    int autoCloseMinutes = 30;
    int priority = 2;  // "RealTime", "High", "Normal", "Low"
    int showMode = 0;  // "Normal", "Minimize", "Maximize", "Hide"
};
enum class LoadCheck { Finish, Refuse, AskPriority };
// The file must exist; a priority other than "Normal" for a file that is no .exe asks.
LoadCheck CheckLoadPage(const LoadPage& page, const std::function<bool(const std::string&)>& fileExists);
struct AlarmPage {
    ClockTime begin = {11, 15, 0};
    ClockTime end = {11, 16, 0};
    int device = 2;  // "PC Speaker", "Sound Card", "PC Speaker + Sound Card"
};

// ---- Wallpaper (kind 7) and find process (kind 8) ----------------------------------
struct WallpaperPage {
    std::string folder;
    std::string file;  // the selected picture's name in the folder's list, "" when none
    bool random = false;
    bool proportionalOnly = false;
};
CheckResult CheckWallpaperPage(const WallpaperPage& page);
std::string JoinFolder(std::string_view folder, std::string_view name);

struct FindProcessPage {
    std::string processName;
    int action = 0;  // "Close", "If found: run task...", "If not found: run task..."
};
CheckResult CheckFindProcessPage(const FindProcessPage& page);
// The process list: the file part of every path, in its own letter case, duplicates
// kept, without the system's and this suite's own programs.
std::vector<std::string> FilterProcessList(const std::vector<std::string>& executablePaths);
// Whether a click on a list entry copies it into the name box.
bool IsExeName(std::string_view name);

// ---- Drive picker ----------------------------------------------------------------
enum class DriveType { Floppy, Fixed, CdRom, Network };
struct DriveRow {
    char letter = 'C';
    std::string text;
    bool checked = false;
    int image = 0;
};
DriveRow MakeDriveRow(DriveType type, char letter, std::string_view label);
// "C:\; D:\; " for the ticked rows, in list order.
std::string DrivesText(const std::vector<DriveRow>& rows);

// ---- To and from the kind packets --------------------------------------------------
struct KindPages {
    MessagePage message;
    BackupPage backup;
    BackupAdvancedPage backupAdvanced;
    CleanerPage cleaner;
    SwitchOffPage switchOff;
    LoadPage load;
    AlarmPage alarm;
    WallpaperPage wallpaper;
    FindProcessPage findProcess;
};
// The kind packet and extra texts of `wizardKind` (passwords scrambled with the task
// name); the alarm clock also writes its times into the main packet. None when a text
// does not fit its field or a number its range; `refused` then says which and why.
struct KindPart {
    rec::TaskKindPacket packet;
    rec::TaskExtraData extra;
};
std::optional<KindPart> BuildKindPart(int wizardKind, const KindPages& pages, std::string_view taskName,
                                      rec::TaskMainPacket& main, CheckResult* refused = nullptr);
// The pages of a stored task of this kind, for the editor.
void PagesFromKindPart(const rec::TaskFile& file, std::string_view taskName, KindPages& pages);

}  // namespace wiz
