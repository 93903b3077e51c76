// The wallpaper's rules that need no window: which files are pictures, how a picture
// fits the screen, the "wallpaper.ini" measurements of a picture folder and the random
// choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wallpaper {

enum class PictureKind { None, Jpeg, Bitmap };
// By the extension, lower-cased: "jp..." is JPEG, "bmp" a bitmap; extensions under three
// characters and all others are no picture.
PictureKind KindOfPicture(std::string_view path);

// The largest pictures taken; larger headers are refused before anything is allocated.
constexpr int32_t kMaxPictureSide = 65500;

struct Fit {
    bool valid = false;  // false for a side of 0, below or above the limit
    int32_t width = 0, height = 0;  // fitted size: one side equal to the screen's
    int32_t pw = 0, ph = 0;         // fitted size in percent of the screen
    int32_t ow = 0, oh = 0;         // own size in percent of the screen
    // Shown stretched at its own size; otherwise converted at the fitted size, centred.
    bool fits = false;
    // Taken by a proportional choice: it fits and is not small on both sides.
    bool proportional = false;
};
Fit FitOnScreen(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight);

// "wallpaper.ini": 268-byte records of the measured pictures, no header.
constexpr std::size_t kMeasureRecordSize = 268;
constexpr std::size_t kMeasureNameSize = 260;
constexpr const char* kMeasureFileName = "wallpaper.ini";
struct Measure {
    std::string name;  // without folder
    int32_t width = 0, height = 0;
};
std::vector<unsigned char> EncodeMeasures(const std::vector<Measure>& measures);
// Empty unless the size is count x 268 and every record names a plain file name that
// the folder's listing holds (a file from elsewhere cannot point out of the folder).
std::vector<Measure> DecodeMeasures(const unsigned char* bytes, std::size_t size, std::size_t count,
                                    const std::vector<std::string>& listed);

// Names listed once, whatever their case.
std::vector<std::string> UniqueNames(const std::vector<std::string>& names);

// Of the measured pictures, the names a proportional choice may take.
std::vector<std::string> ProportionalNames(const std::vector<Measure>& measures, int32_t screenWidth,
                                           int32_t screenHeight);

// A uniform choice over `count` entries from a random number source; count > 0.
template <class Random>
std::size_t ChooseIndex(std::size_t count, Random&& random) {
    return static_cast<std::size_t>(random(count)) % count;
}

}  // namespace wallpaper
