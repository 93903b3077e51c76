/*
 * Sets up the files and registry state that task store tests read. WriteTask builds a task file
 * with the defaults of the scheduler tests, lets a callback change it, encodes it and writes
 * folder + name + ".tsk". TaskIndexKey deletes the index key under HKEY_CURRENT_USER when built
 * and again when destroyed, so a test holding one starts and ends without it. Its static members
 * write, read and list string values there.
 */
#include "store_fixture.h"

#include <cstring>

namespace agent_test {

namespace {

constexpr const char* kIndexPath = "Software\\Corvel Corporation\\Bellomiron\\Task";
}  // namespace

bool WriteTask(const std::string& folder, const std::string& name, int32_t kind,
               const std::function<void(rec::TaskFile&)>& setup) {
    rec::TaskFile file;
    file.main.Kind = kind;
    file.main.StartDay = 1;
    file.main.StartMonth = 1;
    file.main.StartYear = 2026;
    file.main.DateMode = rec::DateEveryDay;
    file.main.EveryN = 1;
    std::memset(file.main.MonthFlags, 1, sizeof file.main.MonthFlags);
    const auto packet = rec::EmptyKindPacket(kind);
    // A kind with no empty packet returns false before any file is written.
    if (!packet) return false;
    file.kind = *packet;
    if (setup) setup(file);
    const auto bytes = rec::EncodeTaskFile(file);
    // folder is joined with no separator, so it must end in one.
    return bytes && WriteFileBytes(folder + name + ".tsk", *bytes);
}

TaskIndexKey::TaskIndexKey() { Clear(); }
TaskIndexKey::~TaskIndexKey() { Clear(); }

void TaskIndexKey::Clear() { RegDeleteKeyA(HKEY_CURRENT_USER, kIndexPath); }

void TaskIndexKey::Set(const std::string& name, const std::string& data) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kIndexPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
    RegCloseKey(key);
}

std::optional<std::string> TaskIndexKey::Get(const std::string& name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kIndexPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    char data[1024] = {};
    // One byte is held back so that a value filling the buffer still ends in a zero. Longer values
    // make the query fail and give nullopt.
    DWORD size = sizeof data - 1;
    const LONG status = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return std::string(data);
}

std::vector<std::string> TaskIndexKey::Names() {
    std::vector<std::string> names;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kIndexPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Reset each turn, since the call overwrites it with the length of the name it read.
        DWORD length = sizeof name;
        if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

}  // namespace agent_test
