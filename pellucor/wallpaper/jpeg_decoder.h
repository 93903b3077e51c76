// JPEG pictures through libjpeg (6b interface), decompression only. A damaged file never
// ends the program: every library error becomes "JPEG error #n", n the library's
// message number.
#pragma once

#include "wallpaper/picture.h"

#include <cstddef>
#include <string>

namespace wallpaper {

// Pictures with more pixels than this are refused from their header.
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;

bool DecodeJpeg(const unsigned char* data, std::size_t size, Picture& picture, std::string& error);
// The size from the header alone.
bool ReadJpegSize(const unsigned char* data, std::size_t size, int32_t& width, int32_t& height, std::string& error);

// The text of a library error.
std::string JpegErrorText(int messageCode);

}  // namespace wallpaper
