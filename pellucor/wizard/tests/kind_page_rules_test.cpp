// The kind pages' rules and records, without windows.
#include "wizard/kind_page_rules.h"

#include "records/text_field.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using wiz::CheckResult;

// Each case sets the page's lines and typed recipient, runs the Next check and compares both the
// result and the recipient list. Per the cases, the check fails with TextNoMessageText when there
// are no lines or every line is blank, and a passing check leaves the list empty.
TEST(MessagePage, NextNeedsSomeTextAndKeepsATypedRecipient) {
    struct Case {
        std::vector<std::string> lines;
        std::string box;
        bool ok;
        std::vector<std::string> recipients;
    };
    const Case cases[] = {
        {{}, "bob", false, {}},                       // no lines: nothing moves
        {{"", "  ", "\t"}, "bob", false, {"bob"}},    // blank lines: the recipient lands in the list
        {{" "}, "ALL", false, {}},                    // "all" in any case stays out
        {{" "}, "", false, {}},
        {{"", "  x"}, "bob", true, {}},
    };
    // A fresh page per case keeps recipients added by one case out of the next.
    for (const Case& c : cases) {
        wiz::MessagePage page;
        page.lines = c.lines;
        page.recipientBox = c.box;
        const CheckResult result = wiz::CheckMessagePage(page);
        EXPECT_EQ(result.ok(), c.ok) << c.box;
        // The message is compared only on failure, because a passing result carries TextNone.
        if (!c.ok) EXPECT_EQ(result.message, wiz::TextNoMessageText);
        EXPECT_EQ(page.recipients, c.recipients) << c.box;
    }
}

// AddRecipient as these steps expect it: a one-character box is cleared without being listed; a
// new name is listed; a name already listed leaves both the list and the box as they were.
TEST(MessagePage, AddRecipientRules) {
    wiz::MessagePage page;
    page.recipientBox = "x";  // one character: only the box empties
    wiz::AddRecipient(page);
    EXPECT_TRUE(page.recipients.empty());
    EXPECT_EQ(page.recipientBox, "");
    page.recipientBox = "bob";
    wiz::AddRecipient(page);
    page.recipientBox = "bob";  // listed already: nothing happens
    wiz::AddRecipient(page);
    EXPECT_EQ(page.recipients, std::vector<std::string>{"bob"});
    EXPECT_EQ(page.recipientBox, "bob");
}

// SetRewrite's second argument picks the box (true for "newer only") and the third sets it.
// Checking either box clears the other, and unchecking the checked one leaves both off.
TEST(BackupPage, RewriteBoxesExcludeEachOtherAndEnableRules) {
    wiz::BackupPage page;
    wiz::SetRewrite(page, true, true);
    EXPECT_FALSE(page.overwrite);
    EXPECT_TRUE(page.overwriteNewerOnly);
    wiz::SetRewrite(page, false, true);
    EXPECT_TRUE(page.overwrite);
    EXPECT_FALSE(page.overwriteNewerOnly);
    wiz::SetRewrite(page, false, false);
    EXPECT_FALSE(page.overwrite || page.overwriteNewerOnly);

    struct Case {
        std::string source;
        bool compress, withPassword;
        int mode;
        bool compressControls, passwordEdits, advanced;
    };
    // In every row the compress controls follow `compress` once a source is set. The password
    // edits need both `compress` and `withPassword`. The advanced flag matches `withPassword` in
    // each row that has a source, and the empty-source row turns everything off.
    const Case cases[] = {
        {"", false, false, 0, false, false, false},   {"C:\\src", false, true, 0, false, false, true},
        {"C:\\src", true, false, 0, true, false, false}, {"C:\\src", true, true, 1, true, true, true},
    };
    for (const Case& c : cases) {
        wiz::BackupPage p;
        p.source = c.source;
        p.compress = c.compress;
        p.withPassword = c.withPassword;
        p.compressMode = c.mode;
        const wiz::BackupControls controls = wiz::BackupControlsFor(p);
        EXPECT_EQ(controls.compressControls, c.compressControls);
        EXPECT_EQ(controls.passwordEdits, c.passwordEdits);
        EXPECT_EQ(controls.advanced, c.advanced);
    }
}

// Only "C:\src" exists, so the source must exist while the target need not. The password is
// checked for a match before it is checked for being storable under the key.
TEST(BackupPage, NextChecksFoldersAndPasswords) {
    const auto exists = [](const std::string& path) { return path == "C:\\src"; };
    struct Case {
        std::string source, target;
        bool withPassword;
        std::string password, confirm;
        wiz::WizardText message;
    };
    // The key passed to CheckBackupPage; the last case depends on its first character.
    const std::string key = "Task";
    // A byte that scrambles to NUL under the first key character.
    const std::string zeroByte(1, static_cast<char>('T' ^ 0x81));
    const Case cases[] = {
        {"C:\\src", "D:\\not\\yet", false, "", "", wiz::TextNone},  // a new destination is fine
        {"C:\\src", "", false, "", "", wiz::TextNoBackupFolder},
        {"C:\\gone", "D:\\dst", false, "", "", wiz::TextNoBackupFolder},
        {"C:\\src", "D:\\dst", true, "abc", "abcd", wiz::TextPasswordMismatch},
        {"C:\\src", "D:\\dst", true, "abc", "abc", wiz::TextNone},
        {"C:\\src", "D:\\dst", true, zeroByte, zeroByte, wiz::TextPasswordNotStorable},
    };
    for (const Case& c : cases) {
        wiz::BackupPage page;
        page.source = c.source;
        page.target = c.target;
        page.compress = true;
        page.withPassword = c.withPassword;
        page.password = c.password;
        page.confirm = c.confirm;
        EXPECT_EQ(wiz::CheckBackupPage(page, key, exists).message, c.message) << c.source << "/" << c.password;
    }
}

// The map's keys end in a backslash, and `list` returns nullopt for any folder it lacks. This
// tells the scan a folder cannot be read.
TEST(BackupScan, BreadthFirstRowsAndStop) {
    // root: A.TXT, b.txt, sub1\ (c.doc, deep\ (d.TXT)), sub2\, link\ (a folder link)
    std::map<std::string, std::vector<wiz::FolderEntry>> tree = {
        {"C:\\src\\",
         {{".", true}, {"..", true}, {"A.TXT"}, {"sub1", true}, {"b.txt"}, {"sub2", true}, {"link", true, true},
          {"noext"}}},
        {"C:\\src\\sub1\\", {{"c.doc"}, {"deep", true}}},
        {"C:\\src\\sub1\\deep\\", {{"d.TXT"}}},
        {"C:\\src\\sub2\\", {}},
    };
    const auto list = [&](const std::string& folder) -> std::optional<std::vector<wiz::FolderEntry>> {
        const auto found = tree.find(folder);
        if (found == tree.end()) return std::nullopt;
        return found->second;
    };
    // Folders come breadth-first as paths relative to the source, with "." and ".." skipped, so
    // "sub1\deep" follows the top-level folders. Types are extensions in first-seen order with
    // case kept, with no entry for a name without an extension and no repeat of ".TXT".
    const wiz::ScanResult all = wiz::ScanBackupSource("C:\\src", list, [] { return true; });
    EXPECT_EQ(all.folders, (std::vector<std::string>{"sub1", "sub2", "link", "sub1\\deep"}));
    EXPECT_EQ(all.types, (std::vector<std::string>{".TXT", ".txt", ".doc"}));
    EXPECT_FALSE(all.stopped);

    // The callback returns true, true and then false (budget 2, 1, 0), so the scan stops on its
    // third call and keeps what it gathered so far.
    int budget = 3;
    // This source has a trailing backslash while the one above does not; both must reach the same
    // "C:\src\" listing.
    const wiz::ScanResult stopped = wiz::ScanBackupSource("C:\\src\\", list, [&] { return --budget > 0; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.types, (std::vector<std::string>{".TXT", ".txt"}));  // three entries seen
    EXPECT_EQ(stopped.folders, (std::vector<std::string>{"sub1"}));

    // A source that cannot be listed, or an empty one, gives empty results rather than an error.
    EXPECT_TRUE(wiz::ScanBackupSource("C:\\missing", list, [] { return true; }).folders.empty());
    EXPECT_TRUE(wiz::ScanBackupSource("", list, [] { return true; }).types.empty());
}

// The "after" target list has three items for position 0 and two for position 1. Browse shows only
// for the pair (2, 0) among the pairs tried.
TEST(CleanerPage, TargetListsDatesAndBrowse) {
    EXPECT_EQ(wiz::AfterTargetItems(0).size(), 3u);
    EXPECT_EQ(wiz::AfterTargetItems(1), (std::vector<std::string>{"Specifed folder", "Temp folder"}));
    EXPECT_TRUE(wiz::AfterBrowseVisible(2, 0));
    EXPECT_FALSE(wiz::AfterBrowseVisible(2, 1));
    EXPECT_FALSE(wiz::AfterBrowseVisible(0, 0));
    // The text is month, day, year with two-digit day and month, and a year of 4 prints as 2004.
    EXPECT_EQ(wiz::CleanerDateText({7, 3, 2004}), "03.07.2004");
    EXPECT_EQ(wiz::CleanerDateText({7, 3, 4}), "03.07.2004");
    const auto date = wiz::ParseCleanerDate("12.31.1999");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->month, 12);
    EXPECT_EQ(date->day, 31);
    // An unpadded field and a month of 13 are both refused.
    EXPECT_FALSE(wiz::ParseCleanerDate("1.2.2000"));
    EXPECT_FALSE(wiz::ParseCleanerDate("13.01.2000"));
}

// A missing or nonexistent file is refused. A .bat file at priority 1 asks about the priority. An
// .EXE at the same priority finishes, and its upper-case extension still counts. A .txt at
// priority 2 finishes.
TEST(LoadAndOtherPages, NextChecks) {
    const auto exists = [](const std::string& path) { return path != "C:\\gone.exe"; };
    struct Case {
        std::string file;
        int priority;
        wiz::LoadCheck check;
    };
    const Case cases[] = {
        {"", 2, wiz::LoadCheck::Refuse},           {"C:\\gone.exe", 2, wiz::LoadCheck::Refuse},
        {"C:\\run.bat", 1, wiz::LoadCheck::AskPriority}, {"C:\\RUN.EXE", 1, wiz::LoadCheck::Finish},
        {"C:\\doc.txt", 2, wiz::LoadCheck::Finish},
    };
    for (const Case& c : cases) {
        wiz::LoadPage page;
        page.file = c.file;
        page.priority = c.priority;
        EXPECT_EQ(wiz::CheckLoadPage(page, exists), c.check) << c.file;
    }

    // Without `random` a picture file is required. With `random` a folder is required even when a
    // file is set.
    wiz::WallpaperPage wallpaper;
    EXPECT_EQ(wiz::CheckWallpaperPage(wallpaper).message, wiz::TextNoPicture);
    wallpaper.file = "a.jpg";
    EXPECT_TRUE(wiz::CheckWallpaperPage(wallpaper).ok());
    wallpaper.random = true;
    EXPECT_EQ(wiz::CheckWallpaperPage(wallpaper).message, wiz::TextNoPicture);
    wallpaper.folder = "C:\\pics";
    EXPECT_TRUE(wiz::CheckWallpaperPage(wallpaper).ok());

    // The find-process page needs a process name.
    wiz::FindProcessPage process;
    EXPECT_EQ(wiz::CheckFindProcessPage(process).message, wiz::TextAllocateProcess);
    process.processName = "notepad.exe";
    EXPECT_TRUE(wiz::CheckFindProcessPage(process).ok());
}

TEST(ProcessList, HidesSystemAndSuiteProgramsKeepsCaseAndDuplicates) {
    // The system32 path, "System" and the two suite programs are dropped. Each other entry is cut
    // to its file name with its case kept. "[System Process]", the duplicate Notepad and the .com
    // file all stay.
    const std::vector<std::string> paths = {"C:\\windows\\system32\\SVCHOST.EXE", "C:\\apps\\Notepad.exe",
                                            "C:\\suite\\QVAgent32.exe",           "C:\\suite\\pellucor.exe",
                                            "[System Process]",                   "C:\\apps\\Notepad.exe",
                                            "C:\\apps\\tool.com",                 "System"};
    EXPECT_EQ(wiz::FilterProcessList(paths),
              (std::vector<std::string>{"Notepad.exe", "[System Process]", "Notepad.exe", "tool.com"}));
    // IsExeName ignores letter case and accepts only ".exe".
    EXPECT_TRUE(wiz::IsExeName("A.EXE"));
    EXPECT_FALSE(wiz::IsExeName("a.com"));
}

TEST(DrivePicker, RowsAndPickedText) {
    // A floppy row ignores the label, reads "Floppy (A:)" and is unchecked.
    const wiz::DriveRow floppy = wiz::MakeDriveRow(wiz::DriveType::Floppy, 'A', "ignored");
    EXPECT_EQ(floppy.text, "Floppy (A:)");
    EXPECT_FALSE(floppy.checked);
    EXPECT_EQ(floppy.image, 1);
    // A fixed drive with an empty label keeps the leading space, and fixed rows start checked.
    const wiz::DriveRow fixed = wiz::MakeDriveRow(wiz::DriveType::Fixed, 'C', "");
    EXPECT_EQ(fixed.text, " (C:)");
    EXPECT_TRUE(fixed.checked);
    EXPECT_EQ(fixed.image, 2);
    const wiz::DriveRow cd = wiz::MakeDriveRow(wiz::DriveType::CdRom, 'E', "DISC");
    EXPECT_EQ(cd.text, "DISC (E:)");
    EXPECT_EQ(cd.image, 0);
    // A network drive with no label gets the word "Network".
    EXPECT_EQ(wiz::MakeDriveRow(wiz::DriveType::Network, 'N', "").text, "Network (N:)");
    wiz::DriveRow d = wiz::MakeDriveRow(wiz::DriveType::Fixed, 'D', "Data");
    // Only checked rows are joined, each as "X:\; ", so the floppy and CD rows are left out.
    EXPECT_EQ(wiz::DrivesText({floppy, fixed, cd, d}), "C:\\; D:\\; ");
}

// Every kind through its record and back; the bytes come from the records' own encoder.
TEST(KindPackets, EveryKindRoundTripsThroughTheTaskFile) {
    // One set of pages fills every kind, so each loop pass reads only its own kind's fields.
    wiz::KindPages pages;
    pages.message.lines = {"Hello", "", "world"};
    pages.message.recipients = {"bob", "carol"};
    pages.message.networkOnly = true;
    pages.backup.source = "C:\\src";
    pages.backup.target = "D:\\dst";
    pages.backup.compress = true;
    pages.backup.withPassword = true;
    pages.backup.password = pages.backup.confirm = "pw";
    pages.backup.compressMode = 1;
    pages.backupAdvanced.filterMode = 2;
    pages.backupAdvanced.folders = {"sub1", "sub2"};
    pages.backupAdvanced.foldersChecked = {true, false};
    pages.backupAdvanced.types = {".txt"};
    pages.backupAdvanced.typesChecked = {true};
    pages.backupAdvanced.ageValue = 3;  // "Not older than: 3 Hour(s) by Created", never shown
    pages.backupAdvanced.ageUnit = 1;
    pages.backupAdvanced.ageBy = 0;
    pages.cleaner.path = "C:\\; D:\\; ";
    pages.cleaner.masks = "*.TXT;*.doc";
    pages.cleaner.skipFolders = {"System32", "SendTo"};
    pages.cleaner.afterOn = true;
    pages.cleaner.afterAction = 2;
    pages.cleaner.afterTarget = 0;
    pages.cleaner.afterFolder = "E:\\moved";
    pages.cleaner.dateOn = true;
    pages.cleaner.dateTo = "03.07.2004";
    pages.switchOff = {2, true};
    pages.load.file = "C:\\run.exe";
    pages.load.autoCloseOn = true;
    pages.alarm.device = 0;
    pages.wallpaper.folder = "C:\\pics";
    pages.wallpaper.file = "a.jpg";
    pages.findProcess = {"notepad.exe", 2};

    // Kind 5 is absent because BuildKindPart builds nothing for it, as the last test shows.
    for (int wizardKind : {1, 2, 3, 4, 6, 7, 8, 9}) {
        SCOPED_TRACE(wizardKind);
        rec::TaskFile file;
        file.main.Kind = rec::KindFromWizardKind(wizardKind);
        // BuildKindPart also writes into the main packet it is given, as the alarm case below
        // shows.
        auto part = wiz::BuildKindPart(wizardKind, pages, "Task", file.main);
        ASSERT_TRUE(part);
        file.kind = part->packet;
        file.extra = part->extra;
        const auto bytes = rec::EncodeTaskFile(file);
        ASSERT_TRUE(bytes);
        const rec::TaskFileDecode decoded = rec::DecodeTaskFile(bytes->data(), bytes->size());
        ASSERT_TRUE(decoded.ok()) << rec::TaskFileFaultText(decoded.fault);
        // The stored backup age values differ from the page's values: 3, 1, 0 are stored as 3, 2,
        // 1.
        if (const auto* backup = std::get_if<rec::BackupTaskRecord>(&decoded.file.kind)) {
            EXPECT_EQ(backup->AgeValue, 3);
            EXPECT_EQ(backup->AgeUnit, 2);
            EXPECT_EQ(backup->AgeBy, 1);
        }
        // The decoded file is turned back into pages and rebuilt into a fresh main packet. The
        // second build therefore cannot alter `file.main`, and the re-encoded bytes must equal the
        // first encoding exactly.
        wiz::KindPages back;
        wiz::PagesFromKindPart(decoded.file, "Task", back);
        rec::TaskMainPacket main2;
        auto again = wiz::BuildKindPart(wizardKind, back, "Task", main2);
        ASSERT_TRUE(again);
        file.kind = again->packet;
        file.extra = again->extra;
        EXPECT_EQ(rec::EncodeTaskFile(file), bytes);
    }
}

// Default pages show each record's fixed fields and how they fill out.
TEST(KindPackets, FieldsOfTheRecords) {
    wiz::KindPages pages;
    rec::TaskMainPacket main;
    pages.message.lines = {"Hi"};
    auto message = wiz::BuildKindPart(1, pages, "T", main);
    ASSERT_TRUE(message);
    // With no recipients the first text is empty, and each message line is followed by CR.
    EXPECT_EQ(message->extra.first, "");
    EXPECT_EQ(message->extra.second, "Hi\r");

    auto backup = wiz::BuildKindPart(2, pages, "T", main);
    ASSERT_TRUE(backup);
    const auto& b = std::get<rec::BackupTaskRecord>(backup->packet);
    EXPECT_EQ(b.Overwrite, 1);
    EXPECT_EQ(b.Archiver, 0);
    EXPECT_EQ(b.CompressMode, 0);
    EXPECT_EQ(b.FilterMode, rec::BackupFilterAll);
    EXPECT_EQ(b.CloseWhenDone, 1);
    EXPECT_EQ(b.SizeValue, 0);

    // This build is not asserted; `std::get` would throw if it produced no packet.
    auto load = wiz::BuildKindPart(6, pages, "T", main);
    const auto& l = std::get<rec::LoadFileTaskRecord>(load->packet);
    EXPECT_EQ(l.Priority, 3);
    EXPECT_EQ(l.ShowMode, 1);
    EXPECT_EQ(l.AutoCloseMinutes, 0);

    // The alarm build with default pages fills both its own record and the main packet's time
    // fields.
    auto alarm = wiz::BuildKindPart(7, pages, "T", main);
    const auto& a = std::get<rec::AlarmTaskRecord>(alarm->packet);
    EXPECT_EQ(a.BeginHour, 11);
    EXPECT_EQ(a.EndMinute, 16);
    EXPECT_EQ(a.Device, 3);
    EXPECT_EQ(main.TimeHour, 11);
    EXPECT_EQ(main.TimeMinute, 15);
    EXPECT_EQ(main.EndMinute, 16);

    // The folder, with its trailing backslash, is joined to the file name in `File`, and `Folder`
    // is left empty.
    pages.wallpaper.folder = "C:\\pics\\";
    pages.wallpaper.file = "a.jpg";
    auto wallpaper = wiz::BuildKindPart(8, pages, "T", main);
    EXPECT_EQ(rec::FieldText(std::get<rec::WallpaperTaskRecord>(wallpaper->packet).File), "C:\\pics\\a.jpg");
    EXPECT_EQ(rec::FieldText(std::get<rec::WallpaperTaskRecord>(wallpaper->packet).Folder), "");

    auto switchOff = wiz::BuildKindPart(4, pages, "T", main);
    EXPECT_EQ(std::get<rec::SwitchOffTaskRecord>(switchOff->packet).Action, 1);

    // Masks are lower-cased, and the "; " separators become "|".
    pages.cleaner.masks = "*.TXT; *.Doc";
    auto cleaner = wiz::BuildKindPart(3, pages, "T", main);
    const auto& c = std::get<rec::CleanerTaskRecord>(cleaner->packet);
    EXPECT_EQ(rec::FieldText(c.FileMasks), "*.txt|*.doc");
    EXPECT_EQ(c.WorkMode, rec::CleanerModeClean);
    EXPECT_EQ(c.DateFilterOn, 0);  // the to-date is empty

    // Kind 5 builds nothing. A 300-character load file also fails, since it does not fit its
    // field.
    EXPECT_FALSE(wiz::BuildKindPart(5, pages, "T", main));
    pages.load.file = std::string(300, 'x');
    EXPECT_FALSE(wiz::BuildKindPart(6, pages, "T", main));
}

}  // namespace
