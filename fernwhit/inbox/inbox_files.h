// Files of the messenger's data folder: whole-file writes that never leave a half-written
// file behind, and text files in and out of edit controls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace fernwhit {

bool FileThere(const std::string& path);

// Writes the bytes to a new file beside the target, then puts it in the target's place,
// so the old file stays whole until the new one is. A read-only file is left as it is.
// False when nothing was replaced.
bool ReplaceFileWith(const std::string& path, const std::string& bytes);

// Adds the bytes at the end of an existing file; false when it cannot.
bool AppendToFile(const std::string& path, const std::string& bytes);

// The whole text of an edit or rich-edit control.
std::string ControlText(HWND control);

enum class TextLoad { Failed, Whole, FirstPart };

// The file's text, at most `limit` characters of it and none from its first NUL on (what
// an edit control holds). FirstPart when the file holds more than that.
TextLoad ReadTextFile(const std::string& path, std::size_t limit, std::string& text);
// The file's bytes, at most `limit` of them, NULs included.
TextLoad ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes);

// The control's whole text (or the given bytes) as the file.
bool SaveRichText(const std::string& path, HWND control);

}  // namespace fernwhit
