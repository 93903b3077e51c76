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

// The most of a bitmap file's start that `BitmapFileHoldsItsPixels` looks at: the file
// header, the largest information header and a full 256-colour palette.
constexpr std::size_t kBitmapHeadBytes = 14 + 124 + 256 * 4;

// True when the headers at the start of a bitmap file (`head`, the first bytes of a file
// of `fileSize` bytes) describe a picture whose palette and pixels the file holds. Sizes
// are counted in 64 bits, so no width, height or offset can make a short file pass.
bool BitmapFileHoldsItsPixels(const uint8_t* head, std::size_t headSize, uint64_t fileSize);

}  // namespace wallpaper
