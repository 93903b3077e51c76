#include "win/cleaner_texts.h"

#include "control/control.hpp"
#include "records/cleaner_settings_registry.h"

#include <windows.h>

namespace dunvcl {

const char* const kMessageBoxCaption = "Dunvesta";
const char* const kCountLabelFound = "Found files: ";
const char* const kCountLabelSize = ", size: ";
const char* const kCountLabelUnit = " Kb";
const char* const kSkippedNamesText = " names the system cannot address were passed over";
const char* const kSkippedLongText = " paths longer than 259 characters were passed over";

namespace {

// Set once at entry, before the search thread exists; read by both threads afterwards.
std::string& Language() {
    static std::string language = "english";
    return language;
}

}  // namespace

void SetCleanerLanguage(const std::string& language) { Language() = language.empty() ? "english" : language; }

std::string LocalText(int number) {
    // The cleaner brings no language text of its own: what the language leaves empty
    // comes from the English table.
    return ctl::Language{Language(), {}}.Message(number);
}

FoldTable SystemFold() {
    FoldTable fold;
    char bytes[256];
    for (int c = 0; c < 256; ++c) bytes[c] = static_cast<char>(c);
    // NUL stays NUL; CharLowerBuffA takes a count, so it passes over it.
    CharLowerBuffA(bytes, 256);
    for (int c = 0; c < 256; ++c) fold.map[c] = static_cast<uint8_t>(bytes[c]);
    return fold;
}

JunkMasks ReadJunkMasks() {
    JunkMasks masks;
    for (std::size_t i = 0; i < masks.size(); ++i) masks[i] = rec::LoadJunkMasks(static_cast<rec::CleanerMaskList>(i));
    return masks;
}

std::vector<std::string> FixedSkipEntries() {
    std::vector<std::string> entries{"recycle"};
    char windows[MAX_PATH + 1] = {};
    const UINT n = GetWindowsDirectoryA(windows, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        std::string folder(windows, n);
        if (folder.back() != '\\') folder.push_back('\\');
        entries.push_back(folder);
    }
    return entries;
}

}  // namespace dunvcl
