#include "wallpaper/picture.h"

#include <algorithm>

namespace wallpaper {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool Empty(const Picture& p) {
    return p.width <= 0 || p.height <= 0 ||
           p.bgr.size() < static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3;
}

}  // namespace

Picture Stretch(const Picture& source, int32_t width, int32_t height) {
    Picture target;
    if (Empty(source) || width <= 0 || height <= 0) return target;
    if (width == source.width && height == source.height) return source;
    target.width = width;
    target.height = height;
    target.bgr.resize(static_cast<std::size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y) {
        const int64_t y0 = int64_t{y} * source.height / height;
        const int64_t y1 = std::max(y0 + 1, (int64_t{y} + 1) * source.height / height);
        for (int32_t x = 0; x < width; ++x) {
            const int64_t x0 = int64_t{x} * source.width / width;
            const int64_t x1 = std::max(x0 + 1, (int64_t{x} + 1) * source.width / width);
            uint64_t sum[3] = {0, 0, 0};
            for (int64_t sy = y0; sy < y1; ++sy) {
                const uint8_t* row = source.bgr.data() + (sy * source.width + x0) * 3;
                for (int64_t sx = x0; sx < x1; ++sx, row += 3) {
                    sum[0] += row[0];
                    sum[1] += row[1];
                    sum[2] += row[2];
                }
            }
            const uint64_t n = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
            uint8_t* out = target.bgr.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / n);
        }
    }
    return target;
}

std::vector<uint8_t> EncodeBitmapFile(const Picture& picture) {
    std::vector<uint8_t> out;
    if (Empty(picture)) return out;
    const uint32_t stride = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(picture.height);
    const uint32_t offset = 14 + 40;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(picture.width));
    Put32(out, static_cast<uint32_t>(picture.height));  // positive: bottom row first
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, imageSize);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const uint8_t* row = picture.bgr.data() + y * rowBytes;
        out.insert(out.end(), row, row + rowBytes);
        out.insert(out.end(), stride - rowBytes, 0);
    }
    return out;
}

}  // namespace wallpaper
