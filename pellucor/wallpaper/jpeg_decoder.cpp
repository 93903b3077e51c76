/*
 * Decodes JPEG data held in memory with libjpeg, turning each library error into a longjmp back to
 * the caller's setjmp instead of ending the process. A Decoder owns the decompress state and
 * destroys it when it leaves scope, whichever way the call ends. Start installs the error
 * handlers, reads the header and refuses oversized pictures. Decode then writes the rows straight
 * into a Picture.
 */
#include "wallpaper/jpeg_decoder.h"

#include "wallpaper/wallpaper_rules.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace wallpaper {

namespace {

// base must stay the first member: the library keeps only &base, and ErrorExit casts that pointer
// back to the whole manager to reach back.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->back, 1);
}

// Warnings and traces are not shown anywhere.
void OutputMessage(j_common_ptr) {}

// Raised through the library's own error path, so it reads like any other error.
constexpr int kTooLarge = JERR_IMAGE_TOO_BIG;

// All state that must survive a longjmp lives outside the function that calls setjmp.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    bool created = false;

    ~Decoder() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }

    bool Start(const unsigned char* data, std::size_t size) {
        cinfo.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = ErrorExit;
        errors.base.output_message = OutputMessage;
        jpeg_create_decompress(&cinfo);
        created = true;
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo, TRUE);
        if (cinfo.image_width > static_cast<JDIMENSION>(kMaxPictureSide) ||
            cinfo.image_height > static_cast<JDIMENSION>(kMaxPictureSide) ||
            static_cast<long long>(cinfo.image_width) * cinfo.image_height > kMaxPicturePixels) {
            // Leaves through ErrorExit like any library error, so the caller reports the too-big
            // code.
            ERREXIT1(&cinfo, kTooLarge, static_cast<unsigned>(kMaxPictureSide));
        }
        return true;
    }

    // Rows land straight in the picture, in the order of a bitmap's colours.
    void Decode(Picture& picture) {
        // libjpeg-turbo's extended BGR colour space, three bytes a pixel, matching Picture's
        // layout.
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        picture.width = static_cast<int32_t>(cinfo.output_width);
        picture.height = static_cast<int32_t>(cinfo.output_height);
        const std::size_t rowBytes = static_cast<std::size_t>(cinfo.output_width) * 3;
        picture.bgr.assign(rowBytes * cinfo.output_height, 0);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = picture.bgr.data() + cinfo.output_scanline * rowBytes;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    }
};

// msg_code holds the number the library set before it jumped.
bool Fail(Decoder& decoder, std::string& error) {
    error = JpegErrorText(decoder.errors.base.msg_code);
    return false;
}

}  // namespace

std::string JpegErrorText(int messageCode) {
    char text[32];
    std::snprintf(text, sizeof text, "JPEG error #%d", messageCode);
    return text;
}

bool DecodeJpeg(const unsigned char* data, std::size_t size, Picture& picture, std::string& error) {
    Decoder decoder;
    Picture decoded;
    // Nonzero when an error jumped back. decoded is never moved out in that case, so the caller's
    // picture stays as it was.
    if (setjmp(decoder.errors.back) != 0) return Fail(decoder, error);
    try {
        decoder.Start(data, size);
        decoder.Decode(decoded);
    } catch (const std::bad_alloc&) {
        error = JpegErrorText(JERR_OUT_OF_MEMORY);
        return false;
    }
    picture = std::move(decoded);
    return true;
}

bool ReadJpegSize(const unsigned char* data, std::size_t size, int32_t& width, int32_t& height, std::string& error) {
    Decoder decoder;
    if (setjmp(decoder.errors.back) != 0) return Fail(decoder, error);
    // Only the header is read; on failure, width and height are left unchanged.
    decoder.Start(data, size);
    width = static_cast<int32_t>(decoder.cinfo.image_width);
    height = static_cast<int32_t>(decoder.cinfo.image_height);
    return true;
}

}  // namespace wallpaper
