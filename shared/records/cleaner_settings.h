// The disk cleaner's stored settings: its option values, window size and list columns,
// the skipped folders, the history lists and the junk masks. The cleaner writes them;
// the main program's cleaning page reads the same keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rec {

// The values of the cleaner's options key. A value that is absent stays empty, and the
// control it belongs to keeps its state as created.
struct CleanerOptions {
    std::optional<bool> AutoSaveResult;       // "autosvres"
    std::optional<bool> SkipOnlyInCleanMode;  // "skipoltmp"
    std::optional<bool> AttrArchive;          // "attr_ar"
    std::optional<bool> AttrHidden;           // "attr_hid"
    std::optional<bool> AttrSystem;           // "attr_sys"
    std::optional<bool> AttrReadOnly;         // "attr_rd"
    std::optional<bool> AttrCompressed;       // "attr_cpr"
    std::optional<bool> AttrExact;            // "attr_onlsel"
    std::optional<bool> CleanTemp;            // "clean_tmp"
    std::optional<bool> CleanLog;             // "clean_sys"
    std::optional<bool> CleanSetup;           // "clean_stp"
    std::optional<bool> CleanHelp;            // "clean_hlp"
    std::optional<bool> CleanChkdsk;          // "clean_chk"
    std::optional<bool> CleanZeroLength;      // "clean_zero"
    std::optional<int32_t> WorkMode;          // "workmode": 1 junk search, 3 file search
    // Raw combo-box selections.
    std::optional<int32_t> DateKindItem;       // "dateitem"
    std::optional<int32_t> SizeCompareItem;    // "filesizeitem"
    std::optional<int32_t> FileSize;           // "filesize"
    std::optional<int32_t> SizeUnitItem;       // "filesizeval"
    std::optional<int32_t> AfterActionItem;    // "afteraction"
    std::optional<int32_t> AfterTargetItem;    // "afteritem"
    std::optional<std::string> SendToText;     // "sendtotext"
    std::optional<std::string> DateFrom;       // "datebetw", month.day.year
    std::optional<std::string> AfterFolder;    // "afterto"
    std::optional<int32_t> Width;              // "[width]"
    std::optional<int32_t> Height;             // "[height]"
    std::array<std::optional<int32_t>, 8> ColumnWidths;  // "1".."8"
};

// The fourteen check boxes, by value name.
struct CleanerBoolValue {
    const char* name;
    std::optional<bool> CleanerOptions::*field;
};
extern const std::array<CleanerBoolValue, 14> kCleanerBoolValues;
struct CleanerIntValue {
    const char* name;
    std::optional<int32_t> CleanerOptions::*field;
};
extern const std::array<CleanerIntValue, 9> kCleanerIntValues;  // with "[width]" and "[height]"
struct CleanerTextValue {
    const char* name;
    std::optional<std::string> CleanerOptions::*field;
};
extern const std::array<CleanerTextValue, 3> kCleanerTextValues;
// Value name of result-list column `index` (0..7): "1".."8".
std::string CleanerColumnValueName(int index);

constexpr int32_t kCleanerDefaultFileSize = 1;
constexpr const char* kCleanerDefaultDateFrom = "12.31.1999";
extern const std::array<const char*, 3> kCleanerDefaultSkipFolders;

// "datebetw" as the window shows it: a text under 10 characters gives the default.
std::string CleanerDateFromOrDefault(std::string_view stored);

// Dates of the cleaner as "MM.DD.YYYY"; a year below 100 counts as 2000 + year.
std::string CleanerDateText(int month, int day, int year);
struct CleanerDate {
    int month, day, year;
};
// Exactly two digits of month, two of day and four of year, separated by full stops,
// and a real calendar date; none otherwise (the date filter is then off).
std::optional<CleanerDate> ParseCleanerDate(std::string_view text);

// Window size at entry: sizes below 650 x 500 are raised to it, a size larger than the
// screen falls back to 650 x 500.
constexpr int32_t kCleanerMinWidth = 650;
constexpr int32_t kCleanerMinHeight = 500;
struct CleanerWindowSize {
    int32_t width, height;
};
CleanerWindowSize CleanerWindowSizeFor(std::optional<int32_t> width, std::optional<int32_t> height, int32_t screenWidth,
                                       int32_t screenHeight);

// The junk categories with masks, their mask value names under the options key, and
// the masks used while none is stored.
enum CleanerMaskList { MaskTemp, MaskSetup, MaskHelp, MaskChkdsk, MaskLog, kCleanerMaskLists };
struct CleanerMaskDefault {
    const char* valueName;
    const char* masks;
};
extern const std::array<CleanerMaskDefault, kCleanerMaskLists> kCleanerMaskDefaults;

}  // namespace rec
