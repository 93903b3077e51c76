// Putting an opened file into the Recycle Bin through the shell.
#pragma once

#include <windows.h>

#include "win/recycle_bin.h"
#include "win/recycle_holds.h"

#include <string>

namespace dunvcl {

// Why a file was not put into the Recycle Bin (it stays where it was).
extern const char* const kNoRecycleBinText;
extern const char* const kNoSafeCopyText;
extern const char* const kBinDidNotKeepText;
extern const char* const kSwappedText;
extern const char* const kBinTookItsNameText;

class HeldFolder;

// Recycles the file at `path` that `file` was opened as, and closes `file` (set to null).
// `folder`, when given, is the held folder it was opened in.
// True only once that very file has left its folder for the bin; otherwise the file is
// where it was (or, if its name was taken meanwhile, named in `reason`) and `reason` says
// why. The bin records `path` as the file's place.
bool RecycleOpenedFile(HANDLE& file, const std::string& path, HeldFolder* folder, std::string& reason);

}  // namespace dunvcl
