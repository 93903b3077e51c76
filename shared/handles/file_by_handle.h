// Acting on an opened file through its handle rather than by name: a rename, a delete
// and its attributes, reaching the very file the handle holds. Both need SetFileInformationByHandle, which
// systems before Vista lack (the calls then report failure).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace suite {

using SetFileInformationFn = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

// The system's SetFileInformationByHandle, or null where there is none.
inline SetFileInformationFn SetFileInformationCall() {
    static const auto call = reinterpret_cast<SetFileInformationFn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle")));
    return call;
}

// Gives the file (opened with DELETE access) the full path `to`, never replacing a file.
inline bool RenameByHandle(HANDLE file, const std::string& to) {
    const SetFileInformationFn call = SetFileInformationCall();
    if (call == nullptr) return false;
    const std::string target = "\\??\\" + to;
    const int chars = MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, nullptr, 0);
    if (chars <= 0) return false;
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + static_cast<std::size_t>(chars) * sizeof(WCHAR));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    MultiByteToWideChar(CP_ACP, 0, target.c_str(), -1, info->FileName, chars);
    info->FileNameLength = static_cast<DWORD>((chars - 1) * sizeof(WCHAR));
    return call(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
}

// Marks the file (opened with DELETE access) to go when its last handle closes.
inline bool MarkForDeletion(HANDLE file) {
    const SetFileInformationFn call = SetFileInformationCall();
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return call != nullptr && call(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Sets the file's attributes (opened with FILE_WRITE_ATTRIBUTES; 0 as the plain
// "normal"), leaving its times as they are.
inline bool SetAttributesByHandle(HANDLE file, DWORD attributes) {
    const SetFileInformationFn call = SetFileInformationCall();
    FILE_BASIC_INFO basic = {};  // zero times: left as they are
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return call != nullptr && call(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

}  // namespace suite
