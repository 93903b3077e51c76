// Task names ignore letter case as the task index names them and as the file system
// finds task files: by the code page's rule, for every letter the code page has (what
// CharLowerBuffA does), never by ASCII alone. Every program compares task names here.
#pragma once

#include <string>
#include <string_view>

namespace rec {

// The text lower-cased by the code page.
std::string LowerCodePage(std::string_view text);

// The task index value name of a task: its name lower-cased by the code page.
std::string TaskIndexValueName(std::string_view taskName);

// Whether two task names (or paths of task files) name the same task.
bool SameTaskName(std::string_view a, std::string_view b);

// Code page 1252 lower case: the rule of the code page the programs run in under test,
// and the native builds' stand-in for the system's rule.
std::string LowerCodePage1252(std::string_view text);

}  // namespace rec
