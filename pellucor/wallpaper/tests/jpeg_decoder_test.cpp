/*
 * Checks the JPEG decoder against pictures made by the fixture compressor. Baseline, progressive
 * and grey encodings must decode to the right size and to blue-green-red bytes, and the size
 * reader must agree. Library failures must come back as false with a message carrying the
 * library's error number, leaving the output picture alone, and the decoder must still work
 * afterwards. A frame header claiming huge sides must be refused before any pixels are decoded.
 */
#include "wallpaper/jpeg_decoder.h"

#include "jpeg_fixtures.h"

#include <gtest/gtest.h>

#include <jerror.h>

namespace wallpaper {
namespace {

using test::JpegStyle;
using test::MakeJpeg;

TEST(JpegDecoder, DecodesBaselineProgressiveAndGrey) {
    for (JpegStyle style : {JpegStyle::Baseline, JpegStyle::Progressive, JpegStyle::Grey}) {
        const std::vector<unsigned char> bytes = MakeJpeg(40, 24, style);
        Picture picture;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), picture, error)) << error;
        EXPECT_EQ(picture.width, 40);
        EXPECT_EQ(picture.height, 24);
        ASSERT_EQ(picture.bgr.size(), 40u * 24 * 3);
        // Pixels in the middle row, three columns in from each edge: (12 x 40 + 2) x 3 = 1446 is
        // the left one's blue byte; staying away from the centre keeps the blur at the halves'
        // boundary out of the check.
        const uint8_t* left = &picture.bgr[(12 * 40 + 2) * 3];
        const uint8_t* right = &picture.bgr[(12 * 40 + 37) * 3];
        if (style == JpegStyle::Grey) {
            EXPECT_GT(left[0], 200);
            EXPECT_LT(right[0], 40);
        } else {
            // Blue, green, red order: red on the left, blue on the right.
            EXPECT_GT(left[2], 200);
            EXPECT_LT(left[0], 50);
            EXPECT_GT(right[0], 200);
            EXPECT_LT(right[2], 50);
        }
        int32_t w = 0, h = 0;
        // The size reader must agree with the full decode.
        ASSERT_TRUE(ReadJpegSize(bytes.data(), bytes.size(), w, h, error));
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 24);
    }
}

TEST(JpegDecoder, LibraryErrorsBecomeTheirNumbers) {
    std::vector<unsigned char> bytes = MakeJpeg(16, 16);
    Picture picture;
    picture.width = 5;
    std::string error;

    std::vector<unsigned char> noStart = bytes;
    noStart[0] = 0x00;  // no start-of-image marker
    EXPECT_FALSE(DecodeJpeg(noStart.data(), noStart.size(), picture, error));
    EXPECT_EQ(error, "JPEG error #" + std::to_string(JERR_NO_SOI));
    // The width set before the calls shows that a failed decode leaves the output picture as it
    // was.
    EXPECT_EQ(picture.width, 5);  // untouched

    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + 20);  // ends inside the header
    EXPECT_FALSE(DecodeJpeg(cut.data(), cut.size(), picture, error));
    EXPECT_EQ(error.rfind("JPEG error #", 0), 0u);

    // A null buffer also fails through the library with a numbered message; rfind at position 0
    // checks only the prefix.
    EXPECT_FALSE(DecodeJpeg(nullptr, 0, picture, error));
    EXPECT_EQ(error.rfind("JPEG error #", 0), 0u);

    const std::vector<unsigned char> cmyk = MakeJpeg(8, 8, JpegStyle::Cmyk);
    EXPECT_FALSE(DecodeJpeg(cmyk.data(), cmyk.size(), picture, error));
    EXPECT_EQ(error, "JPEG error #" + std::to_string(JERR_CONVERSION_NOTIMPL));

    // The decoder is still usable after all that.
    EXPECT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), picture, error));
    EXPECT_EQ(picture.width, 16);
}

TEST(JpegDecoder, HugeHeaderRefusedBeforeDecoding) {
    std::vector<unsigned char> bytes = MakeJpeg(16, 16);
    // Start-of-frame: FF C0, length, precision, then height and width.
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // After FF C0 come two length bytes and the precision byte, so the height sits at i +
            // 5 and the width at i + 7, both big-endian.
            bytes[i + 5] = 0xFD;  // 65000
            bytes[i + 6] = 0xE8;
            bytes[i + 7] = 0xFD;
            bytes[i + 8] = 0xE8;
            break;
        }
    }
    Picture picture;
    std::string error;
    EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), picture, error));
    EXPECT_EQ(error, "JPEG error #" + std::to_string(JERR_IMAGE_TOO_BIG));
    int32_t w = 0, h = 0;
    // ReadJpegSize refuses the same header instead of reporting 65000.
    EXPECT_FALSE(ReadJpegSize(bytes.data(), bytes.size(), w, h, error));
}

}  // namespace
}  // namespace wallpaper
