/*
 * Maps the program's first argument onto a Verb by exact, case-insensitive comparison against a
 * fixed word table. For the add-task words it also gives the task kind and the wizard preset.
 */
#include "verbs.h"

#include <cctype>

namespace pell {
namespace {

// kind and preset are separate columns: from add_loadfile_task on, the preset is one above the
// kind.
struct VerbRow {
    std::string_view word;
    Verb verb;
    int kind;
    int preset;
};
// Tested in this order; the first match acts.
constexpr VerbRow kVerbs[] = {
    {"add_message_task", Verb::AddTask, 1, 1},    {"add_backcopies_task", Verb::AddTask, 2, 2},
    {"add_hddclean_task", Verb::AddTask, 3, 3},   {"add_swcomp_task", Verb::AddTask, 4, 4},
    {"add_loadfile_task", Verb::AddTask, 5, 6},   {"add_alarmclock_task", Verb::AddTask, 6, 7},
    {"add_chgwallpr_task", Verb::AddTask, 7, 8},  {"add_fndprcs_task", Verb::AddTask, 8, 9},
    {"setagent", Verb::SetAgent, 0, 0},           {"set_options", Verb::Options, 0, 0},
    {"rep_options", Verb::Options, 0, 0},         {"fw_options", Verb::Options, 0, 0},
    {"wallpaper1", Verb::Wallpaper1, 0, 0},       {"wallpaper2", Verb::Wallpaper2, 0, 0},
    {"firstconfset", Verb::FirstConfig, 0, 0},
};

}  // namespace

VerbChoice ParseVerb(std::string_view argument) {
    VerbChoice choice;
    choice.argument = std::string(argument);
    // Anything under three characters is a normal start, though the argument is still kept.
    if (argument.size() < 3) return choice;
    // One leading space or slash is dropped, so "/SETAGENT" and "setagent" both select SetAgent;
    // an unknown word leaves Verb::None.
    if (argument.front() == ' ' || argument.front() == '/') argument.remove_prefix(1);
    std::string lower(argument);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const VerbRow& row : kVerbs) {
        if (lower != row.word) continue;
        choice.verb = row.verb;
        choice.kind = row.kind;
        choice.wizardPreset = row.preset;
        break;
    }
    return choice;
}

}  // namespace pell
