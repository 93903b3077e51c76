// Small JPEG pictures made by the library's own compressor, for tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace wallpaper::test {

enum class JpegStyle { Baseline, Progressive, Grey, Cmyk };

// A picture of w x h with a left half of one colour and a right half of another.
inline std::vector<unsigned char> MakeJpeg(int w, int h, JpegStyle style = JpegStyle::Baseline) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = w;
    cinfo.image_height = h;
    int components = 3;
    cinfo.in_color_space = JCS_RGB;
    if (style == JpegStyle::Grey) {
        components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
    } else if (style == JpegStyle::Cmyk) {
        components = 4;
        cinfo.in_color_space = JCS_CMYK;
    }
    cinfo.input_components = components;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (style == JpegStyle::Progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < components; ++c) {
                // Red on the left, blue on the right (or dark and light grey).
                unsigned char v = x < w / 2 ? (c == 0 ? 220 : 20) : (c == components - 1 ? 220 : 20);
                if (components == 1) v = x < w / 2 ? 220 : 20;
                row[x * components + c] = v;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<unsigned char> bytes(out, out + size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

}  // namespace wallpaper::test
