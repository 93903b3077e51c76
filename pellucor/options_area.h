// The options area of the main program: the options dialog as a form, applying the
// options to the program (system family, rights, policy, folders, list look, language
// and captions), opening the dialog, the main window's place and the wallpaper.
#pragma once

#include "forms.h"


namespace pell {

FormSpec OptionsForm();
// Creates the options form; options applied before it existed are written into it.
bool CreateOptionsForm();
// Fills the options entries of the program's state.
void InstallOptionsArea();

// The parts, as the program calls them through its options entries.
void SetOptions();
void OpenOptionsDialog();
void SetDefaults();

}  // namespace pell
