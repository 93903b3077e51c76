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

// Creates a folder and the folders above it; true when it exists afterwards.
bool MakeFolder(const std::string& folder);
bool FolderExists(const std::string& folder);
bool FileExists(const std::string& path);

}  // namespace pell
