// A decoded picture as rows of blue-green-red bytes, its scaling and its bitmap file.
// Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wallpaper {

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;  // top row first, 3 bytes a pixel, no row padding
};

// The picture stretched to the given size, each target pixel the mean of the source
// pixels it covers. An empty picture or size gives an empty picture.
Picture Stretch(const Picture& source, int32_t width, int32_t height);

// A 24-bit bitmap file: file header, information header, rows bottom up, each padded
// to 4 bytes. Empty for an empty picture.
std::vector<uint8_t> EncodeBitmapFile(const Picture& picture);

}  // namespace wallpaper
