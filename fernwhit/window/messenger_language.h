// The language of the messenger's texts: the built-in English table, or a language file
// of the install folder with the English table for whatever the file lacks.
#pragma once

#include "control/control.hpp"

#include <string>

namespace fernwhit {

// Files this small hold no texts (the other programs of the suite skip them too).
constexpr uint32_t kSmallestLanguageFile = 501;

// For a language other than English, reads "<install folder><name>.lng" into the
// language's text; a missing or too small file selects English.
void LoadMessengerLanguage(const std::string& installFolder, ctl::Language& language);

// The text of a number in the language; the English one where the language has none.
std::string MessengerText(const ctl::Language& language, int32_t number);

}  // namespace fernwhit
