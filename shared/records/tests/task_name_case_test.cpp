// The one comparison of task names, with the names that told the programs apart.
#include "records/task_name_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TaskNameCase, NamesCompareByTheCodePagesCase) {
    const std::string fifty = std::string(49, 'a') + "\xC4";  // 50 characters, the last an Ä
    struct Case {
        std::string name;
        std::string valueName;  // the task index value it names
        std::string sameAs;     // another spelling of the same task
        std::string other;      // a name of another task
    };
    const Case cases[] = {
        {"\xDC" "bung", "\xFC" "bung", "\xFC" "BUNG", "Ubung"},     // Übung
        {"\xC9" "TAT", "\xE9" "tat", "\xE9" "tAt", "ETAT"},         // ÉTAT
        {"Plain", "plain", "PLAIN", "Plain "},
        {"\xDF", "\xDF", "\xDF", "ss"},                                  // ß has no capital here
        {fifty, std::string(49, 'a') + "\xE4", std::string(49, 'A') + "\xE4", fifty + "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rec::TaskIndexValueName(c.name), c.valueName);
        EXPECT_TRUE(rec::SameTaskName(c.name, c.sameAs));
        EXPECT_TRUE(rec::SameTaskName(c.sameAs, c.valueName));
        EXPECT_FALSE(rec::SameTaskName(c.name, c.other));
    }
}

}  // namespace
