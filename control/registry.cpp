/*
 * Wraps the ANSI registry calls around one current key per thread. OpenKey or SetCurrentKey sets
 * that key, the value reads, writes and name listing act on it, and CloseKey flushes and releases
 * it. KeyExists and DeleteKey take a path with a leading backslash from HKEY_CURRENT_USER, and any
 * other path from the current key when one is open. Reads first query the type and size, then
 * fetch into a buffer of that size. Handles opened for a single call are flushed and released at
 * once, while predefined roots stay open.
 */
#include "registry.h"

#include "core/lp_text.h"

#include <vector>

namespace control::registry {
namespace {

// The current key is kept per thread: the agent's backup worker and the cleaner's
// search thread run their own open-use-close sequences beside the user-interface thread.
thread_local HKEY currentKey = nullptr;

// Collapses the registry types into those the readers treat differently; REG_MULTI_SZ and every
// other type fall into KindOther.
enum ValueKind { KindOther = 0, KindString = 1, KindExpandString = 2, KindInteger = 3, KindBinary = 4 };

struct ValueInfo {
    ValueKind kind = KindOther;
    DWORD size = 0;
};

ValueKind KindOf(DWORD type) {
    switch (type) {
    case REG_SZ: return KindString;
    case REG_EXPAND_SZ: return KindExpandString;
    case REG_DWORD: return KindInteger;
    case REG_BINARY: return KindBinary;
    default: return KindOther;
    }
}

// Asks for type and size only, passing no data buffer. It fails with no current key, a null name
// or a missing value.
bool QueryValueInfo(const char* name, ValueInfo& info) {
    if (currentKey == nullptr || name == nullptr) return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(currentKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    info.kind = KindOf(type);
    info.size = size;
    return true;
}

// Reads the whole value into a buffer sized from the value itself.
bool ReadValueData(const char* name, std::vector<unsigned char>& data, ValueInfo& info) {
    if (!QueryValueInfo(name, info)) return false;
    data.assign(info.size, 0);
    DWORD size = info.size;
    // An empty value is a success with empty data, without a second query.
    if (size == 0) return true;
    if (RegQueryValueExA(currentKey, name, nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS) return false;
    // The second query may report fewer bytes than the first, so the buffer is cut to what was
    // written.
    data.resize(size);
    return true;
}

const char* StripBackslash(const char* path) {
    return (path != nullptr && path[0] == '\\') ? path + 1 : path;
}

// A leading backslash anchors the path at HKEY_CURRENT_USER. Otherwise the path is relative to the
// current key, or to HKEY_CURRENT_USER when none is open. The path must not be null.
HKEY BaseKeyFor(const char* path) {
    const bool relative = path[0] != '\\';
    return (relative && currentKey != nullptr) ? currentKey : HKEY_CURRENT_USER;
}

HKEY OpenPathKey(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(BaseKeyFor(path), StripBackslash(path), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

// Predefined root handles such as HKEY_CURRENT_USER have values from 0x80000000 up.
bool IsPredefinedRoot(HKEY key) {
    return reinterpret_cast<ULONG_PTR>(key) >= 0x80000000u;
}

// Flushes and closes a handle; the predefined roots stay open for the process.
void ReleaseKey(HKEY key) {
    if (key == nullptr) return;
    RegFlushKey(key);
    if (!IsPredefinedRoot(key)) RegCloseKey(key);
}

struct KeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;
    DWORD values = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueLength = 0;
};

bool QueryKeyInfo(HKEY key, KeyInfo& info) {
    info = KeyInfo{};
    return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &info.subKeys, &info.maxSubKeyLength, nullptr,
                            &info.values, &info.maxValueNameLength, &info.maxValueLength, nullptr,
                            nullptr) == ERROR_SUCCESS;
}

}  // namespace

bool OpenKey(HKEY root, const char* path, DWORD access, bool canCreate) {
    if (path == nullptr) return false;
    path = StripBackslash(path);
    HKEY key = nullptr;
    LONG rc;
    // With an empty path the root itself is opened rather than created.
    if (canCreate && path[0] != '\0') {
        rc = RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    } else {
        rc = RegOpenKeyExA(root, path, 0, access, &key);
    }
    if (rc != ERROR_SUCCESS) return false;
    // The old current key is closed only once the new one is open, so a failed open leaves it
    // current.
    CloseKey();
    currentKey = key;
    return true;
}

bool CreateKey(HKEY root, const char* path) {
    if (path == nullptr) return false;
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, StripBackslash(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The new key is released at once, and the current key does not change.
    ReleaseKey(key);
    return true;
}

// Takes the handle as it is, without closing the previous one. A later CloseKey or OpenKey flushes
// it, and closes it unless it is a predefined root.
void SetCurrentKey(HKEY key) { currentKey = key; }

void CloseKey() {
    ReleaseKey(currentKey);
    currentKey = nullptr;
}

bool KeyExists(const char* path) {
    if (path == nullptr) return false;
    // The key is opened with full access, so a key that exists but cannot be opened that way
    // counts as absent.
    HKEY key = OpenPathKey(path);
    if (key == nullptr) return false;
    ReleaseKey(key);
    return true;
}

bool DeleteKey(const char* path) {
    // An empty path would name the base key itself and wipe everything below it.
    if (path == nullptr || StripBackslash(path)[0] == '\0') return false;
    // Resolved before the current key is swapped below, so the final delete uses the same base as
    // the open.
    const HKEY base = BaseKeyFor(path);
    const HKEY remembered = currentKey;
    HKEY key = OpenPathKey(path);
    if (key != nullptr) {
        // The opened key becomes current so that the subkey names, which are relative, resolve
        // against it in the recursive calls.
        currentKey = key;
        KeyInfo info;
        if (QueryKeyInfo(key, info)) {
            std::vector<char> name(info.maxSubKeyLength + 1);
            // RegDeleteKeyA leaves a key that still has subkeys, so the subkeys go first. The walk
            // goes from the last index down, because deleting one shifts the later ones; with 3
            // subkeys the indices visited are 2, 1, 0.
            for (DWORD i = info.subKeys; i-- > 0;) {
                DWORD length = static_cast<DWORD>(name.size());
                if (RegEnumKeyExA(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
                    DeleteKey(name.data());
            }
        }
        currentKey = remembered;
        ReleaseKey(key);
    }
    // Also tried when the open failed; the result of RegDeleteKeyA alone decides the answer.
    return RegDeleteKeyA(base, StripBackslash(path)) == ERROR_SUCCESS;
}

bool ValueExists(const char* name) {
    ValueInfo info;
    return QueryValueInfo(name, info);
}

long GetValueSize(const char* name) {
    ValueInfo info;
    // -1 marks a missing value, while a present empty value gives 0.
    return QueryValueInfo(name, info) ? static_cast<long>(info.size) : -1;
}

std::string ReadString(const char* name) {
    std::vector<unsigned char> data;
    ValueInfo info;
    if (!ReadValueData(name, data, info) || data.empty()) return {};
    std::string text(data.begin(), data.end());
    // Only the string kinds end at their first NUL, so "abc\0" stored in 4 bytes reads as "abc".
    // Other kinds keep all their bytes, NULs included.
    if (info.kind == KindString || info.kind == KindExpandString) {
        const auto end = text.find('\0');
        if (end != std::string::npos) text.resize(end);
    }
    // Capped at kMaxLpLength characters.
    if (text.size() > kMaxLpLength) text.resize(kMaxLpLength);
    return text;
}

long ReadInteger(const char* name) {
    std::vector<unsigned char> data;
    ValueInfo info;
    if (!ReadValueData(name, data, info)) return 0;
    uint32_t value = 0;
    // Assembles up to the first 4 bytes little-endian, whatever the type. Example: bytes 01 02
    // give 0x0201, which is 513. Longer data is cut, and shorter data gives the smaller number.
    for (std::size_t i = 0; i < data.size() && i < 4; ++i) value |= static_cast<uint32_t>(data[i]) << (8 * i);
    // On Windows long is 32 bits, so 0xFFFFFFFF written by WriteInteger(-1) reads back as -1.
    return static_cast<long>(value);
}

long ReadBinary(const char* name, void* buffer, long bufferSize) {
    ValueInfo info;
    if (!QueryValueInfo(name, info)) return 0;
    // String and integer values are never copied, only sized.
    const bool copyable = info.kind == KindBinary || info.kind == KindOther;
    if (copyable && buffer != nullptr && bufferSize >= 0 && info.size <= static_cast<DWORD>(bufferSize)) {
        DWORD size = info.size;
        if (size > 0) RegQueryValueExA(currentKey, name, nullptr, nullptr, static_cast<BYTE*>(buffer), &size);
    }
    // The size comes back whether or not anything was copied, so a null buffer asks for the size a
    // later call needs.
    return static_cast<long>(info.size);
}

void GetValueNames(char* list, long maxLength) {
    if (currentKey == nullptr || list == nullptr) return;
    KeyInfo info;
    if (!QueryKeyInfo(currentKey, info)) return;
    // Names are appended until Add refuses one, and the list built so far is still copied out.
    CrListBuilder names(maxLength);
    std::vector<char> name(info.maxValueNameLength + 1);
    for (DWORD i = 0; i < info.values; ++i) {
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumValueA(currentKey, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            continue;
        if (!names.Add(std::string_view(name.data(), length))) break;
    }
    names.CopyTo(list);
}

void WriteString(const char* name, const char* value) {
    if (currentKey == nullptr || name == nullptr) return;
    if (value == nullptr) value = "";
    // The length counts the closing NUL, which REG_SZ data carries.
    RegSetValueExA(currentKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(strlen(value) + 1));
}

void WriteInteger(const char* name, long value) {
    if (currentKey == nullptr || name == nullptr) return;
    const DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(currentKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

void WriteBinary(const char* name, const void* buffer, long size) {
    // A zero size with a null buffer is allowed and writes an empty binary value.
    if (currentKey == nullptr || name == nullptr || size < 0 || (buffer == nullptr && size > 0)) return;
    RegSetValueExA(currentKey, name, 0, REG_BINARY, static_cast<const BYTE*>(buffer), static_cast<DWORD>(size));
}

bool DeleteValue(const char* name) {
    if (currentKey == nullptr || name == nullptr) return false;
    return RegDeleteValueA(currentKey, name) == ERROR_SUCCESS;
}

}  // namespace control::registry
