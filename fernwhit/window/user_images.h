// The pictures of the users tree and of the mode buttons, drawn when the program starts
// (the program carries no picture files besides its icon).
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace fernwhit {

// The users tree's image list: 12 x 12 pictures in the fixed order of the image indexes
// (core/user_info.h). nullptr when it cannot be made.
HIMAGELIST CreateUserImages();

// A mode button's picture, 16 x 16: plain on the given face, or marked (on a lit face
// inside a dark rim) for the mode in use. The caller deletes it.
enum class ModePicture { Accept, Redirect, Busy, Configuration };
HBITMAP CreateModeButtonPicture(ModePicture which, bool marked, COLORREF face);

// The users tree's picture of an own state 1..5 at the given size. The caller deletes it.
HBITMAP CreateStatePicture(int state, int size, COLORREF background);

}  // namespace fernwhit
