// The exports of control.dll as C declarations.
//
// Every export is stdcall and exported under its plain name; the C++ symbols carry the
// prefix ctl_ because three export names (GetFileSize, GetMessage, GetFreeSpace) are taken
// by windows.h. Callers link the import library built from control's export table.
//
// String forms: Lp = length-prefixed text (byte 0 = length 0..255, no terminator);
// Out = caller's 256-byte buffer that receives a length-prefixed text; lists are one
// NUL-terminated text with a CR after every item. Boolean results are one byte.
#pragma once

#include <windows.h>
#include <cstdint>

#ifdef CONTROL_BUILDING_DLL
// Inside the library's own build the prototypes carry only C linkage, so the definitions compiled
// there match these declarations without the import attribute.
#define CONTROL_API extern "C"
#else
// For callers, dllimport routes each call through the import table that the import library fills.
#define CONTROL_API extern "C" __declspec(dllimport)
#endif

// Convert with != 0 where a C++ bool is wanted.
typedef unsigned char CtlBool;        // 0 false, 1 true
// 256 bytes is one length byte plus the longest text of 255 characters; a smaller buffer can be
// overrun by any Out result.
typedef unsigned char* CtlOut;        // 256-byte result buffer
// Byte 0 is read as the length, so a 12-character path takes 13 bytes; handing over a plain C
// string instead would read its first character as the length.
typedef const unsigned char* CtlLp;   // length-prefixed input

// Registry wrapper
CONTROL_API CtlBool __stdcall ctl_OpenKey(HKEY root, const char* path, DWORD access, int canCreate);
CONTROL_API CtlBool __stdcall ctl_CreateKey(HKEY root, const char* path);
// The value calls below name no key, so they act on a key the library holds between calls; open,
// create or set one before them and close it after.
CONTROL_API void __stdcall ctl_SetCurrentKey(HKEY key);
CONTROL_API void __stdcall ctl_CloseKey();
CONTROL_API CtlBool __stdcall ctl_DeleteKey(const char* path);
CONTROL_API CtlBool __stdcall ctl_KeyExists(const char* path);
CONTROL_API CtlBool __stdcall ctl_ValueExists(const char* name);
CONTROL_API int32_t __stdcall ctl_GetValueSize(const char* name);
CONTROL_API void __stdcall ctl_ReadString(CtlOut out, const char* name);
CONTROL_API int32_t __stdcall ctl_ReadInteger(const char* name);
CONTROL_API CtlBool __stdcall ctl_ReadBool(const char* name);
CONTROL_API int32_t __stdcall ctl_ReadBinary(const char* name, void* buffer, int32_t bufferSize);
// The names come back in the list form, CR after each and NUL at the end, within maxLength bytes
// of list.
CONTROL_API void __stdcall ctl_GetValueNames(char* list, int32_t maxLength);
CONTROL_API void __stdcall ctl_WriteString(const char* name, const char* value);
CONTROL_API void __stdcall ctl_WriteInteger(const char* name, int32_t value);
// Takes an int, while ReadBool hands back a one-byte result.
CONTROL_API void __stdcall ctl_WriteBool(const char* name, int value);
CONTROL_API void __stdcall ctl_WriteBinary(const char* name, const void* buffer, int32_t size);
CONTROL_API CtlBool __stdcall ctl_DeleteValue(const char* name);

// Files and folders
CONTROL_API void __stdcall ctl_ExtractFilePath(CtlOut out, CtlLp fileName);
// Fills a 256-byte Out buffer from a length-prefixed name; both ends carry no terminator.
CONTROL_API void __stdcall ctl_ExtractFileName(CtlOut out, CtlLp fileName);
CONTROL_API void __stdcall ctl_ExtractFileExt(CtlOut out, CtlLp fileName);
CONTROL_API void __stdcall ctl_ShortToLongPath(CtlOut out, CtlLp path);
CONTROL_API CtlBool __stdcall ctl_FileExists(const char* fileName);
CONTROL_API int32_t __stdcall ctl_GetFileSize(const char* fileName);
CONTROL_API int32_t __stdcall ctl_GetLastFileDate(const char* fileName);
CONTROL_API int32_t __stdcall ctl_FileAge(const char* fileName);
CONTROL_API void __stdcall ctl_FileAttr(CtlOut out, const char* fileName);
// The folder is a C string but the extension is length-prefixed, so each argument needs its own
// form.
CONTROL_API int32_t __stdcall ctl_FilesInDir(const char* folder, CtlLp extension, char* list, int32_t maxLength);
// Unlike FilesInDir, the folder here is length-prefixed.
CONTROL_API int32_t __stdcall ctl_FilesInDir2(CtlLp folder, char* list, int32_t maxLength);
CONTROL_API CtlBool __stdcall ctl_GetAllDir(const char* path, char* list);
CONTROL_API CtlBool __stdcall ctl_MakeDir(const char* path);
CONTROL_API int32_t __stdcall ctl_ExecuteFile(const char* file, const char* parameters, const char* folder, int32_t showCommand);
CONTROL_API const char* __stdcall ctl_BrowseDialog(const char* title, int32_t kind, HWND owner);
CONTROL_API void __stdcall ctl_GetDir(int32_t unused);

// System information, shutdown, lock and local users
CONTROL_API CtlBool __stdcall ctl_ShutDown(int force, unsigned char mode, CtlLp osFamily, CtlLp windowsFolder);
CONTROL_API CtlBool __stdcall ctl_GrantShutdownAccess();
CONTROL_API void __stdcall ctl_LockComputer();
CONTROL_API void __stdcall ctl_CurUserName(CtlOut out, CtlLp osFamily);
CONTROL_API CtlBool __stdcall ctl_GetLocalUserList(char* list);
CONTROL_API CtlBool __stdcall ctl_isAdmin();
CONTROL_API void __stdcall ctl_SpeakerBeep(uint16_t divisor, int32_t milliseconds);
CONTROL_API void __stdcall ctl_RestoreWindow(HWND window);
CONTROL_API void __stdcall ctl_GetHddDrives(CtlOut out);
CONTROL_API void __stdcall ctl_GetFloppyDrives(CtlOut out);
CONTROL_API void __stdcall ctl_GetCDDrives(CtlOut out);
CONTROL_API void __stdcall ctl_GetNetDrives(CtlOut out);
CONTROL_API int32_t __stdcall ctl_GetWinVer();
CONTROL_API int32_t __stdcall ctl_GetProcNum();
CONTROL_API void __stdcall ctl_GetProcLevel(CtlOut out);
CONTROL_API int32_t __stdcall ctl_GetCPUClock();
CONTROL_API void __stdcall ctl_GetCPUType(CtlOut out);
CONTROL_API int32_t __stdcall ctl_GetPhysMem();
// 64-bit results, because a drive larger than 2,147,483,647 bytes would not fit an int32_t.
CONTROL_API int64_t __stdcall ctl_GetFreeSpace(CtlLp driveRoot);
CONTROL_API int64_t __stdcall ctl_GetTotalSpace(CtlLp driveRoot);

// Message texts and language
CONTROL_API void __stdcall ctl_GetMessage(CtlOut out, int32_t number, int32_t languageLength, CtlLp languageName, const char* languageText);
// The language arguments come in a different order in each of these calls (length before name
// here, text before length in SearchLngCapt), so match every prototype rather than copying a
// neighbouring call.
CONTROL_API void __stdcall ctl_SearchLngCapt(CtlOut out, CtlLp section, int32_t number, const char* languageText, int32_t languageLength);
// LoadLanguageFile passes a zeroed buffer one byte longer than size, so the text read always ends
// in NUL.
CONTROL_API void __stdcall ctl_LoadLanguage(CtlLp fileName, char* buffer, int32_t size);
CONTROL_API void __stdcall ctl_GetDayWeek(CtlOut out, int32_t day, int32_t languageLength, CtlLp languageName, const char* languageText);
CONTROL_API void __stdcall ctl_GetMonth(CtlOut out, int32_t month, int32_t languageLength, CtlLp languageName, const char* languageText);
CONTROL_API void __stdcall ctl_GetNewMode(CtlOut out, CtlLp kindName, CtlLp languageName, int32_t languageLength, const char* languageText);

// Value and text helpers
CONTROL_API CtlBool __stdcall ctl_Compare(CtlLp text, CtlLp pattern);
CONTROL_API CtlBool __stdcall ctl_GetBits(unsigned char value, unsigned char bit);
// SetBits and ResetBits return the changed byte rather than altering the caller's value.
CONTROL_API unsigned char __stdcall ctl_SetBits(unsigned char value, unsigned char bit);
CONTROL_API unsigned char __stdcall ctl_ResetBits(unsigned char value, unsigned char bit);
CONTROL_API int32_t __stdcall ctl_GetNum(CtlLp text);
CONTROL_API unsigned char __stdcall ctl_WhatLnMore(CtlLp first, CtlLp second);
