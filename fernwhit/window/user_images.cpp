#include "window/user_images.h"

#include "core/user_info.h"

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

enum class Glyph { Person, Gear, Plug, NoEntry, Arrow };

struct Picture {
    Glyph glyph;
    COLORREF colour;
    COLORREF mark;  // a second colour: a bar, an arrow or a badge (kWhite: none)
};

// A memory canvas of the given size; the bitmap is handed out by Take().
class Canvas {
public:
    Canvas(int size, COLORREF background) : size_(size) {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, size, size);
        ReleaseDC(nullptr, screen);
        if (dc_ == nullptr || bitmap_ == nullptr) return;
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, size, size};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        if (dc_ != nullptr) {
            if (old_ != nullptr) SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Ready() const { return dc_ != nullptr && bitmap_ != nullptr; }
    // Shapes in a 12-unit grid, scaled to the canvas.
    void Ellipse(int l, int t, int r, int b, COLORREF fill) { Shape(l, t, r, b, fill, true); }
    void Box(int l, int t, int r, int b, COLORREF fill) { Shape(l, t, r, b, fill, false); }
    void Line(int x1, int y1, int x2, int y2, COLORREF colour, int width) {
        HPEN pen = CreatePen(PS_SOLID, width, colour);
        HGDIOBJ old = SelectObject(dc_, pen);
        MoveToEx(dc_, Scale(x1), Scale(y1), nullptr);
        LineTo(dc_, Scale(x2), Scale(y2));
        SelectObject(dc_, old);
        DeleteObject(pen);
    }
    HBITMAP Take() {
        SelectObject(dc_, old_);
        old_ = nullptr;
        HBITMAP taken = bitmap_;
        bitmap_ = nullptr;
        return taken;
    }

private:
    int Scale(int v) const { return v * size_ / 12; }
    void Shape(int l, int t, int r, int b, COLORREF fill, bool round) {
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

    int size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

void Draw(Canvas& c, const Picture& p) {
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

HBITMAP Paint(int size, COLORREF background, const Picture& p) {
    Canvas canvas(size, background);
    if (!canvas.Ready()) return nullptr;
    Draw(canvas, p);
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
    HIMAGELIST images = ImageList_Create(12, 12, ILC_COLOR8, 1, 0);
    if (images == nullptr) return nullptr;
    for (const Picture& p : kUserPictures) {
        HBITMAP picture = Paint(12, kWhite, p);
        if (picture == nullptr) break;
        ImageList_Add(images, picture, nullptr);
        DeleteObject(picture);
    }
    return images;
}

HBITMAP CreateModeButtonPicture(ModePicture which) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    switch (which) {
    case ModePicture::Accept: return Paint(16, face, {Glyph::Person, kGreen, kWhite});
    case ModePicture::Redirect: return Paint(16, face, {Glyph::Arrow, kBlue, kWhite});
    case ModePicture::Busy: return Paint(16, face, {Glyph::NoEntry, kRed, kWhite});
    case ModePicture::Configuration: return Paint(16, face, {Glyph::Gear, kGrey, face});
    }
    return nullptr;
}

}  // namespace fernwhit
