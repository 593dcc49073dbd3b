/*
 * Encodes an Image as BMP, TGA, JPEG or PNG bytes. Each encoder maps the image's bottom-first rows
 * to its format's order: BMP keeps them, TGA and JPEG write the top row first, and PNG uses a
 * negative stride. JPEG has no alpha, so JpegWithAlpha splits an RGBA picture into a colour JPEG
 * and a grey alpha JPEG. BMP, TGA and PNG carry the 1, 3 or 4 channels as given.
 */
#include "tools/contentlib/ImageWriter.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

#include "tools/contentlib/BinaryWriter.h"

namespace ContentTools {

std::vector<uint8_t> ImageWriter::Bmp(const Image& img) {
    const uint32_t bpp = img.Channels() * 8;
    const uint32_t rowBytes = img.Width() * img.Channels();
    // BMP rows are padded to a multiple of 4 bytes: a 3-texel RGB row of 9 bytes takes 12.
    const uint32_t padded = (rowBytes + 3) & ~3u;
    const uint32_t dataSize = padded * img.Height();
    // A grey picture needs a 256-entry palette of 4 bytes per entry.
    const uint32_t palette = img.Channels() == 1 ? 1024 : 0;
    BinaryWriter out;
    out.U8('B');
    out.U8('M');
    // File size, a reserved field, then the pixel data offset: 54 header bytes (14 file plus 40
    // info) plus the palette.
    out.U32(54 + palette + dataSize);
    out.U32(0);
    out.U32(54 + palette);
    out.U32(40);
    out.U32(img.Width());
    // A positive height makes rows run bottom to top.
    out.U32(img.Height());
    out.U16(1);
    out.U16(static_cast<uint16_t>(bpp));
    // No compression, then the data size, the two resolution fields and zero for both palette
    // counts.
    out.U32(0);
    out.U32(dataSize);
    out.U32(2835);
    out.U32(2835);
    out.U32(0);
    out.U32(0);
    if (palette) {
        // Palette entry k is the grey (k, k, k), so each stored byte is its own grey level.
        for (uint32_t k = 0; k < 256; ++k) {
            out.U8(uint8_t(k));
            out.U8(uint8_t(k));
            out.U8(uint8_t(k));
            out.U8(0);
        }
    }
    // Bottom row first, like the image itself; pixels as B, G, R(, A).
    for (uint32_t y = 0; y < img.Height(); ++y) {
        for (uint32_t x = 0; x < img.Width(); ++x) {
            const uint8_t* p = img.At(x, y);
            if (img.Channels() == 1) {
                out.U8(p[0]);
            } else {
                out.U8(p[2]);
                out.U8(p[1]);
                out.U8(p[0]);
                if (img.Channels() == 4) {
                    out.U8(p[3]);
                }
            }
        }
        for (uint32_t i = rowBytes; i < padded; ++i) {
            out.U8(0);
        }
    }
    return out.Finish();
}

std::vector<uint8_t> ImageWriter::Tga(const Image& img) {
    // TGA stores width and height in 16 bits.
    if (img.Width() > 65535 || img.Height() > 65535) {
        throw std::invalid_argument("tga: picture too large");
    }
    BinaryWriter out;
    out.U8(0);                            // no ID field
    out.U8(0);                            // no colour map
    // Image type 3 is uncompressed grey; type 2 is uncompressed true colour.
    out.U8(img.Channels() == 1 ? 3 : 2);  // grey or true colour, uncompressed
    for (int i = 0; i < 5; ++i) {         // colour-map fields
        out.U8(0);
    }
    out.U16(0);
    out.U16(0);
    out.U16(static_cast<uint16_t>(img.Width()));
    out.U16(static_cast<uint16_t>(img.Height()));
    out.U8(static_cast<uint8_t>(img.Channels() * 8));
    out.U8(0x20 | (img.Channels() == 4 ? 8 : 0));  // top row first; alpha bits
    for (uint32_t row = 0; row < img.Height(); ++row) {
        // Because the header asks for the top row first, rows are read from the image's top down.
        const uint32_t y = img.Height() - 1 - row;
        for (uint32_t x = 0; x < img.Width(); ++x) {
            const uint8_t* p = img.At(x, y);
            if (img.Channels() == 1) {
                out.U8(p[0]);
            } else {
                out.U8(p[2]);
                out.U8(p[1]);
                out.U8(p[0]);
                if (img.Channels() == 4) {
                    out.U8(p[3]);
                }
            }
        }
    }
    return out.Finish();
}

namespace {

// libjpeg reports errors by a callback that must not return; jump back instead of
// throwing through the C library's frames.
struct JpegError {
    // manager must stay the first member: JpegFail reinterprets the error manager pointer as the
    // whole JpegError.
    jpeg_error_mgr manager{};
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX] = {};
};

// Formats libjpeg's message into text and jumps back to the setjmp in Jpeg; control never returns
// to libjpeg.
void JpegFail(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->text);
    std::longjmp(e->jump, 1);
}

}  // namespace

std::vector<uint8_t> ImageWriter::Jpeg(const Image& img, int quality) {
    if (img.Channels() == 4) {
        throw std::invalid_argument("jpeg: no alpha channel; write the alpha companion");
    }
    jpeg_compress_struct info{};
    JpegError err;
    info.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = JpegFail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> result;
    // Reached a second time through longjmp after a libjpeg error: frees the compressor and the
    // output buffer, then throws with the message.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error(std::string("jpeg: ") + err.text);
    }
    jpeg_create_compress(&info);
    {
        // libjpeg allocates buffer and sets size; the bytes are copied out and the buffer is
        // released with free.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = img.Width();
        info.image_height = img.Height();
        info.input_components = static_cast<int>(img.Channels());
        info.in_color_space = img.Channels() == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(&info);
        // The TRUE forces baseline-compatible quantisation tables.
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        // JPEG stores the top row first; the image holds the bottom row first.
        while (info.next_scanline < info.image_height) {
            const uint32_t y = img.Height() - 1 - info.next_scanline;
            // libjpeg's row type is non-const, but the rows are only read.
            JSAMPROW row = const_cast<JSAMPROW>(img.At(0, y));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        result.assign(buffer, buffer + size);
    }
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return result;
}

ImageWriter::JpegPair ImageWriter::JpegWithAlpha(const Image& rgba, int quality) {
    if (rgba.Channels() != 4) {
        throw std::invalid_argument("jpeg: a picture with alpha is needed for a companion");
    }
    // Both halves use the same quality; the alpha goes out as a one-channel grey JPEG.
    return {Jpeg(rgba.WithoutAlpha(), quality), Jpeg(rgba.Channel(3), quality)};
}

std::vector<uint8_t> ImageWriter::Png(const Image& img) {
    if (img.Channels() != 1 && img.Channels() != 3 && img.Channels() != 4) {
        throw std::invalid_argument("png: 1, 3 or 4 channels");
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = img.Width();
    png.height = img.Height();
    png.format = img.Channels() == 1   ? PNG_FORMAT_GRAY
                 : img.Channels() == 3 ? PNG_FORMAT_RGB
                                       : PNG_FORMAT_RGBA;
    // Row 0 is the bottom row: a negative stride makes libpng store the top row first.
    const png_int_32 stride = -static_cast<png_int_32>(img.Width() * img.Channels());
    png_alloc_size_t size = 0;
    // A null buffer asks only for the needed size; the second call writes into a vector of that
    // size, which is then trimmed to what was written.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, img.Pixels().data(), stride, nullptr)) {
        throw std::invalid_argument(std::string("png: ") + png.message);
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, img.Pixels().data(), stride,
                                   nullptr)) {
        throw std::runtime_error(std::string("png: ") + png.message);
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace ContentTools
