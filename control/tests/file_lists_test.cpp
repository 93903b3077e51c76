/*
 * Unit tests for the in-memory list and fact helpers. ExtensionList keeps names whose own last
 * extension matches, builds a CR-ended text, and stops before the text plus a NUL would pass its
 * maximum. FolderListing drops ".", turns ".." into "[RETURN]", puts folders before files and
 * prefixes each with the folder. AttributeTags, PackDosDateTime and SaturatedFileSize turn
 * attribute bits, calendar fields and a size split into high and low halves into text or 32-bit
 * values, refusing or capping what does not fit.
 */
#include "core/file_facts.h"
#include "core/file_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace control;

namespace {

TEST(ExtensionList, TakesOnlyNamesWhoseOwnExtensionMatches) {
    // "TSK" is asked for, yet "b.tsk" and "d.tsk" are taken, so the match ignores ASCII case
    // through AsciiLower.
    ExtensionList list("TSK", 1000, NoLeadBytes, AsciiLower);
    // The first entry is tested too: the wildcard found it through its short name.
    for (const char* name : {"a.tskx", "b.tsk", "c.TSK", "notes.tsk.bak", "d.tsk", "tsk", ".tsk"}) {
        // Offer answers true for rejected names too, so its result tells whether the list still
        // has room, not whether this name was taken.
        EXPECT_TRUE(list.Offer(name)) << name;
    }
    // "a.tskx" ends in ".tskx", "notes.tsk.bak" in ".bak", and "tsk" has no dot, so all three are
    // left out, while ".tsk", a name that is only the extension, still counts.
    EXPECT_EQ(list.Text(), "b.tsk\rc.TSK\rd.tsk\r.tsk\r");
    EXPECT_EQ(list.Count(), 4);
}

TEST(ExtensionList, StopsBeforeTheNameThatWouldPassTheMaximum) {
    // "b.tsk\r" is 6 characters: 12 of them and the NUL need 13 bytes.
    for (long max : {12L, 13L, 14L}) {
        SCOPED_TRACE(max);
        ExtensionList list("tsk", max, NoLeadBytes, AsciiLower);
        EXPECT_TRUE(list.Offer("a.tsk"));
        const bool second = list.Offer("b.tsk");
        EXPECT_EQ(second, max >= 13);
        EXPECT_EQ(list.Count(), max >= 13 ? 2 : 1);
        // Four spare 'Z' bytes past the maximum show whether CopyTo wrote beyond it: buffer[max]
        // must stay 'Z'.
        std::vector<char> buffer(max + 4, 'Z');
        list.CopyTo(buffer.data());
        EXPECT_EQ(std::strlen(buffer.data()), list.Text().size());
        EXPECT_LE(static_cast<long>(list.Text().size()) + 1, max);
        EXPECT_EQ(buffer[max], 'Z');
    }
    ExtensionList tiny("tsk", 5, NoLeadBytes, AsciiLower);
    // "long-name.tsk\r" is 14 characters, so even the first name passes a maximum of 5 and the
    // list stays empty.
    EXPECT_FALSE(tiny.Offer("long-name.tsk"));
    EXPECT_EQ(tiny.Count(), 0);
}

TEST(FolderListing, FoldersFirstParentAsReturnAndDotPassedOver) {
    FolderListing listing("C:\\data");
    // Files keep the order they were added in ("b.txt" before "a.txt"), and Count includes the
    // "[RETURN]" line that ".." becomes.
    listing.Add(".", true);
    listing.Add("..", true);
    listing.Add("b.txt", false);
    listing.Add("sub", true);
    listing.Add("a.txt", false);
    EXPECT_EQ(listing.Count(), 4);
    EXPECT_EQ(listing.Result(1000),
              "[RETURN]\rC:\\data\\sub [DIRECTORY]\rC:\\data\\b.txt\rC:\\data\\a.txt\r");
}

TEST(FolderListing, EmptyOrTooLongGivesNothing) {
    // The trailing backslash is not doubled in the items. With only "." added there is nothing to
    // list, so Result gives nullopt rather than an empty text.
    FolderListing empty("C:\\data\\");
    empty.Add(".", true);
    EXPECT_EQ(empty.Result(1000), std::nullopt);

    FolderListing root("C:\\");
    root.Add("x", false);  // a drive root has no "." entry: its first entry counts
    // "C:\\x\r" is 5 characters and passes Result(5) but not Result(4), so this maximum counts
    // characters only, with no room kept for a NUL, unlike ExtensionList.
    EXPECT_EQ(root.Result(5), "C:\\x\r");
    EXPECT_EQ(root.Result(4), std::nullopt);
}

TEST(FileFacts, AttributeTagsInFixedOrder) {
    EXPECT_EQ(AttributeTags(0), "");
    // Folder and volume bits produce no tag, and any mix of the four file bits comes out in the
    // same fixed order.
    EXPECT_EQ(AttributeTags(kAttrFolder | kAttrVolume), "");
    EXPECT_EQ(AttributeTags(kAttrHidden | kAttrReadOnly), "[RdOnly][Hid]");
    EXPECT_EQ(AttributeTags(kAttrAnyFile), "[RdOnly][Arh][Sys][Hid]");
}

TEST(FileFacts, DosDateTimePacking) {
    // 1980-01-01 is year offset 0, month 1 and day 1, so the date half is (1<<5)|1 = 0x21 and the
    // time half is 0. Seconds are stored halved, so 31 becomes 15 below.
    EXPECT_EQ(PackDosDateTime({1980, 1, 1, 0, 0, 0}), 0x00210000);
    // 2024-05-17 13:45:31 -> date (44<<9)|(5<<5)|17, time (13<<11)|(45<<5)|15
    EXPECT_EQ(PackDosDateTime({2024, 5, 17, 13, 45, 31}),
              static_cast<int32_t>((((44u << 9) | (5u << 5) | 17u) << 16) | ((13u << 11) | (45u << 5) | 15u)));
    EXPECT_EQ(PackDosDateTime({2107, 12, 31, 23, 59, 59}).has_value(), true);
    // Years outside 1980 to 2107, the range of the 7-bit year offset, and month 13 give nullopt
    // instead of a wrapped value.
    EXPECT_EQ(PackDosDateTime({1975, 6, 1, 12, 0, 0}), std::nullopt);
    EXPECT_EQ(PackDosDateTime({2108, 1, 1, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(PackDosDateTime({2000, 13, 1, 0, 0, 0}), std::nullopt);
}

TEST(FileFacts, SizesSaturateInsteadOfWrapping) {
    EXPECT_EQ(SaturatedFileSize(0, 0), 0);
    EXPECT_EQ(SaturatedFileSize(0, 0x7FFFFFFF), 0x7FFFFFFF);
    // Any size that does not fit a positive 32-bit int is capped at 0x7FFFFFFF: a low half of
    // 0x80000000 or more, or any nonzero high half.
    EXPECT_EQ(SaturatedFileSize(0, 0x80000000u), 0x7FFFFFFF);
    EXPECT_EQ(SaturatedFileSize(0, 0xFFFFFFFFu), 0x7FFFFFFF);  // was -1, "missing"
    EXPECT_EQ(SaturatedFileSize(1, 5), 0x7FFFFFFF);            // 4 GiB + 5 was 5
}

}  // namespace
