// The options area of the main program: the options dialog as a form, applying the
// options to the program (system family, rights, policy, folders, list look, language
// and captions), opening the dialog, the main window's place and the wallpaper.
#pragma once

#include "forms.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pell {

FormSpec OptionsForm();
// Fills the options entries of the program's state; run once after the form exists.
void InstallOptionsArea();

// The parts, as the program calls them through its options entries.
void SetOptions();
void OpenOptionsDialog();
void SetDefaults();
void SetMainLang();

// A caption or hint taken from the message table: the control, the number, and text
// that follows the looked-up text.
struct CaptionRow {
    FormId form;
    int control;        // 0: the form's own caption
    int32_t message;
    const char* suffix;
};
// Rows an area adds for its own forms; SetMainLang applies them all.
void AddCaptionRows(const std::vector<CaptionRow>& rows);

}  // namespace pell
