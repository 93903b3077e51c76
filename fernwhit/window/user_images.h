// The pictures of the users tree and of the mode buttons, drawn when the program starts
// (the program carries no picture files).
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace fernwhit {

// The users tree's image list: 12 x 12 pictures in the fixed order of the image indexes
// (core/user_info.h). nullptr when it cannot be made.
HIMAGELIST CreateUserImages();

// The mode buttons' pictures, 16 x 16 on the button face: accept, redirect, busy and
// configuration. The caller deletes them.
enum class ModePicture { Accept, Redirect, Busy, Configuration };
HBITMAP CreateModeButtonPicture(ModePicture which);

}  // namespace fernwhit
