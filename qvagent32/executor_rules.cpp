/*
 * Pure decisions for the task executors: maps from stored record bytes and library results to kind
 * keywords, show commands, priority changes and log numbers, plus ASCII case folding and path
 * splitting on backslash, slash or colon.
 */
#include "executor_rules.h"

#include <array>

namespace agent {

// Kind 1..8 picks entry kind-1, so 6 gives "alarm clock"; 0, negatives and 9 or more give an empty
// view.
std::string_view KindKeyword(int32_t kind) {
    static constexpr std::array<std::string_view, 8> kKeywords = {
        "message",      "save copies", "clearing files",   "switch off computer",
        "loading file", "alarm clock", "change wallpaper", "find process"};
    if (kind < 1 || kind > 8) return {};
    return kKeywords[static_cast<std::size_t>(kind - 1)];
}

// Any mode other than 2, 3 or 4, including 0 and 1, shows the window normally.
int32_t ShowCommandFor(uint8_t showMode) {
    switch (showMode) {
    case 2: return 6;  // SW_MINIMIZE
    case 3: return 3;  // SW_MAXIMIZE
    case 4: return 0;  // SW_HIDE
    default: return 1;  // SW_SHOWNORMAL
    }
}

// 3 and every value other than 1, 2 or 4 fall through to Unchanged, like 0.
PriorityChange PriorityChangeFor(uint8_t priority) {
    switch (priority) {
    case 1: return PriorityChange::Realtime;
    case 2: return PriorityChange::High;
    case 4: return PriorityChange::Idle;
    default: return PriorityChange::Unchanged;
    }
}

bool IsProtectedProcessName(std::string_view processName) {
    static constexpr std::array<std::string_view, 18> kProtected = {
        "system",      "smss.exe",     "csrss.exe",  "winlogon.exe", "services.exe", "lsass.exe",
        "svchost.exe", "spoolsv.exe",  "llssrv.exe", "msdtc.exe",    "npssvc.exe",   "mspmspsv.exe",
        "dfssvc.exe",  "explorer.exe", "agent_nt.exe", "termsrv.exe", "winmgmt.exe", "alertsvc.exe"};
    // The whole lower-cased text must equal a listed name, so a full path such as
    // "C:\\x\\lsass.exe" matches nothing.
    const std::string lower = LowerAscii(processName);
    for (std::string_view name : kProtected)
        if (lower == name) return true;
    return false;
}

std::optional<int32_t> BackupResultLogNumber(int32_t result) {
    switch (result) {
    case 0: return 2005;
    case 1: return 11;
    case 2: return 17;
    case 3: return 4;
    case 4: return 21;
    case 5: return 6;
    case 7: return 2006;
    case 8: return 2007;
    // Result 6 and every code outside 0..8 give no log line.
    default: return std::nullopt;
    }
}

bool ChainApplies(uint8_t condition, bool succeeded) {
    switch (condition) {
    case 0: return false;
    case 1: return succeeded;
    case 2: return !succeeded;
    // Condition 0 never chains; 3 and above always chain, whatever the outcome.
    default: return true;
    }
}

// "a\rb\rc" gives {"a","b"}; "\r\r" gives two empty names; an empty list gives none.
std::vector<std::string> SplitChainNames(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '\r') {
            names.emplace_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    // Only A..Z change; other bytes, non-ASCII ones included, are copied as they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return LowerAscii(a) == LowerAscii(b); }

std::string_view FileNamePart(std::string_view path) {
    // "C:\\dir/app.exe" gives "app.exe", "C:" gives "", a path without separator is returned
    // whole.
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view FolderPart(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/:");
    // The separator stays: "C:\\dir\\app.exe" gives "C:\\dir\\", "C:app.exe" gives "C:".
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

bool IsExePath(std::string_view path) {
    // ".exe" alone is 4 long and gives false; "a.EXE" gives true.
    return path.size() > 4 && LowerAscii(path.substr(path.size() - 4)) == ".exe";
}

std::string StartFailureText(std::string_view systemText, std::string_view path) {
    std::string out;
    // The unsigned cast keeps bytes of 128 and above and drops only 0..31, such as CR and LF.
    for (char c : systemText)
        if (static_cast<unsigned char>(c) >= 32) out.push_back(c);
    // The blank is added even when the system text is empty.
    out.push_back(' ');
    out.append(path);
    return out;
}

std::string Quoted(std::string_view text) {
    // Quotes inside the text are not escaped.
    std::string out = "\"";
    out.append(text);
    out.push_back('"');
    return out;
}

}  // namespace agent
