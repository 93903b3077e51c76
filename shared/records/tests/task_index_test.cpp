// The task index value: flag, CR, last-run text.
#include "records/task_index.h"

#include <gtest/gtest.h>

namespace {

// Each value splits at its first CR into a flag character and the last-run text. Later CRs stay in
// the text, and a value with no CR still yields a flag with empty text.
TEST(TaskIndexValue, Parse) {
    struct Case {
        std::string value;
        bool empty, enabled;
        std::string text;
    };
    const Case cases[] = {
        {"", true, false, ""},  // empty counts as disabled
        {"1\r", false, true, ""},
        {"0\rDone 12.12.2026", false, false, "Done 12.12.2026"},
        {"x\rtext", false, true, "text"},  // anything but '0' is enabled
        {"1", false, true, ""},
        {"1\rfirst\rsecond", false, true, "first\rsecond"},
    };
    for (const Case& c : cases) {
        // Labels every failure with its input, so the failing row can be found.
        SCOPED_TRACE(c.value);
        const rec::TaskIndexValue v = rec::ParseTaskIndexValue(c.value);
        EXPECT_EQ(v.empty, c.empty);
        EXPECT_EQ(v.enabled, c.enabled);
        EXPECT_EQ(v.lastRunText, c.text);
    }
}

TEST(TaskIndexValue, FormatAndRewrite) {
    // The flag always gets a CR after it, and every CR is dropped from the text, so "a\rb\r"
    // becomes "ab".
    EXPECT_EQ(rec::FormatTaskIndexValue(true, ""), "1\r");
    EXPECT_EQ(rec::FormatTaskIndexValue(false, "a\rb\r"), "0\rab");

    // A rebuild keeps the flag and the text, with the CRs gone.
    const rec::TaskIndexValue old = rec::ParseTaskIndexValue("0\rline\rmore");
    EXPECT_EQ(rec::FormatTaskIndexValue(old.enabled, old.lastRunText), "0\rlinemore");

    EXPECT_EQ(rec::WithEnabledChar("1\rok", false), "0\rok");
    EXPECT_EQ(rec::WithEnabledChar("0\r", true), "1\r");
    // Both rewrites give no value for an empty input, which has no flag to keep.
    EXPECT_FALSE(rec::WithEnabledChar("", true).has_value());

    EXPECT_EQ(rec::WithLastRunText("0\rold", "Completed 10:00"), "0\rCompleted 10:00");
    // A value without a CR gains one: "1" with "x\ry" becomes "1\rxy".
    EXPECT_EQ(rec::WithLastRunText("1", "x\ry"), "1\rxy");
    EXPECT_FALSE(rec::WithLastRunText("", "text").has_value());
}

TEST(TaskIndexValue, ShownTextNeedsTwoCharactersAfterTheLastCr) {
    // Only the text after the last CR is shown, and only when it has at least two characters. So
    // "1\rX" shows nothing.
    EXPECT_EQ(rec::ShownLastRunText("1\rOK"), "OK");
    EXPECT_EQ(rec::ShownLastRunText("1\ra\rlast"), "last");
    EXPECT_FALSE(rec::ShownLastRunText("1\rX").has_value());
    EXPECT_FALSE(rec::ShownLastRunText("1\r").has_value());
    EXPECT_FALSE(rec::ShownLastRunText("1").has_value());
    EXPECT_FALSE(rec::ShownLastRunText("").has_value());
}

}  // namespace
