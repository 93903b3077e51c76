// The shell's Recycle Bin as the cleaner uses it: whether a drive has one, what it holds
// for a place, and handing it a file so that it never deletes one for good.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace dunvcl {

// What the bin of a drive holds, as the shell counts it.
struct BinTotals {
    uint64_t items = 0;
    uint64_t bytes = 0;
};

// True when the volume of the path has a Recycle Bin that will keep the file: a fixed
// drive whose bin answers (with what it holds, into `totals` when given). Otherwise the
// shell would delete the file for good.
bool RecycleBinTakes(const std::string& path, BinTotals* totals = nullptr);
// What the bin of the path's drive holds; false when it does not answer.
bool QueryBinTotals(const std::string& path, BinTotals& totals);

// How many of the bin's items record `path` as their place: the folder the shell names
// (the same folder, by its text or by what it opens as) and the name in it.
int BinItemsNaming(const std::string& path);

// The shell's recycle of `path`, by that name. Where its bin cannot take the file the
// shell would ask whether to delete it for good (or, told not to ask, do so): its question
// is never shown and its answer is always no, so the file stays. True when the shell says
// it did its work.
bool ShellRecycle(const std::string& path);

}  // namespace dunvcl
