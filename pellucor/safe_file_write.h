// Writing a file so that a failure never costs the file it replaces: the bytes go to a
// temporary file in the same folder, are checked, and only then take the target's name.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace pell {

enum class SafeWrite {
    Written,
    CannotCreate,   // no temporary file in the target's folder
    WriteFailed,    // fewer bytes written than asked: the temporary file is removed
    CannotReplace,  // the target could not be replaced: it is left as it was
};

// The one call that writes the bytes; tests put a failing one in place.
using WriteCall = std::function<bool(HANDLE file, const void* data, DWORD size)>;
bool RealWrite(HANDLE file, const void* data, DWORD size);

SafeWrite WriteFileSafely(const std::string& target, const std::vector<unsigned char>& bytes,
                          const WriteCall& write = RealWrite);

// Removes the temporary files that a writer of a task folder left behind when it died
// mid-save: only the writer's own names, only when no running process owns them, and
// never one that is still open. Returns how many went.
int RemoveLeftoverTempFiles(const std::string& folder);

// Creates a folder and the folders above it; true when it exists afterwards.
bool MakeFolder(const std::string& folder);
bool FolderExists(const std::string& folder);
bool FileExists(const std::string& path);

}  // namespace pell
