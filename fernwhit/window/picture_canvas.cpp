/*
 * Draws simple shapes into an off-screen bitmap that matches the screen, scaling grid coordinates
 * to pixels, and hands the finished bitmap out through Take. Each drawing call makes its own brush
 * or pen, selects it, draws, then selects the previous object back before deleting it, because a
 * GDI object should not be deleted while it is selected.
 */
#include "window/picture_canvas.h"

namespace fernwhit {

PictureCanvas::PictureCanvas(int size, COLORREF background, int grid) : size_(size), grid_(grid) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    // When either creation fails the canvas stays unselected and unfilled; Ready reports this, and
    // callers draw nothing.
    if (dc_ == nullptr || bitmap_ == nullptr) return;
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, size, size};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

PictureCanvas::~PictureCanvas() {
    if (dc_ != nullptr) {
        if (old_ != nullptr) SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void PictureCanvas::Frame(int l, int t, int r, int b, COLORREF colour) {
    RECT box{Scale(l), Scale(t), Scale(r), Scale(b)};
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc_, &box, brush);
    DeleteObject(brush);
}

void PictureCanvas::Line(int x1, int y1, int x2, int y2, COLORREF colour, int width) {
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, Scale(x1), Scale(y1), nullptr);
    LineTo(dc_, Scale(x2), Scale(y2));
    SelectObject(dc_, old);
    DeleteObject(pen);
}

HBITMAP PictureCanvas::Take() {
    // Selecting the original object back frees the bitmap from the DC for the caller, and clearing
    // old_ and bitmap_ keeps the destructor from touching it.
    SelectObject(dc_, old_);
    old_ = nullptr;
    HBITMAP taken = bitmap_;
    bitmap_ = nullptr;
    return taken;
}

void PictureCanvas::Shape(int l, int t, int r, int b, COLORREF fill, bool round) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, fill);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    if (round) ::Ellipse(dc_, Scale(l), Scale(t), Scale(r), Scale(b));
    else ::Rectangle(dc_, Scale(l), Scale(t), Scale(r), Scale(b));
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

}  // namespace fernwhit
