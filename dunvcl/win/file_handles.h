// Small tools over opened files: who they are, and a copy between handles.
#pragma once

#include <windows.h>

#include "handles/file_by_handle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace dunvcl {

// SetFileInformationByHandle; not on every system this runs on (null there).
using suite::SetFileInformationCall;

// The identity (see IdentityOf) of what `path` opens now, the name itself where the
// system can tell a link from its target; nothing when it does not open.
std::optional<uint64_t> IdentityAt(const std::string& path);

// The system's text for an error code, for the user: lower-case start, no full stop.
std::string ErrorText(DWORD error);

// The data of `from`, from its start, into `to`; false when any read or write failed.
bool PumpData(HANDLE from, HANDLE to);

}  // namespace dunvcl
