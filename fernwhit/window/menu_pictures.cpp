/*
 * Draws 16-pixel pictures for menu items and attaches them by command id to the menu bar or its
 * pop-ups. A table pairs each command with a glyph. Paint draws that glyph on a canvas filled with
 * the system menu colour and returns its bitmap, and SetPicture attaches the bitmap to the item or
 * deletes it. The mode items reuse the mode buttons' pictures, and the tree-info items reuse the
 * users tree's state pictures. AddMenuPictures returns every bitmap it attached so that the caller
 * can delete them after the menu.
 */
#include "window/menu_pictures.h"

#include "window/picture_canvas.h"
#include "window/user_images.h"
#include "window/window_ids.h"

namespace fernwhit {

namespace {

constexpr int kSize = 16;  // pixels, drawn on a grid of as many units

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(50, 50, 50);
constexpr COLORREF kGrey = RGB(140, 140, 140);
constexpr COLORREF kLight = RGB(210, 210, 210);
constexpr COLORREF kBlue = RGB(40, 90, 190);
constexpr COLORREF kGreen = RGB(0, 140, 0);
constexpr COLORREF kRed = RGB(200, 30, 30);
constexpr COLORREF kYellow = RGB(230, 180, 40);
constexpr COLORREF kBrown = RGB(160, 110, 50);

// Draw's switch has no default case, so a glyph with no case of its own paints nothing over the
// background.
enum class Glyph { Folder, Disk, Send, ClearPage, Minimise, CloseWindow, Undo, SelectAll, Cut, Copy, Paste, Delete,
                   Find, Bin, Bubble, About, Globe, TreeIcons };

struct DrawnItem {
    int command;
    Glyph glyph;
};
// A command that is absent from the menu makes SetMenuItemInfoA fail, and SetPicture then deletes
// that row's bitmap.
constexpr DrawnItem kDrawnItems[] = {
    {ids::kCmdLoadFile, Glyph::Folder},       {ids::kCmdQuickSave, Glyph::Disk},
    {ids::kCmdSend, Glyph::Send},             {ids::kCmdClearOutbox, Glyph::ClearPage},
    {ids::kCmdMinimise, Glyph::Minimise},     {ids::kCmdCloseWindow, Glyph::CloseWindow},
    {ids::kCmdUndo, Glyph::Undo},             {ids::kCmdSelectAll, Glyph::SelectAll},
    {ids::kCmdCut, Glyph::Cut},               {ids::kCmdCopy, Glyph::Copy},
    {ids::kCmdPaste, Glyph::Paste},           {ids::kCmdDelete, Glyph::Delete},
    {ids::kCmdFind, Glyph::Find},             {ids::kCmdClearInbox, Glyph::Bin},
    {ids::kCmdBusyAnswer, Glyph::Bubble},     {ids::kCmdAbout, Glyph::About},
    {ids::kCmdHomepage, Glyph::Globe},
    // Not in the menu table; without a picture this Wine cuts the end of its caption,
    // the longest of a pop-up whose other items all have one.
    {ids::kCmdShowTreeIcons, Glyph::TreeIcons},
};

// A window with its title bar.
void Window(PictureCanvas& c) {
    // Coordinates are left, top, right and bottom on the 16-unit grid. The blue band is painted
    // over the top of the white body, and the frame is drawn last so that neither fill covers it.
    c.Box(1, 2, 15, 14, kWhite);
    c.Box(1, 2, 15, 5, kBlue);
    c.Frame(1, 2, 15, 14, kDark);
}

void Page(PictureCanvas& c, int l, int t, int r, int b) {
    // The white fill comes before the dark frame. In Copy the second page is painted over part of
    // the first.
    c.Box(l, t, r, b, kWhite);
    c.Frame(l, t, r, b, kDark);
}

// Shapes are painted in order, so later ones cover earlier ones. `background` is passed so that
// Cut can paint holes in the menu's own colour.
void Draw(PictureCanvas& c, Glyph glyph, COLORREF background) {
    switch (glyph) {
    case Glyph::Folder:
        c.Box(1, 3, 7, 5, kYellow);
        c.Box(1, 5, 15, 14, kYellow);
        c.Frame(1, 5, 15, 14, kBrown);
        break;
    case Glyph::Disk:
        c.Box(2, 2, 14, 14, kBlue);
        c.Box(4, 2, 12, 7, kWhite);
        c.Box(5, 9, 11, 14, kLight);
        break;
    case Glyph::Send:
        c.Box(1, 7, 11, 10, kGreen);
        c.Line(8, 3, 13, 8, kGreen, 2);
        c.Line(13, 8, 8, 13, kGreen, 2);
        break;
    case Glyph::ClearPage:
        Page(c, 3, 1, 13, 15);
        c.Line(5, 5, 11, 11, kRed, 2);
        c.Line(11, 5, 5, 11, kRed, 2);
        break;
    case Glyph::Minimise:
        Window(c);
        c.Box(4, 10, 10, 12, kDark);
        break;
    case Glyph::CloseWindow:
        Window(c);
        c.Line(5, 7, 11, 12, kRed, 2);
        c.Line(11, 7, 5, 12, kRed, 2);
        break;
    case Glyph::Undo:
        c.Line(4, 6, 11, 6, kBlue, 2);
        c.Line(11, 6, 13, 9, kBlue, 2);
        c.Line(13, 9, 10, 12, kBlue, 2);
        c.Line(4, 6, 7, 3, kBlue, 2);
        c.Line(4, 6, 7, 9, kBlue, 2);
        break;
    case Glyph::SelectAll:
        // i takes the values 1, 4, 7, 10 and 13, which gives two-unit dashes with one-unit gaps
        // along all four edges. The last top dash, for example, runs from 13 to 15.
        for (int i = 1; i < 15; i += 3) {
            c.Box(i, 1, i + 2, 2, kDark);
            c.Box(i, 14, i + 2, 15, kDark);
            c.Box(1, i, 2, i + 2, kDark);
            c.Box(14, i, 15, i + 2, kDark);
        }
        c.Box(4, 5, 12, 7, kGrey);
        c.Box(4, 9, 12, 11, kGrey);
        break;
    case Glyph::Cut:
        c.Line(5, 10, 11, 1, kGrey, 1);
        c.Line(11, 10, 5, 1, kGrey, 1);
        c.Ellipse(1, 9, 7, 15, kDark);
        // The inner ellipses in the background colour turn the two filled handles into rings.
        c.Ellipse(3, 11, 5, 13, background);
        c.Ellipse(9, 9, 15, 15, kDark);
        c.Ellipse(11, 11, 13, 13, background);
        break;
    case Glyph::Copy:
        Page(c, 1, 1, 10, 11);
        Page(c, 6, 5, 15, 15);
        break;
    case Glyph::Paste:
        c.Box(2, 2, 14, 15, kBrown);
        c.Box(4, 5, 12, 13, kWhite);
        c.Box(5, 1, 11, 4, kGrey);
        break;
    case Glyph::Delete:
        c.Line(3, 3, 13, 13, kRed, 3);
        c.Line(13, 3, 3, 13, kRed, 3);
        break;
    case Glyph::Find:
        // The handle is drawn first so that the lens rim covers its inner end.
        c.Line(9, 9, 14, 14, kDark, 3);
        c.Ellipse(1, 1, 11, 11, kDark);
        // The white ellipse inside the dark one leaves a dark ring as the lens.
        c.Ellipse(3, 3, 9, 9, kWhite);
        break;
    case Glyph::Bin:
        c.Box(3, 5, 13, 15, kGrey);
        c.Box(2, 3, 14, 5, kDark);
        c.Box(6, 1, 10, 3, kDark);
        c.Line(6, 7, 6, 13, kWhite, 1);
        c.Line(10, 7, 10, 13, kWhite, 1);
        break;
    case Glyph::Bubble:
        c.Box(1, 2, 15, 11, kRed);
        c.Line(4, 10, 3, 14, kRed, 2);
        c.Box(4, 6, 6, 8, kWhite);
        c.Box(7, 6, 9, 8, kWhite);
        c.Box(10, 6, 12, 8, kWhite);
        break;
    case Glyph::About:
        c.Ellipse(1, 1, 15, 15, kBlue);
        c.Box(7, 7, 9, 12, kWhite);
        c.Box(7, 4, 9, 6, kWhite);
        break;
    case Glyph::TreeIcons:
        c.Line(3, 1, 3, 12, kGrey, 1);
        c.Line(3, 4, 8, 4, kGrey, 1);
        c.Line(3, 12, 8, 12, kGrey, 1);
        c.Ellipse(8, 1, 15, 8, kGreen);
        // This ellipse reaches 16, the far edge of the grid.
        c.Ellipse(8, 9, 15, 16, kRed);
        break;
    case Glyph::Globe:
        c.Ellipse(1, 1, 15, 15, kBlue);
        c.Line(1, 8, 15, 8, kWhite, 1);
        c.Line(8, 1, 8, 15, kWhite, 1);
        c.Line(3, 4, 13, 4, kWhite, 1);
        c.Line(3, 12, 13, 12, kWhite, 1);
        break;
    }
}

// Returns null when the canvas is not ready. Otherwise it returns the bitmap that Take hands back.
HBITMAP Paint(Glyph glyph, COLORREF background) {
    PictureCanvas canvas(kSize, background, kSize);
    if (!canvas.Ready()) return nullptr;
    Draw(canvas, glyph, background);
    return canvas.Take();
}

void SetPicture(HMENU bar, int command, HBITMAP picture, std::vector<HBITMAP>& owned) {
    // A null bitmap, which comes from a failed Paint or helper, is skipped.
    if (picture == nullptr) return;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = picture;
    // FALSE selects the item by command id, and that lookup also finds items inside the bar's
    // pop-ups. On success the bitmap is kept in `owned`. On failure it is deleted here.
    if (SetMenuItemInfoA(bar, static_cast<UINT>(command), FALSE, &info)) {
        owned.push_back(picture);
    } else {
        DeleteObject(picture);
    }
}

}  // namespace

std::vector<HBITMAP> AddMenuPictures(HMENU bar) {
    std::vector<HBITMAP> owned;
    // The menu colour is read once, so every picture's background matches the menu.
    const COLORREF background = GetSysColor(COLOR_MENU);
    for (const DrawnItem& item : kDrawnItems) SetPicture(bar, item.command, Paint(item.glyph, background), owned);
    // The mode items show the mode buttons' pictures, the tree-info items the users
    // tree's pictures of the five states.
    SetPicture(bar, ids::kCmdAccept, CreateModeButtonPicture(ModePicture::Accept, false, background), owned);
    SetPicture(bar, ids::kCmdBusy, CreateModeButtonPicture(ModePicture::Busy, false, background), owned);
    SetPicture(bar, ids::kCmdRedirect, CreateModeButtonPicture(ModePicture::Redirect, false, background), owned);
    // State s goes to command kCmdTreeInfoFirst + s - 1, so state 3, for example, goes to
    // kCmdTreeInfoFirst + 2.
    for (int state = 1; state <= 5; ++state) {
        SetPicture(bar, ids::kCmdTreeInfoFirst + state - 1, CreateStatePicture(state, kSize, background), owned);
    }
    return owned;
}

}  // namespace fernwhit
