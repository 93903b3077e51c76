// The first command-line argument of the program: which verb it names. Platform-free.
#pragma once

#include <string>
#include <string_view>

namespace pell {

enum class Verb {
    None,         // a normal start (or a task file, when the argument names one)
    AddTask,      // one of the eight wizard verbs; see kind and preset
    SetAgent,
    Options,      // "set_options", "rep_options", "fw_options"
    Wallpaper1,
    Wallpaper2,
    FirstConfig,
};

struct VerbChoice {
    Verb verb = Verb::None;
    int kind = 0;         // 1..8 for AddTask
    int wizardPreset = 0; // the kind chooser position for AddTask
    std::string argument; // the argument as given (a task file's path)
};

VerbChoice ParseVerb(std::string_view argument);

}  // namespace pell
