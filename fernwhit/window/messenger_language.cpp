/*
 * Loads a language file only for a language whose name does not contain "english" in any case, and
 * looks up numbered texts. The name is copied before loading.
 */
#include "window/messenger_language.h"

#include "control/language_file.hpp"
#include "core/users_table.h"

namespace fernwhit {

std::string LoadMessengerLanguage(const std::string& installFolder, ctl::Language& language) {
    language.text.clear();
    if (LowerCase(language.name).find("english") != std::string::npos) return {};
    const std::string name = language.name;
    return ctl::LanguageRefusal(ctl::LoadLanguageFile(installFolder, language), installFolder, name);
}

std::string MessengerText(const ctl::Language& language, int32_t number) { return language.Message(number); }

}  // namespace fernwhit
