/*
 * Tests the picture routines. Stretching must keep a solid colour at any target size, average
 * neighbouring pixels, and give nothing for an empty picture or size. The bitmap encoder must
 * write the expected header fields and store rows bottom up, padded to 4 bytes. The bitmap check
 * must accept only headers whose palette and pixels fit the bytes the file has, including sizes
 * that wrap in 32 bits.
 */
#include "wallpaper/picture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wallpaper {
namespace {

Picture Solid(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.bgr.insert(p.bgr.end(), {b, g, r});
    return p;
}

TEST(Picture, StretchKeepsColoursAndReachesTheSize) {
    const Picture red = Solid(7, 5, 0, 0, 200);
    // A shrink, an enlargement and the picture's own size.
    for (auto [w, h] : {std::pair{3, 2}, std::pair{20, 11}, std::pair{7, 5}}) {
        const Picture s = Stretch(red, w, h);
        ASSERT_EQ(s.width, w);
        ASSERT_EQ(s.height, h);
        ASSERT_EQ(s.bgr.size(), static_cast<std::size_t>(w * h * 3));
        for (std::size_t i = 0; i < s.bgr.size(); i += 3) {
            EXPECT_EQ(s.bgr[i + 2], 200);
            EXPECT_EQ(s.bgr[i], 0);
        }
    }
    // Two columns, black and white, halve to grey.
    Picture split = Solid(2, 1, 0, 0, 0);
    split.bgr[3] = split.bgr[4] = split.bgr[5] = 255;
    // The mean of 0 and 255 truncates to 127.
    EXPECT_EQ(Stretch(split, 1, 1).bgr[0], 127);
    EXPECT_TRUE(Stretch(Picture{}, 4, 4).bgr.empty());
    EXPECT_TRUE(Stretch(red, 0, 4).bgr.empty());
}

TEST(Picture, BitmapFileLayout) {
    Picture p = Solid(3, 2, 1, 2, 3);
    p.bgr[0] = 9;  // top-left blue
    const std::vector<uint8_t> file = EncodeBitmapFile(p);
    // 3 pixels x 3 bytes = 9, rounded up to a multiple of 4.
    const std::size_t stride = 12;  // 9 bytes padded
    // 54 bytes of headers, 14 for the file header and 40 for the information header, come before
    // the two padded rows.
    ASSERT_EQ(file.size(), 54 + stride * 2);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // Only the low byte of the size is compared; the whole file is 78 bytes, so it fits in that
    // byte.
    EXPECT_EQ(file[2], file.size());
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[18], 3);  // width
    EXPECT_EQ(file[22], 2);  // height, bottom up
    EXPECT_EQ(file[28], 24);
    // The top row's first blue byte, set to 9, is in the second stored row; the first stored row
    // is the bottom one, with blue 1.
    EXPECT_EQ(file[54 + stride], 9);  // top row is stored last
    EXPECT_EQ(file[54], 1);
    EXPECT_TRUE(EncodeBitmapFile(Picture{}).empty());
}

void Set16(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Little-endian, as the bitmap headers are stored.
void Set32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    Set16(b, at, v & 0xFFFF);
    Set16(b, at + 2, v >> 16);
}

// A bitmap file of a few pixels, then its headers changed to claim other sizes: the
// check counts in 64 bits against the bytes there are, and only the exact file passes.
TEST(Picture, BitmapFileHoldsItsPixelsOnlyWhenEveryRowIsThere) {
    const std::vector<uint8_t> whole = EncodeBitmapFile(Solid(3, 2, 1, 2, 3));  // 54 + 2 rows of 12
    auto check = [](const std::vector<uint8_t>& b) {
        // Passes at most kBitmapHeadBytes as the head, as a caller reading a fixed-size start
        // would, and the real length as the file size.
        return BitmapFileHoldsItsPixels(b.data(), std::min(b.size(), kBitmapHeadBytes), b.size());
    };
    EXPECT_TRUE(check(whole));
    struct Case {
        const char* what;
        int32_t width, height;
        uint32_t bits, compression, offset;
        std::size_t size;
        bool holds;
    } cases[] = {
        {"top row first", 3, -2, 24, 0, 54, whole.size(), true},
        {"one byte short", 3, 2, 24, 0, 54, whole.size() - 1, false},
        {"rows wrap to 704 in 32 bits", 1000, 1431656, 24, 0, 54, 54 + 704, false},
        {"row size wraps to 4", 0x55555556, 1, 24, 0, 54, 54 + 8, false},
        {"rows wrap to nothing", 43690, 32768, 24, 0, 54, 54 + 64, false},
        {"pixels past the end", 3, 2, 24, 0, 0xFFFFFFF0u, whole.size(), false},
        {"pixels inside the headers", 3, 2, 24, 0, 20, whole.size(), false},
        {"no width", 0, 2, 24, 0, 54, whole.size(), false},
        {"no rows", 3, 0, 24, 0, 54, whole.size(), false},
        {"no such depth", 3, 2, 7, 0, 54, whole.size(), false},
        {"palette beyond the file", 3, 2, 8, 0, 54, whole.size(), false},
        {"compressed top row first", 3, -2, 8, 1, 54, whole.size(), false},
        {"an embedded picture", 3, 2, 24, 4, 54, whole.size(), false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = whole;
        b.resize(c.size, 0);
        Set32(b, 10, c.offset);
        Set32(b, 18, static_cast<uint32_t>(c.width));
        Set32(b, 22, static_cast<uint32_t>(c.height));
        Set16(b, 28, c.bits);
        Set32(b, 30, c.compression);
        EXPECT_EQ(check(b), c.holds) << c.what;
    }
    std::vector<uint8_t> packed = whole;
    Set16(packed, 28, 8);
    Set32(packed, 30, 1);
    Set32(packed, 34, 16);
    Set32(packed, 46, 2);  // two colours: the palette ends at 62
    Set32(packed, 10, 62);
    // A palette of two entries from 54 to 62 and 16 bytes of run-length data from 62 reach 78, the
    // file's exact length.
    EXPECT_TRUE(check(packed)) << "run-length rows that fit";
    // Claiming 78 bytes of pixel data from offset 62 runs past the end.
    Set32(packed, 34, static_cast<uint32_t>(whole.size()));
    EXPECT_FALSE(check(packed)) << "run-length rows longer than the file";
    EXPECT_FALSE(BitmapFileHoldsItsPixels(whole.data(), 10, whole.size())) << "headers cut";
    EXPECT_FALSE(BitmapFileHoldsItsPixels(nullptr, 0, 0)) << "an empty file";
}

}  // namespace
}  // namespace wallpaper
