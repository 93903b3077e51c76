/*
 * Defines the tables that pair each registry value name of the cleaner with its CleanerOptions
 * member, plus the default skip folders and junk masks. It also holds small helpers for column
 * value names, the "datebetw" date text and the entry window size. The load and save code walks
 * these tables in order, so a new value needs one row and a larger array size. Renaming a row's
 * string would leave values stored under the old name unread.
 */
#include "records/cleaner_settings.h"

#include <cstdio>

namespace rec {

// Value names are the stored names and do not always echo the member name: for example,
// "clean_sys" fills CleanLog.
const std::array<CleanerBoolValue, 14> kCleanerBoolValues = {{
    {"autosvres", &CleanerOptions::AutoSaveResult},
    {"skipoltmp", &CleanerOptions::SkipOnlyInCleanMode},
    {"attr_ar", &CleanerOptions::AttrArchive},
    {"attr_hid", &CleanerOptions::AttrHidden},
    {"attr_sys", &CleanerOptions::AttrSystem},
    {"attr_rd", &CleanerOptions::AttrReadOnly},
    {"attr_cpr", &CleanerOptions::AttrCompressed},
    {"attr_onlsel", &CleanerOptions::AttrExact},
    {"clean_tmp", &CleanerOptions::CleanTemp},
    {"clean_sys", &CleanerOptions::CleanLog},
    {"clean_stp", &CleanerOptions::CleanSetup},
    {"clean_hlp", &CleanerOptions::CleanHelp},
    {"clean_chk", &CleanerOptions::CleanChkdsk},
    {"clean_zero", &CleanerOptions::CleanZeroLength},
}};

// "[width]" and "[height]" sit in the integer table, so they load and save like any other integer
// option.
const std::array<CleanerIntValue, 9> kCleanerIntValues = {{
    {"workmode", &CleanerOptions::WorkMode},
    {"dateitem", &CleanerOptions::DateKindItem},
    {"filesizeitem", &CleanerOptions::SizeCompareItem},
    {"filesize", &CleanerOptions::FileSize},
    {"filesizeval", &CleanerOptions::SizeUnitItem},
    {"afteraction", &CleanerOptions::AfterActionItem},
    {"afteritem", &CleanerOptions::AfterTargetItem},
    {"[width]", &CleanerOptions::Width},
    {"[height]", &CleanerOptions::Height},
}};

const std::array<CleanerTextValue, 3> kCleanerTextValues = {{
    {"sendtotext", &CleanerOptions::SendToText},
    {"datebetw", &CleanerOptions::DateFrom},
    {"afterto", &CleanerOptions::AfterFolder},
}};

// Used only when no skip list is stored; LoadSkipFolders then writes these three back.
const std::array<const char*, 3> kCleanerDefaultSkipFolders = {"System Volume Information", "SendTo", "System32"};

// Rows are indexed by CleanerMaskList through at(), so their order must match the enum. Each
// default holds several masks joined by '|'.
const std::array<CleanerMaskDefault, kCleanerMaskLists> kCleanerMaskDefaults = {{
    {"mask_tmp", "*.tmp|*.bak|*.old|*.~*|*.*~|~*.*"},
    {"mask_stp", "mscreate.*|*.dir|*.___"},
    {"mask_hlp", "*.fts|*.gid|*.ftg"},
    {"mask_chk", "*.chk|*._dd|chklist.*|found.0*"},
    {"mask_log", "*log*.txt"},
}};

std::string CleanerColumnValueName(int index) {
    // Index 0 gives "1" and index 7 gives "8".
    return std::to_string(index + 1);
}

std::string CleanerDateFromOrDefault(std::string_view stored) {
    // Only the length is checked: "1.2.2003" (8 characters) gives "12.31.1999", while any text of
    // 10 or more characters passes unchanged for ParseCleanerDate to judge.
    return stored.size() < 10 ? std::string(kCleanerDefaultDateFrom) : std::string(stored);
}

std::string CleanerDateText(int month, int day, int year) {
    // (3, 7, 5) gives "03.07.2005" and a year of 99 gives 2099. Years of 100 and up, and negative
    // years, are printed as given.
    if (year >= 0 && year < 100) year += 2000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", month, day, year);
    return text;
}

std::optional<CleanerDate> ParseCleanerDate(std::string_view text) {
    // The length and both separator positions are checked first, so the digit indexes below stay
    // inside the text.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    auto number = [&text](std::size_t from, std::size_t count) -> int {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // -1 marks a non-digit; the range checks below then reject it, because every field
            // must be at least 1.
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const CleanerDate date{number(0, 2), number(3, 2), number(6, 4)};
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.year < 1601) return std::nullopt;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // "02.29.2000" is accepted, but "02.29.1900" is refused because 1900 is divisible by 100 and
    // not by 400.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    if (date.day > days) return std::nullopt;
    return date;
}

CleanerWindowSize CleanerWindowSizeFor(std::optional<int32_t> width, std::optional<int32_t> height,
                                       int32_t screenWidth, int32_t screenHeight) {
    CleanerWindowSize size{kCleanerMinWidth, kCleanerMinHeight};
    // Each dimension starts at the minimum and takes a stored value only when it is larger. An
    // absent value keeps the minimum.
    if (width && *width > size.width) size.width = *width;
    if (height && *height > size.height) size.height = *height;
    // If either dimension is too big for the screen, both reset. A stored 900x400 on a 1024x768
    // screen gives 900x500, while 1400x600 on 1280x1024 gives 650x500.
    if (size.width > screenWidth || size.height > screenHeight) return {kCleanerMinWidth, kCleanerMinHeight};
    return size;
}

}  // namespace rec
