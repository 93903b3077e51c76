// The language file of every program: "<install folder><name>.lng", read through the
// library's LoadLanguage within a size that a file of texts can have.
#pragma once

#include "control/control.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

// A language file holds some 1,550 short lines; a larger file is no language file, and
// reading it whole could take the program's memory.
constexpr uint64_t kLargestLanguageFile = 1u << 20;
// Files this small hold no texts.
constexpr uint64_t kSmallestLanguageFile = 501;

enum class LanguageLoad { Loaded, BadName, Missing, TooSmall, TooLarge, NoText };

// A name from the registry names a file of the install folder only: no folder, drive or
// root in it.
inline bool LanguageNameUsable(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos;
}

inline std::string LanguageFilePath(const std::string& installFolder, const std::string& name) {
    return installFolder + name + ".lng";
}

// Reads the language's file into language.text. Anything but Loaded leaves the English
// texts: the name "english" and no text.
inline LanguageLoad LoadLanguageFile(const std::string& installFolder, Language& language) {
    const LanguageLoad outcome = [&] {
        language.text.clear();
        if (!LanguageNameUsable(language.name)) return LanguageLoad::BadName;
        const std::string path = LanguageFilePath(installFolder, language.name);
        const std::optional<Lp> name = Lp::ForPath(path);
        WIN32_FILE_ATTRIBUTE_DATA info{};
        if (!name || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return LanguageLoad::Missing;
        }
        const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        if (size > kLargestLanguageFile) return LanguageLoad::TooLarge;
        if (size < kSmallestLanguageFile) return LanguageLoad::TooSmall;
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
        ctl_LoadLanguage(name->get(), buffer.data(), static_cast<int32_t>(size));
        language.text = buffer.data();
        return language.text.empty() ? LanguageLoad::NoText : LanguageLoad::Loaded;
    }();
    if (outcome != LanguageLoad::Loaded) language = Language{};
    return outcome;
}

// What the user is told about a refused language file; "" when nothing needs saying
// (loaded, or no file of texts there).
inline std::string LanguageRefusal(LanguageLoad outcome, const std::string& installFolder, const std::string& name) {
    switch (outcome) {
    case LanguageLoad::TooLarge:
        return "The language file " + LanguageFilePath(installFolder, name) +
               " is larger than 1 MB and was not read; the texts stay in English.";
    case LanguageLoad::BadName:
        return "The language name \"" + name + "\" does not name a file of the program's folder; the texts stay in English.";
    default: return {};
    }
}

}  // namespace ctl
