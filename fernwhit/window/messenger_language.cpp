#include "window/messenger_language.h"

#include "core/users_table.h"

namespace fernwhit {

namespace {
constexpr char kEnglish[] = "english";
}

void LoadMessengerLanguage(const std::string& installFolder, ctl::Language& language) {
    language.text.clear();
    if (LowerCase(language.name).find(kEnglish) != std::string::npos) return;
    const std::string file = installFolder + language.name + ".lng";
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &info) || info.nFileSizeHigh != 0 ||
        info.nFileSizeLow < kSmallestLanguageFile || !ctl::LoadLanguageFile(file, language.text)) {
        language.name = kEnglish;
        language.text.clear();
    }
}

std::string MessengerText(const ctl::Language& language, int32_t number) {
    std::string text = language.Message(number);
    if (text.empty() && !language.text.empty()) text = ctl::Language{}.Message(number);
    return text;
}

}  // namespace fernwhit
