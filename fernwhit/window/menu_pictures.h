// The pictures beside the captions of the menu items that have one, drawn when the menus
// are built.
#pragma once

#include <windows.h>

#include <vector>

namespace fernwhit {

// Puts a picture beside every item of the menu bar (or its pop-ups) that carries one.
// Returns the bitmaps, which the caller deletes once the menu is gone.
std::vector<HBITMAP> AddMenuPictures(HMENU bar);

}  // namespace fernwhit
