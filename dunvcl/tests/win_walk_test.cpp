// The search on a real folder tree under Wine.
#include "win_fixture.h"

#include "records/cleaner_settings_registry.h"
#include "win/cleaner_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dunvcl;
using namespace dunvcl::testing;

namespace {

// Takes a copy and sorts it, so comparisons ignore the order of the walk.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// Clean mode must take the .tmp, zero-length, setuplog and .000 files. It must leave keep.doc, the
// skipped SendTo folder and everything reached only through the folder link.
TEST(WinSearch, CleanModeOnATreeWithALinkOutside) {
    TempTree t;
    t.File("root\\a.tmp");
    t.File("root\\keep.doc");
    t.File("root\\empty.txt", "");
    t.File("root\\sub\\setuplog.txt");
    t.File("root\\sub\\deeper\\found.000");
    t.File("root\\SendTo\\skipped.tmp");
    t.File("outside\\victim.tmp");
    t.File("outside\\zero.doc", "");
    ASSERT_TRUE(t.Link("root\\linkout", t.Path("outside")));
    // This confirms the link resolves on the Windows side, so the absence of victim.tmp and
    // zero.doc from the rows comes from the search not following it.
    ASSERT_TRUE(Exists(t.Path("root\\linkout\\victim.tmp")));

    SearchOptions options = CleanOptions(t.Path("root"));
    // Without this skip list, root\SendTo\skipped.tmp would also match as a .tmp file.
    options.skip = SkipList("SendTo\r", {}, FoldTable::Ascii());
    ResultModel model;
    RecordingUi ui;
    SearchOutcome outcome;
    const std::vector<std::string> rows = RunToEnd(options, model, ui, &outcome);
    EXPECT_EQ(outcome.state, SearchState::Completed);
    // The root is reported with a trailing backslash added.
    EXPECT_EQ(outcome.roots, std::vector<std::string>{t.Path("root\\")});
    EXPECT_EQ(Sorted(rows), Sorted({t.Path("root\\a.tmp"), t.Path("root\\empty.txt"),
                                    t.Path("root\\sub\\setuplog.txt"), t.Path("root\\sub\\deeper\\found.000")}));
    ASSERT_FALSE(ui.status.empty());
    EXPECT_EQ(ui.status.front(), LocalText(1002));
    EXPECT_EQ(ui.status.back(), LocalText(62));
    EXPECT_EQ(ui.ended, 0);
    // The count text must mention the four rows expected above.
    EXPECT_NE(ui.count.find("4"), std::string::npos);
}

// The big file's low 32 size bits are zero. A size taken from the low half alone would read 0, the
// file would look zero-length, and the clean run would list it.
TEST(WinSearch, SizesComeFromTheListingWithAllSixtyFourBits) {
    TempTree t;
    t.BigFile("root\\disk.img", 4ULL << 32);  // low 32 bits all zero
    t.File("root\\small.img", std::string(2000, 'x'));
    ResultModel model;
    RecordingUi ui;
    // Not a zero-length file.
    EXPECT_TRUE(RunToEnd(CleanOptions(t.Path("root")), model, ui).empty());

    SearchOptions big = FileSearchOptions(t.Path("root"), "*.img");
    // 4ULL << 32 bytes is 16384 MB, above the 4096 MB floor, while small.img falls far below it.
    big.size = {4096, 2, 1};  // at least 4096 MB
    const std::vector<std::string> rows = RunToEnd(big, model, ui);
    ASSERT_EQ(rows, std::vector<std::string>{t.Path("root\\disk.img")});
    EXPECT_EQ(model.At(0)->size, 4ULL << 32);
    SearchOptions small = FileSearchOptions(t.Path("root"), "*.img");
    small.size = {3000, 0, 2};  // at most 3000 bytes
    // The 2000-byte file passes the 3000-byte ceiling; disk.img exceeds it.
    EXPECT_EQ(RunToEnd(small, model, ui), std::vector<std::string>{t.Path("root\\small.img")});
}

TEST(WinSearch, ContainedTextAcrossTheReadChunk) {
    TempTree t;
    std::string big(600000, 'q');
    // " needle " is written at 499997, so the word takes 499998 to 500003 and straddles offset
    // 500000.
    big.replace(500000 - 3, 8, " needle ");
    t.File("root\\big.txt", big);
    t.File("root\\end.txt", "the needle");
    t.File("root\\word.txt", "needles");
    t.File("root\\other.doc", "needle");
    SearchOptions options = FileSearchOptions(t.Path("root"), "*.txt");
    options.findText = true;
    options.text = "NEEDLE";
    options.wholeWords = true;
    ResultModel model;
    RecordingUi ui;
    // end.txt matches with the word at its very end. word.txt's "needles" fails the whole-word
    // rule, other.doc fails the mask, and the capital query still matches lower case.
    EXPECT_EQ(Sorted(RunToEnd(options, model, ui)), Sorted({t.Path("root\\big.txt"), t.Path("root\\end.txt")}));
    EXPECT_EQ(model.At(0)->type, ".txt");
}

// While a host loop keeps exchanging a file's name with a link to a file outside the root
// (the listing shows such a link as a plain file), searches for a text only the outside
// file holds neither list the name nor read the outside file (its access time, set
// before its change time, would move with any read).
TEST(WinSearch, ContainedTextNeverReadsThroughAFileLinkSwappedIn) {
    TempTree t;
    t.File("root\\x.txt", "plain inside");
    t.File("outside\\secret.txt", "the needle outside");
    const std::string secret = t.Path("outside\\secret.txt");
    // An old access time is set first, so any later read would move it.
    ASSERT_TRUE(HostShell(t, "touch -a -d '2001-01-01' '" + HostPath(secret) + "'"));
    // Reads the outside file's last access time as one 64-bit number.
    const auto accessed = [&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExA(secret.c_str(), GetFileExInfoStandard, &data);
        return (static_cast<uint64_t>(data.ftLastAccessTime.dwHighDateTime) << 32) |
               data.ftLastAccessTime.dwLowDateTime;
    };
    // A link that stays a link beside it.
    ASSERT_TRUE(HostShell(t, "ln -s '" + HostPath(secret) + "' '" + HostPath(t.Path("root")) + "/static.txt'"));
    const uint64_t before = accessed();
    SearchOptions options = FileSearchOptions(t.Path("root"), "*.txt");
    options.findText = true;
    options.text = "needle";
    std::size_t listed = 0;
    {
        ResultModel model;
        RecordingUi ui;
        listed += RunToEnd(options, model, ui).size();
        // Checks the standing link on its own, before the swap loop starts.
        EXPECT_EQ(accessed(), before) << "STATIC read";
    }
    {
        // Exchange mode, swapping x.txt's name with a link to the outside file while 300 searches
        // run.
        FolderSwapLoop loop(t, "control", true, secret, {t.Path("root\\x.txt")});
        ASSERT_TRUE(loop.Running());
        for (int round = 0; round < 300; ++round) {
            ResultModel model;
            RecordingUi ui;
            listed += RunToEnd(options, model, ui).size();
        }
    }
    // x.txt's own text never matches, so any row at all came through a link.
    EXPECT_EQ(listed, 0u);
    EXPECT_EQ(accessed(), before) << "the outside file was read";
}

TEST(WinSearch, DateFilterUsesLocalDays) {
    TempTree t;
    t.File("root\\in.log");
    t.File("root\\out.log");
    // Converts a local wall-clock time to UTC and sets only the last write time.
    auto stamp = [&](const char* name, WORD year, WORD month, WORD day, WORD hour) {
        SYSTEMTIME local{year, month, 0, day, hour, 30, 0, 0};
        FILETIME lt, ft;
        SystemTimeToFileTime(&local, &lt);
        LocalFileTimeToFileTime(&lt, &ft);
        HANDLE h = CreateFileA(t.Path(name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        SetFileTime(h, nullptr, nullptr, &ft);
        CloseHandle(h);
    };
    stamp("root\\in.log", 2004, 3, 2, 0);    // 00:30 local on the last day
    // The range ends on the day in.log falls on. out.log is just half an hour past midnight local,
    // so it is kept out only if days are counted in local time.
    stamp("root\\out.log", 2004, 3, 3, 0);   // 00:30 local the day after
    rec::CleanerTaskRecord r;
    r.WorkMode = kModeSearch;
    std::snprintf(r.SearchRoots, sizeof r.SearchRoots, "%s", t.Path("root").c_str());
    std::snprintf(r.FileMasks, sizeof r.FileMasks, "*.log");
    r.DateFilterOn = 1;
    r.DateKind = 2;
    r.DateFromMonth = 3, r.DateFromDay = 1, r.DateFromYear = 2004;
    r.DateToMonth = 3, r.DateToDay = 2, r.DateToYear = 2004;
    ResultModel model;
    RecordingUi ui;
    EXPECT_EQ(RunToEnd(OptionsForTask(r, ""), model, ui), std::vector<std::string>{t.Path("root\\in.log")});
}

TEST(WinSearch, BadRootsEndTheSearchBeforeAnythingIsFound) {
    TempTree t;
    t.File("root\\a.tmp");
    // A missing root, a relative root, an empty list, and a missing root before a good one. All
    // four must stop in the walking state with no rows, so one bad root stops the whole list.
    for (const std::string& roots : {t.Path("missing"), std::string("root"), std::string(""),
                                     t.Path("missing") + ";" + t.Path("root")}) {
        ResultModel model;
        RecordingUi ui;
        SearchOutcome outcome;
        EXPECT_TRUE(RunToEnd(CleanOptions(roots), model, ui, &outcome).empty()) << roots;
        EXPECT_EQ(outcome.state, SearchState::Walking) << roots;
        EXPECT_EQ(ui.status.back(), LocalText(63));
    }
    // Two roots with doubled separators and a blank, a relative spelling made canonical.
    t.File("second\\b.tmp");
    ResultModel model;
    RecordingUi ui;
    // Gives an empty entry, a leading blank and a "..", and the second root still yields its file.
    const std::string roots = t.Path("root") + ";; " + t.Path("second\\..\\second");
    EXPECT_EQ(Sorted(RunToEnd(CleanOptions(roots), model, ui)),
              Sorted({t.Path("root\\a.tmp"), t.Path("second\\b.tmp")}));
}

TEST(WinSearch, NamesTheAnsiListingCannotSpellAreNeverTaken) {
    TempTree t;
    t.File("root\\report_01.tmp");
    const std::string root = t.Path("root\\");
    const std::wstring wideRoot(root.begin(), root.end());
    // Creates a file whose name holds wide characters beyond ASCII, beside a plain .tmp file.
    HANDLE h = CreateFileW((wideRoot + L"report_\x65e5\x672c.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    SearchOptions options = CleanOptions(t.Path("root"));
    options.afterActionOn = true;
    options.afterAction = kAfterRecycle;
    ResultModel model;
    RecordingUi ui;
    // The clean run recycles what it found.
    RunToEnd(options, model, ui);
    EXPECT_FALSE(Exists(t.Path("root\\report_01.tmp")));
    // Empties the trash of this run, so recycled files do not pile up across runs.
    EmptyTestTrash();
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((wideRoot + L"*.tmp").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The wide-named file must be the .tmp still left in root.
    EXPECT_EQ(std::wstring(data.cFileName), L"report_\x65e5\x672c.tmp");
    FindClose(find);
}

TEST(WinSearch, StopEndsTheWalkAndSkipsTheDestructiveAfterAction) {
    TempTree t;
    // Forty files spread over d0 to d3, so the tree holds 44 entries.
    for (int i = 0; i < 40; ++i) t.File("root\\d" + std::to_string(i % 4) + "\\f" + std::to_string(i) + ".tmp");
    SearchOptions options = CleanOptions(t.Path("root"));
    options.afterActionOn = true;
    options.afterAction = kAfterDeleteFromDisk;
    // Stop is pressed while the second folder is being listed.
    struct StopUi : RecordingUi {
        SearchThread* search = nullptr;
        int folders = 0;
        void ShowStatus(int part, const std::string& text) override {
            // Only folder-progress texts that hold a path are counted; the base is still called,
            // so recording goes on.
            if (part == kStatusFolder && text.find('\\') != std::string::npos && ++folders == 2) search->Stop();
            RecordingUi::ShowStatus(part, text);
        }
    } ui;
    ResultModel model;
    SearchThread search;
    ui.search = &search;
    ASSERT_TRUE(search.Start(options, model, ui, ui));
    ASSERT_TRUE(search.Wait(20000));
    EXPECT_EQ(search.Outcome().state, SearchState::Examining);
    EXPECT_EQ(ui.ended, 7);
    EXPECT_EQ(ui.status.back(), kAfterActionSkippedText);
    // With all 40 files and 4 folders still present, the skipped delete removed nothing.
    EXPECT_EQ(Snapshot(t.Path("root\\")).size(), 44u);  // nothing deleted
}

TEST(WinSearch, JunkMasksComeFromTheRegistryWhenStored) {
    TempTree t;
    t.File("root\\a.tmp");
    t.File("root\\b.zzz");
    // The stored mask replaces the temp category's defaults, so a.tmp no longer matches and b.zzz
    // matches despite the change of case.
    ASSERT_TRUE(rec::SaveJunkMasks(rec::MaskTemp, "*.ZZZ"));  // typed in capitals
    ResultModel model;
    RecordingUi ui;
    const std::vector<std::string> rows = RunToEnd(CleanOptions(t.Path("root")), model, ui);
    // The defaults are restored before the check, so a failing expectation still leaves the
    // registry as it was.
    ASSERT_TRUE(rec::SaveJunkMasks(rec::MaskTemp, rec::kCleanerMaskDefaults[rec::MaskTemp].masks));
    EXPECT_EQ(rows, std::vector<std::string>{t.Path("root\\b.zzz")});
}

TEST(WinSearch, WaitingServesTheCallersMessagesAndKeepsItsQuit) {
    TempTree t;
    t.File("root\\a.tmp");
    // Puts a quit message with code 3 on this thread's queue before the search. Waiting must serve
    // messages yet leave that quit, with its code, in the queue.
    PostQuitMessage(3);
    ResultModel model;
    RecordingUi ui;
    RunToEnd(CleanOptions(t.Path("root")), model, ui);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}
