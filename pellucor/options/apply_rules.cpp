/*
 * Holds the rules of applying the options that need no window or registry call: the system family
 * from the platform id and version, the user-rights policy, the task folder paths, the language
 * list, the sort key and the texts of the shell command and the Run value.
 */
#include "options/apply_rules.h"

#include <algorithm>
#include <cctype>

namespace options {

std::string EarlyOsFamily(int platformId) { return platformId == kPlatformNt ? "NT" : "9x"; }

std::string OsFamilyOf(int platformId, int majorVersion) {
    if (platformId != kPlatformNt) return "9x";
    // Only major version 5 counts as NT5, so version 6 gives "NT4".
    return majorVersion == 5 ? "NT5" : "NT4";
}

PolicyFlags ResolvePolicy(PolicyFlags previous, const PolicyValues& read) {
    PolicyFlags flags = previous;
    if (read.create) flags.create = *read.create;
    if (read.edit) flags.edit = *read.edit;
    if (read.shutdown) flags.shutdown = *read.shutdown;
    if (read.change) flags.change = *read.change;
    if (read.admin) flags.admin = *read.admin;
    // Administrative management off clears all four restrictions even when they were read as true,
    // e.g. create read true with admin false gives create false.
    if (!flags.admin) flags.create = flags.edit = flags.shutdown = flags.change = false;
    return flags;
}

std::string WithTrailingBackslash(std::string_view folder) {
    std::string text(folder);
    // An empty folder becomes "\".
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

TaskFolders NormaliseTaskFolders(std::string_view personal, std::string_view common) {
    TaskFolders folders;
    folders.personal = WithTrailingBackslash(personal);
    // The common folder is checked before normalising, and an empty one takes the personal folder
    // already ending in '\'.
    folders.common = common.empty() ? folders.personal : WithTrailingBackslash(common);
    return folders;
}

bool MentionsEnglish(std::string_view listText) { return listText.find("English") != std::string_view::npos; }

std::vector<std::string> LanguageListItems(const std::vector<std::string>& fileNames) {
    std::vector<std::string> items;
    if (fileNames.empty()) return items;
    for (const std::string& name : fileNames) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("english") != std::string::npos) continue;
        // The last four characters are cut off whatever they are, and a name of four characters or
        // fewer gives an empty item.
        items.push_back(name.size() > 4 ? name.substr(0, name.size() - 4) : std::string());
    }
    // "English" goes last whenever any file name was given, even when no English file was among
    // them.
    items.push_back("English");
    return items;
}

std::string SortKeyOf(int position, std::string_view previous) {
    switch (position) {
    case 0: return "Type";
    case 1: return "Date";
    case 2: return "Name";
    // Any other position, e.g. -1, keeps the previous key.
    default: return std::string(previous);
    }
}

std::string OpenCommandText(std::string_view programPath) {
    // E.g. C:\P\pell.exe gives "C:\P\pell.exe" "%1", both parts in quotes.
    return "\"" + std::string(programPath) + "\" \"%1\"";
}

std::string RunValueText(std::string_view installFolder) {
    return "\"" + WithTrailingBackslash(installFolder) + "QVAGENT32.exe\"";
}

bool InstallFolderAcceptable(std::string_view folder, bool agentExists, bool mainExists, bool controlExists) {
    // A path starting with two backslashes, a network path, is refused before the file checks.
    if (folder.substr(0, 2) == "\\\\") return false;
    return agentExists && mainExists && controlExists;
}

}  // namespace options
