/*
 * Decides whether a task name can serve as a Windows file name, and takes the task name from a
 * .tsk file's name; every comparison goes through SameTaskName.
 */
#include "task_name.h"

#include <array>

namespace pell {
namespace {

bool IsDeviceName(std::string_view name) {
    // "con", "con.txt" and "com1.x" all open the device.
    const std::string_view stem = name.substr(0, name.find('.'));
    static constexpr std::array<std::string_view, 22> devices = {
        "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
        "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
    for (std::string_view device : devices)
        if (SameTaskName(stem, device)) return true;
    return false;
}

}  // namespace

// Refuses empty or overlong names, control characters, the characters Windows forbids in file
// names, a space or dot at either end, and device names.
bool IsValidTaskName(std::string_view name) {
    if (name.empty() || name.size() > kMaxTaskNameLength) return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 32) return false;
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    // A name such as " x" or "x." is refused.
    for (char end : {name.front(), name.back()})
        if (end == ' ' || end == '.') return false;
    return !IsDeviceName(name);
}

std::string TaskNameOfFile(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('\\');
    std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    // Only the part after the last backslash counts, and a forward slash is no separator.
    // "C:\t\Backup.tsk" gives "Backup"; "notes.txt" gives an empty string, the callers' sign of no
    // task file.
    if (name.size() < 4 || !SameTaskName(name.substr(name.size() - 4), ".tsk")) return {};
    return std::string(name.substr(0, name.size() - 4));
}

}  // namespace pell
