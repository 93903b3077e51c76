// The date, size and attribute filters of a search, with 64-bit sizes and times.
#pragma once

#include <cstdint>
#include <optional>

namespace dunvcl {

// File times as counts of 100 ns since 1601-01-01, as the file system keeps them.
using FileTime64 = uint64_t;

struct FileEntry;

struct DateFilter {
    bool on = false;
    int kind = 2;           // 1 creation, 2 last write, 3 last access
    FileTime64 from = 0;    // first instant that passes
    FileTime64 until = 0;   // first instant after the last day; nothing passes when not above `from`
};

struct SizeFilter {
    int32_t value = 0;  // above 0 turns the filter on
    int32_t unit = 0;   // 0 bytes, 1 KB, 2 MB
    int32_t compare = 0;  // 0 equal, 1 at least, 2 at most
};

struct AttrFilter {
    bool on = false;
    bool exact = false;
    uint32_t chosen = 0;
};

bool PassesDate(const DateFilter& filter, const FileEntry& entry);
bool PassesSize(const SizeFilter& filter, uint64_t size);
bool PassesAttributes(const AttrFilter& filter, uint32_t attributes);

// Midnight at the start of a calendar day, as a count of 100 ns since 1601; nothing for a
// date that does not exist.
std::optional<FileTime64> DayStart(int year, int month, int day);

struct CivilTime { int year, month, day, hour, minute, second; };
CivilTime ToCivil(FileTime64 time);

}  // namespace dunvcl
