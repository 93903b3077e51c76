// Exports of the message texts and language lookup.
#define CONTROL_BUILDING_DLL
#include "control/control_api.h"

#include <string>

#include "core/language_text.h"
#include "core/lp_text.h"
#include "core/messages.h"
#include "export_guard.h"

using namespace control;

namespace {

// Lower-cases by the rules of the Windows code page, as language and kind names are
// typed by users.
std::string LowerAnsi(std::string text) {
    if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

void WriteMessage(CtlOut out, int32_t number, int32_t languageLength, CtlLp languageName,
                  const char* languageText) {
    ClearOut(out);
    if (out == nullptr) return;
    ToOut(out, MessageText(number, LowerAnsi(FromLp(languageName)),
                           LanguageTextView(languageText, languageLength)));
}

struct FileHandle {
    HANDLE handle;
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

// Reads up to size bytes; false when the file cannot be opened or read.
bool ReadLanguageFile(const std::string& name, char* buffer, int32_t size, DWORD& total) {
    total = 0;
    if (name.empty()) return false;
    FileHandle file{CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) return false;
    const DWORD wanted = size > 0 ? static_cast<DWORD>(size) : 0;
    while (total < wanted) {
        DWORD got = 0;
        if (!ReadFile(file.handle, buffer + total, wanted - total, &got, nullptr)) return false;
        if (got == 0) break;
        total += got;
    }
    return true;
}

}  // namespace

void __stdcall ctl_GetMessage(CtlOut out, int32_t number, int32_t languageLength, CtlLp languageName,
                              const char* languageText) {
    GuardedVoid([&] { WriteMessage(out, number, languageLength, languageName, languageText); });
}

void __stdcall ctl_SearchLngCapt(CtlOut out, CtlLp, int32_t number, const char* languageText,
                                 int32_t languageLength) {
    GuardedVoid([&] {
        ClearOut(out);
        if (out == nullptr) return;
        ToOut(out, FindLanguageLine(LanguageTextView(languageText, languageLength), number).value_or(""));
    });
}

// The buffer must hold size + 1 bytes: a NUL follows the bytes read. When the file
// cannot be read the buffer holds the empty text, never what was there before.
void __stdcall ctl_LoadLanguage(CtlLp fileName, char* buffer, int32_t size) {
    GuardedVoid([&] {
        if (buffer == nullptr) return;
        buffer[0] = '\0';
        DWORD total = 0;
        if (ReadLanguageFile(FromLp(fileName), buffer, size, total)) {
            buffer[total] = '\0';
        } else {
            buffer[0] = '\0';
        }
    });
}

void __stdcall ctl_GetDayWeek(CtlOut out, int32_t day, int32_t languageLength, CtlLp languageName,
                              const char* languageText) {
    GuardedVoid([&] {
        if (const auto number = DayMessage(day)) {
            WriteMessage(out, *number, languageLength, languageName, languageText);
        }
    });
}

void __stdcall ctl_GetMonth(CtlOut out, int32_t month, int32_t languageLength, CtlLp languageName,
                            const char* languageText) {
    GuardedVoid([&] {
        if (const auto number = MonthMessage(month)) {
            WriteMessage(out, *number, languageLength, languageName, languageText);
        }
    });
}

void __stdcall ctl_GetNewMode(CtlOut out, CtlLp kindName, CtlLp languageName, int32_t languageLength,
                              const char* languageText) {
    GuardedVoid([&] {
        if (const auto number = KindMessage(LowerAnsi(FromLp(kindName)))) {
            WriteMessage(out, *number, languageLength, languageName, languageText);
        }
    });
}
