// Helpers for callers of control.dll: the 256-byte result buffer, length-prefixed
// inputs, CR lists and the registry's open-use-close sequence as a scoped object.
#pragma once

#include "control/control_api.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

constexpr DWORD kKeyAllAccess = 0xF003F;
constexpr DWORD kKeyRead = 0x20019;

// A result buffer that starts as the empty text, so an export that leaves the
// buffer untouched reads as "".
struct Out256 {
    unsigned char bytes[256] = {};
    unsigned char* get() { return bytes; }
    std::string str() const { return std::string(reinterpret_cast<const char*>(bytes) + 1, bytes[0]); }
};

// A length-prefixed input. Texts longer than 255 characters are cut; use ForPath for
// paths, where a cut name would point somewhere else.
class Lp {
public:
    explicit Lp(std::string_view text) {
        const std::size_t n = text.size() < 255 ? text.size() : 255;
        bytes_[0] = static_cast<unsigned char>(n);
        text.copy(reinterpret_cast<char*>(bytes_) + 1, n);
    }
    static std::optional<Lp> ForPath(std::string_view path) {
        if (path.size() > 255) return std::nullopt;
        return Lp(path);
    }
    const unsigned char* get() const { return bytes_; }

private:
    unsigned char bytes_[256] = {};
};

// The items of a CR list; text after the last CR is no item.
inline std::vector<std::string> SplitCr(const char* list) {
    std::vector<std::string> items;
    if (list == nullptr) return items;
    std::string current;
    for (const char* p = list; *p != '\0'; ++p) {
        if (*p == '\r') {
            items.push_back(current);
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    return items;
}

// Calls a list export with a buffer of `bytes` bytes and the maximum of bytes - 10.
template <class Call>
std::vector<std::string> ListCall(std::size_t bytes, Call&& call) {
    std::vector<char> buffer(bytes, '\0');
    call(buffer.data(), static_cast<int32_t>(bytes - 10));
    buffer.back() = '\0';
    return SplitCr(buffer.data());
}

// One open-use-close sequence on the thread's current key. No message box, SendMessage
// or nested message loop may run while one is alive: a handler on the same thread
// would swap the current key under it.
class RegKey {
public:
    RegKey(HKEY root, const char* path, bool create)
        : open_(ctl_OpenKey(root, path, create ? kKeyAllAccess : kKeyRead, create ? 1 : 0) != 0),
          root_(root),
          path_(path != nullptr && path[0] == '\\' ? path + 1 : (path != nullptr ? path : "")) {}
    ~RegKey() {
        if (open_) ctl_CloseKey();
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    explicit operator bool() const { return open_; }

    bool Has(const char* name) const { return open_ && ctl_ValueExists(name) != 0; }
    // The whole value. The export cuts its result at 255 characters, so a longer value
    // (junk masks, folder paths, list texts) is read here by the same rule: a string
    // ends at its first NUL, any other kind gives all its bytes.
    std::string ReadString(const char* name) const {
        if (!open_) return {};
        if (ctl_GetValueSize(name) <= static_cast<int32_t>(sizeof(Out256::bytes))) {
            Out256 out;
            ctl_ReadString(out.get(), name);
            return out.str();
        }
        return ReadLongString(name);
    }
    int32_t ReadInteger(const char* name) const { return open_ ? ctl_ReadInteger(name) : 0; }
    bool ReadBool(const char* name) const { return open_ && ctl_ReadBool(name) != 0; }
    // True only when the value holds exactly `size` bytes, which are then copied.
    bool ReadBinaryExact(const char* name, void* buffer, int32_t size) const {
        return open_ && ctl_GetValueSize(name) == size && ctl_ReadBinary(name, buffer, size) == size;
    }
    std::vector<std::string> ValueNames(std::size_t bytes = 10000) const {
        if (!open_) return {};
        return ListCall(bytes, [](char* list, int32_t max) { ctl_GetValueNames(list, max); });
    }
    // The writes of the export report nothing, so each write is read back: true only when
    // the value now holds what was written.
    bool WriteString(const char* name, const std::string& value) const {
        if (!open_) return false;
        ctl_WriteString(name, value.c_str());
        return ctl_GetValueSize(name) == static_cast<int32_t>(value.size() + 1) && ReadString(name) == value;
    }
    bool WriteInteger(const char* name, int32_t value) const {
        if (!open_) return false;
        ctl_WriteInteger(name, value);
        return ctl_GetValueSize(name) == 4 && ctl_ReadInteger(name) == value;
    }
    bool WriteBool(const char* name, bool value) const {
        if (!open_) return false;
        ctl_WriteBool(name, value ? 1 : 0);
        return ctl_GetValueSize(name) == 4 && (ctl_ReadBool(name) != 0) == value;
    }
    bool WriteBinary(const char* name, const void* buffer, int32_t size) const {
        if (!open_ || size < 0) return false;
        ctl_WriteBinary(name, buffer, size);
        if (ctl_GetValueSize(name) != size) return false;
        // Filled with what was not written, so a buffer the export left alone never matches.
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        std::vector<unsigned char> back(static_cast<std::size_t>(size) + 1, 0);
        for (int32_t i = 0; i < size; ++i) back[static_cast<std::size_t>(i)] = static_cast<unsigned char>(~bytes[i]);
        return ctl_ReadBinary(name, back.data(), size + 1) == size &&
               (size == 0 || std::memcmp(back.data(), bytes, static_cast<std::size_t>(size)) == 0);
    }
    bool DeleteValue(const char* name) const { return open_ && ctl_DeleteValue(name) != 0; }

private:
    std::string ReadLongString(const char* name) const {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root_, path_.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
        std::string text;
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
            std::vector<char> data(size + 1, '\0');
            if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
                ERROR_SUCCESS) {
                text.assign(data.data(), size < data.size() ? size : data.size() - 1);
                if (type == REG_SZ || type == REG_EXPAND_SZ) text.resize(std::strlen(text.c_str()));
            }
        }
        RegCloseKey(key);
        return text;
    }

    bool open_;
    HKEY root_;
    std::string path_;
};

// The language a program shows its texts in: its name ("english" in any letter case
// selects the built-in table) and, for another language, the contents of its file. A
// text the language does not give is taken from the English table.
struct Language {
    std::string name = "english";
    std::string text;

    std::string Message(int32_t number) const {
        return InLanguageOrEnglish([number](CtlOut out, int32_t length, CtlLp language, const char* text) {
            ctl_GetMessage(out, number, length, language, text);
        });
    }
    // Day 1 (Sunday) to 7, month 1 to 12; "" outside.
    std::string DayName(int32_t day) const {
        return InLanguageOrEnglish([day](CtlOut out, int32_t length, CtlLp language, const char* text) {
            ctl_GetDayWeek(out, day, length, language, text);
        });
    }
    std::string MonthName(int32_t month) const {
        return InLanguageOrEnglish([month](CtlOut out, int32_t length, CtlLp language, const char* text) {
            ctl_GetMonth(out, month, length, language, text);
        });
    }
    // Caption of a task kind word such as "backup copies"; "" for an unknown word.
    std::string KindCaption(std::string_view kindWord) const {
        const Lp kind(kindWord);
        return InLanguageOrEnglish([&kind](CtlOut out, int32_t length, CtlLp language, const char* text) {
            ctl_GetNewMode(out, kind.get(), language, length, text);
        });
    }

private:
    template <class Lookup>
    std::string InLanguageOrEnglish(Lookup lookup) const {
        Out256 out;
        lookup(out.get(), static_cast<int32_t>(text.size()), Lp(name).get(), text.empty() ? nullptr : text.data());
        if (out.bytes[0] != 0) return out.str();
        Out256 english;
        lookup(english.get(), 0, Lp("english").get(), nullptr);
        return english.str();
    }
};

// Prototypes of the exports that are looked up by name at run time.
using LockComputerFn = decltype(&ctl_LockComputer);
using GrantShutdownAccessFn = decltype(&ctl_GrantShutdownAccess);
using GetLocalUserListFn = decltype(&ctl_GetLocalUserList);
using IsAdminFn = decltype(&ctl_isAdmin);

}  // namespace ctl
