// The registry wrapper: one current key per thread, reached by open-use-close sequences.
#pragma once

#include <windows.h>

#include <string>

namespace control::registry {

// Makes the opened key current, with path taken from root; canCreate creates the key when it is
// missing.
bool OpenKey(HKEY root, const char* path, DWORD access, bool canCreate);
bool CreateKey(HKEY root, const char* path);
// Adopts a handle without closing the current one.
void SetCurrentKey(HKEY key);
void CloseKey();
bool KeyExists(const char* path);
// Removes the key and every subkey below it; an empty path is refused.
bool DeleteKey(const char* path);

bool ValueExists(const char* name);
long GetValueSize(const char* name);
std::string ReadString(const char* name);
long ReadInteger(const char* name);
// Returns the value's size, and copies the value only when it fits bufferSize.
long ReadBinary(const char* name, void* buffer, long bufferSize);
void GetValueNames(char* list, long maxLength);

void WriteString(const char* name, const char* value);
void WriteInteger(const char* name, long value);
void WriteBinary(const char* name, const void* buffer, long size);
bool DeleteValue(const char* name);

}  // namespace control::registry
