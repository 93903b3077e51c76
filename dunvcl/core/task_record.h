// The cleaning task record as the search reads it. Stand-in until the shared record
// lands; the layout is the stored one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dunvcl {

#pragma pack(push, 1)
// Packed to one-byte alignment so each field sits at its stored byte offset; the reserved arrays
// fill the gaps between the fields the search reads and must keep their sizes.
struct CleanerTaskRecord {
    uint8_t reserved0[552];
    int32_t WorkMode;
    char SearchRoots[261];
    uint8_t reserved817;
    // Flag bytes here and below are read as set only when they hold exactly 1; the category bytes
    // are stored in their own order, with ZeroLength before Log.
    uint8_t CleanTemp;
    uint8_t CleanSetup;
    uint8_t CleanHelp;
    uint8_t CleanChkdsk;
    uint8_t CleanZeroLength;
    uint8_t CleanLog;
    uint8_t reserved824[40];
    char FileMasks[1000];
    char SearchText[260];
    uint8_t MatchCase;
    uint8_t WholeWords;
    uint8_t FindText;
    uint8_t reserved2127;
    // Dates are stored month, day, year as three separate int32 values for each end of the range.
    int32_t DateFromMonth;
    int32_t DateFromDay;
    int32_t DateFromYear;
    int32_t DateToMonth;
    int32_t DateToDay;
    int32_t DateToYear;
    uint8_t reserved2152[24];
    int32_t DateKind;
    uint8_t DateFilterOn;
    uint8_t reserved2181[3];
    // The size filter is stored compare, value, unit.
    int32_t SizeCompare;
    int32_t SizeValue;
    int32_t SizeUnit;
    uint8_t AttrFilterOn;
    uint8_t AttrExact;
    uint8_t AttrHidden;
    uint8_t AttrArchive;
    uint8_t AttrReadOnly;
    uint8_t AttrSystem;
    uint8_t AttrCompressed;
    uint8_t reserved2203[17];
    uint8_t AutoSaveResult;
    uint8_t AfterActionOn;
    uint8_t reserved2222[2];
    int32_t AfterAction;
    char AfterFolder[316];
    uint8_t SkipOnlyInCleanMode;
    uint8_t reserved2545;
    uint8_t StartHidden;
    uint8_t CloseWhenDone;
};
#pragma pack(pop)

// These asserts pin the total size, 2548 bytes, and the offset of the field after each gap, so a
// changed member or any padding fails the build instead of shifting every later field.
static_assert(sizeof(CleanerTaskRecord) == 2548, "cleaning task record size");
static_assert(offsetof(CleanerTaskRecord, WorkMode) == 552, "WorkMode");
static_assert(offsetof(CleanerTaskRecord, CleanTemp) == 818, "CleanTemp");
static_assert(offsetof(CleanerTaskRecord, FileMasks) == 864, "FileMasks");
static_assert(offsetof(CleanerTaskRecord, SearchText) == 1864, "SearchText");
static_assert(offsetof(CleanerTaskRecord, DateFromMonth) == 2128, "DateFromMonth");
static_assert(offsetof(CleanerTaskRecord, DateKind) == 2176, "DateKind");
static_assert(offsetof(CleanerTaskRecord, SizeCompare) == 2184, "SizeCompare");
static_assert(offsetof(CleanerTaskRecord, AttrFilterOn) == 2196, "AttrFilterOn");
static_assert(offsetof(CleanerTaskRecord, AutoSaveResult) == 2220, "AutoSaveResult");
static_assert(offsetof(CleanerTaskRecord, AfterAction) == 2224, "AfterAction");
static_assert(offsetof(CleanerTaskRecord, AfterFolder) == 2228, "AfterFolder");
static_assert(offsetof(CleanerTaskRecord, SkipOnlyInCleanMode) == 2544, "SkipOnlyInCleanMode");
static_assert(offsetof(CleanerTaskRecord, CloseWhenDone) == 2547, "CloseWhenDone");

}  // namespace dunvcl
