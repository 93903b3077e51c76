/*
 * Paints the users tree's icons and the mode buttons' pictures at run time from a table of simple
 * glyph descriptions. Draw turns one Picture into shapes on a PictureCanvas in 12-unit grid
 * coordinates. Paint wraps a canvas of the requested pixel size around it and returns the bitmap.
 * The public functions choose the size, background and Picture: the whole table in index order for
 * the image list, TreeImageFor's index for a state picture, and fixed Pictures for the buttons.
 */
#include "window/user_images.h"

#include "core/user_info.h"
#include "window/picture_canvas.h"

namespace fernwhit {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 150, 0);
constexpr COLORREF kBlue = RGB(0, 70, 200);
constexpr COLORREF kTeal = RGB(0, 140, 140);
constexpr COLORREF kRed = RGB(210, 0, 0);
constexpr COLORREF kGrey = RGB(110, 110, 110);
constexpr COLORREF kYellow = RGB(220, 170, 0);
constexpr COLORREF kOrange = RGB(235, 110, 0);
constexpr COLORREF kDark = RGB(40, 40, 40);
// The marked mode button: its picture on a lit face inside a dark rim.
constexpr COLORREF kMarkedFace = RGB(255, 225, 120);
constexpr COLORREF kMarkedRim = RGB(120, 80, 0);

// Every glyph is laid out on a 12 x 12 grid. At 12 pixels one unit is one pixel; at 16 pixels
// Scale maps 6 to 6 * 16 / 12 = 8.
constexpr int kGrid = 12;

enum class Glyph { Person, Gear, Plug, NoEntry, Arrow };

struct Picture {
    Glyph glyph;
    COLORREF colour;
    COLORREF mark;  // a second colour: a bar, an arrow or a badge (kWhite: none)
};

void Draw(PictureCanvas& c, const Picture& p) {
    switch (p.glyph) {
    case Glyph::Person:
        c.Ellipse(4, 0, 9, 5, p.colour);   // head
        c.Ellipse(1, 5, 12, 15, p.colour);  // shoulders, cut by the edge
        if (p.mark != kWhite) c.Ellipse(7, 7, 12, 12, p.mark);  // badge
        break;
    case Glyph::Gear:
        c.Line(6, 0, 6, 12, p.colour, 2);
        c.Line(0, 6, 12, 6, p.colour, 2);
        c.Line(2, 2, 10, 10, p.colour, 2);
        c.Line(10, 2, 2, 10, p.colour, 2);
        c.Ellipse(2, 2, 10, 10, p.colour);
        // The gear's hub is filled with the mark colour; the Configuration button passes its
        // current face here, so the hub looks like a hole.
        c.Ellipse(4, 4, 8, 8, p.mark);
        break;
    case Glyph::Plug:
        c.Box(2, 4, 10, 10, p.colour);
        c.Line(4, 0, 4, 4, p.colour, 1);
        c.Line(8, 0, 8, 4, p.colour, 1);
        c.Line(6, 10, 6, 12, p.colour, 2);
        break;
    case Glyph::NoEntry:
        c.Ellipse(0, 0, 12, 12, p.colour);
        c.Box(2, 5, 10, 7, p.mark);
        break;
    case Glyph::Arrow:
        c.Box(0, 5, 8, 7, p.colour);
        c.Line(6, 2, 10, 6, p.colour, 2);
        c.Line(10, 6, 6, 10, p.colour, 2);
        break;
    }
}

HBITMAP Paint(int size, COLORREF background, const Picture& p, bool marked = false) {
    // A marked picture replaces the given background with the lit face, and Frame then draws the
    // rim along the canvas edge.
    PictureCanvas canvas(size, marked ? kMarkedFace : background, kGrid);
    if (!canvas.Ready()) return nullptr;
    Draw(canvas, p);
    if (marked) canvas.Frame(0, 0, kGrid, kGrid, kMarkedRim);
    return canvas.Take();
}

// In the order of the image indexes: three user pictures of the agent's menus, the
// tree's plain user, configuration, plug-in, busy, redirect, then states 3, 2, 4, 5.
constexpr Picture kUserPictures[image::kCount] = {
    {Glyph::Person, kGreen, kWhite},  {Glyph::Person, kBlue, kWhite},   {Glyph::Person, kTeal, kWhite},
    {Glyph::Person, kGreen, kWhite},  {Glyph::Gear, kGrey, kWhite},     {Glyph::Plug, kDark, kWhite},
    {Glyph::Person, kRed, kWhite},    {Glyph::Person, kBlue, kOrange},  {Glyph::Person, kYellow, kWhite},
    {Glyph::Person, kGrey, kRed},     {Glyph::Person, kOrange, kWhite}, {Glyph::NoEntry, kRed, kWhite},
};

}  // namespace

HIMAGELIST CreateUserImages() {
    // 12 x 12 images in 8-bit colour without a mask, with room for one at first, added one by one.
    HIMAGELIST images = ImageList_Create(12, 12, ILC_COLOR8, 1, 0);
    if (images == nullptr) return nullptr;
    for (const Picture& p : kUserPictures) {
        HBITMAP picture = Paint(12, kWhite, p);
        // Stops at the first picture that cannot be painted, so the list then holds fewer images
        // than the table.
        if (picture == nullptr) break;
        ImageList_Add(images, picture, nullptr);
        DeleteObject(picture);
    }
    return images;
}

HBITMAP CreateStatePicture(int state, int size, COLORREF background) {
    UserRecord user;
    // A record carrying only the state code picks the table entry that TreeImageFor gives for it,
    // with true as the second argument.
    user.stateCode = static_cast<uint8_t>(state);
    return Paint(size, background, kUserPictures[TreeImageFor(user, true)]);
}

HBITMAP CreateModeButtonPicture(ModePicture which, bool marked, COLORREF face) {
    switch (which) {
    case ModePicture::Accept: return Paint(16, face, {Glyph::Person, kGreen, kWhite}, marked);
    case ModePicture::Redirect: return Paint(16, face, {Glyph::Arrow, kBlue, kWhite}, marked);
    case ModePicture::Busy: return Paint(16, face, {Glyph::NoEntry, kRed, kWhite}, marked);
    case ModePicture::Configuration:
        return Paint(16, face, {Glyph::Gear, kGrey, marked ? kMarkedFace : face}, marked);
    }
    return nullptr;
}

}  // namespace fernwhit
