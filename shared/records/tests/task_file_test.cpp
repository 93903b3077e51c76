// Task files: one hand-built golden image per kind, written byte for byte by the writer
// and read back to the same fields; the reader's refusals; password scrambling.
#include "records/task_file.h"
#include "records/text_field.h"

#include "golden_bytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

namespace {

using golden::Image;
using rec::TaskFile;
using rec::TaskFileFault;

constexpr std::size_t K = 4792;  // kind packet offset in the file
// Golden and sample scramble their passwords with this same key, so both hold identical scrambled
// bytes.
const std::string kTaskName = "Nightly";

// Main packet fields shared by every fixture, put at their offsets.
Image GoldenMain(int32_t kind, std::size_t kindSize) {
    // GoldenMain zero-fills the main packet plus kindSize bytes of kind packet, then places
    // exactly the values SampleMain sets. Kind is at 16, the created date and time from 20, the
    // start and end dates from 36, WeekdayFlags from 72, MonthFlags from 79 and DayFlags from 91.
    Image m(K + kindSize);
    m.text(0, "Bellomiron").i32(12, 150010).i32(16, kind);
    m.i32(20, 12).i32(24, 11).i32(28, 19).u8(32, 19).u8(33, 5).u8(34, 7);
    m.i32(36, 1).i32(40, 2).i32(44, 2026).u8(48, 1).i32(52, 31).i32(56, 12).i32(60, 2027);
    // DateEveryMonth is stored as 3 at 64, with WeekOfMonth 5 at 65.
    m.u8(64, 3).u8(65, 5).u8(66, 0).i32(68, 0);
    m.u8(72, 1).u8(78, 1).u8(79, 1).u8(90, 1).u8(91, 1).u8(121, 1);
    // The repeat values 2, 30 and 4 are int32s from 124, and TimeInPeriod is stored as 3 at 136.
    m.u8(122, 1).u8(123, 1).i32(124, 2).i32(128, 30).i32(132, 4);
    m.u8(136, 3).u8(137, 8).u8(138, 15).u8(140, 17).u8(141, 45);
    // Owner starts at 149 and StartSound at 250, so Owner is 101 bytes wide. The 101-character
    // case in RefusesDamagedAndForeignFiles relies on this.
    m.text(149, "alice").text(250, "C:\\ding.wav").u8(507, 1);
    m.text(508, rec::ScramblePassword(kTaskName, "lock"));
    // AfterRunDisableTask is stored as the character '6' at 765 and ChainAlways as 3 at 766.
    // Chained tasks start at 767 and Comments at 2768.
    m.u8(765, '6').u8(766, 3).text(767, "Backup\rClean\r").text(2768, "line one\r");
    // The hot-key modifiers Ctrl | Shift give 6 at 4769 and the key is at 4770. ScreensaverMinutes
    // is at 4772, and the two power flags are at 4788 and 4789.
    m.u8(4769, 6).u8(4770, 'K').i32(4772, 10).u8(4788, 1).u8(4789, 1);
    return m;
}

// SampleMain sets, by field name, the same values GoldenMain places by offset. Everything else
// stays at the packet's defaults.
rec::TaskMainPacket SampleMain(int32_t kind) {
    rec::TaskMainPacket m;
    m.Kind = kind;
    m.CreatedDay = 12;
    m.CreatedMonth = 11;
    m.CreatedHour = 19;
    m.CreatedTime[0] = 19;
    m.CreatedTime[1] = 5;
    m.CreatedTime[2] = 7;
    m.StartDay = 1;
    m.StartMonth = 2;
    m.StartYear = 2026;
    m.EndDateOn = 1;
    m.EndDay = 31;
    m.EndMonth = 12;
    m.EndYear = 2027;
    m.DateMode = rec::DateEveryMonth;
    m.WeekOfMonth = 5;
    m.WeekdayFlags[0] = m.WeekdayFlags[6] = 1;
    m.MonthFlags[0] = m.MonthFlags[11] = 1;
    m.DayFlags[0] = m.DayFlags[30] = 1;
    m.TimeOn = 1;
    m.RepeatOn = 1;
    m.RepeatHours = 2;
    m.RepeatMinutes = 30;
    m.RepeatTimes = 4;
    m.TimeMode = rec::TimeInPeriod;
    m.TimeHour = 8;
    m.TimeMinute = 15;
    m.EndHour = 17;
    m.EndMinute = 45;
    EXPECT_TRUE(rec::SetFieldText(m.Owner, "alice"));
    EXPECT_TRUE(rec::SetFieldText(m.StartSound, "C:\\ding.wav"));
    m.AskBeforeRun = 1;
    EXPECT_TRUE(rec::SetFieldText(m.LockPassword, rec::ScramblePassword(kTaskName, "lock")));
    m.AfterRunAction = rec::AfterRunDisableTask;
    m.ChainCondition = rec::ChainAlways;
    EXPECT_TRUE(rec::SetFieldText(m.ChainedTasks, "Backup\rClean\r"));
    // Comments go through the cutting setter, while the other texts are checked to fit whole.
    rec::SetFieldTextCut(m.Comments, "line one\r");
    m.HotKeyModifiers = rec::kHotKeyCtrl | rec::kHotKeyShift;
    m.HotKeyKey = 'K';
    m.ScreensaverMinutes = 10;
    m.PowerFlags[0] = m.PowerFlags[1] = 1;
    return m;
}

// Each fixture pairs a hand-built image with the TaskFile that should encode to it. The lambdas
// build fresh copies on each call.
struct Fixture {
    const char* name;
    std::function<Image()> golden;
    std::function<TaskFile()> file;
};

std::vector<Fixture> Fixtures() {
    std::vector<Fixture> all;
    all.push_back({"message",
                   [] {
                       // The message packet is 12 bytes: MessageLength 12 at K, RecipientsLength 9
                       // at K + 4 and NetworkOnly at K + 8. The recipients text ("Anna\rBob\r", 9
                       // bytes) comes before the message text (12 bytes).
                       Image g = GoldenMain(1, 12);
                       g.i32(K + 0, 12).i32(K + 4, 9).u8(K + 8, 1);
                       return g.append("Anna\rBob\r").append("Hello\rWorld\r");
                   },
                   [] {
                       rec::MessageTaskRecord r;
                       r.NetworkOnly = 1;
                       return TaskFile{SampleMain(1), r, {"Anna\rBob\r", "Hello\rWorld\r"}};
                   }});
    all.push_back({"backup",
                   [] {
                       Image g = GoldenMain(2, 808);
                       g.text(K + 0, "C:\\Data\\").text(K + 257, "D:\\Backup\\").u8(K + 514, 1).u8(K + 516, 1);
                       g.u8(K + 517, 1).text(K + 519, rec::ScramblePassword(kTaskName, "pw"));
                       // CompressMode 2 is at K + 776 and FilterMode (BackupFilterOnly) 2 at K +
                       // 777. AgeValue, AgeUnit and AgeBy follow from K + 780.
                       g.u8(K + 776, 2).u8(K + 777, 2).i32(K + 780, 7).u8(K + 784, 3).u8(K + 785, 2);
                       // ExtensionsLength is at K + 796 (4 for "txt\r") and FoldersLength at K +
                       // 800 (10 for "docs\rmail\r"). The folders text is appended before the
                       // extensions.
                       g.u8(K + 786, 2).i32(K + 788, 10).u8(K + 792, 2).i32(K + 796, 4).i32(K + 800, 10);
                       g.u8(K + 805, 1).u8(K + 806, 1);
                       return g.append("docs\rmail\r").append("txt\r");
                   },
                   [] {
                       rec::BackupTaskRecord r;
                       rec::SetFieldText(r.SourceFolder, "C:\\Data\\");
                       rec::SetFieldText(r.TargetFolder, "D:\\Backup\\");
                       r.Overwrite = 1;
                       r.CopyPermissions = 1;
                       r.Archiver = 1;
                       rec::SetFieldText(r.ArchivePassword, rec::ScramblePassword(kTaskName, "pw"));
                       r.CompressMode = 2;
                       r.FilterMode = rec::BackupFilterOnly;
                       r.AgeValue = 7;
                       r.AgeUnit = 3;
                       r.AgeBy = 2;
                       r.SizeCompare = 2;
                       r.SizeValue = 10;
                       r.SizeUnit = 2;
                       r.CloseWhenDone = 1;
                       r.RunMinimized = 1;
                       return TaskFile{SampleMain(2), r, {"docs\rmail\r", "txt\r"}};
                   }});
    all.push_back({"cleaner",
                   [] {
                       Image g = GoldenMain(3, 2548);
                       // WorkMode 3 at K + 552 is CleanerModeSearch, and SearchRoots is at K +
                       // 556. The clean flags and the texts at K + 864 and K + 1864 follow.
                       g.i32(K + 552, 3).text(K + 556, "C:\\;D:\\").u8(K + 818, 1).u8(K + 821, 1).u8(K + 823, 1);
                       g.text(K + 864, "*.tmp|*.bak").text(K + 1864, "secret").u8(K + 2125, 1).u8(K + 2126, 1);
                       g.i32(K + 2128, 1).i32(K + 2132, 15).i32(K + 2136, 2020);
                       g.i32(K + 2140, 12).i32(K + 2144, 31).i32(K + 2148, 2025);
                       g.i32(K + 2176, 2).u8(K + 2180, 1).i32(K + 2184, 1).i32(K + 2188, 5).i32(K + 2192, 1);
                       // AfterAction 201 at K + 2224 is AfterCopyToFolder, the code that
                       // CleanerAfterAction maps to action 1, target 0.
                       g.u8(K + 2196, 1).u8(K + 2198, 1).u8(K + 2201, 1).u8(K + 2221, 1).i32(K + 2224, 201);
                       g.text(K + 2228, "E:\\Found\\").u8(K + 2546, 1).u8(K + 2547, 1);
                       // The skip tail goes after the 2548-byte packet. The second extra text is
                       // unused for this kind and stays empty.
                       return g.append("C:\\Windows\\\rSendTo\r");
                   },
                   [] {
                       rec::CleanerTaskRecord r;
                       r.WorkMode = rec::CleanerModeSearch;
                       rec::SetFieldText(r.SearchRoots, "C:\\;D:\\");
                       r.CleanTemp = 1;
                       r.CleanChkdsk = 1;
                       r.CleanLog = 1;
                       rec::SetFieldText(r.FileMasks, "*.tmp|*.bak");
                       rec::SetFieldText(r.SearchText, "secret");
                       r.WholeWords = 1;
                       r.FindText = 1;
                       r.DateFromMonth = 1;
                       r.DateFromDay = 15;
                       r.DateFromYear = 2020;
                       r.DateToMonth = 12;
                       r.DateToDay = 31;
                       r.DateToYear = 2025;
                       r.DateKind = 2;
                       r.DateFilterOn = 1;
                       r.SizeCompare = 1;
                       r.SizeValue = 5;
                       r.SizeUnit = 1;
                       r.AttrFilterOn = 1;
                       r.AttrHidden = 1;
                       r.AttrSystem = 1;
                       r.AfterActionOn = 1;
                       r.AfterAction = rec::AfterCopyToFolder;
                       rec::SetFieldText(r.AfterFolder, "E:\\Found\\");
                       r.StartHidden = 1;
                       r.CloseWhenDone = 1;
                       return TaskFile{SampleMain(3), r, {rec::BuildSkipTail({"C:\\Windows\\", "SendTo"}), ""}};
                   }});
    // The switch-off packet is two bytes: Force, then Action.
    all.push_back({"switch off", [] { return GoldenMain(4, 2).u8(K + 0, 1).u8(K + 1, 2); },
                   [] {
                       rec::SwitchOffTaskRecord r;
                       r.Force = 1;
                       r.Action = 2;
                       return TaskFile{SampleMain(4), r, {}};
                   }});
    all.push_back({"load file",
                   [] {
                       Image g = GoldenMain(5, 524);
                       // Path is at 0 and Parameters at 257, each 257 bytes. AutoCloseMinutes is
                       // at 516, then ShowMode, Priority and OnlyIfNotRunning at 520 to 522.
                       g.text(K + 0, "C:\\Tools\\sync.exe").text(K + 257, "/quiet /all").i32(K + 516, 15);
                       return g.u8(K + 520, 2).u8(K + 521, 3).u8(K + 522, 1);
                   },
                   [] {
                       rec::LoadFileTaskRecord r;
                       rec::SetFieldText(r.FilePath, "C:\\Tools\\sync.exe");
                       rec::SetFieldText(r.Parameters, "/quiet /all");
                       r.AutoCloseMinutes = 15;
                       r.ShowMode = 2;
                       r.Priority = 3;
                       r.OnlyIfNotRunning = 1;
                       return TaskFile{SampleMain(5), r, {}};
                   }});
    all.push_back({"alarm",
                   [] {
                       Image g = GoldenMain(6, 7);
                       // The alarm writes its times both into the main packet (137 to 142, now
                       // 7:30:00 and 7:45:10) and into its own 7-byte packet. That packet follows
                       // the order of the AlarmTaskRecord initializer below.
                       g.u8(137, 7).u8(138, 30).u8(139, 0).u8(140, 7).u8(141, 45).u8(142, 10);
                       return g.u8(K + 0, 7).u8(K + 1, 30).u8(K + 3, 7).u8(K + 4, 45).u8(K + 5, 10).u8(K + 6, 3);
                   },
                   [] {
                       rec::TaskMainPacket m = SampleMain(6);
                       m.TimeHour = 7;
                       m.TimeMinute = 30;
                       m.EndHour = 7;
                       m.EndMinute = 45;
                       m.EndSecond = 10;
                       rec::AlarmTaskRecord r{7, 30, 0, 7, 45, 10, 3};
                       return TaskFile{m, r, {}};
                   }});
    all.push_back({"wallpaper",
                   [] { return GoldenMain(7, 516).text(K + 0, "C:\\Pics\\").u8(K + 514, 1).u8(K + 515, 1); },
                   [] {
                       rec::WallpaperTaskRecord r;
                       rec::SetFieldText(r.Folder, "C:\\Pics\\");
                       r.Random = 1;
                       r.ProportionalOnly = 1;
                       return TaskFile{SampleMain(7), r, {}};
                   }});
    // The process name fills K to K + 256, and Action is at K + 257.
    all.push_back({"find process", [] { return GoldenMain(8, 258).text(K + 0, "notepad.exe").u8(K + 257, 3); },
                   [] {
                       rec::FindProcessTaskRecord r;
                       rec::SetFieldText(r.ProcessName, "notepad.exe");
                       r.Action = 3;
                       return TaskFile{SampleMain(8), r, {}};
                   }});
    return all;
}

// A heap copy of exactly `bytes`, so AddressSanitizer sees any read past the end.
rec::TaskFileDecode Decode(const std::vector<unsigned char>& bytes) {
    // An empty input still gets a one-byte allocation, but the decoder is told size 0.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size() + (bytes.empty() ? 1 : 0)]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    return rec::DecodeTaskFile(copy.get(), bytes.size());
}

TEST(TaskFileGolden, WriterProducesTheHandBuiltBytesOfEveryKind) {
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        const auto written = rec::EncodeTaskFile(f.file());
        ASSERT_TRUE(written.has_value());
        // The whole encoded file, signature included, must match the hand-built image byte for
        // byte.
        EXPECT_EQ(*written, f.golden().bytes);
    }
}

TEST(TaskFileGolden, ReadingAndWritingAgainGivesTheSameBytesAndFields) {
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        const std::vector<unsigned char> bytes = f.golden().bytes;
        const rec::TaskFileDecode read = Decode(bytes);
        ASSERT_TRUE(read.ok()) << rec::TaskFileFaultText(read.fault);
        const TaskFile expected = f.file();
        // The main packet is compared with memcmp, padding included. The kind is compared only by
        // variant index, and re-encoding the decoded file must give the golden bytes back.
        EXPECT_EQ(std::memcmp(&read.file.main, &expected.main, sizeof expected.main), 0);
        EXPECT_EQ(read.file.kind.index(), expected.kind.index());
        EXPECT_EQ(read.file.extra.first, expected.extra.first);
        EXPECT_EQ(read.file.extra.second, expected.extra.second);
        const auto again = rec::EncodeTaskFile(read.file);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, bytes);
    }
}

TEST(TaskFileGolden, FieldsReadBackByName) {
    const rec::TaskFileDecode read = Decode(Fixtures()[0].golden().bytes);
    ASSERT_TRUE(read.ok());
    const rec::TaskMainPacket& m = read.file.main;
    EXPECT_EQ(m.Kind, rec::KindMessage);
    EXPECT_EQ(m.DateMode, rec::DateEveryMonth);
    EXPECT_EQ(m.WeekOfMonth, 5);
    EXPECT_EQ(m.RepeatMinutes, 30);
    // AfterRunAction holds the character '6', not the number 6.
    EXPECT_EQ(m.AfterRunAction, '6');
    EXPECT_EQ(rec::FieldText(m.Owner), "alice");
    // Scrambling the stored text again with the same key gives the password back.
    EXPECT_EQ(rec::ScramblePassword(kTaskName, rec::FieldText(m.LockPassword)), "lock");
    const auto& message = std::get<rec::MessageTaskRecord>(read.file.kind);
    EXPECT_EQ(message.RecipientsLength, 9);
    EXPECT_EQ(message.MessageLength, 12);
    EXPECT_EQ(read.file.extra.first, "Anna\rBob\r");
    EXPECT_EQ(read.file.extra.second, "Hello\rWorld\r");
}

TEST(TaskFileWriter, EmptyMessageTaskIsExactly4804Bytes) {
    const auto bytes = rec::EncodeTaskFile(TaskFile{SampleMain(1), rec::MessageTaskRecord{}, {}});
    ASSERT_TRUE(bytes.has_value());
    // 4804 bytes is the 4792-byte main packet plus the 12-byte message packet, with no texts after
    // it.
    EXPECT_EQ(bytes->size(), 4804u);
}

TEST(TaskFileWriter, BackupListsFollowTheFilterModeAndTheShortListRule) {
    struct Case {
        const char* name;
        uint8_t filterMode;
        std::string folders, extensions;
        int32_t foldersLength, extensionsLength;
        std::string extra;
    };
    // FilterAll writes no lists. The two-character lists "X\r" and "c\r" are left out with length
    // 0, while the three-character "abc" is kept without a closing CR. The bytes after the packet
    // are the kept lists joined in order, folders first.
    const Case cases[] = {
        {"filter mode 1 writes no lists", rec::BackupFilterAll, "docs\r", "txt\r", 0, 0, ""},
        {"short folder list is left out", rec::BackupFilterOnly, "X\r", "doc\rtxt\r", 0, 8, "doc\rtxt\r"},
        {"short extension list is left out", rec::BackupFilterExcept, "docs\r", "c\r", 5, 0, "docs\r"},
        {"both lists", rec::BackupFilterExcept, "abc", "def\r", 3, 4, "abcdef\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec::BackupTaskRecord r;
        r.FilterMode = c.filterMode;
        r.FoldersLength = 99;  // the writer sets the lengths itself
        const auto bytes = rec::EncodeTaskFile(TaskFile{SampleMain(2), r, {c.folders, c.extensions}});
        ASSERT_TRUE(bytes.has_value());
        ASSERT_EQ(bytes->size(), K + 808 + c.extra.size());
        EXPECT_EQ(std::string(bytes->begin() + K + 808, bytes->end()), c.extra);
        const rec::TaskFileDecode read = Decode(*bytes);
        ASSERT_TRUE(read.ok());
        const auto& back = std::get<rec::BackupTaskRecord>(read.file.kind);
        EXPECT_EQ(back.FoldersLength, c.foldersLength);
        EXPECT_EQ(back.ExtensionsLength, c.extensionsLength);
    }
}

TEST(TaskFileReader, EarlierShortBackupListIsNotTakenForTheOtherList) {
    // An earlier writer stored a 2-character folder list with length 0 before the extensions.
    Image g = GoldenMain(2, 808);
    // FoldersLength is 0 and ExtensionsLength 8, with 10 bytes after the packet. The extensions
    // come back as the last 8 bytes, not as the first 8 ("X\rdoc\rtx").
    g.u8(K + 777, 2).i32(K + 796, 8).i32(K + 800, 0);
    g.append("X\r").append("doc\rtxt\r");
    const rec::TaskFileDecode read = Decode(g.bytes);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.file.extra.first, "");
    EXPECT_EQ(read.file.extra.second, "doc\rtxt\r");
}

TEST(TaskFileWriter, CleanerTailUnderTwoCharactersIsEmpty) {
    // "\r" builds a tail of one character, so nothing is appended and the file is K + 2548 bytes.
    const auto bytes = rec::EncodeTaskFile(TaskFile{SampleMain(3), rec::CleanerTaskRecord{}, {"\r", ""}});
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), K + 2548);
}

TEST(TaskFileWriter, RefusesWhatNoReaderCouldTake) {
    // Kind 2 in the main packet does not match a message record, so nothing is written.
    TaskFile wrongKind{SampleMain(2), rec::MessageTaskRecord{}, {}};
    EXPECT_FALSE(rec::EncodeTaskFile(wrongKind).has_value());

    TaskFile unterminated{SampleMain(8), rec::FindProcessTaskRecord{}, {}};
    // 257 'a's fill ProcessName with no NUL, so no reader could take it.
    std::memset(std::get<rec::FindProcessTaskRecord>(unterminated.kind).ProcessName, 'a', 257);
    EXPECT_FALSE(rec::EncodeTaskFile(unterminated).has_value());

    // The message text alone is kMaxTaskFileSize bytes, so the whole file would exceed the
    // maximum.
    TaskFile huge{SampleMain(1), rec::MessageTaskRecord{}, {"", std::string(rec::kMaxTaskFileSize, 'm')}};
    EXPECT_FALSE(rec::EncodeTaskFile(huge).has_value());
}

TEST(TaskFileWriter, SignatureIsAlwaysWritten) {
    TaskFile file{SampleMain(4), rec::SwitchOffTaskRecord{}, {}};
    // Whatever is in the signature field, the writer puts the real signature in its place.
    std::memset(file.main.TaskFileSignature, 'x', sizeof file.main.TaskFileSignature);
    const auto bytes = rec::EncodeTaskFile(file);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(rec::HasTaskFileSignature(bytes->data(), bytes->size()));
}

TEST(TaskFileReader, RefusesDamagedAndForeignFiles) {
    // good is 4792 + 12 + 21 = 4825 bytes.
    const std::vector<unsigned char> good = Fixtures()[0].golden().bytes;  // kind 1, 21 bytes of texts
    auto with = [](std::vector<unsigned char> b, std::function<void(Image&)> change) {
        Image image(0);
        image.bytes = std::move(b);
        change(image);
        return image.bytes;
    };
    auto cut = [](std::vector<unsigned char> b, std::size_t size) {
        b.resize(size);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        TaskFileFault fault;
    };
    // The signature is 11 bytes, the word plus its NUL: 10 bytes or a letter in place of the NUL
    // fail. A file cut right after a sound signature counts as Truncated, not as foreign. Kinds
    // outside 1 to 8 are UnknownKind. Cuts at K + 11 and K + 2547 leave the kind packet one byte
    // short. Owner and Comments filled to their full widths with no NUL are UnterminatedText. A
    // recipients length of 22 against 21 bytes of texts, a negative length, or two INT_MAX lengths
    // whose sum would overflow are all ExtraBeyondEnd.
    const Case cases[] = {
        {"empty file", {}, TaskFileFault::BadSignature},
        {"ten bytes of the signature", cut(good, 10), TaskFileFault::BadSignature},
        {"eleven letters, no NUL", with(good, [](Image& i) { i.u8(10, 's'); }), TaskFileFault::BadSignature},
        {"another word", with(good, [](Image& i) { i.text(0, "Bellomirun"); }), TaskFileFault::BadSignature},
        {"signature only", cut(good, 11), TaskFileFault::Truncated},
        {"main packet cut", cut(good, K - 1), TaskFileFault::Truncated},
        {"kind 0", with(good, [](Image& i) { i.i32(16, 0); }), TaskFileFault::UnknownKind},
        {"kind 9", with(good, [](Image& i) { i.i32(16, 9); }), TaskFileFault::UnknownKind},
        {"kind -1", with(good, [](Image& i) { i.i32(16, -1); }), TaskFileFault::UnknownKind},
        {"kind packet cut", cut(good, K + 11), TaskFileFault::Truncated},
        {"cleaner packet cut", cut(with(good, [](Image& i) { i.i32(16, 3); }), K + 2547), TaskFileFault::Truncated},
        {"owner without NUL", with(good, [](Image& i) { i.text(149, std::string(101, 'o')); }),
         TaskFileFault::UnterminatedText},
        {"comments without NUL", with(good, [](Image& i) { i.text(2768, std::string(2001, 'c')); }),
         TaskFileFault::UnterminatedText},
        {"recipients past the end", with(good, [](Image& i) { i.i32(K + 4, 22); }), TaskFileFault::ExtraBeyondEnd},
        {"negative length", with(good, [](Image& i) { i.i32(K + 4, -1); }), TaskFileFault::ExtraBeyondEnd},
        {"lengths that overflow when added",
         with(good, [](Image& i) { i.i32(K + 0, INT_MAX).i32(K + 4, INT_MAX); }), TaskFileFault::ExtraBeyondEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rec::TaskFileDecode read = Decode(c.bytes);
        EXPECT_EQ(read.fault, c.fault) << rec::TaskFileFaultText(read.fault);
    }
    // Only a bad signature or an unknown kind mark a file as foreign. A truncated task file is not
    // foreign.
    EXPECT_TRUE(rec::IsForeignFile(TaskFileFault::BadSignature));
    EXPECT_TRUE(rec::IsForeignFile(TaskFileFault::UnknownKind));
    EXPECT_FALSE(rec::IsForeignFile(TaskFileFault::Truncated));
}

// The message of a kind-1 task is everything after the recipients; its length field
// is written but never trusted.
TEST(TaskFileReader, MessageIsTheRestOfTheFileWhateverItsLengthSays) {
    const std::vector<unsigned char> good = Fixtures()[0].golden().bytes;  // "Anna\rBob\r" + "Hello\rWorld\r"
    // Whatever MessageLength says, even INT_MAX or -1, the recipients are read by their own length
    // (9) and the message is the remaining 12 bytes. Re-encoding writes 12 back, so the bytes
    // equal good.
    for (const int32_t length : {0, 5, 11, 13, 400, INT_MAX, -1}) {
        SCOPED_TRACE(length);
        Image image(0);
        image.bytes = good;
        image.i32(K + 0, length);
        const rec::TaskFileDecode read = Decode(image.bytes);
        ASSERT_TRUE(read.ok()) << rec::TaskFileFaultText(read.fault);
        EXPECT_EQ(read.file.extra.first, "Anna\rBob\r");
        EXPECT_EQ(read.file.extra.second, "Hello\rWorld\r");
        // Written again, the file says what it holds.
        const auto again = rec::EncodeTaskFile(read.file);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, good);
    }
}

// A file whose main packet was read whole keeps it when the rest is damaged, so the task
// can still be listed: a sound one as it is, one of an unknown kind or with a text that
// runs on with its texts cut at their fields' ends. A cut or foreign main packet gives
// nothing.
TEST(TaskFileReader, MainPacketReadWholeIsKeptWhenTheRestIsDamaged) {
    const std::vector<unsigned char> good = Fixtures()[0].golden().bytes;
    // with resizes only when size is nonzero, so 0 means keep good's full length.
    auto with = [&good](std::function<void(Image&)> change, std::size_t size = 0) {
        Image image(0);
        image.bytes = good;
        if (size != 0) image.bytes.resize(size);
        change(image);
        return image.bytes;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool mainRead;
        bool mainLoaded;
    };
    // The load-file case sets kind 5, fills the path with 257 'p's and resizes to K + 524. The
    // owner case cuts at K + 11 as well, so two faults meet there, and the main packet is read but
    // not loaded.
    const Case cases[] = {
        {"kind packet cut", with([](Image&) {}, K + 11), true, true},
        {"recipients past the end", with([](Image& i) { i.i32(K + 4, 22); }), true, true},
        {"load-file path without NUL", with([](Image& i) { i.i32(16, 5).text(K, std::string(257, 'p')); }, K + 524),
         true, true},
        {"main packet cut", with([](Image&) {}, K - 1), false, false},
        {"owner without NUL", with([](Image& i) { i.text(149, std::string(101, 'o')); }, K + 11), true, false},
        {"unknown kind", with([](Image& i) { i.i32(16, 9); }), true, false},
        {"foreign signature", with([](Image& i) { i.text(0, "Bellomirun"); }), false, false},
    };
    // expected is the sound main packet. The Kind byte is taken from each read because some cases
    // change it.
    const rec::TaskMainPacket expected = Decode(good).file.main;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rec::TaskFileDecode read = Decode(c.bytes);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.mainRead, c.mainRead);
        EXPECT_EQ(read.mainLoaded, c.mainLoaded);
        if (c.mainRead) {
            rec::TaskMainPacket main = expected;
            main.Kind = read.file.main.Kind;
            // When the owner had no NUL, the read keeps it cut to 100 characters. That cut owner
            // is copied over, so the rest of the packet must still match byte for byte.
            if (!c.mainLoaded && read.file.main.Kind == 1) {
                EXPECT_EQ(rec::FieldText(read.file.main.Owner), std::string(100, 'o'));
                std::memcpy(main.Owner, read.file.main.Owner, sizeof main.Owner);
            }
            EXPECT_EQ(std::memcmp(&read.file.main, &main, sizeof main), 0);
            // When the decode fails, the extra texts are always empty, even if the main packet was
            // read.
            EXPECT_TRUE(read.file.extra.first.empty() && read.file.extra.second.empty());
        }
    }
    EXPECT_TRUE(Decode(good).mainLoaded);
}

TEST(TaskFileReader, KindTextFieldsWithoutNulAreRefused) {
    struct Case {
        int32_t kind;
        std::size_t size, offset, width;
    };
    const Case cases[] = {
        {2, 808, 519, 257},   // archive password
        {3, 2548, 2228, 316}, // after folder up to the flags
        {3, 2548, 864, 1000}, // masks
        {5, 524, 257, 257},   // parameters
        {7, 516, 257, 257},   // picture
        {8, 258, 0, 257},     // process name
    };
    for (const Case& c : cases) {
        // The trace value combines kind and offset, so each case is named by one number.
        SCOPED_TRACE(c.kind * 10000 + c.offset);
        Image g = GoldenMain(c.kind, c.size);
        // Each text is filled across its whole width with 'z', leaving no NUL inside the field.
        g.text(K + c.offset, std::string(c.width, 'z'));
        EXPECT_EQ(Decode(g.bytes).fault, TaskFileFault::UnterminatedText);
    }
}

TEST(TaskFileReader, SurplusBytesAfterTheTextsAreIgnoredAndLargeFilesRefused) {
    Image g = GoldenMain(4, 2);
    // Four bytes after a complete switch-off packet, which has no texts, are accepted.
    g.append("junk");
    EXPECT_TRUE(Decode(g.bytes).ok());

    std::vector<unsigned char> large = GoldenMain(3, 2548).bytes;
    // One byte above kMaxTaskFileSize is refused as TooLarge.
    large.resize(rec::kMaxTaskFileSize + 1, 'x');
    EXPECT_EQ(Decode(large).fault, TaskFileFault::TooLarge);
}

TEST(TaskFileSignature, OnlyTheExactWordWithItsNulMatches) {
    // The array holds the 10 letters and the terminating NUL, 11 bytes. With size 10 the NUL is
    // outside the range, so the check fails.
    const unsigned char exact[] = "Bellomiron";
    EXPECT_TRUE(rec::HasTaskFileSignature(exact, 11));
    EXPECT_FALSE(rec::HasTaskFileSignature(exact, 10));
    EXPECT_FALSE(rec::HasTaskFileSignature(nullptr, 11));
    const unsigned char lower[] = "bellomiron";
    EXPECT_FALSE(rec::HasTaskFileSignature(lower, 11));
}

TEST(PasswordScrambling, Table) {
    struct Case {
        std::string key, plain, scrambled;
    };
    const Case cases[] = {
        {"Task", "", ""},
        {"A", "A", "\x81"},
        {"Task", "ab", "\xB4\x82"},           // 'a'^'T'^0x81, 'b'^'a'^0x81
        {"k", "kkk", "\x81\x81\x81"},         // the key wraps round
        {"ab", "abab", "\x81\x81\x81\x81"},
        {"\xE9t\xE9", "\xC0", "\xA8"},        // 8-bit characters work as bytes
        {"Task", "\xD5", std::string(1, '\0')},  // 'T'^0x81: scrambles to NUL
    };
    // Each case is checked both ways: scrambling twice with the same key gives the plain text
    // back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(rec::ScramblePassword(c.key, c.plain), c.scrambled);
        EXPECT_EQ(rec::ScramblePassword(c.key, c.scrambled), c.plain);
    }
    // With an empty key only the 0x81 part is left, so 0x81 becomes NUL.
    EXPECT_EQ(rec::ScramblePassword("", "\x81"), std::string(1, '\0'));
}

TEST(PasswordScrambling, StorableOnlyWithoutNulAndWithinTheField) {
    // A password is storable only if its scrambled form has no NUL and fits the field with room
    // for a terminator. 256 characters fit a 257-byte field, 257 do not.
    EXPECT_TRUE(rec::PasswordStorable("Task", "secret", 257));
    EXPECT_FALSE(rec::PasswordStorable("Task", "\xD5", 257));
    EXPECT_FALSE(rec::PasswordStorable("Task", "x\xE0", 257));  // 'a'^0x81 = 0xE0 at key position 2
    EXPECT_TRUE(rec::PasswordStorable("Task", std::string(256, 'q'), 257));
    EXPECT_FALSE(rec::PasswordStorable("Task", std::string(257, 'q'), 257));
}

TEST(TaskMainPacketHelpers, YearHotKeyAndWizardNumbering) {
    // One- and two-digit years gain 2000 (5 to 2005, 99 to 2099), while a four-digit year stays as
    // it is.
    EXPECT_EQ(rec::StoredYear(5), 2005);
    EXPECT_EQ(rec::StoredYear(99), 2099);
    EXPECT_EQ(rec::StoredYear(1999), 1999);

    const std::pair<int, uint8_t> keys[] = {{0, 48},  {9, 57},  {10, 65}, {35, 90}, {36, 32},  {37, 13},
                                            {38, 27}, {39, 46}, {40, 45}, {41, 36}, {42, 35},  {43, 33},
                                            {44, 34}, {45, 112}, {56, 123}};
    for (const auto& [position, code] : keys) {
        EXPECT_EQ(rec::HotKeyCodeForChoice(position), code) << position;
        EXPECT_EQ(rec::HotKeyChoiceForCode(code), position) << position;
    }
    // Positions outside the list fall back to position 0's code. A code with no position gives -1.
    EXPECT_EQ(rec::HotKeyCodeForChoice(-1), 48);
    EXPECT_EQ(rec::HotKeyCodeForChoice(57), 48);
    EXPECT_EQ(rec::HotKeyChoiceForCode(0), -1);

    // Wizard numbers skip 5: wizards 1 to 4 match kinds 1 to 4, and wizards 6 to 9 match kinds 5
    // to 8. Each letter follows the wizard number, A for 1 and F for 6.
    const std::tuple<int, int32_t, char> kinds[] = {{1, 1, 'A'}, {2, 2, 'B'}, {3, 3, 'C'}, {4, 4, 'D'},
                                                    {6, 5, 'F'}, {7, 6, 'G'}, {8, 7, 'H'}, {9, 8, 'I'}};
    for (const auto& [wizard, kind, letter] : kinds) {
        EXPECT_EQ(rec::KindFromWizardKind(wizard), kind);
        EXPECT_EQ(rec::WizardKindFromKind(kind), wizard);
        EXPECT_EQ(rec::WizardLetterForKind(kind), letter);
    }
    // Wizard 5 has no kind and gives 0, and kind 9 has no letter.
    EXPECT_EQ(rec::KindFromWizardKind(5), 0);
    EXPECT_EQ(rec::WizardLetterForKind(9), '\0');
}

TEST(TextFields, BoundedReadAndWholeOrCutWrite) {
    char field[5];
    std::memset(field, 'x', sizeof field);
    // A five-byte field holds at most four characters plus its NUL.
    EXPECT_EQ(rec::FieldText(field), "xxxxx");  // no NUL: stops at the field's end
    // A text that does not fit whole, or that holds a NUL, is refused and the field is left
    // unchanged.
    EXPECT_FALSE(rec::SetFieldText(field, "abcde"));
    EXPECT_EQ(rec::FieldText(field), "xxxxx");
    EXPECT_TRUE(rec::SetFieldText(field, "abcd"));
    EXPECT_EQ(rec::FieldText(field), "abcd");
    EXPECT_FALSE(rec::SetFieldText(field, std::string("a\0b", 3)));
    // The cutting setter keeps the first four characters and always ends the field with a NUL.
    rec::SetFieldTextCut(field, "abcdefgh");
    EXPECT_EQ(rec::FieldText(field), "abcd");
    EXPECT_TRUE(rec::FieldTerminated(field));

    // Splitting accepts a last entry without its CR and stops at the first NUL. Joining ends every
    // entry with a CR.
    EXPECT_EQ(rec::SplitCrList("a\rb\r"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rec::SplitCrList("a\rb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rec::SplitCrList(std::string("a\r\0b\r", 5)), (std::vector<std::string>{"a"}));
    EXPECT_EQ(rec::JoinCrList({"a", "b"}), "a\rb\r");
}

}  // namespace
