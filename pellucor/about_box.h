// The about box TQVAbout: the product's name and version and two clickable addresses.
#pragma once

#include "forms.h"

namespace pell {

FormSpec AboutForm();
void OpenAboutBox();

constexpr const char* kAboutWebAddress = "https://www.bellomiron.example/";
constexpr const char* kAboutMailAddress = "mailto:support@bellomiron.example";

}  // namespace pell
