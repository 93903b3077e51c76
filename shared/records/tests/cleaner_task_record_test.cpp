// The cleaning record as StartTask receives it: tail rule, bounded decoding and the
// after-search action codes.
#include "records/cleaner_task_record.h"
#include "records/text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Copies the bytes into a fresh heap buffer one byte longer than the data, then passes only
// bytes.size(), so the decoder reads a private buffer and is told exactly the encoded length; the
// spare byte is never part of the input.
rec::CleanerTaskDecode DecodeCopy(const std::vector<unsigned char>& bytes) {
    std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size() + 1]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return rec::DecodeCleanerTask(copy.get(), bytes.size());
}

// The first two cases both give an empty tail: an empty list joins to nothing, and {""} joins to a
// lone "\r", which is too short to keep.
TEST(CleanerSkipTail, BuildAndParse) {
    EXPECT_EQ(rec::BuildSkipTail({}), "");
    EXPECT_EQ(rec::BuildSkipTail({""}), "");  // one character joined: empty tail
    EXPECT_EQ(rec::BuildSkipTail({"a"}), "a\r");
    EXPECT_EQ(rec::BuildSkipTail({"C:\\Temp", "SendTo"}), "C:\\Temp\rSendTo\r");

    // Parsing keeps a last entry that has no closing CR, as "last" shows, and stops at the first
    // NUL, so "hidden" after it is dropped even though a CR follows it.
    EXPECT_EQ(rec::ParseSkipTail("a\rb\r"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rec::ParseSkipTail("a\rlast"), (std::vector<std::string>{"a", "last"}));
    EXPECT_EQ(rec::ParseSkipTail(std::string("a\r\0hidden\r", 10)), (std::vector<std::string>{"a"}));
}

// Offsets match the cleaner golden in task_file_test: WorkMode is the int32 at 552, so its low
// byte reads 1, and CleanZeroLength is the byte at 822.
TEST(CleanerTaskRecordCodec, SizeIsRecordPlusTailAndReadsBack) {
    rec::CleanerTaskRecord record;
    record.WorkMode = rec::CleanerModeClean;
    record.CleanZeroLength = 1;
    ASSERT_TRUE(rec::SetFieldText(record.SearchRoots, "C:\\"));

    // A tail that builds to empty appends nothing, so the encoding is exactly the fixed record
    // size.
    const auto only = rec::EncodeCleanerTask(record, {""});
    EXPECT_EQ(only.size(), rec::kCleanerTaskRecordSize);
    EXPECT_EQ(only[552], 1);
    EXPECT_EQ(only[822], 1);

    // The tail "Windows\rSendTo\r" is 7 + 1 + 6 + 1 = 15 bytes, so the encoding is the record size
    // plus 15.
    const auto bytes = rec::EncodeCleanerTask(record, {"Windows", "SendTo"});
    ASSERT_EQ(bytes.size(), rec::kCleanerTaskRecordSize + 15);
    const rec::CleanerTaskDecode read = DecodeCopy(bytes);
    ASSERT_EQ(read.fault, rec::CleanerTaskFault::None);
    EXPECT_EQ(read.task.record.WorkMode, rec::CleanerModeClean);
    EXPECT_EQ(rec::FieldText(read.task.record.SearchRoots), "C:\\");
    EXPECT_EQ(read.task.skipTail, "Windows\rSendTo\r");
}

TEST(CleanerTaskRecordCodec, UntrustedInputIsRefused) {
    std::vector<unsigned char> bytes = rec::EncodeCleanerTask(rec::CleanerTaskRecord{}, {});
    // A null pointer is refused as TooShort even with a length that would hold a whole record, and
    // so is a buffer one byte short of it.
    EXPECT_EQ(rec::DecodeCleanerTask(nullptr, 2548).fault, rec::CleanerTaskFault::TooShort);
    EXPECT_EQ(DecodeCopy(std::vector<unsigned char>(bytes.begin(), bytes.end() - 1)).fault,
              rec::CleanerTaskFault::TooShort);
    EXPECT_EQ(DecodeCopy(bytes).fault, rec::CleanerTaskFault::None);

    struct Field {
        std::size_t offset, width;
    };
    // Each pair is a text field's offset and full width: SearchRoots at 556, FileMasks at 864,
    // SearchText at 1864 and AfterFolder at 2228. Filling a whole width with 'x' leaves no NUL
    // inside the field, so decoding must report UnterminatedText.
    for (const Field f : {Field{556, 261}, Field{864, 1000}, Field{1864, 260}, Field{2228, 316}}) {
        SCOPED_TRACE(f.offset);
        std::vector<unsigned char> damaged = bytes;
        std::memset(damaged.data() + f.offset, 'x', f.width);
        EXPECT_EQ(DecodeCopy(damaged).fault, rec::CleanerTaskFault::UnterminatedText);
    }

    // Size only: the check comes before any byte of the tail is touched.
    EXPECT_EQ(rec::DecodeCleanerTask(bytes.data(), rec::kCleanerTaskRecordSize + rec::kMaxSkipTailSize + 1).fault,
              rec::CleanerTaskFault::TooLong);
}

// Action 0 gives 100 plus the target for targets 0 to 2; actions 1 and 2 give 200 and 300 for
// target 1 but 201 and 301 for target 0. Each listed code must map back to its own pair.
TEST(CleanerAfterAction, CodesAndCombosBothWays) {
    struct Case {
        int action, target;
        int32_t code;
    };
    const Case cases[] = {{0, 0, 100}, {0, 1, 101}, {0, 2, 102}, {1, 0, 201},
                          {1, 1, 200}, {2, 0, 301}, {2, 1, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(rec::AfterActionFromCombos(c.action, c.target), c.code);
        const auto combos = rec::CombosFromAfterAction(c.code);
        ASSERT_TRUE(combos.has_value());
        EXPECT_EQ(combos->action, c.action);
        EXPECT_EQ(combos->target, c.target);
    }
    // Codes outside these seven have no combos, including the gaps 150 and 199 and the next codes
    // 103, 202 and 302.
    for (int32_t code : {0, 99, 103, 150, 199, 202, 302, -100}) {
        EXPECT_FALSE(rec::CombosFromAfterAction(code).has_value()) << code;
    }
    // Targets valid for one action are not valid for every action: target 2 exists only with
    // action 0.
    EXPECT_FALSE(rec::AfterActionFromCombos(1, 2).has_value());
    EXPECT_FALSE(rec::AfterActionFromCombos(3, 0).has_value());
    EXPECT_FALSE(rec::AfterActionFromCombos(0, -1).has_value());
}

}  // namespace
