/*
 * Works on 24-bit pictures stored as unpadded BGR rows, top row first. Stretch resizes by
 * averaging blocks of source pixels. EncodeBitmapFile writes a complete bottom-up 24-bit BMP file.
 * BitmapFileHoldsItsPixels checks a bitmap file's headers against its size before the system
 * loader sees the file.
 */
#include "wallpaper/picture.h"

#include "wallpaper/wallpaper_rules.h"

#include <algorithm>

namespace wallpaper {

namespace {

// Little-endian, low byte first, as BMP fields are stored.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// Also empty when the buffer holds fewer than width*height*3 bytes, so nothing here reads past it.
bool Empty(const Picture& p) {
    return p.width <= 0 || p.height <= 0 ||
           p.bgr.size() < static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3;
}

}  // namespace

// Each target pixel is the mean of the source block [x0,x1) by [y0,y1). Shrinking width 10 to 4
// gives blocks 0-2, 2-5, 5-7 and 7-10. Enlarging 2 to 5 gives starts 0,0,0,1,1, and the max keeps
// every block at least one pixel wide.
Picture Stretch(const Picture& source, int32_t width, int32_t height) {
    Picture target;
    // A bad source or target size gives an empty picture; the same size gives a copy.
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
            // Integer division truncates the mean.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / n);
        }
    }
    return target;
}

// A 14-byte file header and a 40-byte info header come before the rows. Each row is padded to four
// bytes, so width 5 gives stride 16 and one zero byte per row. An empty picture gives no bytes.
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
    // Rows are written last to first because a positive height means bottom row first.
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const uint8_t* row = picture.bgr.data() + y * rowBytes;
        out.insert(out.end(), row, row + rowBytes);
        out.insert(out.end(), stride - rowBytes, 0);
    }
    return out;
}

// Needs a BM file with a 12-byte core header, or an info header of 40 or more bytes lying wholly
// inside head. The size must be sane and the bit depth one the system uses. The colour table must
// fit in the file, and the pixel data must start after the headers and inside the file.
bool BitmapFileHoldsItsPixels(const uint8_t* head, std::size_t headSize, uint64_t fileSize) {
    constexpr uint32_t kFileHeader = 14, kCoreHeader = 12, kInfoHeader = 40;
    constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
    if (head == nullptr || headSize > fileSize || headSize < kFileHeader + 4 || head[0] != 'B' || head[1] != 'M') {
        return false;
    }
    const uint64_t pixelsAt = Get32(head + 10);
    const uint32_t infoSize = Get32(head + kFileHeader);
    const uint8_t* info = head + kFileHeader;
    if ((infoSize != kCoreHeader && infoSize < kInfoHeader) || kFileHeader + uint64_t{infoSize} > headSize) return false;
    const bool core = infoSize == kCoreHeader;
    // Core headers keep 16-bit unsigned sizes and the others signed 32-bit ones, where a negative
    // height means top row first.
    const int64_t width = core ? int64_t{Get16(info + 4)} : int64_t{static_cast<int32_t>(Get32(info + 4))};
    const int64_t signedHeight =
        core ? int64_t{Get16(info + 6)} : int64_t{static_cast<int32_t>(Get32(info + 8))};
    const uint32_t bits = Get16(info + (core ? 10 : 14));
    const uint32_t compression = core ? kRgb : Get32(info + 16);
    const uint64_t height = static_cast<uint64_t>(signedHeight < 0 ? -signedHeight : signedHeight);
    if (width <= 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

    // Up to 8 bits, the default palette has 2^bits entries unless biClrUsed gives a count; core
    // entries take 3 bytes and others 4.
    uint64_t colours = bits <= 8 ? uint64_t{1} << bits : 0;
    if (!core && Get32(info + 32) != 0) colours = Get32(info + 32);
    uint64_t tableEnd = kFileHeader + uint64_t{infoSize} + colours * (core ? 3 : 4);
    // Larger headers carry the masks themselves, so only a 40-byte header adds 12 bytes.
    if (!core && compression == kBitFields && infoSize == kInfoHeader) tableEnd += 3 * 4;  // the three masks
    if (tableEnd > fileSize || pixelsAt < kFileHeader + uint64_t{infoSize} || pixelsAt > fileSize) return false;

    const uint64_t available = fileSize - pixelsAt;
    switch (compression) {
    case kRgb:
    case kBitFields: {
        if (compression == kBitFields && bits != 16 && bits != 32) return false;
        // Rows pad to 32 bits: width 5 at 24 bits gives (120+31)/32*4 = 16 bytes, and all height
        // rows must fit after the pixel offset.
        const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        return stride * height <= available;
    }
    case kRle8:
    case kRle4: {
        // Compressed rows run bottom up and say their own length.
        const uint64_t packed = Get32(info + 20);
        // Only bottom-up RLE is accepted, with a matching depth and a nonzero stored image size
        // that fits after the pixel offset; other compressions are refused.
        return signedHeight > 0 && bits == (compression == kRle8 ? 8u : 4u) && packed > 0 && packed <= available;
    }
    default:
        return false;
    }
}

}  // namespace wallpaper
