// Holds of files being recycled. While the shell works, the cleaner keeps a second name
// of the very file (a hard link; a copy only where the system cannot link it) in its own
// folder, beside a record of where the file belongs. Whatever the shell does, the file
// can come back as itself; a cleaner ended meanwhile leaves the hold and its record for
// its next start.
#pragma once

#include "handles/owned_handle.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace dunvcl {

struct RecycleHold {
    std::string keep;            // the hold's path in the cleaner's own folder
    suite::OwnedHandle record;   // its record, held open (so no other start takes it)
    bool link = false;           // the same file; else a copy of its data
};

enum class HoldOutcome { Made, NoHold, Swapped };

// A hold of the file opened as `file`, found under `path`: `identity`, `data` as it was
// opened. Swapped when the name led to another file; nothing is left then, nor when no
// hold could be made (a copy that cannot be written whole leaves no part of itself).
HoldOutcome MakeRecycleHold(HANDLE file, const std::string& path, uint64_t identity,
                            const BY_HANDLE_FILE_INFORMATION& data, RecycleHold& hold);

// How many names the held file has, the hold's own included.
DWORD HeldFileNames(const RecycleHold& hold);

// Removes the hold and then its record. False when the hold would not go: the record
// stays for the next start.
bool DropRecycleHold(RecycleHold& hold);

// The held file back under `path` (its place, free again), with the attributes it had.
// A link comes back as the same file; a copy as its data.
bool PutRecycleHoldBack(const RecycleHold& hold, const std::string& path, DWORD attributes);

// Holds left by a cleaner that ended while recycling (none of its records is held open):
// a file that is in its place or in the Recycle Bin loses its hold; one whose place is
// empty and that the bin does not hold gets it back. A hold that cannot go back (its
// place taken by another file) stays with its record.
void RecoverRecycleHolds();

}  // namespace dunvcl
