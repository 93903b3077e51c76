/*
 * Checks the verb ParseVerb picks for a command-line argument, with its task kind and wizard
 * preset. The table expects a leading space, one leading slash and upper case to be accepted,
 * while a trailing space, a doubled slash, a short argument or a file path choose no verb. The
 * last check shows that a path still reaches the choice unchanged.
 */
#include "verbs.h"

#include <gtest/gtest.h>

namespace {

using pell::ParseVerb;
using pell::Verb;

TEST(Verbs, ArgumentsPickTheirVerb) {
    struct Case {
        const char* argument;
        Verb verb;
        int kind;
        // From the load-file verb on, the preset runs one ahead of the kind (kind 5 takes preset
        // 6). Verbs that add no task expect 0 for both.
        int preset;
    };
    const Case cases[] = {
        {"add_message_task", Verb::AddTask, 1, 1},
        {"/ADD_MESSAGE_TASK", Verb::AddTask, 1, 1},
        {" add_message_task", Verb::AddTask, 1, 1},
        {"add_backcopies_task", Verb::AddTask, 2, 2},
        {"add_hddclean_task", Verb::AddTask, 3, 3},
        {"add_swcomp_task", Verb::AddTask, 4, 4},
        {"add_loadfile_task", Verb::AddTask, 5, 6},
        {"add_alarmclock_task", Verb::AddTask, 6, 7},
        {"add_chgwallpr_task", Verb::AddTask, 7, 8},
        {"add_fndprcs_task", Verb::AddTask, 8, 9},
        {"setagent", Verb::SetAgent, 0, 0},
        {"set_options", Verb::Options, 0, 0},
        {"rep_options", Verb::Options, 0, 0},
        {"FW_OPTIONS", Verb::Options, 0, 0},
        {"wallpaper1", Verb::Wallpaper1, 0, 0},
        {"wallpaper2", Verb::Wallpaper2, 0, 0},
        {"firstconfset", Verb::FirstConfig, 0, 0},
        {"//add_message_task", Verb::None, 0, 0},  // only one leading '/' goes
        {"add_message_task ", Verb::None, 0, 0},
        {"/a", Verb::None, 0, 0},                   // under 3 characters: a normal start
        {"", Verb::None, 0, 0},
        {"C:\\My Task\\Backup.tsk", Verb::None, 0, 0},
    };
    for (const Case& c : cases) {
        const pell::VerbChoice choice = ParseVerb(c.argument);
        // The argument names the failing case, and EXPECT lets the remaining cases still run.
        EXPECT_EQ(choice.verb, c.verb) << c.argument;
        EXPECT_EQ(choice.kind, c.kind) << c.argument;
        EXPECT_EQ(choice.wizardPreset, c.preset) << c.argument;
    }
    EXPECT_EQ(ParseVerb("C:\\My Task\\Backup.tsk").argument, "C:\\My Task\\Backup.tsk");
}

}  // namespace
