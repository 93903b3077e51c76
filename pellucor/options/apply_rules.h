// The rules of applying the options in the main program that need no window: the
// system family, the user-rights policy, the task folders, the language choice and
// listing, the sort key, and the texts of the shell command and the Run value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace options {

constexpr int kPlatformNt = 2;  // VER_PLATFORM_WIN32_NT

// "9x" or "NT" while the options are applied.
std::string EarlyOsFamily(int platformId);
// "9x", "NT5" (major version exactly 5) or "NT4" (every other NT version).
std::string OsFamilyOf(int platformId, int majorVersion);

struct PolicyFlags {
    bool create = false, edit = false, shutdown = false, change = false, admin = false;
};
// The values found under the policy key; nullopt for a missing value.
struct PolicyValues {
    std::optional<bool> create, edit, shutdown, change, admin;
};
// A missing value keeps its flag; with administrative management off the four
// restrictions lapse.
PolicyFlags ResolvePolicy(PolicyFlags previous, const PolicyValues& read);

struct TaskFolders {
    std::string personal;
    std::string common;
};
// Both end in '\'; an empty common folder is the personal one.
TaskFolders NormaliseTaskFolders(std::string_view personal, std::string_view common);
std::string WithTrailingBackslash(std::string_view folder);

// Whether the dialog's language text selects the built-in English texts.
bool MentionsEnglish(std::string_view listText);

// The items of the language list from the install folder's ".lng" file names: each name
// without its last 4 characters, names containing "english" in any case left out, then
// "English". No files, no items.
std::vector<std::string> LanguageListItems(const std::vector<std::string>& fileNames);

// Sort list position to the sort key; another position keeps the previous key.
std::string SortKeyOf(int position, std::string_view previous);

// The shell's command for a task file, and the Run value that starts the agent at
// log-on. The program path is quoted so that a blank in it cannot make the shell start
// another program.
std::string OpenCommandText(std::string_view programPath);
std::string RunValueText(std::string_view installFolder);

// Whether the program's own folder may be stored as the install folder: it holds the
// three programs' files and is no network path.
bool InstallFolderAcceptable(std::string_view folder, bool agentExists, bool mainExists, bool controlExists);

}  // namespace options
