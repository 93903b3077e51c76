/*
 * Checks the writer's temporary file names: WriterTempName builds one from a process id and a
 * second number, and WriterTempOwnerOf reads a name back, reporting whether it is a writer's name
 * and, if so, whether it carries the owning process id.
 */
#include "writer_temp_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WriterTempName, NamesCarryTheWriterAndReadBack) {
    EXPECT_EQ(pell::WriterTempName(0x1A2B, 3), "tsk00001A2B-3.tmp");
    // Zero, an id with leading zero digits and the largest 32-bit id must all come back unchanged
    // from the name.
    for (uint32_t process : {0u, 0x20u, 0xFFFFFFFFu}) {
        const auto owner = pell::WriterTempOwnerOf(pell::WriterTempName(process, 0x1F));
        ASSERT_TRUE(owner.has_value()) << process;
        EXPECT_EQ(owner->processId, process);
    }
}

TEST(WriterTempName, OnlyTheWritersOwnNamesAreRecognised) {
    struct Case {
        const char* name;
        bool writers;
        bool namesOwner;
    };
    // Each case gives a name, whether WriterTempOwnerOf should accept it, and whether the accepted
    // name yields a process id; the upper-case form is accepted too, and the short form with no
    // dash is accepted without an owner.
    const Case cases[] = {
        {"tsk00000020-1.tmp", true, true},
        {"TSK0000ABCD-FF.TMP", true, true},
        {"tsk1A2B.tmp", true, false},  // older writers' form
        {"tskF.tmp", true, false},
        {"tsk.tmp", false, false},
        {"tsk1A2B3.tmp", false, false},
        {"tsk0000002-1.tmp", false, false},    // seven digits
        {"tsk00000020-.tmp", false, false},
        {"tsk00000020-123456789.tmp", false, false},
        {"tsk0000002G-1.tmp", false, false},
        {"tsk1A2B.tmp.tsk", false, false},
        {"Backup.tsk", false, false},
        {"xtsk1A2B.tmp", false, false},
        {"tsk1A2B.tmpx", false, false},
        {"tskabcd.txt", false, false},
    };
    for (const Case& c : cases) {
        const auto owner = pell::WriterTempOwnerOf(c.name);
        EXPECT_EQ(owner.has_value(), c.writers) << c.name;
        if (owner) EXPECT_EQ(owner->processId.has_value(), c.namesOwner) << c.name;
    }
}

}  // namespace
