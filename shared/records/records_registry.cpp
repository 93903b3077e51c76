#include "records/records_registry.h"

#include "control/control.hpp"

#include <algorithm>
#include <cstring>
#include <set>

namespace rec {

namespace {

constexpr std::size_t kMaxListEntry = 299;
// Registry value names can be this long; a list read leaves this much room so that no
// name is ever dropped for want of space.
constexpr std::size_t kLongestValueName = 16384;
constexpr std::size_t kMaxListBuffer = 16u << 20;

// The wrapper copies only binary data and leaves the buffer as it was for any other
// kind, so a read is trusted only when two differently filled buffers agree.
bool ReadBinaryValue(const char* name, std::vector<unsigned char>& data) {
    const int32_t size = ctl_GetValueSize(name);
    if (size < 0) return false;
    std::vector<unsigned char> first(static_cast<std::size_t>(size) + 10, 0x00);
    std::vector<unsigned char> second(static_cast<std::size_t>(size) + 10, 0xFF);
    if (ctl_ReadBinary(name, first.data(), static_cast<int32_t>(first.size())) != size) return false;
    if (ctl_ReadBinary(name, second.data(), static_cast<int32_t>(second.size())) != size) return false;
    if (!std::equal(first.begin(), first.begin() + size, second.begin())) return false;
    first.resize(static_cast<std::size_t>(size));
    data = std::move(first);
    return true;
}

bool ReadBinaryValue(const char* keyPath, const char* name, std::vector<unsigned char>& data) {
    ctl::RegKey key(HKEY_CURRENT_USER, keyPath, false);
    return key && key.Has(name) && ReadBinaryValue(name, data);
}

// The wrapper copies a value of no kind, a multi-string or a kind it does not know as it
// copies binary data: a record is only what is stored as binary data.
bool StoredAsBinary(const char* keyPath, const char* name) {
    HKEY key = nullptr;
    const char* path = keyPath[0] == '\\' ? keyPath + 1 : keyPath;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD type = REG_NONE;
    const bool binary = RegQueryValueExA(key, name, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS && type == REG_BINARY;
    RegCloseKey(key);
    return binary;
}

// A record value: binary and at least as long as the record; anything else is none.
bool ReadWholeRecord(const char* keyPath, const char* name, std::size_t recordSize, std::vector<unsigned char>& data) {
    return StoredAsBinary(keyPath, name) && ReadBinaryValue(keyPath, name, data) && data.size() >= recordSize;
}

}  // namespace

bool ReadRecordValue(const char* keyPath, const char* name, void* image, std::size_t imageSize) {
    std::vector<unsigned char> data;
    if (!ReadBinaryValue(keyPath, name, data)) return false;
    ApplyRecordValue(image, imageSize, data.data(), data.size());
    return true;
}

bool WriteRecordValue(const char* keyPath, const char* name, const void* image, std::size_t size) {
    ctl::RegKey key(HKEY_CURRENT_USER, keyPath, true);
    return key && key.WriteBinary(name, image, static_cast<int32_t>(size));
}

bool LoadSettingsRecord(SettingsRecord& image, const char* keyPath) {
    // Part of a record would mix stored bytes with whatever the image held: a value
    // shorter than the record counts as none, as one of another kind does.
    std::vector<unsigned char> data;
    if (!ReadWholeRecord(keyPath, reg::kSettingsValue, sizeof image, data)) return false;
    ApplyRecordValue(&image, sizeof image, data.data(), data.size());
    TerminateTexts(image);
    return true;
}

bool SaveSettingsRecord(const SettingsRecord& record, const char* keyPath) {
    return WriteRecordValue(keyPath, reg::kSettingsValue, &record, sizeof record);
}

std::vector<TrayItemRecord> LoadTrayItems(const char* keyPath) {
    std::vector<unsigned char> data;
    ctl::RegKey key(HKEY_CURRENT_USER, keyPath, false);
    if (!key || !key.Has(reg::kTrayItemsValue) || !ReadBinaryValue(reg::kTrayItemsValue, data)) return {};
    return ParseTrayItems(data.data(), data.size());
}

bool SaveTrayItems(const std::vector<TrayItemRecord>& items, const char* keyPath) {
    ctl::RegKey key(HKEY_CURRENT_USER, keyPath, true);
    if (!key) return false;
    // One value written over the old one, so the old items stay until the new are stored.
    if (items.empty()) return !key.Has(reg::kTrayItemsValue) || key.DeleteValue(reg::kTrayItemsValue);
    const std::vector<unsigned char> bytes = EncodeTrayItems(items);
    return key.WriteBinary(reg::kTrayItemsValue, bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool LoadWindowPosition(WindowPositionRecord& image, const char* keyPath) {
    // A short value would leave the column widths of whatever the image held (zero, say,
    // and an empty-looking list): it counts as none, as one of another kind does.
    std::vector<unsigned char> data;
    if (!ReadWholeRecord(keyPath, reg::kPositionValue, sizeof image, data)) return false;
    ApplyRecordValue(&image, sizeof image, data.data(), data.size());
    return true;
}

bool SaveWindowPosition(const WindowPositionRecord& record, const char* keyPath) {
    return WriteRecordValue(keyPath, reg::kPositionValue, &record, sizeof record);
}

std::optional<std::vector<std::string>> LoadRegistryList(const char* keyPath) {
    ctl::RegKey key(HKEY_CURRENT_USER, keyPath, false);
    if (!key) return std::nullopt;
    for (std::size_t bytes = 1u << 16;; bytes *= 2) {
        std::vector<char> list(bytes, '\0');
        const int32_t maxLength = static_cast<int32_t>(bytes - 10);
        ctl_GetValueNames(list.data(), maxLength);
        list.back() = '\0';
        const std::size_t used = std::strlen(list.data());
        if (used + kLongestValueName <= static_cast<std::size_t>(maxLength) || bytes >= kMaxListBuffer) {
            return ctl::SplitCr(list.data());
        }
    }
}

bool AddToRegistryList(const char* keyPath, const std::vector<std::string>& entries) {
    ctl::RegKey key(HKEY_CURRENT_USER, keyPath, true);
    if (!key) return false;
    bool stored = true;
    for (const std::string& entry : entries) {
        if (!entry.empty() && entry.size() <= kMaxListEntry) stored = key.WriteString(entry.c_str(), "") && stored;
    }
    return stored;
}

bool ReplaceRegistryList(const char* keyPath, const std::vector<std::string>& entries, const ListStep& afterStep) {
    if (entries.empty()) {
        // Deleting goes by path from the current key; no key of ours is open here.
        ctl_SetCurrentKey(HKEY_CURRENT_USER);
        const bool deleted = ctl_DeleteKey(keyPath) != 0 || ctl_KeyExists(keyPath) == 0;
        ctl_CloseKey();
        return deleted;
    }
    std::vector<std::string> kept;
    for (const std::string& entry : entries) {
        if (!entry.empty() && entry.size() <= kMaxListEntry) kept.push_back(entry);
    }
    return RewriteRegistryList(keyPath, kept, ListData::EmptyText, afterStep);
}

bool RewriteRegistryList(const char* keyPath, const std::vector<std::string>& entries, ListData data,
                         const ListStep& afterStep) {
    const std::vector<std::string> old = LoadRegistryList(keyPath).value_or(std::vector<std::string>());
    ctl::RegKey key(HKEY_CURRENT_USER, keyPath, true);
    if (!key) return false;
    // New names first: until every one is stored the old list stays whole, and only then
    // do the names no longer listed go.
    std::set<std::string> listed;
    for (const std::string& entry : entries) {
        const bool stored = data == ListData::One ? key.WriteInteger(entry.c_str(), 1) : key.WriteString(entry.c_str(), "");
        if (!stored || (afterStep && !afterStep())) return false;
        listed.insert(LowerCodePage(entry));
    }
    bool removed = true;
    for (const std::string& name : old) {
        if (listed.count(LowerCodePage(name)) != 0) continue;
        removed = key.DeleteValue(name.c_str()) && removed;
        if (afterStep && !afterStep()) return false;
    }
    return removed;
}

}  // namespace rec
