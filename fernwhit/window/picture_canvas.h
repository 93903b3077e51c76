// A small memory canvas on which the messenger draws its pictures when it starts (the
// program carries no picture files besides its icon).
#pragma once

#include <windows.h>

namespace fernwhit {

// Shapes are given in grid units (a square of `grid` x `grid`), scaled to the canvas's
// pixels. Take() hands the finished bitmap to the caller, who deletes it.
class PictureCanvas {
public:
    PictureCanvas(int size, COLORREF background, int grid);
    ~PictureCanvas();
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;

    bool Ready() const { return dc_ != nullptr && bitmap_ != nullptr; }
    void Ellipse(int l, int t, int r, int b, COLORREF fill) { Shape(l, t, r, b, fill, true); }
    void Box(int l, int t, int r, int b, COLORREF fill) { Shape(l, t, r, b, fill, false); }
    // An outline of one pixel just inside the given box.
    void Frame(int l, int t, int r, int b, COLORREF colour);
    void Line(int x1, int y1, int x2, int y2, COLORREF colour, int width);
    HBITMAP Take();

private:
    int Scale(int v) const { return v * size_ / grid_; }
    void Shape(int l, int t, int r, int b, COLORREF fill, bool round);

    int size_;
    int grid_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

}  // namespace fernwhit
