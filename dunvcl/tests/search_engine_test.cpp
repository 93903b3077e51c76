/*
 * Checks RunSearch walking a fake file system for traversal order, accepted roots and entries,
 * pause, stop and the result cap. It also covers clean-mode categories and the contained-text
 * search. Harness joins the fake, an ASCII fold table, a SearchControl and a Collect sink. Run
 * builds a SearchEnvironment whose wait callback counts calls and runs an optional hook, so checks
 * can flip the control's running and paused flags mid-walk. Assertions compare the fake's record
 * of listed and opened paths with what the sink received and with the SearchOutcome fields.
 */
#include "core/search_engine.h"

#include "fake_fs.h"

#include <gtest/gtest.h>

using namespace dunvcl;
using dunvcl::testing::FakeFs;

namespace {

// Records each found file's full path and category in order; onFound gets the running count, so a
// check can stop the search after a given number of finds.
struct Collect : SearchSink {
    std::vector<std::string> found;
    std::vector<int> categories;
    std::function<void(uint64_t)> onFound;
    void OnFound(const FoundFile& file, uint64_t count, uint64_t) override {
        found.push_back(file.folder + file.entry.name);
        categories.push_back(file.category);
        if (onFound) onFound(count);
    }
};

struct Harness {
    FakeFs fs;
    FoldTable fold = FoldTable::Ascii();
    SearchControl control;
    Collect sink;
    // Times the search called its wait callback; onWait runs after each increment.
    int waits = 0;
    std::function<void()> onWait;

    SearchOutcome Run(const SearchOptions& options) {
        SearchEnvironment env{fs, fs, fold, [this] {
                                  ++waits;
                                  if (onWait) onWait();
                              }};
        return RunSearch(options, env, control, sink);
    }
};

// Search-mode options over the given roots text, matching every file unless masks are given.
SearchOptions Mode3(const std::string& roots, const std::string& masks = "*.*") {
    SearchOptions o;
    o.mode = kModeSearch;
    o.roots = roots;
    o.fileMasks = masks;
    return o;
}

}  // namespace

TEST(Walk, DepthFirstLastListedSubFolderFirst) {
    Harness h;
    h.fs.AddFile("C:\\r\\top.txt");
    h.fs.AddFile("C:\\r\\a\\a1.txt");
    h.fs.AddFile("C:\\r\\a\\x\\ax.txt");
    h.fs.AddFile("C:\\r\\b\\b1.txt");
    h.fs.AddFile("C:\\r\\c\\c1.txt");
    const SearchOutcome out = h.Run(Mode3("C:\\r"));
    EXPECT_EQ(out.state, SearchState::Completed);
    // Folders added a, b, c are entered c, b, a, and a\x is listed right after a: depth first,
    // last-listed subfolder first.
    EXPECT_EQ(h.fs.listed,
              (std::vector<std::string>{"C:\\r\\", "C:\\r\\c\\", "C:\\r\\b\\", "C:\\r\\a\\", "C:\\r\\a\\x\\"}));
    EXPECT_EQ(out.count, 5u);
    // The root given without a trailing backslash comes back with one.
    EXPECT_EQ(out.roots, std::vector<std::string>{"C:\\r\\"});
}

TEST(Walk, DotEntriesByNameAndLinksNotFollowed) {
    Harness h;
    // A drive root lists no "." entry: its first real entry is still examined.
    h.fs.AddFile("D:\\first.tmp");
    h.fs.AddFile("D:\\sub\\inner.tmp");
    FileEntry dot;
    dot.name = ".";
    dot.attributes = kAttrDirectory;
    // The dot entries are added late, after other entries, yet are still passed over by name.
    h.fs.AddRawEntry("D:\\sub\\", dot);  // "." late in a listing
    dot.name = "..";
    h.fs.AddRawEntry("D:\\sub\\", dot);
    h.fs.AddFile("E:\\outside\\victim.tmp");
    // A reparse-point folder is never listed, so victim.tmp inside it is never found.
    h.fs.AddFolder("D:\\sub\\linkout\\", kAttrReparsePoint);
    h.fs.AddFile("D:\\sub\\linkout\\victim.tmp");
    FileEntry wild;
    wild.name = "report_??.tmp";
    wild.attributes = kAttrArchive;
    wild.size = 5;
    // A file and a folder whose names carry ? are neither reported nor entered.
    h.fs.AddRawEntry("D:\\sub\\", wild);
    FileEntry wildFolder;
    wildFolder.name = "f?lder";
    wildFolder.attributes = kAttrDirectory;
    h.fs.AddRawEntry("D:\\", wildFolder);

    // D: with no backslash is taken as the root D:\.
    SearchOptions o = Mode3("D:");
    const SearchOutcome out = h.Run(o);
    EXPECT_EQ(out.state, SearchState::Completed);
    EXPECT_EQ(h.sink.found, (std::vector<std::string>{"D:\\first.tmp", "D:\\sub\\inner.tmp"}));
    EXPECT_EQ(h.fs.listed, (std::vector<std::string>{"D:\\", "D:\\sub\\"}));
    for (const std::string& folder : h.fs.listed) EXPECT_EQ(folder.rfind("D:\\", 0), 0u) << folder;
}

TEST(Walk, RootsAreCheckedInOrderAndARefusedRootEndsTheSearch) {
    Harness h;
    h.fs.AddFile("C:\\a\\1.txt");
    h.fs.AddFile("C:\\b\\2.txt");
    // The empty entry between the semicolons and the space before C:\b are ignored, giving two
    // roots.
    SearchOutcome out = h.Run(Mode3("C:\\a;; C:\\b"));
    EXPECT_EQ(out.state, SearchState::Completed);
    EXPECT_EQ(out.count, 2u);
    EXPECT_EQ(out.roots, (std::vector<std::string>{"C:\\a\\", "C:\\b\\"}));

    struct Case { const char* roots; uint64_t count; };
    // Each ends the search with state Walking. The causes are no root, a bare letter, a missing
    // folder, a relative form, or a file. Roots are checked in turn: with the missing root first
    // nothing is found, while C:\a;C:\missing;C:\b finds C:\a's one file before stopping.
    const Case refused[] = {
        {"", 0}, {"C", 0}, {"C:\\missing;C:\\a", 0}, {"C:\\a;C:\\missing;C:\\b", 1},
        {"temp", 0}, {"\\a", 0}, {"..\\a", 0}, {"C:\\a\\1.txt", 0},
    };
    for (const Case& c : refused) {
        Harness r;
        r.fs.AddFile("C:\\a\\1.txt");
        r.fs.AddFile("C:\\b\\2.txt");
        out = r.Run(Mode3(c.roots));
        EXPECT_EQ(out.state, SearchState::Walking) << c.roots;
        EXPECT_EQ(out.count, c.count) << c.roots;
    }
}

TEST(Walk, SkipEntriesPassOverFilesButFoldersAreEntered) {
    Harness h;
    h.fs.AddFile("C:\\r\\keep.tmp");
    h.fs.AddFile("C:\\r\\SendTo\\no.tmp");
    h.fs.AddFile("C:\\r\\SendTo\\deeper\\no2.tmp");
    SearchOptions o = Mode3("C:\\r\\");
    // sendto matches the SendTo folder despite the case difference. Files in it and below are not
    // reported, yet SendTo and deeper are both listed, three folders in all.
    o.skip = SkipList("sendto\r", {}, h.fold);
    h.Run(o);
    EXPECT_EQ(h.sink.found, std::vector<std::string>{"C:\\r\\keep.tmp"});
    EXPECT_EQ(h.fs.listed.size(), 3u);
}

TEST(Walk, StopPauseAndCap) {
    {
        Harness h;
        for (int i = 0; i < 5; ++i) h.fs.AddFile("C:\\r\\f" + std::to_string(i) + ".txt");
        h.sink.onFound = [&](uint64_t count) {
            // Clearing running after the second find ends the walk with state Examining and count
            // 2.
            if (count == 2) h.control.running = false;
        };
        const SearchOutcome out = h.Run(Mode3("C:\\r"));
        EXPECT_EQ(out.state, SearchState::Examining);
        EXPECT_EQ(out.count, 2u);
    }
    {
        // Paused after the first folder; the search goes on once resumed.
        Harness h;
        h.fs.AddFile("C:\\r\\a.txt");
        h.fs.AddFile("C:\\r\\s\\b.txt");
        // Starting paused: the hook checks that only the root was listed while waiting and resumes
        // on the third wait, so waits ends at 3 and both files are found.
        h.control.paused = true;
        h.onWait = [&] {
            EXPECT_EQ(h.fs.listed.size(), 1u);
            if (h.waits == 3) h.control.paused = false;
        };
        EXPECT_EQ(h.Run(Mode3("C:\\r")).state, SearchState::Completed);
        EXPECT_EQ(h.waits, 3);
        EXPECT_EQ(h.sink.found.size(), 2u);
    }
    {
        // Stopped while paused in a tree of empty folders: nothing else is listed.
        Harness h;
        for (int i = 0; i < 10; ++i) h.fs.AddFolder("C:\\r\\e" + std::to_string(i));
        h.control.paused = true;
        // Stopping from the first wait ends the search with only the root listed, none of its ten
        // empty subfolders.
        h.onWait = [&] { h.control.running = false; };
        EXPECT_EQ(h.Run(Mode3("C:\\r")).state, SearchState::Examining);
        EXPECT_EQ(h.fs.listed.size(), 1u);
    }
    {
        // The cap is checked after a folder: its rows stay, the next folder is not listed.
        Harness h;
        // Listed z, b, a: walked a, b, z.
        h.fs.AddFile("C:\\r\\z\\never.txt");
        for (int i = 0; i < 20; ++i) h.fs.AddFile("C:\\r\\b\\g" + std::to_string(i) + ".txt");
        // a holds 31990 files and b 20. a is walked first and stays under the cap; b raises the
        // count to 32010 and crosses it. So the state is TooMany, b is the last folder listed, and
        // z is never listed.
        for (int i = 0; i < 31990; ++i) h.fs.AddFile("C:\\r\\a\\f" + std::to_string(i) + ".txt");
        const SearchOutcome out = h.Run(Mode3("C:\\r"));
        EXPECT_EQ(out.state, SearchState::TooMany);
        EXPECT_EQ(out.count, 32010u);
        EXPECT_EQ(h.fs.listed.back(), "C:\\r\\b\\");
    }
}

TEST(Walk, CleanModeCategoriesAndFilters) {
    Harness h;
    // big.img, 4 << 32 bytes, is not expected among the finds.
    h.fs.AddFile("C:\\r\\a.tmp", 10);
    h.fs.AddFile("C:\\r\\b.doc", 0);
    h.fs.AddFile("C:\\r\\big.img", 4ULL << 32);
    h.fs.AddFile("C:\\r\\c.doc", 10, kAttrArchive | kAttrTemporary);
    h.fs.AddFile("C:\\r\\setuplog.txt", 10);
    SearchOptions o;
    o.mode = kModeClean;
    o.roots = "C:\\r";
    o.clean.fill(true);
    const SearchOutcome out = h.Run(o);
    EXPECT_EQ(h.sink.found, (std::vector<std::string>{"C:\\r\\a.tmp", "C:\\r\\b.doc", "C:\\r\\c.doc",
                                                      "C:\\r\\setuplog.txt"}));
    // a.tmp and c.doc (by its temporary attribute) take category 0, the empty b.doc takes 5 and
    // setuplog.txt takes 4. total sums the found sizes: 10 + 0 + 10 + 10 = 30.
    EXPECT_EQ(h.sink.categories, (std::vector<int>{0, 5, 0, 4}));
    EXPECT_EQ(out.total, 30u);

    Harness other;
    other.fs.AddFile("C:\\r\\a.tmp", 10);
    o.mode = 2;  // an unknown mode finds nothing
    EXPECT_EQ(other.Run(o).count, 0u);
}

TEST(Walk, ContainedTextIsReadFromTheFile) {
    Harness h;
    h.fs.AddFile("C:\\r\\yes.txt", 11, kAttrArchive, "hello world");
    h.fs.AddFile("C:\\r\\no.txt", 5, kAttrArchive, "hello");
    h.fs.AddFile("C:\\r\\empty.txt", 0, kAttrArchive, "");
    h.fs.AddFile("C:\\r\\world.doc", 5, kAttrArchive, "world");
    // Mask and text match regardless of case: yes.txt holds world, no.txt and empty.txt lack it,
    // and world.doc fails the mask.
    SearchOptions o = Mode3("C:\\r", "*.TXT");
    o.findText = true;
    o.text = "WORLD";
    h.Run(o);
    EXPECT_EQ(h.sink.found, std::vector<std::string>{"C:\\r\\yes.txt"});
}

TEST(Walk, NamesTheFileCallsCannotAddressAreCountedNeverUsed) {
    Harness h;
    h.fs.AddFile("C:\\r\\plain.tmp");
    h.fs.AddFile("C:\\r\\SendTo\\precious.tmp");  // a real file in a folder of that name
    auto raw = [&](const std::string& folder, const std::string& name, uint32_t attributes) {
        FileEntry e;
        e.name = name;
        e.attributes = attributes;
        e.size = 3;
        h.fs.AddRawEntry(folder, e);
    };
    // Names as a listing can return them from a file system with other rules.
    raw("C:\\r\\", "SendTo\\precious.tmp", kAttrArchive);
    raw("C:\\r\\", "..\\decoy", kAttrDirectory);
    h.fs.AddFile("C:\\decoy\\outside.tmp");
    raw("C:\\r\\", "com1.txt", kAttrArchive);
    raw("C:\\r\\", "aux", kAttrDirectory);
    raw("C:\\r\\", "plain.tmp.", kAttrArchive);
    raw("C:\\r\\", "odd|name.tmp", kAttrArchive);
    raw("C:\\r\\", "na?ve.tmp", kAttrArchive);
    raw("C:\\r\\", std::string(251, 'x') + ".tmp", kAttrArchive);
    raw("C:\\r\\", std::string(250, 'y') + ".tmp", kAttrArchive);  // 259 characters in all: taken
    // This folder's path is the same 259 characters as the taken y file, yet it is also counted
    // too long, making skippedLong 2.
    raw("C:\\r\\", std::string(254, 'z'), kAttrDirectory);
    // A file link (on systems that mark it) is not listed.
    FileEntry link;
    link.name = "link.tmp";
    link.attributes = kAttrArchive | kAttrReparsePoint;
    // A file marked as a symlink reparse point is neither reported nor counted among the skipped
    // names.
    link.reparseTag = kReparseTagSymlink;
    h.fs.AddRawEntry("C:\\r\\", link);

    SearchOptions o = Mode3("C:\\r");
    o.skip = SkipList("sendto\r", {}, h.fold);
    const SearchOutcome out = h.Run(o);
    EXPECT_EQ(out.state, SearchState::Completed);
    EXPECT_EQ(h.sink.found, (std::vector<std::string>{"C:\\r\\plain.tmp", "C:\\r\\" + std::string(250, 'y') + ".tmp"}));
    EXPECT_EQ(h.fs.listed, (std::vector<std::string>{"C:\\r\\", "C:\\r\\SendTo\\"}));
    // The seven refused names are the one with a backslash, the one with .., com1.txt, aux, the
    // trailing dot, the pipe and the question mark. Through the first of these, the real
    // SendTo\precious.tmp is not reached.
    EXPECT_EQ(out.skippedNames, 7u);
    EXPECT_EQ(out.skippedLong, 2u);
}

TEST(Walk, ContainedTextIsNotReadThroughALinkLeadingOutside) {
    Harness h;
    h.fs.AddFile("C:\\r\\inside.txt", 10, kAttrArchive, "the needle");
    h.fs.AddFile("C:\\r\\link.txt", 10, kAttrArchive, "the needle");
    // link.txt is in the root by name but resolves to C:\secret\, so its text is not read and it
    // is not reported despite holding the needle.
    h.fs.SetRealPath("C:\\r\\link.txt", "C:\\secret\\key.txt");
    SearchOptions o = Mode3("C:\\r");
    o.findText = true;
    o.text = "needle";
    h.Run(o);
    EXPECT_EQ(h.sink.found, std::vector<std::string>{"C:\\r\\inside.txt"});
}

// A listing that marks an entry as a reparse point, whatever tag it gives (some systems
// leave the tag unset): the text search refuses it without opening it.
TEST(Walk, ContainedTextRefusesAnEntryListedAsALinkWithoutOpeningIt) {
    Harness h;
    h.fs.AddFile("C:\\r\\plain.txt", 10, kAttrArchive, "the needle");
    h.fs.AddFile("C:\\r\\link.txt", 10, kAttrArchive | kAttrReparsePoint, "the needle");
    FileEntry tagged;
    tagged.name = "tagged.txt";
    tagged.attributes = kAttrArchive | kAttrReparsePoint;
    // A tag other than the symlink one; the reparse-point attribute alone gets the entry refused.
    tagged.reparseTag = 0x11;
    tagged.size = 10;
    h.fs.AddRawEntry("C:\\r\\", tagged);
    SearchOptions o = Mode3("C:\\r");
    o.findText = true;
    o.text = "needle";
    h.Run(o);
    EXPECT_EQ(h.sink.found, std::vector<std::string>{"C:\\r\\plain.txt"});
    // Only plain.txt is opened: both marked entries are refused before any open.
    EXPECT_EQ(h.fs.opened, std::vector<std::string>{"C:\\r\\plain.txt"});
}
