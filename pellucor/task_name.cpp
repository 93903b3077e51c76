#include "task_name.h"

#include <array>
#include <cctype>

namespace pell {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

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

bool IsValidTaskName(std::string_view name) {
    if (name.empty() || name.size() > kMaxTaskNameLength) return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 32) return false;
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    for (char end : {name.front(), name.back()})
        if (end == ' ' || end == '.') return false;
    return !IsDeviceName(name);
}

bool SameTaskName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string TaskNameOfFile(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('\\');
    std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    if (name.size() < 4 || !SameTaskName(name.substr(name.size() - 4), ".tsk")) return {};
    return std::string(name.substr(0, name.size() - 4));
}

}  // namespace pell
