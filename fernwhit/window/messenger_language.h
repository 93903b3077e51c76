// The language of the messenger's texts: the built-in English table, or a language file
// of the install folder with the English table for whatever the file lacks.
#pragma once

#include "control/control.hpp"

#include <string>

namespace fernwhit {

// For a language other than English, reads its file of the install folder into the
// language's text; any failure selects English. Returns what the user is to be told
// about a refused file, or "".
std::string LoadMessengerLanguage(const std::string& installFolder, ctl::Language& language);

// The text of a number in the language; the English one where the language has none.
std::string MessengerText(const ctl::Language& language, int32_t number);

}  // namespace fernwhit
