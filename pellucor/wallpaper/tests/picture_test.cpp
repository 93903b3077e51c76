#include "wallpaper/picture.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(Stretch(split, 1, 1).bgr[0], 127);
    EXPECT_TRUE(Stretch(Picture{}, 4, 4).bgr.empty());
    EXPECT_TRUE(Stretch(red, 0, 4).bgr.empty());
}

TEST(Picture, BitmapFileLayout) {
    Picture p = Solid(3, 2, 1, 2, 3);
    p.bgr[0] = 9;  // top-left blue
    const std::vector<uint8_t> file = EncodeBitmapFile(p);
    const std::size_t stride = 12;  // 9 bytes padded
    ASSERT_EQ(file.size(), 54 + stride * 2);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[2], file.size());
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[18], 3);  // width
    EXPECT_EQ(file[22], 2);  // height, bottom up
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(file[54 + stride], 9);  // top row is stored last
    EXPECT_EQ(file[54], 1);
    EXPECT_TRUE(EncodeBitmapFile(Picture{}).empty());
}

}  // namespace
}  // namespace wallpaper
