/*
 * Holds the wizard's page rules that need no window. It has checks that choose the refusal text,
 * small text conversions, a breadth-first scan of a backup source and the drive rows.
 * BuildKindPart turns the pages of one task kind into that kind's record packet, plus up to two
 * extra strings. PagesFromKindPart reads a stored task file back into the same pages. Most combo
 * choices are stored as index + 1; on reading, Choice maps 1..count back to 0..count-1 and any
 * other value to a default.
 */
#include "wizard/kind_page_rules.h"

#include "list_texts.h"
#include "records/text_field.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace wiz {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value is clamped into 0..255 before narrowing, so 300 becomes 255 and -4 becomes 0 instead
// of wrapping.
uint8_t Byte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

// ---- Message ------------------------------------------------------------------------

CheckResult CheckMessagePage(MessagePage& page) {
    // The page passes as soon as one line holds a character other than a space or a tab. Only
    // pages with no lines, or with blank lines only, reach the refusal.
    for (const std::string& line : page.lines) {
        if (std::any_of(line.begin(), line.end(), [](char c) { return !IsBlank(c); })) return {};
    }
    if (!page.lines.empty() && !page.recipientBox.empty() && Lower(page.recipientBox) != "all") {
        page.recipients.push_back(page.recipientBox);
    }
    // The refusal has no field index (-1) and false as its third member, where the other page
    // checks in this file pass true.
    return {TextNoMessageText, -1, false};
}

void AddRecipient(MessagePage& page) {
    // A name already in the list returns before the box is cleared, so it stays in the box.
    // Otherwise the box is emptied whether or not the name was added, and names of one character
    // or none are dropped.
    if (std::find(page.recipients.begin(), page.recipients.end(), page.recipientBox) != page.recipients.end()) return;
    if (page.recipientBox.size() > 1) page.recipients.push_back(page.recipientBox);
    page.recipientBox.clear();
}

// ---- Backup -------------------------------------------------------------------------

void SetRewrite(BackupPage& page, bool newerOnlyBox, bool checked) {
    // The two overwrite boxes exclude each other. Checking one clears the other; unchecking one
    // leaves the other as it is.
    if (newerOnlyBox) {
        page.overwriteNewerOnly = checked;
        if (checked) page.overwrite = false;
    } else {
        page.overwrite = checked;
        if (checked) page.overwriteNewerOnly = false;
    }
}

BackupControls BackupControlsFor(const BackupPage& page) {
    BackupControls controls;
    controls.compressControls = page.compress;
    controls.passwordEdits = page.compress && page.withPassword;
    // The advanced page is offered only when there is a source folder and either no compression or
    // compressMode 1.
    controls.advanced = !page.source.empty() && (!page.compress || page.compressMode == 1);
    return controls;
}

CheckResult CheckBackupPage(const BackupPage& page, std::string_view taskName,
                            const std::function<bool(const std::string&)>& folderExists) {
    // A missing `folderExists` counts the same as a source folder that does not exist. The target
    // is only checked for being non-empty.
    if (page.target.empty() || page.source.empty() || !folderExists || !folderExists(page.source)) {
        return {TextNoBackupFolder, -1, true};
    }
    if (page.compress && page.withPassword) {
        if (page.password != page.confirm) return {TextPasswordMismatch, -1, true};
        // A byte that scrambles to NUL would cut the stored password short.
        if (!rec::PasswordStorable(taskName, page.password, sizeof(rec::BackupTaskRecord::ArchivePassword))) {
            return {TextPasswordNotStorable, -1, true};
        }
    }
    return {};
}

std::string ExtensionOf(std::string_view fileName) {
    // The last dot is used and kept in the result, so "a.tar.gz" gives ".gz" and "README" gives
    // "".
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    return std::string(fileName.substr(dot));
}

ScanResult ScanBackupSource(const std::string& source,
                            const std::function<std::optional<std::vector<FolderEntry>>(const std::string&)>& list,
                            const std::function<bool()>& keepGoing) {
    ScanResult result;
    if (source.empty()) return result;
    std::string root = source;
    // A trailing backslash is added so that names can be made relative with substr(root.size()).
    // For example, root "C:\Data\" and folder "C:\Data\Sub" give "Sub".
    if (root.back() != '\\') root += '\\';
    // The queue makes the walk breadth-first, and each folder is listed once, when it is taken
    // from the front.
    std::deque<std::string> pending = {root};
    while (!pending.empty()) {
        const std::string folder = pending.front();
        pending.pop_front();
        const auto entries = list(folder);
        if (!entries) {
            // A failing root returns the empty result without setting `stopped`.
            if (folder == root) return result;  // no source: nothing listed
            continue;                           // an unreadable folder is skipped
        }
        for (const FolderEntry& entry : *entries) {
            if (entry.name == "." || entry.name == "..") continue;
            if (entry.folder) {
                const std::string path = folder + entry.name;
                result.folders.push_back(path.substr(root.size()));
                // Folders flagged as links are listed but not entered.
                if (!entry.link) pending.push_back(path + '\\');
            } else {
                const std::string extension = ExtensionOf(entry.name);
                // Each extension is collected once, in the order it is met. The comparison is
                // case-sensitive, so ".TXT" and ".txt" are both kept, and files without a dot add
                // nothing.
                if (!extension.empty() &&
                    std::find(result.types.begin(), result.types.end(), extension) == result.types.end()) {
                    result.types.push_back(extension);
                }
            }
            // `keepGoing` is asked after every entry, folders included. A false answer returns
            // what was found so far with `stopped` set; without a callback the scan never stops
            // early.
            if (keepGoing && !keepGoing()) {
                result.stopped = true;
                return result;
            }
        }
    }
    return result;
}

// ---- Cleaning -----------------------------------------------------------------------

std::vector<std::string> AfterTargetItems(int afterAction) {
    // Action indices 1 and 2 offer folder targets; any other action offers the three delete
    // targets. Target 0 of the folder list is the one AfterBrowseVisible shows a browse button
    // for.
    if (afterAction == 1 || afterAction == 2) return {"Specifed folder", "Temp folder"};
    return {"From the disk", "Recycle Bin", "From list"};
}

bool AfterBrowseVisible(int afterAction, int afterTarget) {
    return (afterAction == 1 || afterAction == 2) && afterTarget == 0;
}

namespace {

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    // Only single digits are padded: 7 gives "07", and 12 stays "12".
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string CleanerDateText(const Date& date) {
    // Years below 100 are read as 2000 and later. Month 3, day 7, year 24 gives "03.07.2024",
    // month first, in the form ParseCleanerDate expects.
    const int year = date.year < 100 ? date.year + 2000 : date.year;
    return TwoDigits(date.month) + "." + TwoDigits(date.day) + "." + std::to_string(year);
}

std::optional<Date> ParseCleanerDate(std::string_view text) {
    // Only the exact form MM.DD.YYYY is accepted: "03.07.2024" parses, but "3.7.2024" does not.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    }
    Date date;
    date.month = std::stoi(std::string(text.substr(0, 2)));
    date.day = std::stoi(std::string(text.substr(3, 2)));
    date.year = std::stoi(std::string(text.substr(6, 4)));
    // Month and day are only checked against 1..12 and 1..31, so "02.31.2024" is accepted. The
    // year is not checked.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
    return date;
}

// ---- Load, wallpaper, find process ---------------------------------------------------

LoadCheck CheckLoadPage(const LoadPage& page, const std::function<bool(const std::string&)>& fileExists) {
    // An empty name, a missing file or a missing `fileExists` callback refuses the page.
    if (page.file.empty() || !fileExists || !fileExists(page.file)) return LoadCheck::Refuse;
    // A file not ending in ".exe" (in any case) asks about the priority unless priority index 2 is
    // chosen. A file ending in ".exe" always finishes.
    if (Lower(ExtensionOf(page.file)) != ".exe" && page.priority != 2) return LoadCheck::AskPriority;
    return LoadCheck::Finish;
}

CheckResult CheckWallpaperPage(const WallpaperPage& page) {
    // In random mode only the folder must be set. Otherwise only the file name must be set;
    // BuildKindPart later joins it to the folder.
    const bool ok = page.random ? !page.folder.empty() : !page.file.empty();
    return ok ? CheckResult{} : CheckResult{TextNoPicture, -1, true};
}

std::string JoinFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // A backslash goes between a non-empty folder that lacks one and the name. "C:\Pics" and
    // "a.jpg" give "C:\Pics\a.jpg"; an empty folder gives just "a.jpg".
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + std::string(name);
}

CheckResult CheckFindProcessPage(const FindProcessPage& page) {
    return page.processName.empty() ? CheckResult{TextAllocateProcess, -1, true} : CheckResult{};
}

std::vector<std::string> FilterProcessList(const std::vector<std::string>& executablePaths) {
    // The system's own processes and this suite's programs, the main program included.
    static const char* const kHidden[] = {
        "system",       "smss.exe",      "csrss.exe",   "winlogon.exe", "services.exe",  "lsass.exe",
        "svchost.exe",  "spoolsv.exe",   "llssrv.exe",  "msdtc.exe",    "npssvc.exe",    "mspmspsv.exe",
        "dfssvc.exe",   "explorer.exe",  "agent_nt.exe", "termsrv.exe", "winmgmt.exe",   "alertsvc.exe",
        "qvagent32.exe", "nvsvc32.exe",  "bellomiron.exe", "pellucor.exe",
    };
    std::vector<std::string> names;
    for (const std::string& path : executablePaths) {
        // Both kinds of slash end the folder part, and a path without either is taken whole as the
        // name.
        const std::size_t slash = path.find_last_of("\\/");
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::string lower = Lower(name);
        // Whole names are compared lower-cased, but the kept name keeps its own case.
        // "Explorer.EXE" is dropped, while "myexplorer.exe" stays.
        if (std::any_of(std::begin(kHidden), std::end(kHidden), [&](const char* hidden) { return lower == hidden; })) {
            continue;
        }
        names.push_back(name);
    }
    return names;
}

bool IsExeName(std::string_view name) { return Lower(ExtensionOf(name)) == ".exe"; }

// ---- Drives -------------------------------------------------------------------------

DriveRow MakeDriveRow(DriveType type, char letter, std::string_view label) {
    DriveRow row;
    row.letter = letter;
    // Every row's text ends with the letter in brackets: 'C' gives "(C:)".
    const std::string suffix = std::string("(") + letter + ":)";
    switch (type) {
    case DriveType::Floppy:
        row.text = "Floppy " + suffix;
        row.image = 1;
        break;
    case DriveType::Fixed:
        row.text = std::string(label) + " " + suffix;
        // Only fixed drives are checked here; the other kinds keep the row's default. The label is
        // shown only for fixed and CD-ROM drives, and the image indices are CD-ROM 0, floppy 1,
        // fixed 2 and network 3.
        row.checked = true;
        row.image = 2;
        break;
    case DriveType::CdRom:
        row.text = std::string(label) + " " + suffix;
        row.image = 0;
        break;
    case DriveType::Network:
        row.text = "Network " + suffix;
        row.image = 3;
        break;
    }
    return row;
}

std::string DrivesText(const std::vector<DriveRow>& rows) {
    std::vector<char> letters;
    for (const DriveRow& row : rows)
        if (row.checked) letters.push_back(row.letter);
    return pell::DrivesText(letters);
}

// ---- Kind packets -------------------------------------------------------------------

namespace {

std::string CheckedRows(const std::vector<std::string>& rows, const std::vector<bool>& checked) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each checked row is followed by a CR, the last one included. Rows "A", "B", "C" checked
        // true, false, true give "A\rC\r". Rows beyond the end of `checked` count as unchecked.
        if (i < checked.size() && checked[i]) text += rows[i] + '\r';
    }
    return text;
}

std::string CleanerMasks(std::string_view masks) {
    // Masks are lower-cased, ';' and ',' become '|', and spaces are removed: "*.TMP; *.Log" gives
    // "*.tmp|*.log".
    std::string text = Lower(masks);
    for (char& c : text) {
        if (c == ';' || c == ',') c = '|';
    }
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// An empty list passes. A list of one or two characters, such as "a\r" from CheckedRows, is
// refused.
bool ListTooShortToStore(const std::string& list) { return !list.empty() && list.size() < 3; }

// Sets a text field, or says which field it does not fit.
template <std::size_t N>
bool SetField(char (&field)[N], const std::string& text, const char* name, CheckResult* refused) {
    if (rec::SetFieldText(field, text)) return true;
    // The limit reported is N - 1 characters for a field of N bytes.
    if (refused != nullptr) *refused = TooLong(name, N - 1);
    return false;
}

bool FillCleaner(const CleanerPage& page, rec::CleanerTaskRecord& record, CheckResult* refused) {
    // Clean mode wins when both boxes are set; when neither is set the mode is 0.
    record.WorkMode = page.cleanMode ? rec::CleanerModeClean : page.searchMode ? rec::CleanerModeSearch : 0;
    if (!SetField(record.SearchRoots, page.path, "Path", refused)) return false;
    record.CleanTemp = page.cleanTemp;
    record.CleanSetup = page.cleanSetup;
    record.CleanHelp = page.cleanHelp;
    record.CleanChkdsk = page.cleanChkdsk;
    record.CleanZeroLength = page.cleanZero;
    record.CleanLog = page.cleanLog;
    if (!SetField(record.FileMasks, CleanerMasks(page.masks), "Search for", refused)) return false;
    record.FindText = page.findTextOn;
    // The search text is written only while text search is on, so a long text in a switched-off
    // box cannot refuse the page.
    if (page.findTextOn && !SetField(record.SearchText, page.findText, "Find text", refused)) return false;
    record.MatchCase = page.matchCase;
    record.WholeWords = page.wholeWords;
    const auto from = ParseCleanerDate(page.dateFrom);
    const auto to = ParseCleanerDate(page.dateTo);
    // The date kind is stored as index + 1 even when the date filter is off.
    record.DateKind = page.dateKind + 1;
    // The date filter is written only when it is on and both dates parse. Otherwise these fields
    // keep what the empty packet held.
    if (page.dateOn && from && to) {
        record.DateFilterOn = 1;
        record.DateFromMonth = from->month;
        record.DateFromDay = from->day;
        record.DateFromYear = from->year;
        record.DateToMonth = to->month;
        record.DateToDay = to->day;
        record.DateToYear = to->year;
    }
    // The cleaner's size compare and unit are stored zero-based, unlike the backup record's
    // one-based values. A switched-off size filter stores 0, and a negative size becomes 0.
    record.SizeCompare = Clamp(page.sizeCompare, 0, 2);
    record.SizeValue = page.sizeOn ? std::max(page.sizeValue, 0) : 0;
    record.SizeUnit = Clamp(page.sizeUnit, 0, 2);
    record.AttrFilterOn = page.attrOn;
    record.AttrExact = page.attrExact;
    record.AttrHidden = page.attrHidden;
    record.AttrArchive = page.attrArchive;
    record.AttrReadOnly = page.attrReadOnly;
    record.AttrSystem = page.attrSystem;
    record.AttrCompressed = page.attrCompressed;
    const auto after = rec::AfterActionFromCombos(page.afterAction, page.afterTarget);
    // The action counts as on only when the box is set and AfterActionFromCombos accepts the
    // combination. An unaccepted combination stores AfterDeleteFromDisk with the action off.
    record.AfterActionOn = page.afterOn && after ? 1 : 0;
    record.AfterAction = after ? *after : rec::AfterDeleteFromDisk;
    // The folder is stored only while the browse button is shown, that is for action 1 or 2 with
    // target 0.
    if (AfterBrowseVisible(page.afterAction, page.afterTarget) &&
        !SetField(record.AfterFolder, page.afterFolder, "After performance", refused)) {
        return false;
    }
    record.StartHidden = page.runInBackground;
    record.CloseWhenDone = page.closeWhenDone;
    return true;
}

}  // namespace

std::optional<KindPart> BuildKindPart(int wizardKind, const KindPages& pages, std::string_view taskName,
                                      rec::TaskMainPacket& main, CheckResult* refused) {
    // The kind's empty packet is the template: every field the switch does not set keeps its value
    // from there. An unknown kind gives nullopt.
    const int32_t kind = rec::KindFromWizardKind(wizardKind);
    auto empty = rec::EmptyKindPacket(kind);
    if (!empty) return std::nullopt;
    // `extra` holds up to two strings kept beside the record: recipients and message text, backup
    // folder and type lists, or the cleaner's skip list.
    KindPart part{*empty, {}};
    switch (kind) {
    case rec::KindMessage: {
        auto& record = std::get<rec::MessageTaskRecord>(part.packet);
        part.extra.first = rec::JoinCrList(pages.message.recipients);
        part.extra.second = rec::JoinCrList(pages.message.lines);
        // The message text is cut to kMaxMessageText before its length is recorded, so the stored
        // length matches the kept string.
        if (part.extra.second.size() > kMaxMessageText) part.extra.second.resize(kMaxMessageText);
        record.RecipientsLength = static_cast<int32_t>(part.extra.first.size());
        record.MessageLength = static_cast<int32_t>(part.extra.second.size());
        record.NetworkOnly = pages.message.networkOnly;
        break;
    }
    case rec::KindBackup: {
        const BackupPage& page = pages.backup;
        const BackupAdvancedPage& advanced = pages.backupAdvanced;
        auto& record = std::get<rec::BackupTaskRecord>(part.packet);
        // Because of short-circuiting, a source that is too long is the one reported, and the
        // target is not tried.
        if (!SetField(record.SourceFolder, page.source, "From", refused) ||
            !SetField(record.TargetFolder, page.target, "To", refused)) {
            return std::nullopt;
        }
        record.Overwrite = page.overwrite;
        record.OverwriteNewerOnly = page.overwriteNewerOnly;
        record.CopyPermissions = page.copyPermissions;
        record.Archiver = page.compress ? 1 : 0;
        if (page.compress && page.withPassword) {
            // The password is scrambled with the task name. A result that holds a NUL or does not
            // fit ArchivePassword stops the build without filling `refused`.
            const std::string scrambled = rec::ScramblePassword(taskName, page.password);
            if (scrambled.find('\0') != std::string::npos || !rec::SetFieldText(record.ArchivePassword, scrambled)) {
                return std::nullopt;
            }
        }
        // Combo indices are stored plus one: compress mode 0 is stored as 1, and 0 means no
        // archive.
        record.CompressMode = page.compress ? static_cast<uint8_t>(page.compressMode + 1) : 0;
        // The filter mode is clamped, then shifted, so a filterMode of 5 is stored as 3.
        record.FilterMode = static_cast<uint8_t>(Clamp(advanced.filterMode, 0, 2) + 1);
        // Size and age are written only while they are on. Otherwise their fields stay as in the
        // empty packet, which PagesFromKindPart then reads as off when the value is 0.
        if (advanced.sizeOn) {
            record.SizeCompare = static_cast<uint8_t>(Clamp(advanced.sizeCompare, 0, 2) + 1);
            record.SizeValue = advanced.sizeValue;
            record.SizeUnit = static_cast<uint8_t>(Clamp(advanced.sizeUnit, 0, 2) + 1);
        }
        record.CloseWhenDone = advanced.closeWhenDone;
        record.RunMinimized = advanced.runMinimized;
        if (advanced.ageValue > 0) {
            record.AgeValue = advanced.ageValue;
            // Age units 0..5 are stored as 1..6, matching Choice(AgeUnit, 6) on reading.
            record.AgeUnit = static_cast<uint8_t>(Clamp(advanced.ageUnit, 0, 5) + 1);
            record.AgeBy = static_cast<uint8_t>(Clamp(advanced.ageBy, 0, 1) + 1);
        }
        // The folder and type lists are kept only when not every file is taken, and each list
        // holds only the checked rows.
        if (record.FilterMode != rec::BackupFilterAll) {
            part.extra.first = CheckedRows(advanced.folders, advanced.foldersChecked);
            part.extra.second = CheckedRows(advanced.types, advanced.typesChecked);
            // A list of one one-letter entry is too short for the file to keep: the
            // task would run without it.
            if (ListTooShortToStore(part.extra.first) || ListTooShortToStore(part.extra.second)) {
                if (refused != nullptr) *refused = {TextOneLetterFolder, -1, true};
                return std::nullopt;
            }
        }
        break;
    }
    case rec::KindCleaner: {
        if (!FillCleaner(pages.cleaner, std::get<rec::CleanerTaskRecord>(part.packet), refused)) return std::nullopt;
        part.extra.first = rec::BuildSkipTail(pages.cleaner.skipFolders);
        break;
    }
    case rec::KindSwitchOff: {
        auto& record = std::get<rec::SwitchOffTaskRecord>(part.packet);
        record.Force = pages.switchOff.force;
        // Actions 0..3 are stored as 1..4.
        record.Action = static_cast<uint8_t>(Clamp(pages.switchOff.action, 0, 3) + 1);
        break;
    }
    case rec::KindLoadFile: {
        const LoadPage& page = pages.load;
        auto& record = std::get<rec::LoadFileTaskRecord>(part.packet);
        if (!SetField(record.FilePath, page.file, "File name", refused) ||
            !SetField(record.Parameters, page.parameters, "Parameters", refused)) {
            return std::nullopt;
        }
        if (page.autoCloseOn) {
            // While auto close is on, the minutes must lie in 1..999. When it is off, 0 is stored,
            // which PagesFromKindPart reads as off.
            const CheckResult minutes =
                FirstOutOfRange({{"auto close (*.exe,scr), after", page.autoCloseMinutes, 1, 999}});
            if (!minutes.ok()) {
                if (refused != nullptr) *refused = minutes;
                return std::nullopt;
            }
        }
        record.AutoCloseMinutes = page.autoCloseOn ? page.autoCloseMinutes : 0;
        record.ShowMode = static_cast<uint8_t>(Clamp(page.showMode, 0, 3) + 1);
        // Priorities 0..3 are stored as 1..4. On reading, a value outside that range becomes index
        // 2.
        record.Priority = static_cast<uint8_t>(Clamp(page.priority, 0, 3) + 1);
        record.OnlyIfNotRunning = page.onlyIfNotRunning;
        break;
    }
    case rec::KindAlarm: {
        const AlarmPage& page = pages.alarm;
        // All six fields are checked before anything is written, so a refused alarm leaves the
        // record untouched. The first field out of range is the one reported.
        const CheckResult times = FirstOutOfRange({{"Begin: hours", page.begin.hour, 0, 23},
                                                   {"Begin: minute", page.begin.minute, 0, 59},
                                                   {"Begin: second", page.begin.second, 0, 59},
                                                   {"End: hours", page.end.hour, 0, 23},
                                                   {"End: minute", page.end.minute, 0, 59},
                                                   {"End: second", page.end.second, 0, 59}});
        if (!times.ok()) {
            if (refused != nullptr) *refused = times;
            return std::nullopt;
        }
        auto& record = std::get<rec::AlarmTaskRecord>(part.packet);
        record.BeginHour = Byte(page.begin.hour);
        record.BeginMinute = Byte(page.begin.minute);
        record.BeginSecond = Byte(page.begin.second);
        record.EndHour = Byte(page.end.hour);
        record.EndMinute = Byte(page.end.minute);
        record.EndSecond = Byte(page.end.second);
        record.Device = static_cast<uint8_t>(Clamp(page.device, 0, 2) + 1);
        // The alarm's begin and end are also copied into the main packet's time fields.
        main.TimeHour = record.BeginHour;
        main.TimeMinute = record.BeginMinute;
        main.TimeSecond = record.BeginSecond;
        main.EndHour = record.EndHour;
        main.EndMinute = record.EndMinute;
        main.EndSecond = record.EndSecond;
        break;
    }
    case rec::KindWallpaper: {
        const WallpaperPage& page = pages.wallpaper;
        auto& record = std::get<rec::WallpaperTaskRecord>(part.packet);
        record.Random = page.random;
        // "Proportional only" is kept only in random mode.
        record.ProportionalOnly = page.random && page.proportionalOnly;
        // Random mode stores only the folder. Otherwise folder and file are joined into one path
        // in File, which PagesFromKindPart splits again.
        const bool fits = page.random ? SetField(record.Folder, page.folder, "Choose picture", refused)
                                      : SetField(record.File, JoinFolder(page.folder, page.file), "Choose picture", refused);
        if (!fits) return std::nullopt;
        break;
    }
    case rec::KindFindProcess: {
        auto& record = std::get<rec::FindProcessTaskRecord>(part.packet);
        if (!SetField(record.ProcessName, pages.findProcess.processName, "Choose", refused)) return std::nullopt;
        record.Action = static_cast<uint8_t>(Clamp(pages.findProcess.action, 0, 2) + 1);
        break;
    }
    default:
        return std::nullopt;
    }
    return part;
}

namespace {

// Maps a stored one-based value back to a zero-based index: Choice(3, 3) gives 2, while 0 or 7
// give 0.
int Choice(int stored, int count) { return stored >= 1 && stored <= count ? stored - 1 : 0; }

void SplitChecked(const std::string& text, std::vector<std::string>& rows, std::vector<bool>& checked) {
    rows = rec::SplitCrList(text);
    // Every row is checked on reading, because BuildKindPart stores only checked rows.
    checked.assign(rows.size(), true);
}

}  // namespace

void PagesFromKindPart(const rec::TaskFile& file, std::string_view taskName, KindPages& pages) {
    switch (rec::KindOf(file.kind)) {
    case rec::KindMessage: {
        const auto& record = std::get<rec::MessageTaskRecord>(file.kind);
        pages.message.recipients = rec::SplitCrList(file.extra.first);
        pages.message.lines = rec::SplitCrList(file.extra.second);
        pages.message.networkOnly = record.NetworkOnly != 0;
        break;
    }
    case rec::KindBackup: {
        const auto& record = std::get<rec::BackupTaskRecord>(file.kind);
        BackupPage& page = pages.backup;
        page.source = rec::FieldText(record.SourceFolder);
        page.target = rec::FieldText(record.TargetFolder);
        page.overwrite = record.Overwrite != 0;
        page.overwriteNewerOnly = record.OverwriteNewerOnly != 0;
        page.copyPermissions = record.CopyPermissions != 0;
        page.compress = record.Archiver != 0;
        // The stored text goes through the same ScramblePassword call with the task name. The
        // confirm box gets the same text, so CheckBackupPage's comparison passes unchanged.
        page.password = page.confirm = rec::ScramblePassword(taskName, rec::FieldText(record.ArchivePassword));
        // There is no stored flag for the password: a non-empty password turns it on.
        page.withPassword = !page.password.empty();
        page.compressMode = Choice(record.CompressMode, 2);
        BackupAdvancedPage& advanced = pages.backupAdvanced;
        advanced.filterMode = Choice(record.FilterMode, 3);
        // The size filter counts as on only with a positive value and a compare other than 0.
        advanced.sizeOn = record.SizeValue > 0 && record.SizeCompare != 0;
        if (advanced.sizeOn) {
            advanced.sizeCompare = Choice(record.SizeCompare, 3);
            advanced.sizeValue = record.SizeValue;
            advanced.sizeUnit = Choice(record.SizeUnit, 3);
        }
        advanced.closeWhenDone = record.CloseWhenDone != 0;
        advanced.runMinimized = record.RunMinimized != 0;
        if (record.AgeValue > 0) {
            advanced.ageValue = record.AgeValue;
            advanced.ageUnit = Choice(record.AgeUnit, 6);
            advanced.ageBy = Choice(record.AgeBy, 2);
        }
        SplitChecked(file.extra.first, advanced.folders, advanced.foldersChecked);
        SplitChecked(file.extra.second, advanced.types, advanced.typesChecked);
        break;
    }
    case rec::KindCleaner: {
        const auto& record = std::get<rec::CleanerTaskRecord>(file.kind);
        CleanerPage& page = pages.cleaner;
        page.cleanMode = record.WorkMode == rec::CleanerModeClean;
        page.searchMode = record.WorkMode == rec::CleanerModeSearch;
        page.path = rec::FieldText(record.SearchRoots);
        page.cleanTemp = record.CleanTemp;
        page.cleanSetup = record.CleanSetup;
        page.cleanHelp = record.CleanHelp;
        page.cleanChkdsk = record.CleanChkdsk;
        page.cleanZero = record.CleanZeroLength;
        page.cleanLog = record.CleanLog;
        page.masks = rec::FieldText(record.FileMasks);
        page.findTextOn = record.FindText;
        page.findText = rec::FieldText(record.SearchText);
        page.matchCase = record.MatchCase;
        page.wholeWords = record.WholeWords;
        page.dateOn = record.DateFilterOn;
        if (page.dateOn) {
            // The dates are built day, month, year, and only while the filter is on. Otherwise the
            // page keeps its earlier date texts.
            page.dateFrom = CleanerDateText({record.DateFromDay, record.DateFromMonth, record.DateFromYear});
            page.dateTo = CleanerDateText({record.DateToDay, record.DateToMonth, record.DateToYear});
        }
        page.dateKind = Choice(record.DateKind, 3);
        page.sizeOn = record.SizeValue > 0;
        // Compare and unit are clamped zero-based, as FillCleaner stores them. The size value is
        // replaced only when it is positive.
        page.sizeCompare = Clamp(record.SizeCompare, 0, 2);
        if (page.sizeOn) page.sizeValue = record.SizeValue;
        page.sizeUnit = Clamp(record.SizeUnit, 0, 2);
        page.attrOn = record.AttrFilterOn;
        page.attrExact = record.AttrExact;
        page.attrHidden = record.AttrHidden;
        page.attrArchive = record.AttrArchive;
        page.attrReadOnly = record.AttrReadOnly;
        page.attrSystem = record.AttrSystem;
        page.attrCompressed = record.AttrCompressed;
        page.afterOn = record.AfterActionOn;
        // A stored action that CombosFromAfterAction does not recognise leaves the page's combos
        // as they were.
        if (const auto combos = rec::CombosFromAfterAction(record.AfterAction)) {
            page.afterAction = combos->action;
            page.afterTarget = combos->target;
        }
        page.afterFolder = rec::FieldText(record.AfterFolder);
        page.runInBackground = record.StartHidden;
        page.closeWhenDone = record.CloseWhenDone;
        page.skipFolders = rec::ParseSkipTail(file.extra.first);
        break;
    }
    case rec::KindSwitchOff: {
        const auto& record = std::get<rec::SwitchOffTaskRecord>(file.kind);
        pages.switchOff.force = record.Force != 0;
        pages.switchOff.action = Choice(record.Action, 4);
        break;
    }
    case rec::KindLoadFile: {
        const auto& record = std::get<rec::LoadFileTaskRecord>(file.kind);
        pages.load.file = rec::FieldText(record.FilePath);
        pages.load.parameters = rec::FieldText(record.Parameters);
        pages.load.autoCloseOn = record.AutoCloseMinutes > 0;
        if (pages.load.autoCloseOn) pages.load.autoCloseMinutes = record.AutoCloseMinutes;
        pages.load.showMode = Choice(record.ShowMode, 4);
        // A priority outside 1..4 reads as index 2, the choice that CheckLoadPage accepts for a
        // file other than ".exe" without asking.
        pages.load.priority = record.Priority >= 1 && record.Priority <= 4 ? record.Priority - 1 : 2;
        pages.load.onlyIfNotRunning = record.OnlyIfNotRunning != 0;
        break;
    }
    case rec::KindAlarm: {
        const auto& record = std::get<rec::AlarmTaskRecord>(file.kind);
        pages.alarm.begin = {record.BeginHour, record.BeginMinute, record.BeginSecond};
        pages.alarm.end = {record.EndHour, record.EndMinute, record.EndSecond};
        // A device outside 1..3 reads as index 2.
        pages.alarm.device = record.Device >= 1 && record.Device <= 3 ? record.Device - 1 : 2;
        break;
    }
    case rec::KindWallpaper: {
        const auto& record = std::get<rec::WallpaperTaskRecord>(file.kind);
        WallpaperPage& page = pages.wallpaper;
        page.random = record.Random != 0;
        page.proportionalOnly = record.ProportionalOnly != 0;
        if (page.random) {
            page.folder = rec::FieldText(record.Folder);
            page.file.clear();
        } else {
            const std::string path = rec::FieldText(record.File);
            const std::size_t slash = path.find_last_of('\\');
            // The path is split at the last backslash, and the folder keeps it: "C:\Pics\a.jpg"
            // gives "C:\Pics\" and "a.jpg", so JoinFolder adds no second one. A path without a
            // backslash becomes the file name, with an empty folder.
            page.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
            page.file = slash == std::string::npos ? path : path.substr(slash + 1);
        }
        break;
    }
    case rec::KindFindProcess: {
        const auto& record = std::get<rec::FindProcessTaskRecord>(file.kind);
        pages.findProcess.processName = rec::FieldText(record.ProcessName);
        pages.findProcess.action = Choice(record.Action, 3);
        break;
    }
    default:
        break;
    }
}

}  // namespace wiz
